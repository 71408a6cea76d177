/*
 * Reads and writes the feed records behind the Properties command: a directory's feed listing, one
 * feed's dialog values, and the save of a new title and link after a scan for clashes.
 */
#include "editing/properties.h"

#include "store/catalogue.h"

namespace rindle::editing {

namespace col = store::feed_col;

std::string directoryListing(dbf::Table& feeds, const std::string& directoryTitle,
                             int directoryId) {
    std::string text = "Dir: " + directoryTitle + "\nFeeds in dir:\n";
    dbf::Cursor cursor(feeds);
    // Only records whose ID_DIR is directoryId itself are listed.
    for (bool ok = cursor.first(); ok; ok = cursor.next())
        if (dbf::valueEquals(cursor.field(col::ID_DIR), directoryId))
            text += cursor.text(col::TITLE) + "\n";
    return text;
}

FeedProperties loadFeedProperties(dbf::Table& directories, dbf::Table& feeds,
                                  const SelectedNode& node) {
    FeedProperties props;
    props.directoryPath = directoryPathText(node);
    props.updateLabel = "Update: ";
    // When the directory cannot be told this is 0, and only feeds recorded under ID 0 can then
    // match.
    const int dirId = directoryIdOf(directories, node);
    dbf::Cursor cursor(feeds);
    for (bool ok = cursor.first(); ok; ok = cursor.next()) {
        if (!dbf::valueEquals(cursor.field(col::ID_DIR), dirId)) continue;
        if (cursor.text(col::TITLE) != node.title) continue;
        props.title = cursor.text(col::TITLE);
        props.link = cursor.text(col::LINK);
        props.updateLabel = "Update: " + cursor.text(col::UPDATETIME);
        props.idText = cursor.text(col::ID);
        // storedLink keeps the LINK read here so a later save can tell the feed's own link from
        // another record's.
        props.storedLink = props.link;
    }
    return props;
}

PropertiesSave saveFeedProperties(dbf::Table& feeds, const std::string& idText,
                                  const std::string& storedLink, const std::string& newTitle,
                                  const std::string& newLink) {
    dbf::Cursor cursor(feeds);
    // The whole table is scanned for clashes before anything is written, so a clash leaves every
    // record unchanged.
    for (bool ok = cursor.first(); ok; ok = cursor.next()) {
        const std::string id = cursor.text(col::ID);
        const std::string link = cursor.text(col::LINK);
        if (id != idText && cursor.text(col::TITLE) == newTitle) return PropertiesSave::Clash;
        if (link != storedLink && link == newLink) return PropertiesSave::Clash;
    }
    for (bool ok = cursor.first(); ok; ok = cursor.next()) {
        if (cursor.text(col::ID) != idText) continue;
        cursor.edit();
        cursor.set("TITLE", newTitle);
        cursor.set("LINK", newLink);
        cursor.post();
    }
    return PropertiesSave::Saved;
}

}  // namespace rindle::editing
