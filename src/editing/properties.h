#pragma once
// What "Properties" shows and saves: the feed list of a directory, the values of a feed for
// the properties dialog, and the save of an edited title and link with its clash rules.
#include <string>

#include "editing/selected_node.h"
#include "platform/dbf/table.h"

namespace rindle::editing {

inline constexpr const char* kTitleOrUrlExists = "Title or Url already exist";

// "Dir: <title>\nFeeds in dir:\n" and one line per feed of the directory, in table order.
std::string directoryListing(dbf::Table& feeds, const std::string& directoryTitle, int directoryId);

// The dialog's values for a feed; all empty (the label "Update: ") when no record matched.
struct FeedProperties {
    std::string title;
    std::string link;
    std::string updateLabel;  // "Update: " and UPDATETIME
    std::string idText;       // the feed's ID as displayed
    std::string storedLink;   // LINK as it was when the dialog was filled
    std::string directoryPath;
};

// The record of the feed `node` stands for: in its directory, with its title (the last such
// record in table order wins).
FeedProperties loadFeedProperties(dbf::Table& directories, dbf::Table& feeds,
                                  const SelectedNode& node);

enum class PropertiesSave { Saved, Clash };

// A record clashes when another ID carries the new title, or a record whose LINK is not the
// feed's stored link carries the new link. Without a clash TITLE and LINK are written into
// every record with the feed's ID.
PropertiesSave saveFeedProperties(dbf::Table& feeds, const std::string& idText,
                                  const std::string& storedLink, const std::string& newTitle,
                                  const std::string& newLink);

}  // namespace rindle::editing
