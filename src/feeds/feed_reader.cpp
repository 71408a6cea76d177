#include "feeds/feed_reader.h"

#include <string_view>

namespace rindle::feeds {

namespace {

using platform::xml::Node;

std::string asciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// One pass over a list of sibling nodes. A value is taken only while it is still empty, so
// the first matching element with text wins and an empty match leaves room for a later one.
void scan(Node first, std::string_view descriptionName, ChannelInfo& info) {
    for (Node n = first; n; n = n.nextSibling()) {
        if (!n.isElement()) continue;
        const std::string name = asciiLower(n.name());
        if (info.title.empty() && name == "title") info.title = n.text();
        if (info.description.empty() && name == descriptionName) info.description = n.text();
        if (info.language.empty() && (name == "language" || name == "dc:language"))
            info.language = n.text();
    }
}

bool isChannel(const std::string& name) { return name == "channel" || name == "CHANNEL"; }

}  // namespace

platform::xml::LoadResult LoadFeedDocument(const std::string& source) {
    return platform::xml::loadFromSource(source);
}

ChannelInfo ReadChannelInfo(const platform::xml::Document& document) {
    ChannelInfo info;
    const Node root = document.root();
    if (!root) return info;
    const std::string rootName = root.name();
    const bool atom = (rootName == "feed" || rootName == "FEED") && root.firstChild();
    // Atom's scan of the root's children would run once for every non-channel child; since a
    // repeat can only take values that are still empty from the same nodes, once is enough.
    bool atomScanned = false;
    for (Node child = root.firstChild(); child; child = child.nextSibling()) {
        if (child.isElement() && isChannel(child.name())) {
            scan(child.firstChild(), "description", info);
        } else if (atom && !atomScanned) {
            scan(root.firstChild(), "tagline", info);
            atomScanned = true;
        }
    }
    if (info.description.empty()) info.description = info.title;
    return info;
}

}  // namespace rindle::feeds
