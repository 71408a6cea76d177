/*
 * Derives a per-user lock-file location from a mutex name and holds an exclusive, non-blocking
 * flock on it. lockFileName keeps only letters and digits. lockFilePath places the file in the
 * runtime directory, or in a temp file tagged with the user id. SingleInstanceLock keeps the
 * locked descriptor open until it is destroyed.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace rindle::platform {

std::string lockFileName(std::string_view mutexName) {
    std::string name;
    bool gap = false;
    for (unsigned char c : mutexName) {
        if (std::isalnum(c)) {
            // A '_' is added only between kept characters, so "-a--b-" gives "a_b".
            if (gap && !name.empty()) name += '_';
            name += static_cast<char>(c);
            gap = false;
        } else {
            gap = true;
        }
    }
    if (name.empty()) name = "rindle";
    return name + ".lock";
}

std::filesystem::path lockFilePath(std::string_view mutexName) {
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path dir(runtime);
        if (dir.is_absolute() && std::filesystem::is_directory(dir, ec))
            return dir / lockFileName(mutexName);
    }
    auto temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    const std::string name = lockFileName(mutexName);
    // Drops ".lock", five characters, and appends the user id: "a_b.lock" for uid 1000 becomes
    // "a_b-1000.lock".
    return temp / (name.substr(0, name.size() - 5) + "-" + std::to_string(::getuid()) + ".lock");
}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

SingleInstanceLock::Result SingleInstanceLock::acquire(const std::filesystem::path& file) {
    // A second call on a held lock returns Acquired without reopening the file.
    if (fd_ >= 0) return Result::Acquired;
    // O_NOFOLLOW refuses a symbolic link at the path.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Result::Failed;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        // EWOULDBLOCK means another descriptor holds the lock. The descriptor is closed on any
        // failure.
        return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::Failed;
    }
    fd_ = fd;
    return Result::Acquired;
}

}  // namespace rindle::platform
