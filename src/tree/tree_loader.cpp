#include "tree/tree_loader.h"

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
    : directories_(directories),
      feeds_(feeds),
      sink_(sink),
      panel_(panel),
      stop_(stop),
      feedCursor_(feeds) {}

void TreeLoader::checkStop() {
    if (stop_.load(std::memory_order_acquire)) throw Stopped{};
}

void TreeLoader::send(const char* command, std::string argument) {
    sink_.send(app::UiCommand::make(command, std::move(argument)));
}

void TreeLoader::addChild(int parentIndex, const std::string& text) {
    send("AddChildTreeRss", std::to_string(parentIndex) + "||" + text);
    ++nodeCount_;
}

bool TreeLoader::seek(dbf::Cursor& cursor, int position) {
    if (position < 1 || !cursor.first()) return false;
    for (int p = 1; p < position; ++p)
        if (!cursor.next()) return false;
    return true;
}

int TreeLoader::LoadTree() {
    panel_.loadStarted();
    try {
        send("CreateTreeRss", "Clear");
        nodeCount_ = 0;
        directoryNodes_.clear();

        // The loop keeps its own cursor; each level of the recursion scans with another one,
        // so nothing has to find its way back to a record afterwards.
        dbf::Cursor dirs(directories_);
        int top = -1;
        int i = 0;
        for (bool have = dirs.first(); have; have = dirs.next(), ++i) {
            checkStop();
            if (!dbf::valueEquals(dirs.field(dir::COUNT), 1)) continue;

            send("AddTreeRss", dirs.text(dir::TITLE));
            ++nodeCount_;
            ++top;
            const Id id = idOf(dirs.field(dir::ID));
            if (id.valid) directoryNodes_.push_back({top, static_cast<int>(id.value)});
            SubtreeNodeCount = 0;
            const int below = id.valid ? addSubdirectories(i + 1, top, id.value) : 0;

            int added = below;
            if (id.valid) {
                for (bool f = feedCursor_.first(); f; f = feedCursor_.next()) {
                    checkStop();
                    if (!sameId(feedCursor_.field(feed::ID_DIR), id)) continue;
                    addChild(top, feedCursor_.text(feed::TITLE));
                    send("AddTreeRssImageIndex3130", std::to_string(top + added + 1));
                    ++added;
                }
            }
            if (dbf::valueEquals(dirs.field(dir::OPENCLOSE), 1))
                send("ExpandFalse", std::to_string(top));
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

int TreeLoader::addSubdirectories(int startPosition, int parentIndex, double parentId) {
    const Id parent{true, parentId};
    dbf::Cursor c(directories_);
    int j = startPosition;
    for (bool have = seek(c, startPosition); have; have = c.next(), ++j) {
        checkStop();
        if (!sameId(c.field(dir::ID_K), parent)) continue;
        const Id child = idOf(c.field(dir::ID));
        // A record naming itself as its parent would be its own child for ever.
        if (child.valid && child.value == parent.value) continue;

        addChild(parentIndex, c.text(dir::TITLE));
        const int childIndex = nodeCount_ - 1;
        send("AddTreeRssImageIndexIDImageCat", std::to_string(childIndex));
        ++SubtreeNodeCount;
        if (child.valid) directoryNodes_.push_back({childIndex, static_cast<int>(child.value)});
        checkStop();
        // The recursion scans with a cursor of its own from the child's own record on; this
        // cursor stays on the child.
        if (child.valid) addSubdirectories(j, childIndex, child.value);
        int feeds = 0;
        if (child.valid && dbf::valueGreater(c.field(dir::COUNT), 1)) {
            for (bool f = feedCursor_.first(); f; f = feedCursor_.next()) {
                checkStop();
                if (!sameId(feedCursor_.field(feed::ID_DIR), child)) continue;
                addChild(childIndex, feedCursor_.text(feed::TITLE));
                send("AddTreeRssImageIndex3130", std::to_string(nodeCount_ - 1));
                ++feeds;
            }
        }
        if (dbf::valueEquals(c.field(dir::OPENCLOSE), 1))
            send("ExpandFalse", std::to_string(childIndex));
        SubtreeNodeCount += feeds;
    }
    return SubtreeNodeCount;
}

}  // namespace rindle::tree
