#include "update/update_checker.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "update/update_config.h"
#include "update/version_value.h"

namespace rindle::update {

UpdateOutcome runUpdateCheck(const UpdateCheckRequest& request, app::UiCommandSink& sink,
                             platform::Prompter& prompter) {
    if (request.host.empty()) return UpdateOutcome::NoHost;
    const auto downloaded = request.appDir / kDownloadedVersionFile;
    if (!downloadToFile(versionFileUrl(request.host), downloaded, request.limits).ok)
        return UpdateOutcome::DownloadFailed;

    const auto local = readComparedValue(request.appDir / kLocalVersionFile);
    if (!local) prompter.message("Cannot open input file.");
    const auto published = readComparedValue(downloaded);
    if (!published) prompter.message("Cannot open output file.");
    if (!local || !published) return UpdateOutcome::FileMissing;

    const auto localNumber = toInt32(*local);
    const auto publishedNumber = toInt32(*published);
    if (!localNumber || !publishedNumber) return UpdateOutcome::NotComparable;
    if (*localNumber >= *publishedNumber) return UpdateOutcome::UpToDate;
    sink.send(app::UiCommand::byArgument(kNoticeArgument));
    return UpdateOutcome::NoticeSent;
}

struct UpdateWorker::State {
    mutable std::mutex mutex;
    std::condition_variable ended;
    bool running = false;
    std::optional<UpdateOutcome> outcome;
    std::thread thread;
};

UpdateWorker::UpdateWorker() : state_(std::make_shared<State>()) {}

UpdateWorker::~UpdateWorker() {
    std::unique_lock lock(state_->mutex);
    if (!state_->thread.joinable()) return;
    if (state_->running) {
        state_->thread.detach();
    } else {
        std::thread finished = std::move(state_->thread);
        lock.unlock();
        finished.join();
    }
}

bool UpdateWorker::start(UpdateCheckRequest request, app::UiCommandSink& sink,
                         platform::Prompter& prompter) {
    std::unique_lock lock(state_->mutex);
    if (state_->running) return false;
    std::thread previous = std::move(state_->thread);
    // The slot is set before the thread exists, so the check can never clear it first.
    state_->running = true;
    state_->outcome.reset();
    std::shared_ptr<State> state = state_;
    state_->thread = std::thread([state, request = std::move(request), &sink, &prompter] {
        UpdateOutcome outcome = UpdateOutcome::DownloadFailed;
        try {
            outcome = runUpdateCheck(request, sink, prompter);
        } catch (...) {
            // A failure anywhere in the check ends it without a word.
        }
        std::lock_guard lock(state->mutex);
        state->outcome = outcome;
        state->running = false;
        state->ended.notify_all();
    });
    lock.unlock();
    if (previous.joinable()) previous.join();
    return true;
}

bool UpdateWorker::running() const {
    std::lock_guard lock(state_->mutex);
    return state_->running;
}

bool UpdateWorker::waitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(state_->mutex);
    return state_->ended.wait_for(lock, timeout, [&] { return !state_->running; });
}

std::optional<UpdateOutcome> UpdateWorker::outcome() const {
    std::lock_guard lock(state_->mutex);
    return state_->outcome;
}

}  // namespace rindle::update
