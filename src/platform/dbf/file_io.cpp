/*
 * Wraps pread and pwrite in loops that move a whole buffer at a given file offset, resuming after
 * partial transfers and EINTR. errnoText turns the current errno into text.
 */
#include "platform/dbf/file_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rindle::dbf {

bool writeAllAt(int fd, const void* data, std::size_t size, std::uint64_t offset) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, p, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write that moves zero bytes would never make progress, so it is reported as EIO.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool readAllAt(int fd, void* data, std::size_t size, std::uint64_t offset) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Zero from pread means the file ended before size bytes were read; errno is set to EIO so
        // that errnoText still has a message.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

std::string errnoText() { return std::strerror(errno); }

}  // namespace rindle::dbf
