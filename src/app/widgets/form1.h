#pragma once
// The main window: the catalogue tree on the left with the loading, refresh and update panels
// under it, the browser pane on the right with the hidden bulk entry panel over it, the
// toolbar, the four pop-up menus, the tray icon and the animation timer. Components carry the
// names the rest of the program knows them by; handlers are named after control and event.
//
// Handler bodies live with the commands they carry out:
//   form1.cpp            construction, closing, destruction, the window's own handlers
//   form1_layout.cpp     building the components and wiring them
//   form1_commands.cpp   the UI command table (HandleUiCommand)
//   form1_tree.cpp       the tree's events and starting the tree loader (tree navigation)
//   form1_editing*.cpp   the catalogue editing commands, the add-feed and refresh starters
//   form1_intercept.cpp  feed interception: the menu item, the press watch, the offer
//   form1_look.cpp       skins at start-up and the command "Skins"
//   form1_update.cpp     starting the update check
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/ui_command.h"
#include "app/worker_slot.h"
#include "store/catalogue.h"

class QSplitter;
class QFrame;

namespace rindle::platform {
class Prompter;
}
namespace rindle::tree {
class CatalogueTree;
class FeedView;
}  // namespace rindle::tree

namespace rindle::app {

class DropDownButton;
class ImageList;
class UiCommandChannel;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window and runs the construction steps: pack and open the tables (TableError
    // escapes when one is missing or broken: nothing is started then), browser home, the
    // interception and skin settings, the start page, the versioned title, update.dat, the tree
    // loader and the update checker; then the window's creation event (FormCreate).
    // `appDir` is the application directory (Data/, Feeds/, Images/ below it); `executable`
    // the file whose version digits make the title (the running program by default).
    explicit TForm1(std::filesystem::path appDir, std::filesystem::path executable = {},
                    QWidget* parent = nullptr);
    ~TForm1() override;  // runs FormDestroy

    const std::filesystem::path& appDir() const { return appDir_; }
    // Message and confirmation boxes of the window (a scripted one in tests).
    platform::Prompter& prompter() const;
    // The UI command channel of this window, for the workers it starts.
    UiCommandSink& uiCommands();
    // Runs `change` on the user-interface thread and returns when it is done (at once when
    // called there): for the window changes of workers that are not rows of the command table
    // (the loading panel at the start and end of a tree load).
    void runOnUiThread(const std::function<void()>& change);

    // ---- State (main window fields) ------------------------------------------------------
    std::string WindowTitle;
    int DirImageIndex = 0;
    int SubtreeNodeCount = 0;
    WorkerSlot TreeThread;
    WorkerSlot AddFeedThread;
    WorkerSlot UpdateThread;
    WorkerSlot RefreshThread;
    std::string RefreshTarget;  // "neskolko": all feeds; otherwise one feed's TITLE
    bool OfferFlag = false;     // a caught feed address is being offered

    // The busy check at the head of every catalogue command: while the tree loader, the
    // add-feed job or the refresh job runs, shows "Loading... Please wait..." and gives true
    // (the command then does nothing else).
    bool BusyCheck();

    // The loading panel as the tree loader and the add-feed starter show and hide it: gauge to
    // 0, panel shown, animation on; and back.
    void ShowLoadingPanel();
    void HideLoadingPanel();

    // ---- Components ----------------------------------------------------------------------
    store::Catalogue Catalogue;
    dbf::Table& Dbf1;  // feeds (Data/db1.DBF)
    dbf::Table& Dbf2;  // directories (Data/db2.dbf)
    dbf::Table& Dbf3;  // settings (Data/db3.dbf)
    ImageList* ImageList1 = nullptr;

    QToolBar* sToolBar1 = nullptr;
    DropDownButton* sSpeedButton2 = nullptr;  // "Tools"
    QToolButton* sBitBtn1 = nullptr;          // "Add Rss/Atom"
    QToolButton* sBitBtn2 = nullptr;          // "Create Directory"
    QToolButton* RzToolButton2 = nullptr;     // "Add XML file (local)"
    QToolButton* RzToolButton5 = nullptr;     // "Refresh feeds"
    DropDownButton* sSpeedButton1 = nullptr;  // "Help"

    QSplitter* Splitter = nullptr;  // the size bars between the two columns
    QWidget* RzSizePanel1 = nullptr;
    tree::CatalogueTree* TreeView1 = nullptr;
    QFrame* sPanel3 = nullptr;  // loading progress
    QLabel* sLabelFX2 = nullptr;
    QProgressBar* sGauge1 = nullptr;
    QLabel* sLabelFX5 = nullptr;
    QPushButton* sSpeedButton3 = nullptr;
    QFrame* sPanel4 = nullptr;  // refresh progress
    QLabel* sLabelFX3 = nullptr;
    QToolButton* sBitBtn6 = nullptr;
    QProgressBar* sGauge2 = nullptr;
    QLabel* sLabelFX4 = nullptr;
    QPushButton* sSpeedButton4 = nullptr;
    QFrame* sPanel1 = nullptr;  // update notice
    QLabel* sLabelFX1 = nullptr;
    QToolButton* sBitBtn3 = nullptr;
    QLabel* sWebLabel1 = nullptr;

    QWidget* RzSizePanel2 = nullptr;
    QWidget* RzPanel1 = nullptr;
    tree::FeedView* CppWebBrowser1 = nullptr;
    QFrame* sPanel2 = nullptr;  // bulk entry
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* sBitBtn4 = nullptr;  // "OK"
    QPushButton* sBitBtn5 = nullptr;  // "Close"

    QMenu* PopupMenu1 = nullptr;  // Tools
    QAction* AddRssAtomBlog1 = nullptr;
    QAction* Refresh1 = nullptr;
    QAction* N3 = nullptr;
    QAction* CreateGroup1 = nullptr;
    QAction* AddXMLfile1 = nullptr;
    QAction* N7 = nullptr;
    QAction* InterceptionRssFeeds1 = nullptr;
    QAction* Skins1 = nullptr;
    QMenu* PopupMenu2 = nullptr;  // tree
    QAction* AddRss1 = nullptr;
    QAction* N2 = nullptr;
    QAction* CreateGroup2 = nullptr;
    QAction* CreateSubdirectory1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* Refreshallfeeds1 = nullptr;
    QAction* N4 = nullptr;
    QAction* Properties1 = nullptr;
    QMenu* PopupMenu3 = nullptr;  // tray
    QAction* About2 = nullptr;
    QAction* N5 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* PopupMenu4 = nullptr;  // Help
    QAction* About1 = nullptr;

    QSystemTrayIcon* RzTrayIcon1 = nullptr;
    QTimer* Timer1 = nullptr;

    // ---- Handlers --------------------------------------------------------------------------
    // UI command table, on the user-interface thread. A failing row throws (UiCommandError,
    // std::out_of_range); DispatchUiCommand shows the failure in the error box and returns.
    // `sender` is the ticket of the worker that sent the command, when it was one.
    void HandleUiCommand(const UiCommand& command, const WorkerSlot::Ticket& sender = {});
    void DispatchUiCommand(const UiCommand& command, const WorkerSlot::Ticket& sender = {});

    void FormCreate();
    void FormClose();
    void FormDestroy();
    // Before the window goes: stops the tree loader, makes every later send of a worker return
    // at once, and gives the workers up to the closing wait to end (no wait once the closing
    // steps waited). False while one still runs: it works for this window, so the window
    // must then stay until the process ends.
    bool EndWorkers();
    void Exit1Click();
    void About2Click();
    void Timer1Timer();
    void sBitBtn3Click();
    void sBitBtn6Click();
    void sBitBtn5Click();

    // Tree navigation (form1_tree.cpp).
    void TreeView1Click();
    void TreeView1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void TreeView1KeyDown(int key, Qt::KeyboardModifiers shift);
    // Starts the tree loader when TreeThread is empty (form1_tree.cpp).
    void StartTreeLoader();

    // Catalogue editing (form1_editing.cpp).
    void sBitBtn1Click();
    void sBitBtn2Click();
    void CreateSubdirectory1Click();
    void Delete1Click();
    void Properties1Click();
    void RzGroup1Items3Click();
    void CreateDirectoryRecord();
    void EditFeedProperties();
    void DeleteSelectedNode();
    // The add-feed and refresh starters, their stop buttons and the bulk entry panel's OK
    // (form1_editing_jobs.cpp).
    void AddFeedStarter();
    void RefreshStarter();
    void RzToolButton5Click();
    void Refreshallfeeds1Click();
    void sSpeedButton3Click();
    void sSpeedButton4Click();
    void sBitBtn4Click();
    // Interception (form1_intercept.cpp).
    void InterceptionRssFeeds1Click();
    // Start-up step: the stored interception setting (checks the menu item; the press watch is
    // installed when on). RemoveMouseHook takes the watch away (the add-feed starter's start,
    // destruction); the next ApplyInterceptionSetting gives it back after the check mark as it
    // then stands, so a switch made in between counts.
    void ApplyInterceptionSetting(bool on);
    void RemoveMouseHook();
    // Skins (form1_look.cpp): the stored skin applied at start-up, and the dialog.
    void ApplySkin(const std::string& skinName);
    void Skins1Click();
    // Update checker (form1_update.cpp): starts it into UpdateThread.
    void StartUpdateChecker();

    // Room for the tree navigation's own state (defined in form1_tree.cpp).
    struct TreeState;
    struct TreeStateDeleter {
        void operator()(TreeState* state) const;
    };
    std::unique_ptr<TreeState, TreeStateDeleter> treeState;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void buildTray();
    void wireHandlers();
    void construct(const std::filesystem::path& executable);
    void pressVisibleCancelButton();

    std::filesystem::path appDir_;
    QObject* commandReceiver_ = nullptr;
    UiCommandChannel* channel_ = nullptr;  // never deleted: see uiCommands()
    bool closed_ = false;
    bool destroyed_ = false;
};

// The one main window, reachable from every thread (null before it exists and after it is
// destroyed).
extern TForm1* Form1;

}  // namespace rindle::app
