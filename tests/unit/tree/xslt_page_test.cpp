/*
 * Checks transformStoredCopy, which renders a stored feed copy in the Feeds folder to HTML through
 * the stylesheet named by its xml-stylesheet instruction. The result is an XsltPage read through
 * ok(), html and error. The fixture copies the project's own feeds.xsl into a fresh Feeds folder
 * and writes each document there before transforming it. Tests cover five feed formats, a
 * single-byte encoding, and refusal of stylesheets and documents outside the folder. They also
 * cover limits on what a stylesheet may read, write or fetch, and bounded entity expansion.
 */
#include "tree/xslt_page.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace rindle::tree {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// The project's stylesheet, found relative to the test data directory that the build defines.
const fs::path kOurStylesheet =
    fs::path(RINDLE_TEST_DATA_DIR) / ".." / ".." / "data" / "Feeds" / "feeds.xsl";

// A relative href, so the stylesheet is looked up next to the document inside the Feeds folder.
const char* kPi = "<?xml-stylesheet type=\"text/xsl\" href=\"feeds.xsl\"?>\n";

class XsltPageTest : public ::testing::Test {
protected:
    XsltPageTest() {
        fs::create_directories(feeds());
        fs::copy_file(kOurStylesheet, feeds() / "feeds.xsl");
    }
    fs::path feeds() const { return dir.path() / "Feeds"; }
    // Writes xml as Feeds/name and renders it; the default name makes each call overwrite the
    // previous document.
    XsltPage transform(const std::string& xml, const std::string& name = "1.xml") {
        writeFile(feeds() / name, xml);
        return transformStoredCopy(feeds(), feeds() / name);
    }
    TempDir dir;
};

struct Sample {
    const char* name;
    std::string xml;
    std::vector<std::string> expected;  // pieces the page must contain
};

// Prefixes a UTF-8 XML declaration and the instruction naming feeds.xsl.
std::string withPi(const std::string& body) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + kPi + body;
}

TEST_F(XsltPageTest, RendersEveryFeedFormat) {
    const std::vector<Sample> samples = {
        {"RSS 2.0",
         withPi(
             R"(<rss version="2.0" xmlns:content="http://purl.org/rss/1.0/modules/content/"><channel>
<title>Two Zero</title><link>http://example.org/</link><description>About it</description>
<item><title>First &amp; best</title><link>http://example.org/1</link>
<pubDate>Tue, 15 Dec 2026 10:00:00 GMT</pubDate>
<description>&lt;p&gt;Short &lt;b&gt;bold&lt;/b&gt;&lt;/p&gt;</description></item>
<item><title>Second</title><link>http://example.org/2</link><description>summary only</description>
<content:encoded><![CDATA[<p>Full <i>story</i></p>]]></content:encoded></item>
</channel></rss>)"),
         {"<title>Two Zero</title>", "About it", "href=\"http://example.org/\"",
          "<a href=\"http://example.org/1\">First &amp; best</a>", "Tue, 15 Dec 2026 10:00:00 GMT",
          "<p>Short <b>bold</b></p>", "<p>Full <i>story</i></p>"}},
        {"RSS 1.0",
         withPi(R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
 xmlns="http://purl.org/rss/1.0/" xmlns:dc="http://purl.org/dc/elements/1.1/">
<channel rdf:about="http://example.net/"><title>Resource</title><link>http://example.net/</link>
<description>RDF channel</description></channel>
<item rdf:about="http://example.net/a"><title>Alpha</title><link>http://example.net/a</link>
<dc:date>2026-12-14T08:30:00Z</dc:date><description>&lt;em&gt;alpha&lt;/em&gt; text</description></item>
</rdf:RDF>)"),
         {"<title>Resource</title>", "RDF channel", "<a href=\"http://example.net/a\">Alpha</a>",
          "2026-12-14T08:30:00Z", "<em>alpha</em> text"}},
        {"RSS 0.91",
         withPi(
             R"(<rss version="0.91"><channel><title>Old style</title><link>http://old.example/</link>
<description>Classic</description><item><title>Item one</title><link>http://old.example/1</link>
<description>plain words</description></item></channel></rss>)"),
         {"<title>Old style</title>", "<a href=\"http://old.example/1\">Item one</a>",
          "plain words"}},
        {"Atom 1.0",
         withPi(R"(<feed xmlns="http://www.w3.org/2005/Atom"><title>Atomic</title>
<subtitle>Sub title</subtitle><link rel="self" href="http://a.example/feed"/>
<link href="http://a.example/"/><updated>2026-12-16T00:00:00Z</updated>
<entry><title>Html entry</title><link rel="alternate" href="http://a.example/h"/>
<updated>2026-12-16T01:00:00Z</updated><summary>short</summary>
<content type="html">&lt;p&gt;escaped &lt;strong&gt;html&lt;/strong&gt;&lt;/p&gt;</content></entry>
<entry><title>Xhtml entry</title><link href="http://a.example/x"/><updated>2026-12-15T01:00:00Z</updated>
<content type="xhtml"><div xmlns="http://www.w3.org/1999/xhtml"><p>real <em>markup</em></p></div></content></entry>
<entry><title>Text entry</title><link href="http://a.example/t"/><updated>2026-12-14T01:00:00Z</updated>
<content type="text">a &lt;b&gt; is shown as text</content></entry>
</feed>)"),
         {"<title>Atomic</title>", "Sub title", "href=\"http://a.example/\"",
          "<a href=\"http://a.example/h\">Html entry</a>", "2026-12-16T01:00:00Z",
          "<p>escaped <strong>html</strong></p>", "<p>real <em>markup</em></p>",
          "a &lt;b&gt; is shown as text"}},
        {"Atom 0.3",
         withPi(R"(<feed version="0.3" xmlns="http://purl.org/atom/ns#"><title>Point three</title>
<tagline>Old atom</tagline><link rel="alternate" type="text/html" href="http://p3.example/"/>
<entry><title>Entry</title><link rel="alternate" href="http://p3.example/e"/>
<issued>2005-01-01T00:00:00Z</issued>
<content type="text/html" mode="escaped">&lt;p&gt;old &lt;u&gt;escaped&lt;/u&gt;&lt;/p&gt;</content></entry>
</feed>)"),
         {"<title>Point three</title>", "Old atom", "<a href=\"http://p3.example/e\">Entry</a>",
          "2005-01-01T00:00:00Z", "<p>old <u>escaped</u></p>"}},
    };
    // Each sample must render, and each piece must be a substring of the page, whose full text is
    // printed on failure. Escaped HTML in RSS descriptions, Atom html content and Atom 0.3 escaped
    // content must come out as markup. CDATA in content:encoded and Atom xhtml content pass
    // through as markup, while Atom text content and "&amp;" in titles stay escaped.
    for (const auto& s : samples) {
        const XsltPage page = transform(s.xml);
        ASSERT_TRUE(page.ok()) << s.name << ": " << page.error;
        for (const auto& piece : s.expected)
            EXPECT_NE(page.html.find(piece), std::string::npos)
                << s.name << " lacks " << piece << "\n"
                << page.html;
    }
}

TEST_F(XsltPageTest, ReadsStoredCopiesInASingleByteEncoding) {
    // "Новости" in windows-1251, as stored copies are written.
    const std::string title = "\xCD\xEE\xE2\xEE\xF1\xF2\xE8";
    // The declaration names the single-byte encoding, and the page must carry the same title
    // re-encoded as UTF-8 in its title element.
    const XsltPage page =
        transform(std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n") + kPi +
                  "<rss version=\"2.0\"><channel><title>" + title + "</title></channel></rss>");
    ASSERT_TRUE(page.ok()) << page.error;
    EXPECT_NE(page.html.find("<title>Новости</title>"), std::string::npos) << page.html;
}

TEST_F(XsltPageTest, RefusesStylesheetsFromOutsideTheFeedsFolder) {
    // A copy of a working stylesheet outside the folder, plus the same content under a .xml name
    // inside it, so each refusal below is about where the href points, not about what the file
    // holds.
    writeFile(dir.path() / "evil.xsl", readFile(kOurStylesheet));
    writeFile(feeds() / "notes.xml", readFile(kOurStylesheet));
    const std::string body = "<rss version=\"2.0\"><channel><title>T</title></channel></rss>";
    const std::vector<std::string> hrefs = {
        "../evil.xsl",
        (dir.path() / "evil.xsl").string(),
        "file://" + (dir.path() / "evil.xsl").string(),
        "http://127.0.0.1:9/feeds.xsl",
        "notes.xml",  // inside, but a stored copy is no stylesheet
        "#embedded"};
    // Every href form must fail and leave html empty, so a refused page never carries partial
    // output.
    for (const auto& href : hrefs) {
        const XsltPage page =
            transform("<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"" + href +
                      "\"?>\n" + body);
        EXPECT_FALSE(page.ok()) << href;
        EXPECT_TRUE(page.html.empty()) << href;
    }
    // The same document naming our own stylesheet works: the refusals are about the place.
    EXPECT_TRUE(transform(withPi(body)).ok());
}

TEST_F(XsltPageTest, MissingOrOutsideDocumentsGiveAnError) {
    // Documents must exist and lie inside the Feeds folder, also after resolving "..". Malformed
    // XML and a document naming no stylesheet fail too.
    EXPECT_FALSE(transformStoredCopy(feeds(), feeds() / "404.xml").ok());
    writeFile(dir.path() / "outside.xml", withPi("<rss/>"));
    EXPECT_FALSE(transformStoredCopy(feeds(), dir.path() / "outside.xml").ok());
    EXPECT_FALSE(transformStoredCopy(feeds(), feeds() / ".." / "outside.xml").ok());
    EXPECT_FALSE(transform("<rss><unclosed></rss>").ok());
    EXPECT_FALSE(transform("<?xml version=\"1.0\"?><rss/>").ok());  // no stylesheet named
}

// Listens on 127.0.0.1 and tells whether anybody connected.
class Listener {
public:
    // Binds a non-blocking TCP socket to loopback with port 0 from the zeroed address, so the
    // system picks a free port, which getsockname then reads back; any failing step throws.
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("cannot listen");
        port_ = ntohs(a.sin_port);
    }
    ~Listener() { ::close(fd_); }
    int port() const { return port_; }
    bool connected() const {
        // Because the socket is non-blocking, accept returns at once, and a negative result means
        // no connection is waiting; a waiting connection is closed after it is counted.
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return false;
        ::close(c);
        return true;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The probe reads a sibling document, a parent-relative file, an absolute path outside the folder
// and a URL on the listener. It also writes outside the folder through exsl:document. Each
// bracketed value-of would show in the page whatever was read.
TEST_F(XsltPageTest, StylesheetCannotReadOutsideWriteOrUseTheNetwork) {
    Listener listener;
    writeFile(dir.path() / "secret.xml", "<s>OUTSIDE-SECRET</s>");
    writeFile(feeds() / "inside.xml", "<s>INSIDE-OK</s>");
    const std::string net = "http://127.0.0.1:" + std::to_string(listener.port()) + "/x.xml";
    const fs::path written = dir.path() / "written.html";
    writeFile(feeds() / "probe.xsl", R"(<xsl:stylesheet version="1.0"
  xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:exsl="http://exslt.org/common"
  extension-element-prefixes="exsl">
<xsl:output method="html"/>
<xsl:template match="/"><html><body>
<p>[<xsl:value-of select="document('inside.xml')/s"/>]</p>
<p>[<xsl:value-of select="document('../secret.xml')/s"/>]</p>
<p>[<xsl:value-of select="document(')" + (dir.path() / "secret.xml").string() +
                                         R"(')/s"/>]</p>
<p>[<xsl:value-of select="document(')" + net +
                                         R"(')/s"/>]</p>
<exsl:document href=")" + written.string() +
                                         R"(" method="text">written</exsl:document>
</body></html></xsl:template></xsl:stylesheet>)");
    const XsltPage page = transform(
        "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"probe.xsl\"?>\n<r/>");
    // A refused read or write fails the page; either way nothing escapes.
    EXPECT_FALSE(page.ok());
    // Whichever refusal ends the page, no returned html may hold the outside text, the outside
    // file must not exist, and the listener must have no pending connection.
    EXPECT_EQ(page.html.find("OUTSIDE-SECRET"), std::string::npos) << page.html;
    EXPECT_FALSE(fs::exists(written));
    EXPECT_FALSE(listener.connected());

    // A stylesheet that keeps to the folder works, reading a sibling document.
    writeFile(feeds() / "probe.xsl", R"(<xsl:stylesheet version="1.0"
  xmlns:xsl="http://www.w3.org/1999/XSL/Transform"><xsl:output method="html"/>
<xsl:template match="/"><p>[<xsl:value-of select="document('inside.xml')/s"/>]</p>
</xsl:template></xsl:stylesheet>)");
    // The rewritten probe keeps only the sibling read, so the failure above cannot come from
    // document() as such.
    const XsltPage reads = transform(
        "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"probe.xsl\"?>\n<r/>");
    ASSERT_TRUE(reads.ok()) << reads.error;
    EXPECT_NE(reads.html.find("[INSIDE-OK]"), std::string::npos) << reads.html;
}

// The internal DTD subset declares a 100,000-character entity, referenced 20,000 times in each of
// the title and the description. The transform must still succeed and keep the title. The page
// must stay under 1 MiB (1u << 20 = 1,048,576 bytes).
TEST_F(XsltPageTest, EntityExpansionInAFeedStaysBounded) {
    // One 100 KB entity referenced 20,000 times: 2 GB if it were ever expanded.
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [<!ENTITY big \"" +
                      std::string(100000, 'x') + "\">]>\n" + kPi +
                      "<rss version=\"2.0\"><channel><title>Bomb</title><item><title>";
    for (int i = 0; i < 20000; ++i) xml += "&big;";
    xml += "</title><description>";
    for (int i = 0; i < 20000; ++i) xml += "&big;";
    xml += "</description></item></channel></rss>";
    const XsltPage page = transform(xml);
    ASSERT_TRUE(page.ok()) << page.error;
    EXPECT_NE(page.html.find("<title>Bomb</title>"), std::string::npos);
    EXPECT_LT(page.html.size(), 1u << 20);
}

}  // namespace
}  // namespace rindle::tree
