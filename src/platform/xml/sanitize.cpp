#include "platform/xml/sanitize.h"

#include <libxml/tree.h>

namespace rindle::platform::xml::detail {

namespace {

bool isWhiteSpaceOnly(const xmlChar* s) {
    if (!s) return true;
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
    return true;
}

void removeNode(xmlNodePtr n) {
    xmlUnlinkNode(n);
    xmlFreeNode(n);  // for a reference node this leaves the entity's own content alone
}

// Attribute values keep references as child nodes too (xmlGetProp would expand them).
void defuseAttributes(xmlNodePtr element) {
    for (xmlAttrPtr a = element->properties; a; a = a->next) {
        for (xmlNodePtr c = a->children, next; c; c = next) {
            next = c->next;
            if (c->type == XML_ENTITY_REF_NODE) removeNode(c);
        }
    }
}

// The node after `n` in document order once n's subtree is done, staying below `top`.
xmlNodePtr following(xmlNodePtr n, xmlNodePtr top) {
    while (n && !n->next) {
        n = n->parent;
        if (n == top) return nullptr;
    }
    return n ? n->next : nullptr;
}

}  // namespace

void sanitize(_xmlDoc* doc) {
    if (!doc) return;
    const auto top = reinterpret_cast<xmlNodePtr>(doc);
    xmlNodePtr n = doc->children;
    while (n) {
        if (n->type == XML_ENTITY_REF_NODE ||
            (n->type == XML_TEXT_NODE && isWhiteSpaceOnly(n->content) && n->parent &&
             n->parent->type == XML_ELEMENT_NODE && xmlNodeGetSpacePreserve(n->parent) != 1)) {
            xmlNodePtr next = following(n, top);
            removeNode(n);
            n = next;
            continue;
        }
        if (n->type == XML_ELEMENT_NODE) {
            defuseAttributes(n);
            if (n->children) {
                n = n->children;
                continue;
            }
        }
        n = following(n, top);
    }
    // The declarations go last: the reference nodes removed above pointed into them.
    xmlDtdPtr internal = doc->intSubset;
    xmlDtdPtr external = doc->extSubset;
    if (internal) {
        xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(internal));
        xmlFreeDtd(internal);
    }
    if (external && external != internal) {
        xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(external));
        xmlFreeDtd(external);
    }
    doc->intSubset = nullptr;
    doc->extSubset = nullptr;
}

}  // namespace rindle::platform::xml::detail
