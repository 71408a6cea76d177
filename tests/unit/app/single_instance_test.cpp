// The single-instance lock: its file name, and that a second holder is refused until the
// first lets go. Other processes are asked through flock(1), which takes the same kind of lock.
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_dir.h"

namespace {

using rindle::platform::lockFileName;
using rindle::platform::SingleInstanceLock;

bool otherProcessCanLock(const std::filesystem::path& file) {
    const std::string command = "flock -n '" + file.string() + "' true";
    return std::system(command.c_str()) == 0;
}

TEST(SingleInstance, LockFileNameIsMadeFromTheMutexName) {
    EXPECT_EQ(lockFileName("MsokVviai: Zh Lmdcizwg Zojo Jom"),
              "MsokVviai_Zh_Lmdcizwg_Zojo_Jom.lock");
    EXPECT_EQ(lockFileName("../a/b"), "a_b.lock");
    EXPECT_EQ(lockFileName(":: "), "rindle.lock");
}

TEST(SingleInstance, LockLiesInTheRuntimeDirectoryWhenThereIsOne) {
    rindle::test::TempDir dir;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    EXPECT_EQ(rindle::platform::lockFilePath("a b"), dir / "a_b.lock");
    setenv("XDG_RUNTIME_DIR", (dir / "missing").c_str(), 1);
    const auto fallback = rindle::platform::lockFilePath("a b");
    EXPECT_NE(fallback.parent_path(), dir / "missing");
    EXPECT_NE(fallback.filename().string().find(std::to_string(getuid())), std::string::npos);
    if (old)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    rindle::test::TempDir dir;
    const auto file = dir / "x.lock";
    {
        SingleInstanceLock first;
        ASSERT_EQ(first.acquire(file), SingleInstanceLock::Result::Acquired);
        SingleInstanceLock second;
        EXPECT_EQ(second.acquire(file), SingleInstanceLock::Result::HeldElsewhere);
        EXPECT_FALSE(second.held());
        EXPECT_FALSE(otherProcessCanLock(file));
    }
    EXPECT_TRUE(otherProcessCanLock(file));
    SingleInstanceLock again;
    EXPECT_EQ(again.acquire(file), SingleInstanceLock::Result::Acquired);
    // A directory that does not exist: no lock file at all.
    SingleInstanceLock nowhere;
    EXPECT_EQ(nowhere.acquire(dir / "missing" / "x.lock"), SingleInstanceLock::Result::Failed);
}

}  // namespace
