#pragma once
// Turns a stored feed copy into the page the browser pane shows: the document's own
// xml-stylesheet instruction is applied with libxslt, here in the program rather than by the
// browser engine.
//
// Confinement: the document must lie inside the Feeds folder; its stylesheet must be an .xsl
// or .xslt file inside that folder (a stylesheet embedded in the feed itself is refused, the
// feed being downloaded content); while the stylesheet runs it may read files inside the
// folder only, and may not write files, create directories or use the network. The feed is
// parsed with the program's safe XML options (no network, no entity expansion).
#include <filesystem>
#include <string>

namespace rindle::tree {

struct XsltPage {
    std::string html;   // the transformation's output, in the encoding the stylesheet names
    std::string error;  // empty on success; otherwise why there is no page, for people
    bool ok() const { return error.empty(); }
};

XsltPage transformStoredCopy(const std::filesystem::path& feedsFolder,
                             const std::filesystem::path& document);

}  // namespace rindle::tree
