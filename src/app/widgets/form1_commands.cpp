// The UI command table, carried out on the user-interface thread.
#include <QString>
#include <stdexcept>

#include "app/ui_command_table.h"
#include "app/widgets/form1.h"
#include "platform/widgets/qt_prompter.h"
#include "tree/widgets/catalogue_tree.h"

namespace rindle::app {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void TForm1::DispatchUiCommand(const UiCommand& command, const WorkerSlot::Ticket& sender) {
    // A failing row is shown in the error box; what the row would have done after the failing
    // step is not done, and the sender goes on once released.
    try {
        HandleUiCommand(command, sender);
    } catch (const std::exception& e) {
        platform::showErrorBox(e.what());
    } catch (...) {
        platform::showErrorBox("");
    }
}

void TForm1::HandleUiCommand(const UiCommand& command, const WorkerSlot::Ticket& sender) {
    const std::string& arg = command.argument;
    switch (matchUiRow(command)) {
        case UiRow::None:
            return;
        case UiRow::CreateTreeRss:
            TreeView1->clear();
            return;
        case UiRow::AddTreeRss:
            sLabelFX2->setText(qt("loading " + arg));
            TreeView1->addTopLevel(qt(arg));
            TreeView1->setImages(TreeView1->nodeCount() - 1, DirImageIndex, DirImageIndex);
            return;
        case UiRow::DirectoryImage:
            TreeView1->setImages(parseDecimal(arg), DirImageIndex, DirImageIndex);
            return;
        case UiRow::AddChildTreeRss: {
            const ChildArgument child = parseChildArgument(arg);
            sLabelFX2->setText(qt("loading " + child.text));
            TreeView1->addChild(child.parentIndex, qt(child.text));
            return;
        }
        case UiRow::FeedImage:
            TreeView1->setImages(parseDecimal(arg), tree::CatalogueTree::FeedImageIndex,
                                 tree::CatalogueTree::FeedSelectedImageIndex);
            return;
        case UiRow::Expand:
            TreeView1->expand(parseDecimal(arg));
            return;
        case UiRow::UpdateNotice:
            sPanel1->show();
            return;
        case UiRow::StartRefresh: {
            sGauge2->setValue(0);
            const bool all = RefreshTarget == "neskolko";
            sGauge2->setTextVisible(all);
            sLabelFX4->setVisible(all);
            return;
        }
        case UiRow::RefreshCounter:
            sLabelFX4->setText(qt(arg));
            return;
        case UiRow::RefreshPercent:
            sGauge2->setValue(arg.empty() ? 0 : parseDecimal(arg));
            return;
        case UiRow::RefreshTitle:
            sLabelFX3->setText(qt(arg));
            return;
        case UiRow::RefreshClosed:
            sGauge2->setValue(100);
            sLabelFX3->setText(QStringLiteral("Refresh complete"));
            // A refresh job records only itself as finished: one given up by the stop button
            // must not empty the slot of a newer refresh.
            if (RefreshThread.owns(sender))
                sender.finish();
            else
                RefreshThread.clear();
            return;
    }
}

}  // namespace rindle::app
