/*
 * Runs the update check in order, each failure ending it with its own UpdateOutcome: download the
 * published version file, read the compared heads of both files, convert them to numbers, and send
 * the notice only when the published number is strictly greater.
 */
#include "update/update_checker.h"

#include "update/update_config.h"
#include "update/version_value.h"

namespace rindle::update {

UpdateOutcome runUpdateCheck(const UpdateCheckRequest& request, app::UiCommandSink& sink,
                             platform::Prompter& prompter) {
    if (request.host.empty()) return UpdateOutcome::NoHost;
    const auto downloaded = request.appDir / kDownloadedVersionFile;
    if (!downloadToFile(versionFileUrl(request.host), downloaded, request.limits).ok)
        return UpdateOutcome::DownloadFailed;

    // Both files are read and reported before returning, so two missing files give both messages.
    const auto local = readComparedValue(request.appDir / kLocalVersionFile);
    if (!local) prompter.message("Cannot open input file.");
    const auto published = readComparedValue(downloaded);
    if (!published) prompter.message("Cannot open output file.");
    if (!local || !published) return UpdateOutcome::FileMissing;

    const auto localNumber = toInt32(*local);
    const auto publishedNumber = toInt32(*published);
    if (!localNumber || !publishedNumber) return UpdateOutcome::NotComparable;
    // Equal numbers count as up to date.
    if (*localNumber >= *publishedNumber) return UpdateOutcome::UpToDate;
    sink.send(app::UiCommand::byArgument(kNoticeArgument));
    return UpdateOutcome::NoticeSent;
}

}  // namespace rindle::update
