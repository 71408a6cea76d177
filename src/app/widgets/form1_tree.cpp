// The catalogue tree's events (click, mouse press, keys) and starting the tree loader.
#include <QTimer>
#include <QTreeWidgetItem>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/command_batch.h"
#include "app/process_state.h"
#include "app/widgets/form1.h"
#include "app/widgets/ui_command_channel.h"
#include "platform/widgets/qt_prompter.h"
#include "store/catalogue.h"
#include "tree/tree_loader.h"
#include "tree/widgets/catalogue_tree.h"
#include "tree/widgets/feed_view.h"

namespace rindle::app {

// Nothing to keep between events yet; the loader's state lives with its thread.
struct TForm1::TreeState {};
void TForm1::TreeStateDeleter::operator()(TreeState* state) const { delete state; }

namespace {

// RINDLE_TRACE_VIEWER=1: at the end of every tree load, write to stderr how many nodes the
// tree has and where its first row lies in the window, so the end-to-end test can click rows.
void traceLoad(TForm1& window) {
    static const bool on = [] {
        const char* v = std::getenv("RINDLE_TRACE_VIEWER");
        return v && *v == '1';
    }();
    if (!on) return;
    tree::CatalogueTree& tree = *window.TreeView1;
    QPoint first(-1, -1);
    int height = 0;
    if (QTreeWidgetItem* item = tree.node(0)) {
        const QRect rect = tree.visualItemRect(item);
        first = tree.viewport()->mapTo(&window, QPoint(rect.left() + 20, rect.center().y()));
        height = rect.height();
    }
    std::fprintf(stderr, "tree: loaded nodes=%d first=%d,%d row=%d\n", tree.nodeCount(), first.x(),
                 first.y(), height);
}

// The loading panel and the end of a load, carried to the user-interface thread the same way
// as the UI commands (and, like them, dropped once the window is gone).
class WindowLoadPanel : public tree::TreeLoadPanel {
public:
    WindowLoadPanel(TForm1* window, UiCommandChannel& channel, CommandBatch& commands,
                    WorkerSlot::Ticket ticket)
        : window_(window), channel_(channel), commands_(commands), ticket_(std::move(ticket)) {}

    void loadStarted() override {
        TForm1* w = window_;
        channel_.run([w] { w->ShowLoadingPanel(); });
    }

    void loadFinished(std::vector<tree::DirectoryNode> directoryNodes) override {
        commands_.flush();  // the whole tree is in before the panel goes
        TForm1* w = window_;
        const WorkerSlot::Ticket& ticket = ticket_;
        channel_.run([w, &directoryNodes, &ticket] {
            w->HideLoadingPanel();
            // Each directory node learns its record, so commands on the selected directory
            // act on that record even where two directories share title and level.
            tree::CatalogueTree& tree = *w->TreeView1;
            const int count = tree.nodeCount();
            for (const tree::DirectoryNode& node : directoryNodes)
                if (node.nodeIndex < count && tree.isDirectory(node.nodeIndex))
                    tree.setDirectoryId(node.nodeIndex, node.id);
            ticket.finish();
            traceLoad(*w);
            // The browser engine takes a while to start: the tree is painted first.
            tree::FeedView* pane = w->CppWebBrowser1;
            QTimer::singleShot(10, pane, [pane] { pane->startEngine(); });
        });
    }

private:
    TForm1* window_;
    UiCommandChannel& channel_;
    CommandBatch& commands_;
    WorkerSlot::Ticket ticket_;
};

bool isModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            return true;
        default:
            return false;
    }
}

}  // namespace

void TForm1::StartTreeLoader() {
    if (TreeThread.isSet()) return;
    TForm1* window = this;
    // The channel outlives the window, so a loader given up at closing can still send (to
    // no effect) after the window is gone.
    auto& channel = static_cast<UiCommandChannel&>(uiCommands());
    dbf::Table& directories = Dbf2;
    dbf::Table& feeds = Dbf1;
    TreeThread.start([window, &channel, &directories, &feeds](const WorkerSlot::Ticket& ticket) {
        CommandBatch commands([window, &channel, ticket](const std::vector<UiCommand>& batch) {
            channel.run([window, &batch, &ticket] {
                for (const UiCommand& command : batch) window->DispatchUiCommand(command, ticket);
            });
        });
        WindowLoadPanel panel(window, channel, commands, ticket);
        tree::TreeLoader loader(directories, feeds, commands, panel, TreeLoadStop);
        loader.LoadTree();
    });
}

void TForm1::TreeView1Click() {
    const int index = TreeView1->selectedIndex();
    if (index < 0) return;
    if (TreeView1->selectedImageIndex(index) == DirImageIndex) return;
    const std::string title = TreeView1->text(index);
    try {
        // A cursor of the user-interface thread's own: a worker may be reading the feed
        // table at the same time.
        dbf::Cursor feeds(Dbf1);
        for (bool have = feeds.first(); have; have = feeds.next()) {
            if (feeds.text(store::feed_col::TITLE) != title) continue;
            const std::string id = feeds.text(store::feed_col::ID);
            CppWebBrowser1->navigateToFile(appDir() / "Feeds" / (id + ".xml"));
        }
    } catch (const std::exception& e) {
        platform::showErrorBox(e.what());
    }
}

void TForm1::TreeView1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint position) {
    QTreeWidgetItem* item = TreeView1->itemAt(position);
    TreeView1->selectIndex(item ? TreeView1->indexOf(item) : -1);
}

void TForm1::TreeView1KeyDown(int key, Qt::KeyboardModifiers) {
    // A modifier on its own is not a key the tree acts on; the shift state is not looked at.
    if (isModifierKey(key)) return;
    if (BusyCheck()) return;
    switch (key) {
        case Qt::Key_F5:
            RefreshTarget = "neskolko";
            RzToolButton5Click();
            return;
        case Qt::Key_Delete:
            Delete1Click();
            return;
        case Qt::Key_U:
            sPanel2->show();
            return;
        default:
            return;
    }
}

}  // namespace rindle::app
