// Tree load of a catalogue of 10,000 feeds in 1,000 directories (three levels: 10 top-level
// directories of 9 subdirectories of 10 each, 10 feeds in every directory), on the offscreen
// platform:
//   TreeLoadInWindow   the real main window's loader, from its start to its end (thread, table
//                      scans, every UI command carried to the user-interface thread);
//   TreeBuiltDirectly  the floor: the same tree put into the same widget straight away, with no
//                      tables, no thread and no command channel;
//   LoaderCommandsOnly the loader's table work alone, its commands counted and dropped.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/form1.h"
#include "platform/widgets/qt_prompter.h"
#include "store/catalogue.h"
#include "tree/tree_loader.h"
#include "tree/widgets/catalogue_tree.h"

namespace {

namespace fs = std::filesystem;
using rindle::tree::CatalogueTree;

constexpr int kTop = 10, kSecond = 9, kThird = 10, kFeedsPerDirectory = 10;

class QuietPrompter : public rindle::platform::Prompter {
public:
    void message(const std::string&) override {}
    bool confirm(const std::string&) override { return true; }
};

// One node of the tree as the loader would build it.
struct Op {
    int parent;  // -1: top level
    std::string text;
    bool directory;
    bool expand;
};

struct Fixture {
    fs::path appDir;
    std::vector<Op> ops;  // in node index order
    std::unique_ptr<rindle::app::TForm1> window;

    Fixture() {
        char pattern[] = "/tmp/rindle-bench-XXXXXX";
        appDir = mkdtemp(pattern);
        rindle::store::Catalogue::createEmpty(appDir);
        rindle::store::Catalogue cat(appDir);
        cat.open();
        rindle::dbf::Cursor dirs(cat.directories());
        rindle::dbf::Cursor feeds(cat.feeds());
        int nextDir = 1, nextFeed = 1;
        auto addDir = [&](const std::string& title, int level, int parent, int top, int open) {
            dirs.append();
            dirs.set("ID", nextDir);
            dirs.set("TITLE", title);
            dirs.set("COUNT", level);
            dirs.set("ID_K", parent);
            dirs.set("ID_OSN", top);
            dirs.set("OPENCLOSE", open);
            dirs.post();
            return nextDir++;
        };
        auto addFeeds = [&](int dir, int parentIndex) {
            for (int f = 0; f < kFeedsPerDirectory; ++f) {
                const std::string title = "Feed " + std::to_string(nextFeed);
                feeds.append();
                feeds.set("ID", nextFeed);
                feeds.set("TITLE", title);
                feeds.set("FILENAME", "\\Feeds\\" + std::to_string(nextFeed) + ".xml");
                feeds.set("ID_DIR", dir);
                feeds.set("LINK", "http://127.0.0.1:9/" + std::to_string(nextFeed));
                feeds.post();
                ++nextFeed;
                ops.push_back({parentIndex, title, false, false});
            }
        };
        // Directory records in the order a user makes them: each top-level directory, then
        // its subtree. The tree's node order is the loader's: subdirectories, then feeds.
        for (int t = 0; t < kTop; ++t) {
            const int top = addDir("Topic " + std::to_string(t), 1, 0, 0, 1);
            const int topIndex = static_cast<int>(ops.size());
            ops.push_back({-1, "Topic " + std::to_string(t), true, true});
            for (int s = 0; s < kSecond; ++s) {
                const std::string title = "Section " + std::to_string(t) + "." + std::to_string(s);
                const int second = addDir(title, 2, top, top, 0);
                const int secondIndex = static_cast<int>(ops.size());
                ops.push_back({topIndex, title, true, false});
                for (int k = 0; k < kThird; ++k) {
                    const std::string leaf = title + "." + std::to_string(k);
                    const int third = addDir(leaf, 3, second, top, 0);
                    const int thirdIndex = static_cast<int>(ops.size());
                    ops.push_back({secondIndex, leaf, true, false});
                    addFeeds(third, thirdIndex);
                }
                addFeeds(second, secondIndex);
            }
            addFeeds(top, topIndex);
        }
    }

    ~Fixture() {
        if (window) {
            window->FormClose();
            window.reset();
        }
        std::error_code ec;
        fs::remove_all(appDir, ec);
    }

    rindle::app::TForm1& openWindow() {
        if (!window) {
            window = std::make_unique<rindle::app::TForm1>(appDir);
            window->resize(836, 570);
            window->show();
            waitForLoader();
        }
        return *window;
    }

    void waitForLoader() {
        while (window->TreeThread.isSet())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }
};

// Made on first use, destroyed before the application object.
std::unique_ptr<Fixture> gFixture;
Fixture& fixture() {
    if (!gFixture) gFixture = std::make_unique<Fixture>();
    return *gFixture;
}

void TreeLoadInWindow(benchmark::State& state) {
    Fixture& f = fixture();
    rindle::app::TForm1& w = f.openWindow();
    for (auto _ : state) {
        w.StartTreeLoader();
        f.waitForLoader();
    }
    if (w.TreeView1->nodeCount() != static_cast<int>(f.ops.size()))
        state.SkipWithError("the loader built a different tree");
    state.counters["nodes"] = w.TreeView1->nodeCount();
}

void TreeBuiltDirectly(benchmark::State& state) {
    Fixture& f = fixture();
    CatalogueTree& tree = *f.openWindow().TreeView1;
    for (auto _ : state) {
        tree.clear();
        for (const Op& op : f.ops) {
            const int index = op.parent < 0
                                  ? tree.addTopLevel(QString::fromStdString(op.text))
                                  : tree.addChild(op.parent, QString::fromStdString(op.text));
            if (op.directory)
                tree.setImages(index, CatalogueTree::DirImageIndex, CatalogueTree::DirImageIndex);
            else
                tree.setImages(index, CatalogueTree::FeedImageIndex,
                               CatalogueTree::FeedSelectedImageIndex);
        }
        for (size_t i = 0; i < f.ops.size(); ++i)
            if (f.ops[i].expand) tree.expand(static_cast<int>(i));
        // Let the view lay out and paint what it got, as it does during a load.
        QCoreApplication::processEvents();
    }
    state.counters["nodes"] = tree.nodeCount();
}

class CountingSink : public rindle::app::UiCommandSink {
public:
    void send(const rindle::app::UiCommand&) override { ++count; }
    long count = 0;
};

class NoPanel : public rindle::tree::TreeLoadPanel {
public:
    void loadStarted() override {}
    void loadFinished(std::vector<rindle::tree::DirectoryNode>) override {}
};

void LoaderCommandsOnly(benchmark::State& state) {
    Fixture& f = fixture();
    rindle::app::TForm1& w = f.openWindow();
    std::atomic<bool> stop{false};
    long commands = 0;
    for (auto _ : state) {
        CountingSink sink;
        NoPanel panel;
        rindle::tree::TreeLoader loader(w.Dbf2, w.Dbf1, sink, panel, stop);
        loader.LoadTree();
        commands = sink.count;
    }
    state.counters["commands"] = static_cast<double>(commands);
}

BENCHMARK(TreeLoadInWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(TreeBuiltDirectly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(LoaderCommandsOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_LOGGING_RULES", "qt.webenginecontext.info=false", 0);
    if (getuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QApplication app(argc, argv);
    static QuietPrompter prompter;
    rindle::platform::setBoxPrompter(&prompter);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gFixture.reset();
    rindle::platform::setBoxPrompter(nullptr);
    return 0;
}
