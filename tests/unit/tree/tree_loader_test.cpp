/*
 * Drives TreeLoader over catalogues built on disk with TreeCatalogue. Each test checks the exact
 * stream of UI commands the loader sends to a recording CommandTree and the tree that stream
 * builds, written as an outline: brackets mark a directory, "+" an expanded one, and parentheses
 * hold its children. Each load also reports to a RecordingPanel, whose start and finish counts and
 * list of directory nodes are checked. The cases cover stored expansion state, records that must
 * get no node, duplicate titles and IDs, broken parent links, and stopping through the shared
 * atomic flag. They also cover random catalogues compared with a plain recursive model of the same
 * rules.
 */
#include "tree/tree_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "command_tree.h"
#include "tree_fixture.h"

namespace rindle::tree {
namespace {

using app::UiCommand;
using test::CommandTree;
using test::RecordingPanel;
using test::TreeCatalogue;

// Shorthand for an expected command built from its name and argument.
UiCommand cmd(const char* c, std::string a) { return UiCommand::make(c, std::move(a)); }

class TreeLoaderTest : public ::testing::Test {
protected:
    // Builds a fresh loader over the fixture's tables on every call, so a test may load more than
    // once. The loader's stopped() state is copied out because the loader does not outlive the
    // call.
    int load() {
        TreeLoader loader(cat.directories, cat.feeds, tree, panel, stop);
        const int result = loader.LoadTree();
        stopped = loader.stopped();
        return result;
    }

    TreeCatalogue cat;
    CommandTree tree;
    RecordingPanel panel;
    // Stop flag handed to every loader built by load(); it stays false unless a test raises it.
    std::atomic<bool> stop{false};
    bool stopped = false;
};

// A (1), B (2) at the top, C (3) below A; f1 in A, f2 in C, f3 in B.
void workedExample(TreeCatalogue& cat, int openA = 0, int openB = 0, int openC = 0) {
    // C is a level-2 directory whose parent and top are both A (ID 1); A and B are level 1 with
    // parent and top 0.
    cat.addDirectory(1, "A", 1, 0, 0, openA);
    cat.addDirectory(2, "B", 1, 0, 0, openB);
    cat.addDirectory(3, "C", 2, 1, 1, openC);
    cat.addFeed(1, "f1", 1);
    cat.addFeed(2, "f2", 3);
    cat.addFeed(3, "f3", 2);
}

TEST_F(TreeLoaderTest, WorkedExampleSendsExactlyTheseCommands) {
    workedExample(cat);
    EXPECT_EQ(load(), 0);
    // Traced: the clear comes first, then A becomes node 0. Inside A, its subdirectory C (node 1,
    // with the directory image) is sent before A's own feed f1, and f2 inside C becomes node 2.
    // Then f1 is node 3, B is node 4 and f3 is node 5. Each child names its parent's node index
    // before "||", and each feed is followed by an image command naming its own node; the
    // top-level directories get no image command.
    const std::vector<UiCommand> expected = {
        cmd("CreateTreeRss", "Clear"),
        cmd("AddTreeRss", "A"),
        cmd("AddChildTreeRss", "0||C"),
        cmd("AddTreeRssImageIndexIDImageCat", "1"),
        cmd("AddChildTreeRss", "1||f2"),
        cmd("AddTreeRssImageIndex3130", "2"),
        cmd("AddChildTreeRss", "0||f1"),
        cmd("AddTreeRssImageIndex3130", "3"),
        cmd("AddTreeRss", "B"),
        cmd("AddChildTreeRss", "4||f3"),
        cmd("AddTreeRssImageIndex3130", "5"),
    };
    EXPECT_EQ(tree.commands, expected);
    EXPECT_EQ(tree.outline(), "[A]([C](f2) f1) [B](f3)");
    EXPECT_EQ(panel.started, 1);
    EXPECT_EQ(panel.finished, 1);
    // Each entry pairs a directory's tree index with its record ID: A at node 0 with ID 1, C at
    // node 1 with ID 3, B at node 4 with ID 2.
    const std::vector<DirectoryNode> dirs = {{0, 1}, {1, 3}, {4, 2}};
    EXPECT_EQ(panel.directoryNodes, dirs);
}

struct ExpandCase {
    int openA, openB, openC;
    // Where "ExpandFalse" goes: after the command at this position of the closed stream.
    std::vector<std::pair<size_t, std::string>> inserts;
    std::string outline;
};

TEST_F(TreeLoaderTest, ExpandsExactlyTheDirectoriesStoredOpen) {
    // An open directory adds one "ExpandFalse" naming its node index, sent once its whole subtree
    // is out. Position 6 falls after f2's image, so C (node 1) is expanded there. Position 8 comes
    // after f1's image, ending A (node 0). Position 11 is the end of the stream, after the last
    // child of B (node 4).
    const std::vector<ExpandCase> cases = {
        {0, 0, 1, {{6, "1"}}, "[A]([C]+(f2) f1) [B](f3)"},
        {1, 0, 0, {{8, "0"}}, "[A]+([C](f2) f1) [B](f3)"},
        {1, 0, 1, {{6, "1"}, {8, "0"}}, "[A]+([C]+(f2) f1) [B](f3)"},
        {0, 1, 0, {{11, "4"}}, "[A]([C](f2) f1) [B]+(f3)"},
    };
    workedExample(cat);
    load();
    // The all-closed stream is the base into which each case's expand commands are spliced.
    const std::vector<UiCommand> closed = tree.commands;
    for (const auto& c : cases) {
        // A separate catalogue per case, because the stored open flags differ from the catalogue
        // loaded above.
        TreeCatalogue other;
        workedExample(other, c.openA, c.openB, c.openC);
        CommandTree t;
        RecordingPanel p;
        TreeLoader(other.directories, other.feeds, t, p, stop).LoadTree();
        std::vector<UiCommand> expected = closed;
        // Inserting from the last position backwards keeps earlier insertions from shifting
        // positions still to come; with {6,"1"},{8,"0"} in forward order, the second insert would
        // land one place too early.
        for (auto it = c.inserts.rbegin(); it != c.inserts.rend(); ++it)
            expected.insert(expected.begin() + static_cast<long>(it->first),
                            cmd("ExpandFalse", it->second));
        EXPECT_EQ(t.commands, expected) << c.openA << c.openB << c.openC;
        EXPECT_EQ(t.outline(), c.outline);
    }
}

TEST_F(TreeLoaderTest, EmptyDirectoryTableClearsAndReleasesThePanel) {
    // A feed whose directory does not exist yields nothing, so the only command is the clear, yet
    // the panel is still started and finished once.
    cat.addFeed(1, "orphan", 1);
    load();
    EXPECT_EQ(tree.commands, std::vector<UiCommand>{cmd("CreateTreeRss", "Clear")});
    EXPECT_EQ(panel.started, 1);
    EXPECT_EQ(panel.finished, 1);
}

TEST_F(TreeLoaderTest, RecordsTheRulesDoNotPlaceGetNoNode) {
    // D (4) is a subdirectory of E (5), but comes first; G (7) is below D. The feed in 99 has
    // no directory, the feed in D none shown.
    cat.addDirectory(4, "D", 2, 5, 5);
    cat.addDirectory(5, "E", 1, 0, 0);
    cat.addDirectory(7, "G", 3, 4, 5);
    cat.addDirectory(8, "H", 2, 6, 6);  // parent 6 does not exist
    cat.addFeed(1, "in E", 5);
    cat.addFeed(2, "nowhere", 99);
    cat.addFeed(3, "in D", 4);
    load();
    // Only E and its feed remain. D is met before its parent E, and G hangs below that unplaced D.
    // H has no parent at all, and the feeds in 99 and in D have nothing to go under. The tree also
    // counts no misplaced image command for the dropped records.
    EXPECT_EQ(tree.outline(), "[E](in E)");
    EXPECT_EQ(tree.misplacedImages, 0);
}

TEST_F(TreeLoaderTest, SameFeedTitleInTwoDirectoriesAppearsUnderEach) {
    cat.addDirectory(1, "News", 1, 0, 0);
    cat.addDirectory(2, "Sport", 1, 0, 0);
    cat.addDirectory(3, "Local", 2, 2, 2);
    cat.addFeed(1, "Daily", 1);
    cat.addFeed(2, "Daily", 3);
    cat.addFeed(3, "Daily", 2);
    load();
    // Feeds are placed by directory ID, not by title, so the three "Daily" feeds land under News,
    // Local and Sport. Local, a subdirectory of Sport, comes before Sport's own feed.
    EXPECT_EQ(tree.outline(), "[News](Daily) [Sport]([Local](Daily) Daily)");
}

TEST_F(TreeLoaderTest, SameDirectoryTitlesKeepTheirOwnRecordIds) {
    cat.addDirectory(1, "Top", 1, 0, 0);
    cat.addDirectory(2, "X", 2, 1, 1);
    cat.addDirectory(3, "Y", 2, 1, 1);
    cat.addDirectory(4, "Same", 3, 2, 1);
    cat.addDirectory(5, "Same", 3, 3, 1);
    load();
    EXPECT_EQ(tree.outline(), "[Top]([X]([Same]) [Y]([Same]))");
    // The two "Same" directories are told apart by ID: node 2 is ID 4 under X and node 4 is ID 5
    // under Y, with X's whole subtree placed before Y.
    const std::vector<DirectoryNode> dirs = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}};
    EXPECT_EQ(panel.directoryNodes, dirs);
}

TEST_F(TreeLoaderTest, BrokenParentLinksEndInsteadOfLoopingForEver) {
    cat.addDirectory(1, "Top", 1, 0, 0);
    cat.addDirectory(2, "Self", 1, 2, 0);  // a top-level directory naming itself as parent
    cat.addDirectory(3, "Sub", 2, 1, 1);
    cat.addDirectory(1, "Twin", 3, 3, 1);  // shares the ID of Top
    cat.addFeed(1, "f", 3);
    load();
    EXPECT_EQ(panel.finished, 1);
    // Twin carries ID 1, so Sub (parent 1) looks like Twin's child as well as Top's, and Self
    // names itself as parent. Following IDs alone would cycle Top, Sub, Twin, Sub. The outline
    // shows the load ending with Twin childless and Self empty, while f stays under Sub, the only
    // record with ID 3.
    EXPECT_EQ(tree.outline(), "[Top]([Sub]([Twin] f)) [Self]");
    EXPECT_EQ(tree.misplacedImages, 0);
}

// Sets the stop flag once the sink has seen `after` commands.
class StoppingSink : public app::UiCommandSink {
public:
    StoppingSink(std::atomic<bool>& stop, size_t after) : stop_(stop), after_(after) {}
    void send(const UiCommand& c) override {
        seen.push_back(c);
        // Equality raises the flag exactly once; commands arriving afterwards are still recorded,
        // so the test can count how many slipped through.
        if (seen.size() == after_) stop_ = true;
    }
    std::vector<UiCommand> seen;

private:
    std::atomic<bool>& stop_;
    size_t after_;
};

TEST_F(TreeLoaderTest, StopEndsTheLoadAtTheNextTestAndLeavesThePanel) {
    workedExample(cat);
    load();
    const std::vector<UiCommand> full = tree.commands;
    // After the command at position n (1-based) the loader has at most one command to finish:
    // the image command belonging to the node just added.
    for (size_t n = 1; n < full.size(); ++n) {
        std::atomic<bool> flag{false};
        StoppingSink sink(flag, n);
        RecordingPanel p;
        TreeLoader loader(cat.directories, cat.feeds, sink, p, flag);
        // A stopped load still returns 0 and reports stopped(); the panel has been started but is
        // left unfinished.
        EXPECT_EQ(loader.LoadTree(), 0);
        EXPECT_TRUE(loader.stopped());
        EXPECT_EQ(p.started, 1);
        EXPECT_EQ(p.finished, 0) << n;
        // At most one command beyond the n-th arrives, and whatever arrived matches the start of
        // the full stream.
        ASSERT_LE(sink.seen.size(), n + 1) << n;
        EXPECT_EQ(sink.seen, std::vector<UiCommand>(
                                 full.begin(), full.begin() + static_cast<long>(sink.seen.size())));
    }
    // With the flag raised before loading, only the clear goes out, so the clear is sent before
    // the flag is first tested.
    std::atomic<bool> set{true};
    CommandTree t;
    RecordingPanel p;
    TreeLoader(cat.directories, cat.feeds, t, p, set).LoadTree();
    EXPECT_EQ(t.commands, std::vector<UiCommand>{cmd("CreateTreeRss", "Clear")});
}

// Builds the expected outline straight from the records, the obvious recursive way.
struct Dir {
    // Model of one directory record; in the random test, id is always its vector position plus
    // one.
    int id, level, parent, open;
    std::string title;
};
struct Feed {
    int dir;
    std::string title;
};

// Appends the outline of dirs[at] to s. It adds a space unless s is empty or ends in an opening
// parenthesis, then the bracketed title and "+" when stored open. Its subdirectories come next,
// then its feeds, all inside parentheses, which are left out when there are none. Subdirectories
// are searched only after at, so a directory stored before its parent has no place.
void expectedOutline(const std::vector<Dir>& dirs, const std::vector<Feed>& feeds, size_t at,
                     std::string& s) {
    const Dir& d = dirs[at];
    if (!s.empty() && s.back() != '(') s += ' ';
    s += "[" + d.title + "]";
    if (d.open) s += "+";
    std::string inner;
    for (size_t k = at + 1; k < dirs.size(); ++k)
        if (dirs[k].parent == d.id) expectedOutline(dirs, feeds, k, inner);
    for (const auto& f : feeds)
        if (f.dir == d.id) inner += (inner.empty() ? "" : " ") + f.title;
    if (!inner.empty()) s += "(" + inner + ")";
}

TEST_F(TreeLoaderTest, RandomCataloguesGiveTheTreeTheRecordsDescribe) {
    // Fixed seed, so every run builds the same twenty catalogues and a failing round can be
    // reproduced.
    std::mt19937 rng(20261216);
    for (int round = 0; round < 20; ++round) {
        TreeCatalogue c;
        std::vector<Dir> dirs;
        std::vector<Feed> feeds;
        // One to 25 directories, with IDs 1..nDirs in record order.
        const int nDirs = 1 + static_cast<int>(rng() % 25);
        for (int id = 1; id <= nDirs; ++id) {
            Dir d{id, 1, 0, static_cast<int>(rng() % 2), "d" + std::to_string(id)};
            // About two in three directories take an earlier directory as parent, one level
            // deeper, so every parent precedes its children; the rest are top-level.
            if (!dirs.empty() && rng() % 3 != 0) {
                const Dir& p = dirs[rng() % dirs.size()];
                d.parent = p.id;
                d.level = p.level + 1;
            }
            dirs.push_back(d);
            // Walks parent links up to the top-level ancestor to fill idTop, using dirs[id - 1] as
            // the directory with that ID. A top-level directory's parent 0 gives idTop 0. Example:
            // parent 3, whose parent 1 is top-level, yields top 1.
            int top = d.parent;
            while (top && dirs[static_cast<size_t>(top - 1)].parent)
                top = dirs[static_cast<size_t>(top - 1)].parent;
            c.addDirectory(d.id, d.title, d.level, d.parent, top, d.open);
        }
        // Zero to 39 feeds, so a catalogue may have none.
        const int nFeeds = static_cast<int>(rng() % 40);
        for (int id = 1; id <= nFeeds; ++id) {
            // Directory IDs run to nDirs + 2, so some feeds name one of two IDs that have no
            // directory and must not appear.
            Feed f{1 + static_cast<int>(rng() % static_cast<unsigned>(nDirs + 2)),
                   "f" + std::to_string(id)};
            feeds.push_back(f);
            c.addFeed(id, f.title, f.dir);
        }
        std::string expected;
        // Only level-1 directories start an outline; every other directory appears through its
        // parent.
        for (size_t k = 0; k < dirs.size(); ++k)
            if (dirs[k].level == 1) expectedOutline(dirs, feeds, k, expected);

        CommandTree t;
        RecordingPanel p;
        TreeLoader(c.directories, c.feeds, t, p, stop).LoadTree();
        EXPECT_EQ(t.outline(), expected) << "round " << round;
        EXPECT_EQ(t.misplacedImages, 0) << "round " << round;
        // Every generated directory is reachable, so each must be reported once, and each reported
        // node must hold the text of the directory with that ID.
        ASSERT_EQ(p.directoryNodes.size(), dirs.size());
        for (const auto& n : p.directoryNodes)
            EXPECT_EQ(t.at(n.nodeIndex)->text, "d" + std::to_string(n.id));
    }
}

}  // namespace
}  // namespace rindle::tree
