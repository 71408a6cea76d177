#pragma once
// The tree's selected node as the catalogue commands see it, free of any widget: the titles
// of the directories above it and, where the tree knows them, the directory records its
// nodes were built from.
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/table.h"

namespace rindle::editing {

struct SelectedNode {
    enum class Kind { Directory, Feed };
    Kind kind = Kind::Directory;
    // The node's own text (a directory's or a feed's TITLE).
    std::string title;
    // Titles of the directory nodes from the top-level node down to the node's directory:
    // down to the node itself for a directory, down to its parent for a feed.
    std::vector<std::string> directoryTitles;
    // The record of that directory (the node itself, or the feed's parent), when the tree
    // built the node from a known record.
    std::optional<int> directoryId;

    bool isFeed() const { return kind == Kind::Feed; }
    // Level of the node's directory: 1 for a top-level directory.
    int level() const { return static_cast<int>(directoryTitles.size()); }
    const std::string& topTitle() const;
    const std::string& directoryTitle() const;
};

// Directory path text: the titles joined by backslashes (News\Tech\Linux). A feed's path
// ends with a backslash after its directory (News\Tech\).
std::string directoryPathText(const SelectedNode& node);

// The ID of the node's directory. With the record known to the tree, that record is used
// when it still carries the node's title and level (0 otherwise), so two directories of
// the same title at one level are never mistaken for each other. Without it the record is
// found by titles (FindDirectoryId), 0 included.
int directoryIdOf(dbf::Table& directories, const SelectedNode& node);

}  // namespace rindle::editing
