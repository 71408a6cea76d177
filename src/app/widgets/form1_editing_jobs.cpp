// The add-feed starter and the refresh starter with their stop buttons, and the bulk entry
// panel's OK, which adds its pairs one after another through the add-feed job.
//
// Detached jobs: a stop button empties the job's slot at once and gives the window back;
// the job runs on in the background. Every start takes a new generation of its slot
// (app::WorkerSlot), and a job empties the slot only while it still holds its own
// generation, so a detached job never clears a newer job's slot. Each job kind holds its
// own lock for its whole run (the add-feed job feeds::addFeedJobMutex(), the refresh job its
// pass lock), so a detached job and a newer one of the same kind never use the tables at the
// same time; each job loads into a document of its own, so no document service is shared.
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTimer>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "app/widgets/form1.h"
#include "editing/directory_choice.h"
#include "editing/widgets/form3.h"
#include "editing/widgets/form4.h"
#include "editing/widgets/tree_selection.h"
#include "feeds/add_feed_job.h"
#include "feeds/refresh_job.h"
#include "intercept/bulk_entry.h"
#include "platform/widgets/qt_prompter.h"
#include "store/catalogue.h"
#include "tree/widgets/catalogue_tree.h"

namespace rindle::app {

namespace {

constexpr const char* kWaitPrevious =
    "Wait please for the downloading completion of the previous feed!";

// What the user is told of an add-feed outcome; empty for none.
std::string outcomeMessage(const QString& answer) {
    if (answer == QLatin1String("Not loaded")) return "Error! Not loaded!";
    if (answer == QLatin1String("exists")) return "The file already exists!";
    if (answer == QLatin1String("Ok")) return "Ok";
    return {};
}

struct SharedOutcome {
    std::mutex mutex;
    std::optional<feeds::AddFeedResult> result;
};

// Runs on the user-interface thread once the job's tables are settled. Only the job still in
// the slot resets the dialog: a detached one must not wipe entries the user is typing for a
// newer job. Every job has the tree saved and reloaded.
void settleAddFeed(TForm1& window, bool current) {
    if (current && editing::Form3) {
        editing::Form3->resetEntries();
        if (editing::Form3->isVisible()) editing::Form3->reject();
    }
    store::SaveExpansionState(window.Dbf2, *window.TreeView1);
    window.StartTreeLoader();
}

// Starts the add-feed job on a copy of `request`, shows the loading panel and keeps the
// window responsive until the slot is empty: the job ended, or the stop button gave it up
// (then no outcome, unless the job had finished just before).
std::optional<feeds::AddFeedResult> runAddFeedJobAndWait(TForm1& window,
                                                         feeds::AddFeedRequest request) {
    auto shared = std::make_shared<SharedOutcome>();
    TForm1* w = &window;
    window.ShowLoadingPanel();
    const bool started = window.AddFeedThread.start(
        [w, request = std::move(request), shared](const WorkerSlot::Ticket& ticket) {
            feeds::AddFeedEnvironment env{
                w->Catalogue, w->prompter(), platform::systemClock(),
                [w, ticket](const feeds::AddFeedResult&) {
                    w->runOnUiThread([w, ticket] { settleAddFeed(*w, ticket.isCurrent()); });
                }};
            feeds::AddFeedResult result = feeds::runAddFeedJob(request, env);
            {
                std::lock_guard lock(shared->mutex);
                shared->result = std::move(result);
            }
            ticket.finish();
        });
    if (started) {
        window.sLabelFX2->setText(QStringLiteral("Loading Feed... Please Wait ..."));
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!window.AddFeedThread.isSet()) loop.quit();
        });
        poll.start();
        loop.exec();
    }
    window.HideLoadingPanel();
    std::lock_guard lock(shared->mutex);
    return shared->result;
}

QString answerOf(const feeds::AddFeedResult& result) {
    return QString::fromUtf8(feeds::outcomeText(result.outcome).data(),
                             static_cast<int>(feeds::outcomeText(result.outcome).size()));
}

}  // namespace

void TForm1::AddFeedStarter() {
    editing::TForm3& dialog = *editing::Form3;
    const bool watching = InterceptionRssFeeds1->isChecked();
    if (watching) RemoveMouseHook();
    do {
        dialog.showModal();
        if (dialog.Answer != QLatin1String("Yes")) break;
        if (AddFeedThread.isSet()) {
            prompter().message(kWaitPrevious);
            break;
        }
        if (auto result = runAddFeedJobAndWait(*this, dialog.request()))
            dialog.Answer = answerOf(*result);
        const std::string message = outcomeMessage(dialog.Answer);
        if (!message.empty()) prompter().message(message);
        // After "Not loaded" the dialog comes back with the entries as they were.
    } while (dialog.Answer == QLatin1String("Not loaded"));
    // The switch may have been used meanwhile: its check mark says what holds now.
    if (watching) ApplyInterceptionSetting(InterceptionRssFeeds1->isChecked());
}

void TForm1::sSpeedButton3Click() {
    if (!AddFeedThread.isSet()) return;
    AddFeedThread.waitFor(std::chrono::milliseconds(1));
    AddFeedThread.clear();
}

void TForm1::RzToolButton5Click() {
    if (BusyCheck()) return;
    RefreshTarget = std::string(feeds::kRefreshAll);
    RefreshStarter();
}

void TForm1::Refreshallfeeds1Click() {
    if (BusyCheck()) return;
    const auto selected = editing::selectedNodeOf(*TreeView1);
    if (!selected || !selected->isFeed()) return;
    RefreshTarget = selected->title;
    RefreshStarter();
}

void TForm1::RefreshStarter() {
    if (!RefreshThread.isSet()) {
        TForm1* w = this;
        RefreshThread.start([w, target = RefreshTarget](const WorkerSlot::Ticket& ticket) {
            feeds::RefreshEnvironment env{w->Catalogue, w->uiCommands(), w->prompter()};
            env.onUpdateLabel = [w](const std::string& text) {
                w->runOnUiThread([text] {
                    if (editing::Form4)
                        editing::Form4->RzLabel3->setText(QString::fromStdString(text));
                });
            };
            feeds::runRefreshJob(target, env);
            // "close" normally emptied the slot already; this covers a pass that ended
            // without reaching the window.
            ticket.finish();
        });
    }
    sPanel4->show();
}

void TForm1::sSpeedButton4Click() {
    if (RefreshThread.isSet()) {
        RefreshThread.waitFor(std::chrono::milliseconds(1));
        RefreshThread.clear();
    }
    sPanel4->hide();
}

void TForm1::sBitBtn4Click() {
    try {
        if (BusyCheck()) return;  // the panel stays open with its text
        std::vector<intercept::BulkPair> pairs;
        std::vector<feeds::AddFeedRequest> accepted;
        std::vector<std::size_t> acceptedIndex;
        if (Dbf2.recordCount() > 0) {
            const auto selected = editing::selectedNodeOf(*TreeView1);
            if (selected && !selected->isFeed()) {
                editing::TForm3& dialog = *editing::Form3;
                dialog.clearDirectoryBox();
                dialog.applyDirectoryChoice(editing::chooseDirectory(Dbf2, selected));
                pairs = intercept::parseBulkEntry(Memo1->toPlainText().toStdString());
                for (std::size_t i = 0; i < pairs.size(); ++i) {
                    dialog.CheckBox1->setChecked(false);
                    dialog.RzEdit1->setText(QString::fromStdString(pairs[i].name));
                    dialog.RzEdit2->setText(QString::fromStdString(pairs[i].address));
                    dialog.Answer = QStringLiteral("No");
                    dialog.RzBitBtn1Click();  // shows "Input Name!!!" / "Input Url!!!"
                    if (dialog.Answer != QLatin1String("Yes")) continue;
                    accepted.push_back(dialog.request());
                    acceptedIndex.push_back(i);
                }
            } else {
                prompter().message("Not found directory!!!");
                sBitBtn2Click();
            }
        }
        sPanel2->hide();
        Memo1->clear();
        if (pairs.empty()) return;

        std::vector<std::string> outcomes(pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i)
            if (pairs[i].refusal) outcomes[i] = *pairs[i].refusal;
        bool stopped = false;
        for (std::size_t k = 0; k < accepted.size(); ++k) {
            std::string& outcome = outcomes[acceptedIndex[k]];
            if (stopped) {
                outcome = "not added (stopped)";
                continue;
            }
            if (auto result = runAddFeedJobAndWait(*this, accepted[k])) {
                outcome = outcomeMessage(answerOf(*result));
            } else {
                // The stop button gave the job up: it finishes in the background, and the
                // pairs after it are left alone.
                outcome = "stopped";
                stopped = true;
            }
        }
        prompter().message(intercept::bulkSummary(pairs, outcomes));
    } catch (const std::exception& e) {
        platform::showErrorBox(e.what());
    }
}

}  // namespace rindle::app
