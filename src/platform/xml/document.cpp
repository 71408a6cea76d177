#include "platform/xml/document.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/xml/markup_check.h"
#include "platform/xml/parser_setup.h"

namespace rindle::platform::xml {

Node::Kind Node::kind() const {
    switch (node_->type) {
        case XML_ELEMENT_NODE:
            return Kind::Element;
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            return Kind::Text;
        case XML_COMMENT_NODE:
            return Kind::Comment;
        case XML_PI_NODE:
            return Kind::ProcessingInstruction;
        default:
            return Kind::Other;
    }
}

std::string Node::name() const {
    if (!node_) return {};
    switch (kind()) {
        case Kind::Text:
            return "#text";
        case Kind::Comment:
            return "#comment";
        default:
            break;
    }
    std::string result;
    if (node_->type == XML_ELEMENT_NODE && node_->ns && node_->ns->prefix) {
        result = reinterpret_cast<const char*>(node_->ns->prefix);
        result += ':';
    }
    if (node_->name) result += reinterpret_cast<const char*>(node_->name);
    return result;
}

Node Node::firstChild() const {
    // Only elements have children worth walking; entity declarations and the like do not
    // count as content.
    if (!node_ || node_->type != XML_ELEMENT_NODE) return Node();
    return Node(node_->children);
}

Node Node::nextSibling() const { return node_ ? Node(node_->next) : Node(); }

std::size_t Node::childCount() const {
    std::size_t n = 0;
    for (Node c = firstChild(); c; c = c.nextSibling()) ++n;
    return n;
}

Node Node::child(std::size_t index) const {
    Node c = firstChild();
    for (; c && index > 0; --index) c = c.nextSibling();
    return c;
}

std::string Node::text() const {
    if (!node_) return {};
    if (node_->type == XML_TEXT_NODE || node_->type == XML_CDATA_SECTION_NODE)
        return node_->content ? reinterpret_cast<const char*>(node_->content) : "";
    if (node_->type != XML_ELEMENT_NODE) return {};
    // Iterative walk of the descendants, so a deep document cannot exhaust the stack.
    std::string out;
    xmlNodePtr n = node_->children;
    while (n) {
        if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content)
            out += reinterpret_cast<const char*>(n->content);
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            continue;
        }
        while (n && !n->next) {
            n = n->parent;
            if (n == node_) n = nullptr;
        }
        if (n) n = n->next;
    }
    return out;
}

Document::Document(_xmlDoc* doc) : doc_(doc) {}

void Document::Free::operator()(_xmlDoc* doc) const { xmlFreeDoc(doc); }

Node Document::root() const { return doc_ ? Node(xmlDocGetRootElement(doc_.get())) : Node(); }

bool Document::saveToString(const std::string& encoding, std::string& out,
                            std::string* error) const {
    prepareThread();
    if (!doc_) {
        if (error) *error = "no document is loaded";
        return false;
    }
    if (!detail::markupFitsEncoding(doc_.get(), encoding, error)) return false;
    xmlChar* mem = nullptr;
    int size = 0;
    // Not formatted: the element tree stays on one line, the declaration alone before it.
    xmlDocDumpMemoryEnc(doc_.get(), &mem, &size, encoding.c_str());
    if (!mem || size <= 0) {
        if (mem) xmlFree(mem);
        if (error) *error = "cannot write the document as " + encoding;
        return false;
    }
    out.assign(reinterpret_cast<const char*>(mem), static_cast<std::size_t>(size));
    xmlFree(mem);
    return true;
}

bool Document::saveToFile(const std::filesystem::path& path, const std::string& encoding,
                          std::string* error) const {
    std::string text;
    if (!saveToString(encoding, text, error)) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const int savedErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        if (error)
            *error = "cannot write " + path.string() + ": " +
                     std::strerror(written ? errno : savedErrno);
        return false;
    }
    return true;
}

}  // namespace rindle::platform::xml
