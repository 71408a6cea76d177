/*
 * Implements the fixture that drives the real main window over a temporary application directory,
 * and the script steps fed to its dialog runner. The constructor creates an empty catalogue and
 * installs the prompter and the dialog script as global hooks. addDir and addFeed write records
 * before open() builds the window and its three dialogs. Tests then find tree nodes by
 * slash-joined texts and read tables back from disk. The destructor closes the window, removes the
 * hooks and checks that every scripted step was used.
 */
#include "editing_window.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItem>
#include <functional>

#include "platform/widgets/qt_prompter.h"
#include "store/catalogue.h"
#include "support/catalogue_records.h"
#include "tree/widgets/catalogue_tree.h"

namespace rindle::editing::test {

void ScriptedDialogs::run(QDialog& dialog) {
    // The title is recorded before the script is checked, so an unexpected dialog still shows up
    // in shown; rejecting it lets the modal call return and the test go on.
    shown.push_back(dialog.windowTitle());
    if (steps_.empty()) {
        ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
        dialog.reject();
        return;
    }
    // The step is moved out and popped before it runs, so a step that opens another dialog makes
    // that dialog take the next step rather than this one again.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(dialog);
}

EditingWindow::EditingWindow() {
    // The catalogue must exist before open() constructs the window; addDir and addFeed reopen it
    // by path.
    store::Catalogue::createEmpty(app_.path());
    platform::setBoxPrompter(&prompter);
    setModalRunner(&dialogs);
    setFilePicker(&dialogs);
}

EditingWindow::~EditingWindow() {
    if (window_) {
        // Waits for the loader and job threads before closing, so none of them runs against a
        // window being torn down.
        waitIdle();
        window_->FormClose();
        // The dialog pointers are cleared before window_ is reset, because open() created the
        // dialogs with the window as their parent.
        Form2 = nullptr;
        Form3 = nullptr;
        Form4 = nullptr;
        window_.reset();
    }
    setModalRunner(nullptr);
    setFilePicker(nullptr);
    platform::setBoxPrompter(nullptr);
    // Runs after the hooks are removed; steps still queued mean a dialog the script expected was
    // never shown.
    EXPECT_TRUE(dialogs.done()) << "a scripted dialog never came";
}

void EditingWindow::addDir(int id, const std::string& title, int level, int parent, int top) {
    store::Catalogue cat(app_.path());
    cat.open();
    rindle::test::appendDirectory(cat.directories(), {id, title, level, parent, top, 1});
}

void EditingWindow::addFeed(int id, const std::string& title, int dirId, const std::string& link) {
    store::Catalogue cat(app_.path());
    cat.open();
    rindle::test::appendFeed(cat.feeds(), id, title, dirId, link, {}, "old");
    // Each feed also gets a minimal file: id 7 writes Feeds/7.xml containing <rss/>.
    rindle::test::writeFile(app_.path() / "Feeds" / (std::to_string(id) + ".xml"), "<rss/>");
}

void EditingWindow::open() {
    window_ = std::make_unique<app::TForm1>(app_.path());
    // The dialogs go into the global Form2 to Form4 pointers, where the window code looks for
    // them.
    Form2 = new TForm2(window_.get());
    Form3 = new TForm3(window_.get());
    Form4 = new TForm4(window_.get());
    // On timeout the assertion returns from open() and marks the test failed.
    ASSERT_TRUE(waitIdle());
}

bool EditingWindow::waitIdle(int ms) {
    // qWaitFor keeps processing events while it polls, so the threads' queued work can finish; the
    // result is false if any job is still set after ms milliseconds.
    return QTest::qWaitFor(
        [&] {
            return !window_->TreeThread.isSet() && !window_->AddFeedThread.isSet() &&
                   !window_->RefreshThread.isSet();
        },
        ms);
}

int EditingWindow::nodeAt(const std::string& path) const {
    const auto& tree = *window_->TreeView1;
    for (int i = 0; i < tree.nodeCount(); ++i) {
        std::string full;
        // Walks from the node up through its parents, putting each text in front, so Tech under
        // News becomes News/Tech.
        for (const QTreeWidgetItem* at = tree.node(i); at; at = at->parent())
            full = tree.text(tree.indexOf(at)) + (full.empty() ? "" : "/" + full);
        // The first match wins, so duplicate paths give the lowest index.
        if (full == path) return i;
    }
    return -1;
}

void EditingWindow::select(const std::string& path) {
    const int index = nodeAt(path);
    ASSERT_GE(index, 0) << path;
    window_->TreeView1->selectIndex(index);
}

Texts EditingWindow::treeLines() const {
    const auto& tree = *window_->TreeView1;
    Texts lines;
    for (int i = 0; i < tree.nodeCount(); ++i)
        lines.push_back(std::string(2 * (tree.level(i) - 1), ' ') + tree.text(i));
    return lines;
}

Texts EditingWindow::column(bool feedsTable, int position) const {
    // The window holds the tables open shared; a second reader sees what was written.
    dbf::Table table(app_.path() / "Data" / (feedsTable ? "db1.DBF" : "db2.dbf"));
    table.open();
    Texts out;
    dbf::Cursor c(table);
    // first() and next() return false at the end, so an empty table gives an empty list.
    for (bool ok = c.first(); ok; ok = c.next()) out.push_back(c.text(position));
    return out;
}

ScriptedDialogs::Step nameDialog(std::string name) {
    // name is captured by value because the step runs later, when a dialog opens.
    return [name](QDialog& d) {
        // A reference dynamic_cast throws std::bad_cast when the dialog is not a TForm2.
        auto& form = dynamic_cast<TForm2&>(d);
        form.RzEdit1->setText(QString::fromStdString(name));
        QTest::keyClick(form.RzEdit1, Qt::Key_Return);
    };
}

ScriptedDialogs::Step cancelDialog() {
    return
        [](QDialog& d) { QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape); };
}

ScriptedDialogs::Step addFeedDialog(std::string name, std::string url) {
    return [name, url](QDialog& d) {
        auto& form = dynamic_cast<TForm3&>(d);
        form.RzEdit1->setText(QString::fromStdString(name));
        form.RzEdit2->setText(QString::fromStdString(url));
        form.RzBitBtn1->click();
    };
}

}  // namespace rindle::editing::test
