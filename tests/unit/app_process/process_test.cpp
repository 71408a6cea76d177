// The desktop program as a process: one instance at a time, the exit statuses, update.dat.
// Each test runs a copy of build/app/rindle in an application directory of its own, on the
// offscreen platform, with a runtime directory of its own (so its lock is independent of any
// other run) and its message boxes written to stderr instead of shown.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "rindle_version.h"
#include "store/catalogue.h"
#include "support/catalogue_records.h"
#include "support/temp_dir.h"

// Declared so the constructor can copy the test's own environment into the child's, since
// posix_spawn takes the environment as an explicit array.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using rindle::test::readFile;

// SetUp skips every test of the fixture when this built program is absent, so the suite still
// passes on builds without the desktop program.
const fs::path kProgram = fs::path(RINDLE_APP_DIR) / "rindle";

// Starts one child process with a controlled environment, sends its stdout to /dev/null and its
// stderr to a file, and reaps it. A child that was never seen to exit is killed when the object
// goes.
class Process {
public:
    Process(const fs::path& program, const fs::path& runtimeDir, const fs::path& errFile) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // These three are dropped here so that the values appended below are the only ones the
            // child sees, instead of a second, conflicting entry.
            if (entry.rfind("XDG_RUNTIME_DIR=", 0) == 0 ||
                entry.rfind("QT_QPA_PLATFORM=", 0) == 0 || entry.rfind("ASAN_OPTIONS=", 0) == 0)
                continue;
            env.push_back(entry);
        }
        env.push_back("XDG_RUNTIME_DIR=" + runtimeDir.string());
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("RINDLE_BOXES=stderr");
        // waitFor looks for trace lines such as "rindle-trace: window-shown" in the captured
        // stderr.
        env.push_back("RINDLE_TRACE_STARTUP=1");
        // Leak reports would land in the same error file the tests search and compare.
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        env.push_back("QT_LOGGING_RULES=qt.webenginecontext.info=false;qt.qpa.*=false");
        // Chromium's sandbox, which Qt WebEngine uses, refuses to start under root unless it is
        // turned off.
        if (getuid() == 0) env.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
        std::vector<char*> envp;
        // envp points into the strings owned by env, so env must stay alive until posix_spawn has
        // returned; both are locals of this constructor.
        for (std::string& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string path = program.string();
        // argv[0] is the program path and there are no further arguments.
        char* argv[] = {path.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Opened with O_TRUNC, so each start under a given name begins with an empty error file.
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // posix_spawn returns an error number rather than setting errno; pid_ = -1 makes started()
        // report the failure.
        if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // Only a started child that was never reaped is killed. The waitpid afterwards reaps it, so it
    // leaves no zombie and does not outlive the test.
    ~Process() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }

    // The exit status once the process ended within `limit`; nullopt while it runs.
    std::optional<int> exitStatus(std::chrono::milliseconds limit) {
        // waitpid is polled with WNOHANG every 20 ms. With a limit of 0 ms the loop still checks
        // once before the deadline test stops it.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!status_) {
            int raw = 0;
            const pid_t r = waitpid(pid_, &raw, WNOHANG);
            if (r == pid_) {
                // A normal exit gives its code; death by a signal gives 128 plus the signal
                // number, so SIGKILL (9) reads as 137.
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                break;
            }
            // The deadline is checked after waitpid, so an exit that lands just at the limit is
            // still caught.
            if (std::chrono::steady_clock::now() >= end) break;
            std::this_thread::sleep_for(20ms);
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    // Set once the child is reaped and never cleared. Later calls return it without waiting again,
    // because a reaped pid cannot be waited for a second time.
    std::optional<int> status_;
};

// Each test gets a fresh temporary directory holding app/ (a program copy, an empty catalogue and
// the new1.ico icon) and run/ (the runtime directory).
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP inside SetUp stops the test body from running.
        if (!fs::exists(kProgram)) GTEST_SKIP() << "the desktop program is not built";
        app_ = dir_ / "app";
        fs::create_directories(app_);
        fs::create_directories(dir_ / "run");
        fs::permissions(dir_ / "run", fs::perms::owner_all);  // as a real runtime directory
        fs::copy_file(kProgram, app_ / "rindle");
        // The missing-table test relies on this having created Data/db1.DBF under the application
        // directory.
        rindle::store::Catalogue::createEmpty(app_);
        // Two levels above the test data directory, where data/Images/new1.ico is taken from.
        const fs::path source = fs::path(RINDLE_TEST_DATA_DIR).parent_path().parent_path();
        // copy_file creates no directories, so app_/Images must already exist after createEmpty.
        fs::copy_file(source / "data" / "Images" / "new1.ico", app_ / "Images" / "new1.ico");
    }

    // The name picks the error file dir_/<name>.err. The check is EXPECT rather than ASSERT, so a
    // failed spawn is recorded and the object is still returned.
    std::unique_ptr<Process> start(const std::string& name) {
        auto p = std::make_unique<Process>(app_ / "rindle", dir_ / "run", dir_ / (name + ".err"));
        EXPECT_TRUE(p->started());
        return p;
    }
    // The whole file is read again on each call, so it shows everything the child has written so
    // far.
    std::string err(const std::string& name) { return readFile(dir_ / (name + ".err")); }
    // Polls every 50 ms for up to 60 s. It returns false early once the process has exited, since
    // a dead process will write nothing more.
    bool waitFor(const std::string& name, const std::string& text, Process& p) {
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < end) {
            if (err(name).find(text) != std::string::npos) return true;
            if (p.exitStatus(0ms)) return false;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    rindle::test::TempDir dir_;
    fs::path app_;
};

// The first instance must reach its window and write update.dat. A second one started meanwhile
// must exit with status 1 and leave the first running.
TEST_F(Program, ASecondInstanceIsRefusedWhileTheFirstRuns) {
    auto first = start("first");
    ASSERT_TRUE(waitFor("first", "rindle-trace: window-shown", *first)) << err("first");
    const std::string digits =
        std::to_string(RINDLE_VERSION_MAJOR) + std::to_string(RINDLE_VERSION_MINOR) +
        std::to_string(RINDLE_VERSION_RELEASE) + std::to_string(RINDLE_VERSION_BUILD);
    EXPECT_EQ(readFile(app_ / "update.dat"), digits);

    auto second = start("second");
    // 60 s is only an upper bound: exitStatus returns as soon as the child ends.
    EXPECT_EQ(second->exitStatus(60s), 1) << err("second");
    EXPECT_NE(err("second").find("[Ruz Idedav a1.0] The program is already started."),
              std::string::npos)
        << err("second");
    EXPECT_EQ(err("second").find("window-shown"), std::string::npos);
    // exitStatus(0ms) polls once, so this is true only if the first instance is still alive at
    // this moment.
    EXPECT_FALSE(first->exitStatus(0ms).has_value());  // the first carries on
}

// A failed start-up still exits with status 0, shows no window, and writes no update.dat.
TEST_F(Program, AMissingTableEndsStartUpWithAnErrorAndStatusZero) {
    // The catalogue table's file, created by createEmpty in SetUp.
    fs::remove(app_ / "Data" / "db1.DBF");
    auto p = start("missing");
    EXPECT_EQ(p->exitStatus(60s), 0) << err("missing");
    const std::string text = err("missing");
    EXPECT_NE(text.find("error [Rindle v1.0] "), std::string::npos) << text;
    EXPECT_NE(text.find("db1"), std::string::npos) << text;
    EXPECT_EQ(text.find("window-shown"), std::string::npos);
    EXPECT_FALSE(fs::exists(app_ / "update.dat"));
}

// The tree loader has started when the icon is found missing; with a catalogue big enough to
// keep it busy, the windows go while it still works for them.
TEST_F(Program, AMissingIconEndsStartUpWithTheVersionedCaption) {
    {
        // The inner block ends cat's lifetime before the program starts, so the program opens
        // tables that no writer in this process still holds.
        rindle::store::Catalogue cat(app_);
        cat.open();
        // 40 directories with 100 feeds each make 4000 feeds. id = d*1000+f stays unique because f
        // < 1000; for example, d=3 and f=7 give 3007.
        for (int d = 1; d <= 40; ++d) {
            rindle::test::appendDirectory(cat.directories(), {d, "Dir " + std::to_string(d)});
            for (int f = 0; f < 100; ++f) {
                const int id = d * 1000 + f;
                rindle::test::appendFeed(cat.feeds(), id, "Feed " + std::to_string(id), d,
                                         "http://127.0.0.1:9/" + std::to_string(id));
            }
        }
    }
    // Removes the icon that SetUp copied in.
    fs::remove(app_ / "Images" / "new1.ico");
    auto p = start("icon");
    EXPECT_EQ(p->exitStatus(60s), 0) << err("icon");
    const std::string text = err("icon");
    // Only the caption prefix is matched, not the version number after "v".
    EXPECT_NE(text.find("error [Rindle v"), std::string::npos) << text;
    EXPECT_NE(text.find("new1.ico"), std::string::npos) << text;
    EXPECT_EQ(text.find("window-shown"), std::string::npos);
}

}  // namespace
