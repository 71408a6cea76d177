#pragma once
// Removing the selected node from the catalogue: a feed with its stored copy, or a directory
// with every directory below it and all their feeds. Stored copies are removed only when
// their FILENAME leads into Feeds/; a copy already gone does not stop the deletion.
#include <filesystem>
#include <optional>
#include <string>

#include "editing/selected_node.h"
#include "platform/dbf/table.h"

namespace rindle::editing {

// Every feed of `directoryId` titled `title` (all of them, adjacent ones included), each
// after its stored copy. Returns how many records went.
int deleteFeeds(const std::filesystem::path& appDir, dbf::Table& feeds, int directoryId,
                const std::string& title);

// The directory with `directoryId`, provided its record still shows `title` at `level`,
// and its whole branch, level by level. Returns false (nothing deleted) otherwise.
bool deleteDirectoryBranch(const std::filesystem::path& appDir, dbf::Table& directories,
                           dbf::Table& feeds, int directoryId, const std::string& title, int level);

// The command's work on the selected node, after the confirmation. Gives the message to
// show ("Dir <title> deleted!!!") when a directory went.
std::optional<std::string> deleteSelectedNode(const std::filesystem::path& appDir,
                                              dbf::Table& directories, dbf::Table& feeds,
                                              const SelectedNode& node);

inline constexpr const char* kAreYouSure = "Are you sure?";

}  // namespace rindle::editing
