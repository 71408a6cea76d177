#pragma once
// Rebuilds the catalogue tree from the directory and feed tables: top-level directories in
// record order, below each its subdirectories (recursively, each followed by its own subtree),
// then its feeds. The loader runs on a thread of its own and changes the tree only through UI
// commands addressed by node index; it reads the tables through cursors of its own.
//
// Directory record IDs: the UI commands carry texts only, so the loader also notes, for every
// directory node it creates, the node's index and its record's ID. The list is handed to the
// window together with the end of the load (TreeLoadPanel::loadFinished), where it is attached
// to the nodes; commands on the selected directory then act on its own record even when two
// directories share a title and level. A stopped load hands over nothing.
#include <atomic>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/ui_command.h"
#include "platform/dbf/table.h"

namespace rindle::tree {

struct DirectoryNode {
    int nodeIndex = 0;
    int id = 0;
    bool operator==(const DirectoryNode&) const = default;
};

// What the loader shows of itself besides the tree: the loading panel at its start (gauge
// at 0, panel shown, animation timer on) and at its end (panel hidden, timer off, the loader
// recorded as finished). Called on the loader's thread.
class TreeLoadPanel {
public:
    virtual ~TreeLoadPanel() = default;
    virtual void loadStarted() = 0;
    // Not called when the load was stopped: the panel then stays as it is.
    virtual void loadFinished(std::vector<DirectoryNode> directoryNodes) = 0;
};

class TreeLoader {
public:
    // `stop` is TreeLoadStop: tested before each directory record, before each feed record and
    // after each child directory is added; once set, the load ends at that point.
    TreeLoader(dbf::Table& directories, dbf::Table& feeds, app::UiCommandSink& sink,
               TreeLoadPanel& panel, const std::atomic<bool>& stop);

    // The whole load. Result 0 (also when stopped).
    int LoadTree();

    // Adds the subdirectories of the directory with `parentId` whose records lie at or after
    // the 1-based visible record position `startPosition`, each with its subtree and feeds, as
    // children of the node at `parentIndex`. Returns SubtreeNodeCount.
    int AddSubdirectories(int startPosition, int parentIndex, int parentId);

    // Nodes added below the current top-level directory so far.
    int SubtreeNodeCount = 0;

    bool stopped() const { return stopped_; }
    // Nodes the loader has added so far (its own count: commands are synchronous and nothing
    // else changes the tree while it runs).
    int nodeCount() const { return nodeCount_; }
    const std::vector<DirectoryNode>& directoryNodes() const { return directoryNodes_; }

private:
    struct Stopped {};
    void checkStop();
    void send(const char* command, std::string argument);
    void addChild(int parentIndex, const std::string& text);
    int addSubdirectories(int startPosition, int parentIndex, double parentId);
    // One read of each table at the start of a load. The load scans the directories again
    // for every subtree and the feeds for every directory: over memory, and with the feeds
    // grouped by their directory, that is linear work where the table scans were quadratic.
    // The busy check keeps every writer away while a load runs, so the copy stays true.
    struct DirectoryRow {
        dbf::Value level, id, parentId, openClose;
        std::string title;
    };
    void readTables();
    const std::vector<std::string>* feedsOf(double directoryId) const;
    void addFeeds(int parentIndex, double directoryId, int firstIndex);

    dbf::Table& directories_;
    dbf::Table& feeds_;
    app::UiCommandSink& sink_;
    TreeLoadPanel& panel_;
    const std::atomic<bool>& stop_;
    std::optional<std::vector<DirectoryRow>> directoryRows_;
    std::unordered_map<double, std::vector<std::string>> feedTitlesByDirectory_;
    bool stopped_ = false;
    int nodeCount_ = 0;
    std::vector<DirectoryNode> directoryNodes_;
};

}  // namespace rindle::tree
