#pragma once
// One instance of the program per user session: an exclusive flock on a file in the user's
// runtime directory, held for the whole run. The kernel drops the lock when the process ends
// in any way (a crash or kill -9 included), and the descriptor is close-on-exec so a browser
// helper or any other child can never inherit it and keep a dead instance "running".
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rindle::platform {

// A lock-file name made from a mutex name: letters and digits kept, every other run of
// characters becomes one '_', trimmed, ".lock" appended; "MsokVviai: Zh Lmdcizwg Zojo Jom" ->
// "MsokVviai_Zh_Lmdcizwg_Zojo_Jom.lock".
std::string lockFileName(std::string_view mutexName);

// Where the lock file lies: $XDG_RUNTIME_DIR when it names an existing directory, otherwise
// the temp directory with the user id in the name (so users never share one lock).
std::filesystem::path lockFilePath(std::string_view mutexName);

class SingleInstanceLock {
public:
    enum class Result { Acquired, HeldElsewhere, Failed };

    SingleInstanceLock() = default;
    ~SingleInstanceLock();  // releases the lock (the process end does too)
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Takes the lock without waiting. Failed means the lock file could not be opened at all
    // (then there is no way to tell whether another instance runs).
    Result acquire(const std::filesystem::path& file);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace rindle::platform
