/*
 * Tests the loading side of the XML layer. loadFromMemory parses bytes into a LoadResult whose
 * ok() tells success and whose error is one line naming the problem. loadFromFile and
 * loadFromSource reach the same parser through a local file. The cases cover malformed and HTML
 * input, unknown encodings, the size cap, internal and external entities, encodings taken from a
 * byte order mark or a declaration, and per-thread error reporting.
 */
#include "platform/xml/load.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace rindle::platform::xml {
namespace {

struct BadInput {
    const char* label;
    std::string bytes;
    const char* errorPart;  // expected somewhere in the error text
};

// Builds nine nested entities, each holding ten references to the one before. &lol9; alone would
// therefore expand to 10^9 copies of lol, about 3 GB of text.
std::string billionLaughs() {
    std::string s = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    s += "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n";
    for (int i = 2; i <= 9; ++i) {
        s += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) s += "&lol" + std::to_string(i - 1) + ";";
        s += "\">\n";
    }
    s += "]>\n<rss><channel><title>&lol9;</title></channel></rss>\n";
    return s;
}

TEST(LoadFromMemory, RefusesBadInputWithAReason) {
    const std::vector<BadInput> cases = {
        {"empty body", "", "empty"},
        {"not well-formed", "<rss>\n<channel>\n<title>x</channel>\n</rss>", "line 3: Opening"},
        {"HTML error page",
         "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>\n"
         "<body><h1>Not Found</h1><p>The page&nbsp;is gone.<br></body></html>",
         "line"},
        {"unknown declared encoding",
         "<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?><rss><channel/></rss>", "encoding"},
        {"entity bomb", billionLaughs(), "line"},
        {"text after the root", "<rss/><rss/>", "line 1"},
    };
    for (const auto& c : cases) {
        LoadResult r = loadFromMemory(c.bytes);
        EXPECT_FALSE(r.ok()) << c.label;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.label << ": " << r.error;
        // Each error text must be a single line.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.label;
    }
}

TEST(LoadFromMemory, RefusesADocumentOverTheSizeCap) {
    std::string big = "<r>";
    // Exactly one byte over kMaxDocumentBytes. The error must name the size by containing larger.
    big.resize(kMaxDocumentBytes + 1, 'a');
    LoadResult r = loadFromMemory(big);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("larger"), std::string::npos) << r.error;
}

TEST(LoadFromMemory, NeverReadsAnExternalEntity) {
    test::TempDir dir;
    test::writeFile(dir / "secret.txt", "TOP-SECRET-CONTENT");
    const std::string doc =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [\n<!ENTITY x SYSTEM \"file://" +
        (dir / "secret.txt").string() +
        "\">\n]>\n<rss><channel><title>a&x;b</title></channel></rss>";
    // Parsing succeeds but the SYSTEM entity stays unexpanded. The title's text is just the a and
    // b around it, and the saved copy holds neither the file's content nor the reference.
    LoadResult r = loadFromMemory(doc);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.document.root().text(), "ab");
    std::string saved;
    ASSERT_TRUE(r.document.saveToString("windows-1251", saved, nullptr));
    EXPECT_EQ(saved.find("TOP-SECRET"), std::string::npos);
    // No reference may survive either: with its declaration gone it would not even be XML.
    EXPECT_EQ(saved.find("&x;"), std::string::npos) << saved;
    EXPECT_TRUE(loadFromMemory(saved).ok());
}

// One 100 KB entity referenced thousands of times parses fine in libxml2 and expands to
// gigabytes when its text is read, saved or transformed. Here it must stay small.
TEST(LoadFromMemory, KeepsALargeInternalEntityFromExpanding) {
    // 100 KiB of A referenced 10000 times in text, plus three times in an attribute, would be
    // about 1 GB once expanded. The text and the saved copy must each stay under 1000 bytes.
    std::string doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [\n<!ENTITY big \"";
    doc.append(100 * 1024, 'A');
    doc += "\">\n]>\n<rss><channel><title>";
    for (int i = 0; i < 10000; ++i) doc += "&big;";
    doc += "</title><description attr=\"&big;&big;&big;\">d</description></channel></rss>";
    LoadResult r = loadFromMemory(doc);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_LT(r.document.root().text().size(), 1000u);
    std::string saved;
    ASSERT_TRUE(r.document.saveToString("windows-1251", saved, nullptr));
    EXPECT_LT(saved.size(), 1000u);
}

TEST(LoadFromMemory, TakesTheEncodingFromTheByteOrderMarkAndTheDeclaration) {
    // "Новости" in windows-1251 bytes, declared.
    const std::string cp1251 =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><t>\xCD\xEE\xE2\xEE\xF1\xF2\xE8</t>";
    LoadResult a = loadFromMemory(cp1251);
    ASSERT_TRUE(a.ok()) << a.error;
    EXPECT_EQ(a.document.root().text(), "Новости");

    // UTF-16LE with a byte order mark and no declaration.
    std::string utf16 = "\xFF\xFE";
    // The byte order mark FF FE marks UTF-16 little-endian, so each code unit is written low byte
    // first, then high byte.
    for (char16_t c : std::u16string(u"<t>新闻</t>")) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    LoadResult b = loadFromMemory(utf16);
    ASSERT_TRUE(b.ok()) << b.error;
    EXPECT_EQ(b.document.root().text(), "新闻");
}

TEST(LoadFromFile, ReadsALocalFileAndReportsAMissingOne) {
    test::TempDir dir;
    test::writeFile(dir / "f.xml", "<rss><channel><title>T</title></channel></rss>");
    LoadResult ok = loadFromFile(dir / "f.xml");
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_EQ(ok.document.root().name(), "rss");

    LoadResult missing = loadFromFile(dir / "none.xml");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("none.xml"), std::string::npos) << missing.error;

    // A directory path must fail as well.
    LoadResult folder = loadFromFile(dir.path());
    EXPECT_FALSE(folder.ok());
}

TEST(LoadFromSource, TakesAnythingButHttpAsALocalPath) {
    test::TempDir dir;
    test::writeFile(dir / "local.xml", "<feed><title>L</title></feed>");
    LoadResult r = loadFromSource((dir / "local.xml").string());
    ASSERT_TRUE(r.ok()) << r.error;
    // An ftp address is taken as a local path that does not exist, so loading fails.
    EXPECT_FALSE(loadFromSource("ftp://127.0.0.1/feed.xml").ok());
}

// Errors are captured per parse, so parallel loads on worker threads never see each other's.
TEST(LoadFromMemory, ReportsEachThreadsOwnError) {
    std::vector<std::string> errors(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &errors] {
            for (int i = 0; i < 50; ++i) {
                // Thread t puts t+1 line feeds before the same malformed body, so its own error
                // must start with line t+2 and a colon. Any other line number would be another
                // thread's error.
                std::string doc(static_cast<std::size_t>(t) + 1, '\n');
                doc += "<a><b></a>";
                LoadResult r = loadFromMemory(doc);
                if (r.ok()) return;
                errors[t] = r.error;
                // The loop stops at the first success or at the first error with the wrong line,
                // leaving that error in errors[t] for the check after join.
                if (r.error.rfind("line " + std::to_string(t + 2) + ":", 0) != 0) return;
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(errors[t].rfind("line " + std::to_string(t + 2) + ":", 0), 0u) << errors[t];
}

}  // namespace
}  // namespace rindle::platform::xml
