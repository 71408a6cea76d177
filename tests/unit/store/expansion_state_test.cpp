// Saving which directory nodes are expanded, over a tree that exists only in the test.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "directory_table.h"
#include "store/catalogue.h"

namespace rindle::store {
namespace {

struct Node {
    std::string text;
    int level;  // 1 = top
    bool directory = true;
    bool expanded = false;
    std::optional<int> id = std::nullopt;  // the record the node was built from, when known
};

// Nodes in depth-first order; the top-level text is that of the nearest level-1 node above.
class FakeTree : public ExpansionTree {
public:
    explicit FakeTree(std::vector<Node> nodes) : nodes_(std::move(nodes)) {}
    int nodeCount() const override { return static_cast<int>(nodes_.size()); }
    bool isDirectory(int i) const override { return nodes_[i].directory; }
    int level(int i) const override { return nodes_[i].level; }
    std::string text(int i) const override { return nodes_[i].text; }
    std::string topLevelText(int i) const override {
        for (int k = i; k >= 0; --k)
            if (nodes_[k].level == 1) return nodes_[k].text;
        return {};
    }
    bool isExpanded(int i) const override { return nodes_[i].expanded; }
    std::optional<int> directoryId(int i) const override { return nodes_[i].id; }
    std::vector<Node> nodes_;
};

TEST(SaveExpansionState, WritesEachDirectoryNodesStateAndSkipsFeeds) {
    test::DirectoryTable d;
    d.add({{1, "News", 1, 0, 0, 1}, {2, "Tech", 2, 1, 1, 0}, {3, "Sport", 1, 0, 0, 1}});
    FakeTree tree({{"News", 1, true, false},
                   {"Tech", 2, true, true},
                   {"Sport", 2, false, true},  // a feed titled like a directory: skipped
                   {"Gone", 1, true, true},    // no record: nothing written
                   {"Sport", 1, true, false}});
    SaveExpansionState(d.table, tree);
    EXPECT_EQ(d.openClose(1), "0");
    EXPECT_EQ(d.openClose(2), "1");
    EXPECT_EQ(d.openClose(3), "0");

    tree.nodes_[1].expanded = false;
    SaveExpansionState(d.table, tree);
    EXPECT_EQ(d.openClose(2), "0");
}

TEST(SaveExpansionState, EmptyTableWritesNothing) {
    test::DirectoryTable d;
    const auto before = test::readFile(d.folder() / "db2.dbf");
    FakeTree tree({{"News", 1, true, true}});
    SaveExpansionState(d.table, tree);
    EXPECT_EQ(test::readFile(d.folder() / "db2.dbf"), before);
}

// Two subdirectories of one title and level under one top-level directory, under different
// parents: found by titles, both nodes land on the first record (the later node's state wins)
// and the second record is never written. Nodes that know their record get each their own.
TEST(SaveExpansionState, NodesThatKnowTheirRecordAreNotConfusedByTwins) {
    const std::vector<test::DirRow> rows = {{1, "News", 1, 0, 0},
                                            {2, "A", 2, 1, 1},
                                            {3, "B", 2, 1, 1},
                                            {4, "Twin", 3, 2, 1, 0},
                                            {5, "Twin", 3, 3, 1, 1}};
    {
        test::DirectoryTable d;
        for (const auto& r : rows) d.add(r);
        FakeTree tree({{"News", 1, true, true},
                       {"A", 2, true, true},
                       {"Twin", 3, true, true},
                       {"B", 2, true, true},
                       {"Twin", 3, true, false}});
        SaveExpansionState(d.table, tree);
        EXPECT_EQ(d.openClose(4), "0") << "written twice, last by the collapsed node";
        EXPECT_EQ(d.openClose(5), "1") << "never reached by title lookup";
    }
    {
        test::DirectoryTable d;
        for (const auto& r : rows) d.add(r);
        FakeTree tree({{"News", 1, true, true, 1},
                       {"A", 2, true, true, 2},
                       {"Twin", 3, true, true, 4},
                       {"B", 2, true, true, 3},
                       {"Twin", 3, true, false, 5}});
        SaveExpansionState(d.table, tree);
        EXPECT_EQ(d.openClose(4), "1");
        EXPECT_EQ(d.openClose(5), "0");
    }
}

}  // namespace
}  // namespace rindle::store
