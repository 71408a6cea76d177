#pragma once
// The feed document reader: a feed source becomes a loaded document, and a loaded document
// gives the channel's title, description and language.
#include <string>

#include "platform/xml/document.h"
#include "platform/xml/load.h"

namespace rindle::feeds {

// What the reader gives of a feed; UTF-8, untrimmed, each empty when the feed has none.
struct ChannelInfo {
    std::string title;
    std::string description;  // Atom: the tagline; the title when the feed has none
    std::string language;
    bool operator==(const ChannelInfo&) const = default;
};

// Loads a URL (http, https) or a local path, unchanged. Failure is a value with the reason.
platform::xml::LoadResult LoadFeedDocument(const std::string& source);

// Reads the channel information of a loaded document. Channel-based feeds (RSS 0.9x, 1.0,
// 2.0) have a "channel" child of the root; Atom feeds have the root "feed" with at least one
// child. Any other document gives empty values.
ChannelInfo ReadChannelInfo(const platform::xml::Document& document);

}  // namespace rindle::feeds
