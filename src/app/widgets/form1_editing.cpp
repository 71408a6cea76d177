// The catalogue editing commands of the main window: directories, "Add Rss/Atom", the local
// XML file import, properties and deletion. Each runs on the user-interface thread after the
// busy check; the rules over the tables are in src/editing, the dialogs in
// src/editing/widgets.
#include <QFileInfo>
#include <exception>

#include "app/widgets/form1.h"
#include "editing/deletion.h"
#include "editing/directory_choice.h"
#include "editing/directory_creation.h"
#include "editing/local_import.h"
#include "editing/properties.h"
#include "editing/widgets/form2.h"
#include "editing/widgets/form3.h"
#include "editing/widgets/form4.h"
#include "editing/widgets/modal_runner.h"
#include "editing/widgets/tree_selection.h"
#include "platform/prompter.h"
#include "platform/widgets/qt_prompter.h"
#include "store/catalogue.h"
#include "tree/widgets/catalogue_tree.h"

namespace rindle::app {

namespace {

constexpr const char* kNotFoundDirectory = "Not found directory!!!";

// A table that fails under a command is reported the way the framework reports an escaped
// error, and the window goes on.
template <typename F>
void guarded(F&& command) {
    try {
        command();
    } catch (const std::exception& e) {
        platform::showErrorBox(e.what());
    }
}

void runDirectoryCommand(TForm1& window, const char* caption) {
    if (window.BusyCheck()) return;
    editing::TForm2& dialog = *editing::Form2;
    dialog.Answer = QStringLiteral("No");
    dialog.RzEdit1->clear();
    dialog.setWindowTitle(QString::fromLatin1(caption));
    dialog.showModal();
    if (dialog.Answer != QLatin1String("Yes")) return;
    window.CreateDirectoryRecord();
    // Runs whether or not a record was made: the tree comes back as the user left it.
    store::SaveExpansionState(window.Dbf2, *window.TreeView1);
    window.StartTreeLoader();
}

// The feed commands need a directory to put the feed in: with none, the user is told and
// asked for one instead. True when that happened (the command then stops).
bool offerDirectoryFirst(TForm1& window) {
    if (window.Dbf2.recordCount() > 0) return false;
    window.prompter().message(kNotFoundDirectory);
    window.sBitBtn2Click();
    return true;
}

}  // namespace

void TForm1::sBitBtn2Click() {
    guarded([this] { runDirectoryCommand(*this, editing::kCreateDirectoryCaption); });
}

void TForm1::CreateSubdirectory1Click() {
    guarded([this] { runDirectoryCommand(*this, editing::kCreateSubdirectoryCaption); });
}

void TForm1::CreateDirectoryRecord() {
    const auto message = editing::createDirectoryRecord(
        Dbf2, editing::Form2->windowTitle().toStdString(),
        editing::Form2->RzEdit1->text().toStdString(), editing::selectedNodeOf(*TreeView1));
    if (message) prompter().message(*message);
}

void TForm1::sBitBtn1Click() {
    guarded([this] {
        if (BusyCheck() || offerDirectoryFirst(*this)) return;
        editing::TForm3& dialog = *editing::Form3;
        // "Use title feed" keeps its state, and the name field its enabled state with it.
        dialog.resetEntries();
        dialog.clearDirectoryBox();
        dialog.applyDirectoryChoice(
            editing::chooseDirectory(Dbf2, editing::selectedNodeOf(*TreeView1)));
        AddFeedStarter();
    });
}

void TForm1::RzGroup1Items3Click() {
    guarded([this] {
        if (BusyCheck() || offerDirectoryFirst(*this)) return;
        const auto picked =
            editing::pickOpenFile(this, editing::qtFileFilter(editing::kLocalFileFilter));
        if (!picked) return;
        const QString path = QFileInfo(*picked).absoluteFilePath();
        if (auto error = editing::checkLocalFeedFile(path.toStdString())) {
            prompter().message(*error);
            return;
        }
        editing::TForm3& dialog = *editing::Form3;
        dialog.RzEdit1->clear();
        dialog.RzEdit2->setText(path);
        dialog.clearDirectoryBox();
        dialog.addTopLevelList(editing::topLevelDirectories(Dbf2));
        const auto selected = editing::selectedNodeOf(*TreeView1);
        // With a selection the list stays in the (disabled) box; without one it is filled
        // afresh.
        if (!selected) dialog.clearDirectoryBox();
        dialog.applyDirectoryChoice(editing::chooseDirectory(Dbf2, selected));
        AddFeedStarter();
    });
}

void TForm1::Properties1Click() {
    guarded([this] {
        if (BusyCheck()) return;
        const auto selected = editing::selectedNodeOf(*TreeView1);
        if (!selected) return;
        if (!selected->isFeed()) {
            prompter().message(editing::directoryListing(Dbf1, selected->title,
                                                         editing::directoryIdOf(Dbf2, *selected)));
            return;
        }
        editing::Form4->fill(editing::loadFeedProperties(Dbf2, Dbf1, *selected));
        EditFeedProperties();
    });
}

void TForm1::EditFeedProperties() {
    editing::TForm4& dialog = *editing::Form4;
    dialog.Answer = QStringLiteral("No");
    dialog.RefreshAnswer = QStringLiteral("No");
    dialog.showModal();
    if (dialog.Answer == QLatin1String("Yes")) {
        const auto saved = editing::saveFeedProperties(
            Dbf1, dialog.Label1->text().toStdString(), dialog.Label2->text().toStdString(),
            dialog.RzEdit1->text().toStdString(), dialog.RzEdit2->text().toStdString());
        if (saved == editing::PropertiesSave::Clash) {
            prompter().message(editing::kTitleOrUrlExists);
            return;
        }
        store::SaveExpansionState(Dbf2, *TreeView1);
        StartTreeLoader();
    } else if (dialog.RefreshAnswer == QLatin1String("Yes")) {
        // The refresh panel shows the progress; the dialog is not shown again.
        RefreshTarget = dialog.RzEdit1->text().toStdString();
        RefreshStarter();
    }
}

void TForm1::Delete1Click() { DeleteSelectedNode(); }

void TForm1::DeleteSelectedNode() {
    guarded([this] {
        if (BusyCheck()) return;
        const auto selected = editing::selectedNodeOf(*TreeView1);
        if (!selected) return;
        if (!prompter().confirm(editing::kAreYouSure)) return;
        // Saved first, so the nodes that remain keep their state.
        store::SaveExpansionState(Dbf2, *TreeView1);
        if (auto message = editing::deleteSelectedNode(appDir(), Dbf2, Dbf1, *selected))
            prompter().message(*message);
        StartTreeLoader();
    });
}

}  // namespace rindle::app
