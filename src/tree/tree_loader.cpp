/*
 * Builds the catalogue tree on the loader's own thread by sending UI commands that address nodes
 * by depth-first index. Both tables are read once into memory: directory rows in record order, and
 * feed titles grouped by their directory's numeric ID. LoadTree walks the level-1 rows, and for
 * each one addSubdirectories recurses through the child rows and adds their feeds, while the
 * loader keeps its own node count so that every index it sends matches the widget's. A set stop
 * flag throws Stopped out of any depth of the recursion.
 */
#include "tree/tree_loader.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "store/catalogue.h"

namespace rindle::tree {

namespace {

namespace dir = store::dir_col;
namespace feed = store::feed_col;

// A record ID as the loader compares it: numerically, and a blank ID matches nothing.
struct Id {
    bool valid = false;
    double value = 0;
};

// A null field gives an invalid Id, which sameId never matches; anything else is compared as a
// number.
Id idOf(const dbf::Value& v) {
    if (v.isNull()) return {};
    return {true, v.asNumber()};
}

bool sameId(const dbf::Value& v, Id id) {
    return id.valid && !v.isNull() && v.asNumber() == id.value;
}

}  // namespace

TreeLoader::TreeLoader(dbf::Table& directories, dbf::Table& feeds, app::UiCommandSink& sink,
                       TreeLoadPanel& panel, const std::atomic<bool>& stop)
    : directories_(directories), feeds_(feeds), sink_(sink), panel_(panel), stop_(stop) {}

// Throwing instead of returning unwinds the whole recursion in one step; LoadTree and
// AddSubdirectories catch it and set stopped_.
void TreeLoader::checkStop() {
    if (stop_.load(std::memory_order_acquire)) throw Stopped{};
}

void TreeLoader::send(const char* command, std::string argument) {
    sink_.send(app::UiCommand::make(command, std::move(argument)));
}

// The count is raised with each node sent because callers take the new node's index from it
// straight away (nodeCount_ - 1).
void TreeLoader::addChild(int parentIndex, const std::string& text) {
    send("AddChildTreeRss", std::to_string(parentIndex) + "||" + text);
    ++nodeCount_;
}

// The directory rows are collected locally and moved in only after both tables are read, so a stop
// during the read leaves the previous directoryRows_ in place; the feed map, though, is already
// cleared.
void TreeLoader::readTables() {
    std::vector<DirectoryRow> rows;
    dbf::Cursor dirs(directories_);
    for (bool have = dirs.first(); have; have = dirs.next()) {
        checkStop();
        rows.push_back({dirs.field(dir::COUNT), dirs.field(dir::ID), dirs.field(dir::ID_K),
                        dirs.field(dir::OPENCLOSE), dirs.text(dir::TITLE)});
    }
    feedTitlesByDirectory_.clear();
    dbf::Cursor feeds(feeds_);
    for (bool have = feeds.first(); have; have = feeds.next()) {
        checkStop();
        const dbf::Value directory = feeds.field(feed::ID_DIR);
        // A blank ID_DIR matches no directory.
        if (directory.isNull()) continue;
        feedTitlesByDirectory_[directory.asNumber()].push_back(feeds.text(feed::TITLE));
    }
    directoryRows_ = std::move(rows);
}

const std::vector<std::string>* TreeLoader::feedsOf(double directoryId) const {
    const auto found = feedTitlesByDirectory_.find(directoryId);
    return found == feedTitlesByDirectory_.end() ? nullptr : &found->second;
}

// Adds the feeds of a directory, in table order, as children of `parentIndex`; the first of
// them becomes node `firstIndex`.
void TreeLoader::addFeeds(int parentIndex, double directoryId, int firstIndex) {
    const std::vector<std::string>* titles = feedsOf(directoryId);
    if (!titles) return;
    int index = firstIndex;
    for (const std::string& title : *titles) {
        checkStop();
        addChild(parentIndex, title);
        send("AddTreeRssImageIndex3130", std::to_string(index++));
    }
}

// Each level-1 row becomes the next top-level node; its subdirectories follow it, then its own
// feeds, and all of them precede the next top-level node in index order.
int TreeLoader::LoadTree() {
    panel_.loadStarted();
    try {
        send("CreateTreeRss", "Clear");
        nodeCount_ = 0;
        directoryNodes_.clear();

        readTables();
        int top = -1;
        const auto& rows = *directoryRows_;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            checkStop();
            const DirectoryRow& row = rows[i];
            if (!dbf::valueEquals(row.level, 1)) continue;

            send("AddTreeRss", row.title);
            ++nodeCount_;
            ++top;
            const Id id = idOf(row.id);
            if (id.valid) directoryNodes_.push_back({top, static_cast<int>(id.value)});
            // The recursion adds to this shared counter at every depth, so it must start from zero
            // for each top-level directory.
            SubtreeNodeCount = 0;
            const int below =
                id.valid ? addSubdirectories(static_cast<int>(i) + 1, top, id.value) : 0;

            int added = below;
            if (id.valid) {
                const auto* titles = feedsOf(id.value);
                // For example, top-level node 0 with 2 subdirectory nodes below it: its feeds
                // start at index 0 + 2 + 1 = 3, and with 3 feeds top ends at 5, so the next
                // top-level node is 6.
                addFeeds(top, id.value, top + added + 1);
                if (titles) added += static_cast<int>(titles->size());
            }
            if (dbf::valueEquals(row.openClose, 1)) send("ExpandFalse", std::to_string(top));
            top += added;
        }
    } catch (const Stopped&) {
        stopped_ = true;
        return 0;
    } catch (const std::exception&) {
        // A table that cannot be read ends the load early; the tree keeps what it has and the
        // window is released as after a complete load, so it does not stay busy for good.
    }
    panel_.loadFinished(directoryNodes_);
    return 0;
}

int TreeLoader::AddSubdirectories(int startPosition, int parentIndex, int parentId) {
    try {
        return addSubdirectories(startPosition, parentIndex, parentId);
    } catch (const Stopped&) {
        stopped_ = true;
        return SubtreeNodeCount;
    }
}

// Only rows at or after startPosition are scanned, so a child's own subdirectories are found only
// when their records come after the child's record.
int TreeLoader::addSubdirectories(int startPosition, int parentIndex, double parentId) {
    if (!directoryRows_) readTables();
    const auto& rows = *directoryRows_;
    const Id parent{true, parentId};
    for (int j = std::max(startPosition, 1); j <= static_cast<int>(rows.size()); ++j) {
        checkStop();
        const DirectoryRow& row = rows[static_cast<std::size_t>(j - 1)];
        if (!sameId(row.parentId, parent)) continue;
        const Id child = idOf(row.id);
        // A record naming itself as its parent would be its own child for ever.
        if (child.valid && child.value == parent.value) continue;

        addChild(parentIndex, row.title);
        // addChild has just raised nodeCount_, so the new node is the last index.
        const int childIndex = nodeCount_ - 1;
        send("AddTreeRssImageIndexIDImageCat", std::to_string(childIndex));
        ++SubtreeNodeCount;
        if (child.valid) directoryNodes_.push_back({childIndex, static_cast<int>(child.value)});
        checkStop();
        // The subtree's scan starts at the child's own record.
        if (child.valid) addSubdirectories(j, childIndex, child.value);
        int feeds = 0;
        // Feeds are added here only for rows above level 1; LoadTree adds the feeds of level-1
        // directories itself.
        if (child.valid && dbf::valueGreater(row.level, 1)) {
            if (const auto* titles = feedsOf(child.value)) {
                // The feeds come after the child's whole subtree, so the first of them takes the
                // current node count as its index.
                addFeeds(childIndex, child.value, nodeCount_);
                feeds = static_cast<int>(titles->size());
            }
        }
        if (dbf::valueEquals(row.openClose, 1)) send("ExpandFalse", std::to_string(childIndex));
        SubtreeNodeCount += feeds;
    }
    return SubtreeNodeCount;
}

}  // namespace rindle::tree
