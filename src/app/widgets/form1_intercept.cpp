// Feed interception in the main window: the menu item "Interception Rss Feeds", the stored
// setting applied at start-up, the desktop-wide press watch (installed, suspended by the
// add-feed starter, removed at destruction) and the offer a press leads to. The rules are in
// src/intercept; the X11 watch and the primary selection in src/platform/x11.
#include <QMetaObject>
#include <exception>
#include <optional>

#include "app/widgets/form1.h"
#include "editing/directory_choice.h"
#include "editing/widgets/form3.h"
#include "intercept/address_watcher.h"
#include "intercept/catalogue_lookup.h"
#include "intercept/interception_switch.h"
#include "intercept/widgets/form7.h"
#include "platform/widgets/qt_prompter.h"
#include "platform/x11/global_press.h"
#include "platform/x11/primary_selection.h"

namespace rindle::app {

namespace {

constexpr const char* kStateName = "interception";

// The refused addresses live in the "Banned List" window, which is created after the main
// window; until it exists (and in tests that make no such window) a list of our own serves.
class WindowBannedList : public intercept::AddressList {
public:
    bool contains(const std::string& address) const override { return list().contains(address); }
    void append(const std::string& address) override { list().append(address); }

private:
    intercept::AddressList& list() const {
        if (intercept::Form7) return *intercept::Form7;
        return fallback_;
    }
    mutable intercept::BannedList fallback_;
};

class WindowOfferHost : public intercept::OfferHost {
public:
    explicit WindowOfferHost(TForm1& window) : w_(window) {}

    bool busy() const override {
        return w_.TreeThread.isSet() || w_.AddFeedThread.isSet() || w_.RefreshThread.isSet();
    }
    bool interceptionChecked() const override { return w_.InterceptionRssFeeds1->isChecked(); }
    bool feedLinkKnown(const std::string& address) override {
        return intercept::feedLinkKnown(w_.Dbf1, address);
    }
    bool directoryTableEmpty() override { return intercept::tableEmpty(w_.Dbf2); }
    void bringForward() override {
        // Back from the tray (or the taskbar) first, then to the front and active.
        if (w_.isMinimized()) w_.setWindowState(w_.windowState() & ~Qt::WindowMinimized);
        w_.show();
        w_.raise();
        w_.activateWindow();
    }
    void createDirectory() override { w_.sBitBtn2Click(); }
    void addFeed(const std::string& address) override {
        editing::TForm3& dialog = *editing::Form3;
        // The name and "Use title feed" keep what they held; the directory is picked from the
        // top-level directories.
        dialog.clearDirectoryBox();
        dialog.applyDirectoryChoice(editing::chooseDirectory(w_.Dbf2, std::nullopt));
        dialog.RzEdit2->setText(QString::fromStdString(address));
        w_.AddFeedStarter();
    }

private:
    TForm1& w_;
};

// Everything the window needs for interception, made on first use and owned by the window.
class InterceptionState : public QObject {
public:
    explicit InterceptionState(TForm1& window)
        : QObject(&window),
          press(new platform::x11::GlobalPress(this)),
          host(window),
          switcher(*press, [this, &window] { sayCannotWatch(window); }),
          watcher(host, selection, banned, boxes, window.OfferFlag) {
        setObjectName(QString::fromLatin1(kStateName));
        connect(press, &platform::x11::GlobalPress::leftPressed, this, [this] {
            try {
                watcher.CheckBrowserAddress();
            } catch (const std::exception& e) {
                platform::showErrorBox(e.what());
            }
        });
    }

    platform::x11::GlobalPress* press;
    platform::x11::PrimarySelection selection;
    WindowBannedList banned;
    platform::BoxesInForce boxes;
    WindowOfferHost host;
    intercept::InterceptionSwitch switcher;
    intercept::AddressWatcher watcher;
    // The check mark as this file last set it. A checkable menu item has already flipped its
    // own mark when its click arrives; the click acts on the mark from before.
    bool checked = false;
    // The add-feed starter has taken the watch away (RemoveMouseHook) and not yet given it
    // back (ApplyInterceptionSetting): a switch made meanwhile is stored at once and takes
    // effect at the starter's end.
    bool suspended = false;

private:
    void sayCannotWatch(TForm1& window) {
        // Said once the event loop runs, so at start-up the box follows the window.
        const std::string text = "Interception Rss Feeds cannot watch on this desktop: " +
                                 press->unavailableReason().toStdString() +
                                 ". The setting is kept and works on an X11 desktop.";
        QMetaObject::invokeMethod(
            this, [&window, text] { window.prompter().message(text); }, Qt::QueuedConnection);
    }
};

InterceptionState* stateOf(TForm1& window, bool create) {
    auto* found =
        window.findChild<QObject*>(QString::fromLatin1(kStateName), Qt::FindDirectChildrenOnly);
    if (auto* state = dynamic_cast<InterceptionState*>(found)) return state;
    return create ? new InterceptionState(window) : nullptr;
}

}  // namespace

void TForm1::ApplyInterceptionSetting(bool on) {
    InterceptionState& state = *stateOf(*this, true);
    if (state.suspended) {
        // The add-feed starter's end: the setting as it stands now, which the user may have
        // switched while the starter ran.
        state.suspended = false;
        on = state.checked;
    }
    state.checked = on;
    InterceptionRssFeeds1->setChecked(on);
    state.switcher.applyStored(on);
}

void TForm1::RemoveMouseHook() {
    InterceptionState* state = stateOf(*this, false);
    if (!state) return;
    state->press->remove();
    state->suspended = true;
}

void TForm1::InterceptionRssFeeds1Click() {
    InterceptionState& state = *stateOf(*this, true);
    try {
        if (state.suspended) {
            intercept::storeInterception(Dbf3, !state.checked);
            state.checked = !state.checked;
        } else {
            state.checked = state.switcher.InterceptionRssFeeds1Click(state.checked, Dbf3);
        }
    } catch (const std::exception& e) {
        // The settings table refused: the mark stays as it was.
        platform::showErrorBox(e.what());
    }
    InterceptionRssFeeds1->setChecked(state.checked);
}

}  // namespace rindle::app
