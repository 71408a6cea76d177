#pragma once
// The scratch folder of one fuzzing run and the writing of inputs into it. The folder is
// made at first use and removed when the run ends.
// Memory-backed when the machine has it: the targets write, rename and (for tables) sync files
// on every input, which on a disk makes the runs about ten times slower.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace rindle::fuzz {

class ScratchFolder {
public:
    explicit ScratchFolder(const char* prefix) {
        std::error_code ec;
        const bool memory =
            ::access("/dev/shm", W_OK) == 0 && std::filesystem::is_directory("/dev/shm", ec);
        const std::filesystem::path base =
            memory ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes one input to a file of the scratch folder; any failure ends the run.
inline void writeInput(const std::filesystem::path& path, const std::uint8_t* data,
                       std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) abort();
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) abort();
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace rindle::fuzz
