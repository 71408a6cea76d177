#pragma once
// The update check: once per run, on a thread of its own, the version file published on the
// update host is downloaded into updateinet.dat and its head compared with the head of
// update.dat (the running program's version digits). A greater published number sends the UI
// command with no name and the argument "UpdateZorvex". Every failure on the way ends the
// check quietly, except the two files that cannot be opened, which are reported.
#include <filesystem>
#include <string>

#include "app/ui_command.h"
#include "platform/prompter.h"
#include "update/version_download.h"

namespace rindle::update {

inline constexpr const char* kNoticeArgument = "UpdateZorvex";
inline constexpr const char* kLocalVersionFile = "update.dat";
inline constexpr const char* kDownloadedVersionFile = "updateinet.dat";

struct UpdateCheckRequest {
    std::filesystem::path appDir;
    std::string host;  // "" = no check
    DownloadLimits limits;
};

enum class UpdateOutcome {
    NoHost,          // no update host configured: nothing was fetched
    DownloadFailed,  // no response, or it could not be stored
    FileMissing,     // update.dat or updateinet.dat could not be opened (reported)
    NotComparable,   // either head is not a number
    UpToDate,        // published <= local
    NoticeSent,      // published > local
};

// The check itself, on the calling thread. The notice goes to `sink`, the two file messages
// to `prompter`.
UpdateOutcome runUpdateCheck(const UpdateCheckRequest& request, app::UiCommandSink& sink,
                             platform::Prompter& prompter);

}  // namespace rindle::update
