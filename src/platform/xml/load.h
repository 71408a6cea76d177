#pragma once
// Loading XML documents from memory, a local file or a URL. Expected failures (unreachable
// source, not well-formed, unsupported encoding, too large) are values, never exceptions.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/xml/document.h"

namespace rindle::platform::xml {

// Larger documents are refused, whether downloaded or read from disk.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t{32} << 20;

struct LoadResult {
    Document document;  // loaded on success
    std::string error;  // on failure: why, for people (libxml2's message with its line)
    bool ok() const { return document.loaded(); }
};

// Parses `bytes` (encoding from the byte order mark or the XML declaration, UTF-8 otherwise).
// `name` is the document's base for messages. After parsing every entity reference node and
// the internal DTD subset are removed, as are text nodes of white space only, so no later
// read, save or transformation can expand an entity.
LoadResult loadFromMemory(std::string_view bytes, const std::string& name = "feed.xml");

// Reads a local file and parses it as above.
LoadResult loadFromFile(const std::filesystem::path& path);

// A feed source: http:// and https:// addresses are downloaded (redirects followed, size
// capped), anything else is taken as a local path. The text is used unchanged.
LoadResult loadFromSource(const std::string& source);

}  // namespace rindle::platform::xml
