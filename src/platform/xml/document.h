#pragma once
// An XML document owned by exactly one object, and read-only views of its nodes.
//
// Documents come from the loaders in load.h, which have already defused entity references
// and dropped the internal DTD subset, so nothing read or saved from a Document can expand a
// large internal entity.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct _xmlDoc;
struct _xmlNode;

namespace rindle::platform::xml {

// A node of a loaded document; valid while its Document lives and is not unloaded.
class Node {
public:
    enum class Kind { Element, Text, Comment, ProcessingInstruction, Other };

    Node() = default;
    explicit Node(_xmlNode* node) : node_(node) {}

    explicit operator bool() const { return node_ != nullptr; }
    Kind kind() const;
    bool isElement() const { return node_ && kind() == Kind::Element; }

    // The qualified name as written, prefix included ("dc:language"); "#text" and "#comment"
    // for text and comments, the target for a processing instruction.
    std::string name() const;

    // Child nodes in document order: elements, text, comments and processing instructions.
    Node firstChild() const;
    Node nextSibling() const;
    std::size_t childCount() const;
    Node child(std::size_t index) const;  // empty Node when out of range

    // The text of the node: for an element, its text (CDATA included, which the parser has
    // already merged into text) and that of its descendant elements, concatenated in document
    // order, untrimmed; comments and processing instructions add nothing. For a text node its
    // content.
    std::string text() const;

    _xmlNode* get() const { return node_; }

private:
    _xmlNode* node_ = nullptr;
};

class Document {
public:
    Document() = default;
    explicit Document(_xmlDoc* doc);  // takes ownership
    Document(Document&&) noexcept = default;
    Document& operator=(Document&&) noexcept = default;

    bool loaded() const { return doc_ != nullptr; }
    void unload() { doc_.reset(); }
    Node root() const;  // the document element; empty Node when none

    // Serialises the whole document in `encoding` (e.g. "windows-1251"): the XML declaration
    // names that encoding and keeps the version and standalone setting, alone on the first
    // line; characters the encoding cannot hold become numeric character references.
    // Returns false (and says why in *error) when it cannot, a name or a processing
    // instruction's target that the encoding cannot hold included.
    bool saveToString(const std::string& encoding, std::string& out, std::string* error) const;
    // The same, written to `path` (created or truncated). The file is only opened once the
    // text exists, so a failed serialisation leaves an earlier file untouched.
    bool saveToFile(const std::filesystem::path& path, const std::string& encoding,
                    std::string* error) const;

    _xmlDoc* get() const { return doc_.get(); }

private:
    struct Free {
        void operator()(_xmlDoc* doc) const;
    };
    std::unique_ptr<_xmlDoc, Free> doc_;
};

}  // namespace rindle::platform::xml
