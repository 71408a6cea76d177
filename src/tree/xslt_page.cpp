/*
 * Turns a stored feed copy into page text in three steps. transformStoredCopy first confines the
 * document to the canonical Feeds folder and loads it with the program's XML loader. It then reads
 * the href of the document's xml-stylesheet instruction and lets libxslt load and run that
 * stylesheet. The process-wide libxslt hooks (loader, security callbacks, error sink) are
 * installed once by sharedPrefs and consult the thread-local tScope, so they grant file reads and
 * gather error text only while a ScopeGuard is alive. Each failure returns an XsltPage whose error
 * says why; on success the serialized result becomes its html.
 */
#include "tree/xslt_page.h"

#include <libxml/parser.h>
#include <libxml/uri.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/xml/load.h"
#include "platform/xml/parser_setup.h"
#include "platform/xml/sanitize.h"

namespace rindle::tree {

namespace {

namespace fs = std::filesystem;

// What the libxslt hooks below allow while a page of ours is being made on this thread.
// libxslt's loader, security defaults and error handler are process-wide; they consult this,
// and refuse everything when no page is being made.
struct Scope {
    // Compared component by component with canonical paths, so it must be canonical itself or
    // files really inside it would be refused.
    fs::path folder;  // canonical Feeds folder
    // Text gathered by collectError during this page, appended to the failure message.
    std::string errors;
};
// Null outside a transform: confinedPath then refuses every path and collectError drops every
// message. Being thread_local, pages made on different threads each see their own scope.
thread_local Scope* tScope = nullptr;

// Sets tScope for its lifetime and clears it on every return of transformStoredCopy after it is
// created. It clears rather than restores, so scopes do not nest.
class ScopeGuard {
public:
    explicit ScopeGuard(Scope& s) { tScope = &s; }
    ~ScopeGuard() { tScope = nullptr; }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
};

// Component-wise prefix test, true only when canonical has at least one component beyond folder.
// With folder /a/Feeds: /a/Feeds/x.xsl is inside; /a/FeedsX/y is not ("FeedsX" differs from
// "Feeds", which a string prefix test would accept); /a/Feeds itself is not.
bool isInside(const fs::path& folder, const fs::path& canonical) {
    auto f = folder.begin();
    auto c = canonical.begin();
    for (; f != folder.end(); ++f, ++c)
        if (c == canonical.end() || *f != *c) return false;
    return c != canonical.end();
}

// The canonical path of a local file named by `uri` (a path or a file: URI) when it lies
// inside the scope's folder.
std::optional<fs::path> confinedPath(const char* uri) {
    if (!tScope || !uri) return std::nullopt;
    std::string path;
    // xmlParseURI gives null for text that is not a valid URI; the unique_ptr frees the parsed URI
    // on every return.
    std::unique_ptr<xmlURI, decltype(&xmlFreeURI)> parsed(xmlParseURI(uri), xmlFreeURI);
    if (parsed) {
        // A scheme other than file, or a non-empty host, is refused; a reference without a scheme
        // is taken as a path.
        if (parsed->scheme && std::string_view(parsed->scheme) != "file") return std::nullopt;
        if (parsed->server && *parsed->server) return std::nullopt;
        if (!parsed->path) return std::nullopt;
        path = parsed->path;
    } else {
        path = uri;  // not a URI at all: a plain path with characters URIs do not allow
    }
    std::error_code ec;
    // Resolves "..", "." and symbolic links of the existing part, so a path that escapes through
    // them fails the inside test. A relative path is resolved against the current directory.
    const fs::path canonical = fs::weakly_canonical(fs::path(path), ec);
    if (ec || !isInside(tScope->folder, canonical)) return std::nullopt;
    return canonical;
}

// The comparison is case-sensitive: "style.XSL" does not count as a stylesheet.
bool isStylesheetFile(const fs::path& p) {
    return p.extension() == ".xsl" || p.extension() == ".xslt";
}

// Each message is cut to 511 characters by the buffer. Messages are appended while the collected
// text is under 2000 characters, so the total can pass 2000 by at most one message.
void collectError(void*, const char* format, ...) {
    if (!tScope) return;
    char buf[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    if (tScope->errors.size() < 2000) tScope->errors += buf;
}

// libxslt security callback: 1 allows the read, 0 forbids it.
int allowConfinedRead(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* value) {
    return confinedPath(value) ? 1 : 0;
}

// Loads stylesheets (only .xsl/.xslt files) and document() targets (any file) from inside the
// folder, parsed without network, DTD loading or entity substitution.
xmlDocPtr confinedLoader(const xmlChar* uri, xmlDictPtr dict, int options, void*,
                         xsltLoadType type) {
    const auto path = confinedPath(reinterpret_cast<const char*>(uri));
    if (!path) {
        collectError(nullptr, "refused to load %s\n",
                     uri ? reinterpret_cast<const char*>(uri) : "");
        return nullptr;
    }
    // Every load other than a document() target (the stylesheet itself, its imports and includes)
    // must name an .xsl or .xslt file.
    if (type != XSLT_LOAD_DOCUMENT && !isStylesheetFile(*path)) {
        collectError(nullptr, "refused to use %s as a stylesheet\n", path->c_str());
        return nullptr;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) return nullptr;
    // The parsed document must draw its names from the caller's dictionary. The context's own
    // dictionary is freed and replaced, and the extra reference balances the one xmlFreeParserCtxt
    // releases below.
    if (dict) {
        xmlDictFree(ctxt->dict);
        ctxt->dict = dict;
        xmlDictReference(dict);
    }
    if (type == XSLT_LOAD_DOCUMENT) {
        // Data for the stylesheet: read like any feed.
        options = platform::xml::parseOptions();
    } else {
        // A stylesheet keeps its white-space text (xsl:text) but gets no entity expansion.
        options &= ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID);
        // Parser diagnostics are silenced; failures still surface as a null document.
        options |= XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    }
    xmlDocPtr doc = xmlCtxtReadFile(ctxt, path->c_str(), nullptr, options);
    xmlFreeParserCtxt(ctxt);
    // Only document() data is sanitized; stylesheets are used as parsed.
    if (doc && type == XSLT_LOAD_DOCUMENT) platform::xml::detail::sanitize(doc);
    return doc;
}

// File reads go through the confinement check; writing files, creating directories and any network
// access are always forbidden.
xsltSecurityPrefsPtr makePrefs() {
    xsltSecurityPrefsPtr sec = xsltNewSecurityPrefs();
    xsltSetSecurityPrefs(sec, XSLT_SECPREF_READ_FILE, allowConfinedRead);
    xsltSetSecurityPrefs(sec, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(sec, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
    xsltSetSecurityPrefs(sec, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(sec, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    return sec;
}

// The process-wide hooks, installed once; they are inert outside a Scope.
xsltSecurityPrefsPtr sharedPrefs() {
    // The static initializer runs once per process (thread-safe by the language), so the hooks are
    // installed on the first page made; the prefs are never freed.
    static xsltSecurityPrefsPtr prefs = [] {
        platform::xml::prepareThread();
        xsltSecurityPrefsPtr sec = makePrefs();
        xsltSetDefaultSecurityPrefs(sec);
        xsltSetLoaderFunc(confinedLoader);
        xsltSetGenericErrorFunc(nullptr, collectError);
        return sec;
    }();
    return prefs;
}

// Finds name at the start or after white space, then optional blanks, '=', blanks and a quote, and
// returns the text up to the matching quote. For `type="text/xsl" href='s.xsl'` with "href" it
// gives "s.xsl". An occurrence such as "hrefs=" is skipped, and an unclosed quote gives "" at
// once.
std::string pseudoAttribute(std::string_view data, std::string_view name) {
    for (size_t pos = 0; (pos = data.find(name, pos)) != std::string_view::npos; ++pos) {
        if (pos > 0 && !std::isspace(static_cast<unsigned char>(data[pos - 1]))) continue;
        size_t p = pos + name.size();
        while (p < data.size() && std::isspace(static_cast<unsigned char>(data[p]))) ++p;
        if (p >= data.size() || data[p] != '=') continue;
        ++p;
        while (p < data.size() && std::isspace(static_cast<unsigned char>(data[p]))) ++p;
        if (p >= data.size() || (data[p] != '"' && data[p] != '\'')) continue;
        const char quote = data[p];
        const size_t end = data.find(quote, p + 1);
        if (end == std::string_view::npos) return {};
        return std::string(data.substr(p + 1, end - p - 1));
    }
    return {};
}

// The href of the first xml-stylesheet instruction of an XSLT type before the root, as
// xsltLoadStylesheetPI picks it.
std::optional<std::string> stylesheetHref(xmlDocPtr doc) {
    // Only instructions before the root element count; those of other types, such as text/css, are
    // passed over.
    for (xmlNodePtr n = doc->children; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) break;
        if (n->type != XML_PI_NODE || !n->name || !n->content) continue;
        if (std::string_view(reinterpret_cast<const char*>(n->name)) != "xml-stylesheet") continue;
        const std::string_view data(reinterpret_cast<const char*>(n->content));
        const std::string type = pseudoAttribute(data, "type");
        if (type != "text/xsl" && type != "text/xml") continue;
        return pseudoAttribute(data, "href");
    }
    return std::nullopt;
}

struct StyleFree {
    void operator()(xsltStylesheetPtr s) const { xsltFreeStylesheet(s); }
};
struct DocFree {
    void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};
struct ContextFree {
    void operator()(xsltTransformContextPtr c) const { xsltFreeTransformContext(c); }
};

// Empty html with a non-empty error, so ok() is false.
XsltPage failure(std::string why) { return {{}, std::move(why)}; }

}  // namespace

XsltPage transformStoredCopy(const fs::path& feedsFolder, const fs::path& document) {
    std::error_code ec;
    Scope scope;
    // canonical fails when the folder does not exist, unlike weakly_canonical used for the
    // document.
    scope.folder = fs::canonical(feedsFolder, ec);
    if (ec) return failure("The feeds folder " + feedsFolder.string() + " does not exist.");
    const fs::path file = fs::weakly_canonical(document, ec);
    if (ec || !isInside(scope.folder, file))
        return failure("The file lies outside the feeds folder.");
    if (!fs::is_regular_file(file, ec))
        return failure("The stored copy " + file.filename().string() + " does not exist.");

    // loaded owns doc and is declared before style, ctxt and result, so it is destroyed after them
    // as they require.
    platform::xml::LoadResult loaded = platform::xml::loadFromFile(file);
    if (!loaded.ok()) return failure("The stored copy cannot be read: " + loaded.error);
    xmlDocPtr doc = loaded.document.get();

    const std::optional<std::string> href = stylesheetHref(doc);
    if (!href || href->empty()) return failure("The stored copy names no stylesheet.");
    // A "#" href points at a stylesheet inside the feed itself.
    if ((*href)[0] == '#') return failure("A stylesheet embedded in a feed is not used.");

    // Installing the hooks must precede loading, which goes through confinedLoader.
    xsltSecurityPrefsPtr prefs = sharedPrefs();
    ScopeGuard guard(scope);
    // Loads the href found above through confinedLoader, so a stylesheet outside the folder or
    // without an .xsl/.xslt extension yields null here.
    std::unique_ptr<xsltStylesheet, StyleFree> style(xsltLoadStylesheetPI(doc));
    if (!style) {
        std::string why = "The stylesheet " + *href + " cannot be used";
        if (!scope.errors.empty()) why += ": " + scope.errors;
        return failure(why);
    }
    std::unique_ptr<xsltTransformContext, ContextFree> ctxt(
        xsltNewTransformContext(style.get(), doc));
    if (!ctxt) return failure("Out of memory.");
    // The prefs are attached to this context as well as set as the defaults.
    xsltSetCtxtSecurityPrefs(prefs, ctxt.get());
    xsltSetTransformErrorFunc(ctxt.get(), nullptr, collectError);
    std::unique_ptr<xmlDoc, DocFree> result(
        xsltApplyStylesheetUser(style.get(), doc, nullptr, nullptr, nullptr, ctxt.get()));
    // A result document can come back even when the run failed (for example xsl:message
    // terminate), so the context state is checked as well.
    if (!result || ctxt->state != XSLT_STATE_OK) {
        std::string why = "The stylesheet failed";
        if (!scope.errors.empty()) why += ": " + scope.errors;
        return failure(why);
    }
    xmlChar* out = nullptr;
    int length = 0;
    // Serializes as the stylesheet's xsl:output asks, so html is in that encoding.
    if (xsltSaveResultToString(&out, &length, result.get(), style.get()) != 0)
        return failure("The page cannot be written out.");
    XsltPage page;
    // An empty result can leave out null while succeeding; html then stays empty and the page is
    // still ok.
    if (out) page.html.assign(reinterpret_cast<const char*>(out), static_cast<size_t>(length));
    xmlFree(out);
    return page;
}

}  // namespace rindle::tree
