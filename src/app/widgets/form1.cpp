// The main window's life: construction steps, closing, destruction, and the window's own
// handlers (creation event, the small close buttons, the animation timer, About, Exit).
#include "app/widgets/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindowStateChangeEvent>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/process_state.h"
#include "app/startup_files.h"
#include "app/widgets/image_list.h"
#include "app/widgets/ui_command_channel.h"
#include "look/widgets/form8.h"
#include "platform/app_paths.h"
#include "platform/version_digits.h"
#include "platform/widgets/qt_prompter.h"
#include "tree/widgets/catalogue_tree.h"
#include "tree/widgets/feed_view.h"

namespace rindle::app {

TForm1* Form1 = nullptr;

namespace {

constexpr std::chrono::milliseconds kCloseWait{2000};

std::filesystem::path runningExecutable() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

}  // namespace

TForm1::TForm1(std::filesystem::path appDir, std::filesystem::path executable, QWidget* parent)
    : QMainWindow(parent),
      Catalogue(appDir),
      Dbf1(Catalogue.feeds()),
      Dbf2(Catalogue.directories()),
      Dbf3(Catalogue.settings()),
      appDir_(std::move(appDir)) {
    Form1 = this;
    TreeLoadStop = false;
    // Step 1: the window from its layout; every field starts empty, false or 0.
    ImageList1 = new ImageList(appDir_ / "Images");
    commandReceiver_ = new QObject(this);
    buildMenus();
    buildLayout();
    buildTray();
    wireHandlers();
    try {
        construct(executable.empty() ? runningExecutable() : executable);
    } catch (...) {
        // Nothing was started when a table fails; the window goes away unseen.
        EndWorkers();
        Form1 = nullptr;
        Catalogue.close();
        throw;
    }
    FormCreate();
}

TForm1::~TForm1() {
    EndWorkers();
    FormDestroy();
    if (Form1 == this) Form1 = nullptr;
    delete ImageList1;
}

void TForm1::construct(const std::filesystem::path& executable) {
    // Step 2: pack the three tables, which leaves them open.
    Catalogue.PackTables();
    // Step 3.
    TreeThread.clear();
    Catalogue.open();
    // Step 4.
    CppWebBrowser1->goHome();
    // Step 5.
    OfferFlag = false;
    DirImageIndex = 0;
    // Step 6: the interception setting of the settings record.
    dbf::Cursor settings(Dbf3);
    const bool haveSettings = settings.first();
    ApplyInterceptionSetting(haveSettings && settings.number(store::settings_col::INTRSSFEED) == 1);
    // Step 7: the skin.
    ApplySkin(haveSettings ? settings.text(store::settings_col::SKIN) : std::string());
    // Step 8: the start page.
    CppWebBrowser1->navigateToFile(appDir_ / "Feeds" / "start.html");
    // Step 9: the versioned title.
    const std::string digits = platform::VersionDigits(executable);
    WindowTitle = versionedTitle(digits);
    setWindowTitle(QString::fromStdString(WindowTitle));
    platform::setApplicationTitle(WindowTitle);
    // Step 10.
    if (!writeUpdateDat(appDir_, digits)) prompter().message("Cannot open system file.");
    // Step 11: the tree loader (it empties TreeThread at its end).
    if (!TreeThread.isSet()) StartTreeLoader();
    // Step 12: the update checker.
    UpdateThread.clear();
    StartUpdateChecker();
    // Step 13.
    AddFeedThread.clear();
}

platform::Prompter& TForm1::prompter() const { return platform::boxPrompter(); }

UiCommandSink& TForm1::uiCommands() {
    // Kept for the life of the process: a worker given up at closing may still hold it and
    // send; the channel is closed when the window goes, so such sends do nothing.
    static_assert(std::is_base_of_v<UiCommandSink, UiCommandChannel>);
    if (!channel_)
        channel_ = new UiCommandChannel(
            commandReceiver_, [this](const UiCommand& command, const WorkerSlot::Ticket& sender) {
                DispatchUiCommand(command, sender);
            });
    return *channel_;
}

void TForm1::runOnUiThread(const std::function<void()>& change) {
    static_cast<UiCommandChannel&>(uiCommands()).run(change);
}

bool TForm1::BusyCheck() {
    if (!TreeThread.isSet() && !AddFeedThread.isSet() && !RefreshThread.isSet()) return false;
    prompter().message("Loading... Please wait...");
    return true;
}

void TForm1::ShowLoadingPanel() {
    sGauge1->setValue(0);
    sPanel3->show();
    Timer1->start();
}

void TForm1::HideLoadingPanel() {
    sPanel3->hide();
    Timer1->stop();
}

void TForm1::FormCreate() { sPanel1->hide(); }

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    QCoreApplication::quit();
}

void TForm1::FormClose() {
    if (closed_) return;
    closed_ = true;
    // Step 1: the expansion state of the nodes in the tree now.
    try {
        store::SaveExpansionState(Dbf2, *TreeView1);
    } catch (const std::exception& e) {
        platform::showErrorBox(e.what());
    }
    // Steps 2-5: only the tree loader is asked to stop; the others are waited for and then
    // given up.
    if (TreeThread.isSet()) {
        TreeLoadStop = true;
        TreeThread.waitFor(kCloseWait);
        TreeThread.clear();
    }
    for (WorkerSlot* slot : {&UpdateThread, &AddFeedThread, &RefreshThread}) {
        if (!slot->isSet()) continue;
        slot->waitFor(kCloseWait);
        slot->clear();
    }
}

bool TForm1::EndWorkers() {
    using namespace std::chrono;
    TreeLoadStop = true;
    if (channel_) channel_->close();
    const auto end = steady_clock::now() + (closed_ ? milliseconds(0) : kCloseWait);
    for (;;) {
        // A worker may be blocked on a call posted before the channel closed; delivered now,
        // the call does nothing and the worker goes on to its end.
        QCoreApplication::sendPostedEvents(commandReceiver_, QEvent::MetaCall);
        if (WorkerSlot::runningJobs() == 0) return true;
        if (steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(milliseconds(10));
    }
}

void TForm1::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Workers still running from here on send into a closed channel.
    if (channel_) channel_->close();
    RemoveMouseHook();
    Catalogue.close();
}

void TForm1::Exit1Click() {
    // Ends the process at once: no closing steps, no expansion save, no waits.
    std::_Exit(0);
}

void TForm1::About2Click() {
    if (look::Form8) look::Form8->exec();
}

void TForm1::Timer1Timer() {
    int next = sGauge1->value() + 1;
    if (next >= 100) next = 0;
    sGauge1->setValue(next);
}

void TForm1::sBitBtn3Click() { sPanel1->hide(); }

void TForm1::sBitBtn6Click() { sPanel4->hide(); }

void TForm1::sBitBtn5Click() {
    // The bulk entry panel closes and keeps its text for the next time it is opened.
    sPanel2->hide();
}

void TForm1::pressVisibleCancelButton() {
    for (QToolButton* button : {sBitBtn6, sBitBtn3}) {
        if (button->isVisibleTo(this) && button->isEnabled()) {
            button->click();
            return;
        }
    }
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
    // Minimised into the tray: the taskbar button goes, the tray icon stays. Without a
    // notification area the window stays on the taskbar, or it could not be brought back.
    if (RzTrayIcon1 && QSystemTrayIcon::isSystemTrayAvailable()) hide();
}

}  // namespace rindle::app
