/*
 * Tests the XML document wrapper end to end: text is loaded, walked as Node values (name, kind,
 * children, joined text), and written back with saveToString or saveToFile in a chosen encoding.
 * Loading drops white-space-only text unless xml:space says preserve. Saving into windows-1251
 * turns characters outside that encoding into numeric references. In names such characters make
 * the save fail with an error, and an existing file is left untouched.
 */
#include "platform/xml/document.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/xml/load.h"
#include "support/temp_dir.h"

namespace rindle::platform::xml {
namespace {

// Loads text the test expects to be well formed and reports the parser's error otherwise. It still
// hands back the document on failure, so the test goes on.
Document load(const std::string& text) {
    LoadResult r = loadFromMemory(text);
    EXPECT_TRUE(r.ok()) << r.error;
    return std::move(r.document);
}

TEST(Node, GivesQualifiedNamesAndEveryKindOfChildInOrder) {
    Document doc = load(
        "<rdf:RDF xmlns:rdf='urn:r' xmlns:dc='urn:dc'>"
        "<dc:language>ru</dc:language><!--c--><?pi data?>text<channel/></rdf:RDF>");
    Node root = doc.root();
    EXPECT_EQ(root.name(), "rdf:RDF");
    // The comment, the processing instruction and the text count as children alongside the two
    // elements, five in all. child(5) is past the end and gives a node that tests false.
    ASSERT_EQ(root.childCount(), 5u);
    EXPECT_EQ(root.child(0).name(), "dc:language");
    EXPECT_EQ(root.child(1).kind(), Node::Kind::Comment);
    EXPECT_EQ(root.child(2).kind(), Node::Kind::ProcessingInstruction);
    EXPECT_EQ(root.child(2).name(), "pi");
    EXPECT_EQ(root.child(3).kind(), Node::Kind::Text);
    EXPECT_EQ(root.child(4).name(), "channel");
    EXPECT_FALSE(root.child(5));
}

// CDATA content is taken literally, while &lt; in plain text is decoded. Comments and instructions
// add nothing, and blanks at both ends stay.
TEST(Node, TextJoinsTextAndCdataOfAllDescendantsUntrimmed) {
    Document doc =
        load("<t>  a <![CDATA[<b>&amp;]]><!-- no --><?pi no?><i>d<u>e</u></i>f&lt;  </t>");
    EXPECT_EQ(doc.root().text(), "  a <b>&amp;def<  ");
    EXPECT_EQ(load("<t/>").root().text(), "");
}

TEST(Node, UndefinedPrefixIsKeptAsWritten) {
    Document doc = load("<channel><dc:language>en</dc:language></channel>");
    EXPECT_EQ(doc.root().child(0).name(), "dc:language");
}

// The blanks in a lose their only child node, while the same blanks under xml:space='preserve' are
// kept. The line breaks between elements also vanish, leaving three children.
TEST(Load, DropsWhiteSpaceOnlyTextButKeepsPreservedSpace) {
    Document doc = load("<r>\n  <a>   </a>\n  <b> x </b>\n  <c xml:space='preserve'>  </c>\n</r>");
    Node r = doc.root();
    ASSERT_EQ(r.childCount(), 3u);
    EXPECT_EQ(r.child(0).childCount(), 0u);
    EXPECT_EQ(r.child(1).text(), " x ");
    EXPECT_EQ(r.child(2).text(), "  ");
}

// Stored copies always have CR LF line breaks, and so do many feeds: the blanks in front of a
// line break at the start of a text belong to the text all the same.
TEST(Load, KeepsBlanksBeforeACrLfAtTheStartOfAText) {
    const char* texts[] = {" \r\nh", "  \r\n  h", "\t\r\nh", "h \r\nh", " \r\n \r\nh"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::string lf = text;
        // The expected text is the input with every carriage return removed, since XML parsing
        // turns CR LF into LF.
        for (std::size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
        EXPECT_EQ(load(std::string("<r><t>") + text + "</t></r>").root().text(), lf);
        EXPECT_EQ(load(std::string("<r><t><i>") + text + "</i></t></r>").root().text(), lf);
    }
    // Blanks around CR LF that make up a whole text are still dropped. a ends up with no children,
    // and the line breaks between elements leave two children.
    Document doc = load("<r>\r\n  <a> \r\n </a>\r\n  <b/>\r\n</r>");
    ASSERT_EQ(doc.root().childCount(), 2u);
    EXPECT_EQ(doc.root().child(0).childCount(), 0u);
}

// The declaration keeps its version and standalone and only gets the new encoding name. Characters
// that windows-1251 has are written as its bytes, and the CJK ones as decimal references.
TEST(Save, WindowsCp1251KeepsEveryCharacterAndTheDeclarationAlone) {
    Document doc = load(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<rss><channel><title>Новости — 新闻</title>"
        "<description><![CDATA[<p>中文 Ä</p>]]></description></channel></rss>");
    std::string saved;
    ASSERT_TRUE(doc.saveToString("windows-1251", saved, nullptr));
    const std::string firstLine =
        "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"?>\n";
    ASSERT_EQ(saved.substr(0, firstLine.size()), firstLine);
    EXPECT_NE(saved.find("\xCD\xEE\xE2\xEE\xF1\xF2\xE8 \x97 &#26032;&#38395;"), std::string::npos);
    // CDATA became text when parsing, so its CJK is a real reference, not literal "&#...;".
    Document again = load(saved);
    EXPECT_EQ(again.root().child(0).child(0).text(), "Новости — 新闻");
    EXPECT_EQ(again.root().child(0).child(1).text(), "<p>中文 Ä</p>");
}

// A character reference is no way to write a name: such a copy would not load again.
TEST(Save, RefusesNamesTheEncodingCannotHoldAndKeepsTheEarlierFile) {
    // Covers a processing-instruction target, an element name, an attribute name and a namespace
    // prefix, each with characters outside windows-1251. Each save must fail with an error naming
    // the encoding, and the same document must still save as UTF-8.
    const char* refused[] = {
        "<rss><?生成 data?><channel/></rss>",
        "<rss><标题>x</标题></rss>",
        "<rss 名='1'/>",
        "<rss xmlns:前='urn:x'><前:t/></rss>",
    };
    test::TempDir dir;
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        std::string out, error;
        EXPECT_FALSE(load(text).saveToString("windows-1251", out, &error));
        EXPECT_NE(error.find("windows-1251"), std::string::npos) << error;
        EXPECT_TRUE(load(text).saveToString("UTF-8", out, &error)) << error;
    }
    ASSERT_TRUE(load("<rss>old</rss>").saveToFile(dir / "1.xml", "windows-1251", nullptr));
    std::string error;
    // A refused save must not truncate or replace the file written before it.
    EXPECT_FALSE(load(refused[1]).saveToFile(dir / "1.xml", "windows-1251", &error));
    EXPECT_EQ(loadFromFile(dir / "1.xml").document.root().text(), "old");

    // Cyrillic names fit; CJK in text, attribute values, comments and instruction data is
    // written as references there and the copy loads again.
    std::string saved;
    ASSERT_TRUE(load("<rss имя='值'><!--注--><?pi 数?>"
                     "<заг>新</заг></rss>")
                    .saveToString("windows-1251", saved, nullptr));
    Document again = load(saved);
    EXPECT_EQ(again.root().child(2).name(), "заг");
    EXPECT_EQ(again.root().child(2).text(), "新");
}

TEST(Save, GivesADocumentWithoutDeclarationVersionOne) {
    std::string saved;
    ASSERT_TRUE(load("<feed/>").saveToString("windows-1251", saved, nullptr));
    // When the source has no declaration, saving adds one with version 1.0 and the requested
    // encoding, and the output ends with a line break.
    EXPECT_EQ(saved, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<feed/>\n");
}

TEST(Save, ReportsAFileThatCannotBeWrittenAndAnUnknownEncoding) {
    test::TempDir dir;
    Document doc = load("<feed/>");
    std::string error;
    EXPECT_FALSE(doc.saveToFile(dir / "missing" / "x.xml", "windows-1251", &error));
    EXPECT_NE(error.find("x.xml"), std::string::npos) << error;
    std::string out;
    EXPECT_FALSE(doc.saveToString("x-no-such-charset", out, &error));
    // A default-constructed document has nothing loaded, so saving fails even with a known
    // encoding.
    EXPECT_FALSE(Document().saveToString("windows-1251", out, &error));
}

TEST(Document, UnloadLeavesNoRoot) {
    Document doc = load("<feed/>");
    EXPECT_TRUE(doc.loaded());
    Document moved = std::move(doc);
    EXPECT_TRUE(moved.root());
    moved.unload();
    EXPECT_FALSE(moved.loaded());
    EXPECT_FALSE(moved.root());
}

}  // namespace
}  // namespace rindle::platform::xml
