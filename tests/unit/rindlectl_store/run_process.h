#pragma once
// Runs a program with arguments and collects its exit status, standard output and error.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace rindle::test {

struct ProcessResult {
    int status = -1;  // exit status; -1 when killed by a signal
    std::string out, err;
};

inline ProcessResult runProcess(const std::filesystem::path& program,
                                const std::vector<std::string>& args) {
    TempDir capture;
    const auto outPath = capture / "out", errPath = capture / "err";
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr))
            _exit(127);
        std::vector<char*> argv;
        std::string name = program.string();
        argv.push_back(name.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(name.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ProcessResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    return r;
}

// The rindlectl of this build, in the application directory.
inline std::filesystem::path rindlectlPath() {
    return std::filesystem::path(RINDLE_APP_DIR) / "rindlectl";
}

}  // namespace rindle::test
