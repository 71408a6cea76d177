/*
 * Derives what the catalogue commands need from a selected node: the first and last directory
 * titles, the backslash path, and the directory's record ID.
 */
#include "editing/selected_node.h"

#include "store/catalogue.h"

namespace rindle::editing {

namespace {
// A static empty string lets the title getters return a reference even when there are no titles.
const std::string kEmpty;
}

const std::string& SelectedNode::topTitle() const {
    return directoryTitles.empty() ? kEmpty : directoryTitles.front();
}

const std::string& SelectedNode::directoryTitle() const {
    return directoryTitles.empty() ? kEmpty : directoryTitles.back();
}

std::string directoryPathText(const SelectedNode& node) {
    std::string path;
    for (std::size_t i = 0; i < node.directoryTitles.size(); ++i) {
        if (i > 0) path += '\\';
        path += node.directoryTitles[i];
    }
    // Example: a feed under News and Tech gives News\Tech\, while a node with no directory titles
    // gives an empty path.
    if (node.isFeed() && !node.directoryTitles.empty()) path += '\\';
    return path;
}

int directoryIdOf(dbf::Table& directories, const SelectedNode& node) {
    if (node.directoryTitles.empty()) return 0;
    if (!node.directoryId)
        return store::FindDirectoryId(directories, node.topTitle(), node.directoryTitle(),
                                      node.level());
    dbf::Cursor cursor(directories);
    if (!cursor.locate(*node.directoryId)) return 0;
    if (cursor.text(store::dir_col::TITLE) != node.directoryTitle() ||
        !dbf::valueEquals(cursor.field(store::dir_col::COUNT), node.level()))
        return 0;
    return *node.directoryId;
}

}  // namespace rindle::editing
