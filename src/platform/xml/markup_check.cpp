/*
 * Checks, before a document is written in a chosen encoding, that each element and attribute name,
 * namespace prefix and processing instruction target can be converted from UTF-8 into it.
 * Converter owns one iconv descriptor opened from UTF-8 to the target and answers for one string
 * at a time. markupFitsEncoding walks the tree with it, stops at the first name that does not
 * convert and fills *error.
 */
#include "platform/xml/markup_check.h"

#include <iconv.h>
#include <libxml/tree.h>

#include <cerrno>
#include <vector>

namespace rindle::platform::xml::detail {

namespace {

class Converter {
public:
    explicit Converter(const std::string& encoding) : cd_(iconv_open(encoding.c_str(), "UTF-8")) {}
    ~Converter() {
        if (usable()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // A null string fits. Pure ASCII is accepted without calling iconv. Any other string is
    // converted in 256-byte pieces whose output is thrown away, since only whether the conversion
    // succeeds matters.
    bool fits(const xmlChar* text) {
        if (!text) return true;
        std::size_t length = 0;
        bool ascii = true;
        for (const xmlChar* p = text; *p; ++p, ++length)
            if (*p >= 0x80) ascii = false;
        if (ascii) return true;  // every encoding a feed can be stored in holds ASCII
        // Resets the descriptor's shift state, so an earlier conversion, failed or not, does not
        // affect this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        auto* in = reinterpret_cast<char*>(const_cast<xmlChar*>(text));
        std::size_t inLeft = length;
        while (inLeft > 0) {
            char buffer[256];
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            // E2BIG only means the buffer is full, so the loop goes on with the input iconv has
            // already advanced. Any other error, such as a character the target lacks, refuses the
            // string.
            if (iconv(cd_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) &&
                errno != E2BIG)
                return false;
        }
        return true;
    }

private:
    iconv_t cd_;
};

std::string utf8(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

bool nameFits(Converter& c, const xmlChar* prefix, const xmlChar* name) {
    return c.fits(prefix) && c.fits(name);
}

}  // namespace

bool markupFitsEncoding(_xmlDoc* doc, const std::string& encoding, std::string* error) {
    Converter converter(encoding);
    if (!doc || !converter.usable()) return true;
    auto refuse = [&](const std::string& what) {
        if (error) *error = what + " cannot be written in " + encoding;
        return false;
    };
    // Each stack entry is the first node of a sibling chain. The loop walks that chain and pushes
    // an element's children as a new chain, so tree depth never deepens the call stack. Text,
    // comments and other node types are passed over.
    std::vector<xmlNodePtr> pending{doc->children};
    while (!pending.empty()) {
        xmlNodePtr n = pending.back();
        pending.pop_back();
        for (; n; n = n->next) {
            if (n->type == XML_PI_NODE) {
                if (!converter.fits(n->name))
                    return refuse("the processing instruction \"" + utf8(n->name) + "\"");
            } else if (n->type == XML_ELEMENT_NODE) {
                if (!nameFits(converter, n->ns ? n->ns->prefix : nullptr, n->name))
                    return refuse("the element name \"" + utf8(n->name) + "\"");
                for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next)
                    if (!converter.fits(ns->prefix))
                        return refuse("the namespace prefix \"" + utf8(ns->prefix) + "\"");
                for (xmlAttrPtr a = n->properties; a; a = a->next)
                    if (!nameFits(converter, a->ns ? a->ns->prefix : nullptr, a->name))
                        return refuse("the attribute name \"" + utf8(a->name) + "\"");
                if (n->children) pending.push_back(n->children);
            }
        }
    }
    return true;
}

}  // namespace rindle::platform::xml::detail
