/*
 * Tests InsertStylesheet, which rewrites a file under the Feeds folder to add
 * kStylesheetInstruction, and StoreFeedCopy, which saves a loaded document there with that
 * instruction added. Each test works in a temporary app folder with a Feeds subfolder and a
 * ScriptedPrompter that records every message shown. The cases pin the CR LF line endings, where
 * the instruction lands, the error messages and their order, refusal of names outside Feeds, and
 * that the shared temp.bak is gone after each call and is not mixed up between concurrent
 * rewrites.
 */
#include "feeds/stored_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/xml/load.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace rindle::feeds {
namespace {

namespace fs = std::filesystem;
using Messages = std::vector<std::string>;

// Copied into a std::string so expected texts below can be joined with +.
const std::string kPi(kStylesheetInstruction);

class StoredCopyTest : public ::testing::Test {
protected:
    StoredCopyTest() { fs::create_directories(app / "Feeds"); }
    fs::path feed(const std::string& name) const { return app / "Feeds" / name; }

    test::TempDir app;
    test::ScriptedPrompter prompter;
};

struct RewriteCase {
    const char* label;
    std::string input;
    std::string expected;
};

TEST_F(StoredCopyTest, InsertStylesheetPutsTheInstructionBehindTheFirstXmlPiece) {
    const std::string line600(600, 'x');
    // 400 + 4 + 196 = 600 characters, with "?xml" at offsets 400 to 403; the second piece covers
    // 254 to 507, so the instruction is expected at 2 × 254 = 508.
    std::string declInLongLine = std::string(400, 'a') + "?xml" + std::string(196, 'b');
    // Every line end, LF or CR LF, comes out as CR LF; a last line without a newline stays without
    // one, and a file with no line holding "?xml" gets the instruction first.
    const std::vector<RewriteCase> cases = {
        {"declaration then document", "<?xml version=\"1.0\"?>\n<rss/>\n",
         "<?xml version=\"1.0\"?>\r\n" + kPi + "<rss/>\r\n"},
        {"own stylesheet instruction kept after ours",
         "<?xml version=\"1.0\"?>\n<?xml-stylesheet href='a.css'?>\n<rss/>",
         "<?xml version=\"1.0\"?>\r\n" + kPi + "<?xml-stylesheet href='a.css'?>\r\n<rss/>"},
        {"no line holds ?xml", "<rss>\n<a/>\n</rss>", kPi + "<rss>\r\n<a/>\r\n</rss>"},
        {"CR LF stays CR LF", "<?xml version=\"1.0\"?>\r\n<a/>\r\n\r\n",
         "<?xml version=\"1.0\"?>\r\n" + kPi + "<a/>\r\n\r\n"},
        {"600-character line copied unchanged", "<a>\n" + line600 + "\n</a>\n",
         kPi + "<a>\r\n" + line600 + "\r\n</a>\r\n"},
        // The line is read as pieces of 254, 254 and 92 characters; "?xml" lies in the second.
        {"?xml in the second piece of a long line", declInLongLine + "\nz",
         declInLongLine.substr(0, 508) + kPi + declInLongLine.substr(508) + "\r\nz"},
        {"empty file", "", kPi},
    };
    for (const auto& c : cases) {
        test::writeFile(feed("1.xml"), c.input);
        EXPECT_TRUE(InsertStylesheet(app.path(), "\\Feeds\\1.xml", prompter)) << c.label;
        EXPECT_EQ(test::readFile(feed("1.xml")), c.expected) << c.label;
        EXPECT_FALSE(fs::exists(feed("temp.bak"))) << c.label;
    }
    EXPECT_EQ(prompter.shown(), Messages{});
}

// Nothing checks for an instruction already present, so each call inserts one more copy behind the
// declaration.
TEST_F(StoredCopyTest, RunningTheRewriteTwiceAddsTheInstructionTwice) {
    test::writeFile(feed("2.xml"), "<?xml version=\"1.0\"?>\n<rss/>");
    ASSERT_TRUE(InsertStylesheet(app.path(), "\\Feeds\\2.xml", prompter));
    ASSERT_TRUE(InsertStylesheet(app.path(), "\\Feeds\\2.xml", prompter));
    EXPECT_EQ(test::readFile(feed("2.xml")), "<?xml version=\"1.0\"?>\r\n" + kPi + kPi + "<rss/>");
}

// When both files fail, both messages appear with the input first, so the output is still tried
// after the input fails; on failure the input keeps its LF bytes.
TEST_F(StoredCopyTest, FilesThatCannotBeOpenedAreReportedInputFirst) {
    struct Case {
        const char* label;
        bool inputExists;
        bool tempBlocked;
        Messages expected;
    };
    const std::vector<Case> cases = {
        {"input missing", false, false, {"Cannot open input file."}},
        {"temporary file blocked", true, true, {"Cannot open output file."}},
        {"both", false, true, {"Cannot open input file.", "Cannot open output file."}},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        fs::create_directories(dir / "Feeds");
        if (c.inputExists) test::writeFile(dir / "Feeds" / "3.xml", "<?xml?>\n<a/>");
        // A non-empty folder named temp.bak stands where the temporary file is created, so opening
        // it for writing fails.
        if (c.tempBlocked) fs::create_directories(dir / "Feeds" / "temp.bak" / "x");
        test::ScriptedPrompter p;
        const bool ok = InsertStylesheet(dir.path(), "\\Feeds\\3.xml", p);
        EXPECT_EQ(ok, c.expected.empty()) << c.label;
        EXPECT_EQ(p.shown(), c.expected) << c.label;
        if (c.inputExists && !ok) {
            EXPECT_EQ(test::readFile(dir / "Feeds" / "3.xml"), "<?xml?>\n<a/>") << c.label;
        }
    }
}

// Each name leaves the Feeds folder, is absolute, or names the folder itself; InsertStylesheet
// answers with the input message, StoreFeedCopy returns an error, and neither touches the Data
// file nor creates evil.xml.
TEST_F(StoredCopyTest, NamesOutsideTheFeedsFolderAreRefusedUntouched) {
    fs::create_directories(app / "Data");
    test::writeFile(app / "Data" / "db1.DBF", "table");
    platform::xml::LoadResult doc = platform::xml::loadFromMemory("<rss/>");
    ASSERT_TRUE(doc.ok());
    for (const char* name : {"\\Data\\db1.DBF", "\\Feeds\\..\\Data\\db1.DBF", "/etc/passwd",
                             "\\Feeds\\..\\evil.xml", "\\Feeds\\"}) {
        test::ScriptedPrompter p;
        EXPECT_FALSE(InsertStylesheet(app.path(), name, p)) << name;
        EXPECT_EQ(p.shown(), Messages{"Cannot open input file."}) << name;
        StoreResult r = StoreFeedCopy(doc.document, app.path(), name, p);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_FALSE(r.error.empty()) << name;
    }
    EXPECT_EQ(test::readFile(app / "Data" / "db1.DBF"), "table");
    EXPECT_FALSE(fs::exists(app / "evil.xml"));
}

TEST_F(StoredCopyTest, StoreFeedCopyNamesTheFileByIdAndFailsWithoutTheFolder) {
    // The name is relative to the app folder with backslash separators, built from the id: 12
    // gives \Feeds\12.xml.
    EXPECT_EQ(StoredCopyFileName(12), "\\Feeds\\12.xml");
    platform::xml::LoadResult doc =
        platform::xml::loadFromMemory("<?xml version=\"1.0\" standalone=\"no\"?><rss>Ж</rss>");
    ASSERT_TRUE(doc.ok());
    StoreResult r = StoreFeedCopy(doc.document, app.path(), StoredCopyFileName(12), prompter);
    ASSERT_TRUE(r.ok) << r.error;
    // The declaration keeps version and standalone and gains an encoding attribute, the text is
    // written in that encoding, lines end in CR LF, and the instruction follows the declaration.
    EXPECT_EQ(test::readFile(feed("12.xml")),
              "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"no\"?>\r\n" + kPi +
                  "<rss>\xC6</rss>\r\n");

    test::TempDir bare;  // no Feeds folder: the save itself fails, without a message
    // The failure shows only in failed.ok; unlike InsertStylesheet, nothing reaches the prompter.
    StoreResult failed = StoreFeedCopy(doc.document, bare.path(), "\\Feeds\\1.xml", prompter);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(prompter.shown(), Messages{});
}

// Every rewrite shares Feeds/temp.bak; rewrites from two jobs must not mix their files.
TEST_F(StoredCopyTest, ConcurrentRewritesKeepTheirOwnContent) {
    // Each job rewrites its own file 40 times and checks it at once; the bodies differ in length
    // and letter, so swapped or mixed temp.bak contents show up as a wrong body or a failed call.
    auto work = [this](const std::string& name, const std::string& body) {
        for (int i = 0; i < 40; ++i) {
            test::writeFile(feed(name), "<?xml version=\"1.0\"?>\n" + body);
            test::ScriptedPrompter p;
            if (!InsertStylesheet(app.path(), "\\Feeds\\" + name, p)) return false;
            if (test::readFile(feed(name)) != "<?xml version=\"1.0\"?>\r\n" + kPi + body)
                return false;
        }
        return true;
    };
    bool a = false, b = false;
    std::thread ta([&] { a = work("4.xml", std::string(20000, 'a')); });
    std::thread tb([&] { b = work("5.xml", std::string(30000, 'b')); });
    ta.join();
    tb.join();
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
}

}  // namespace
}  // namespace rindle::feeds
