// Sharing a table with other processes, and what a writer killed half way leaves behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "dbf_bytes.h"
#include "platform/dbf/table.h"
#include "support/temp_dir.h"

namespace rindle::dbf {
namespace {

namespace fs = std::filesystem;

// Record length is 11 bytes, and the header length is 97.
const std::vector<test::RawField> kFields = {{"ID", 'N', 4}, {"NAME", 'C', 6}};

// A child process that opens the table with `access` and keeps it open until released.
class Holder {
public:
    // Two pipes are used: the child reports '1' (holding) or '0' (failed) on ready, then blocks on
    // release until the parent closes its end. The constructor does not return until that report
    // arrives.
    Holder(const fs::path& path, Access access) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        // Child process only.
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            char ok = '1';
            try {
                Table t(path);
                t.open(access);
                (void)!::write(ready[1], &ok, 1);
                char c;
                (void)!::read(release[0], &c, 1);
            } catch (...) {
                ok = '0';
                (void)!::write(ready[1], &ok, 1);
            }
            // _exit skips the atexit handlers and stdio flushes that the child inherited from the
            // test process.
            _exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        // If the child dies without writing, read returns 0 and c stays '0', so holding() reports
        // false.
        char c = '0';
        (void)!::read(ready[0], &c, 1);
        ::close(ready[0]);
        holding_ = c == '1';
    }
    // Closing the release end gives the child end-of-file. The child's read returns, its Table
    // leaves scope, and the child exits before waitpid reaps it.
    ~Holder() {
        ::close(release_);
        int status;
        waitpid(pid_, &status, 0);
    }
    bool holding() const { return holding_; }

private:
    pid_t pid_;
    int release_;
    bool holding_ = false;
};

// Same as in the bad-input test, but opening with the given access mode.
std::string openError(const fs::path& path, Access access) {
    Table t(path);
    try {
        t.open(access);
    } catch (const TableError& e) {
        return e.what();
    }
    return "";
}

TEST(CrossProcess, SharedHoldersShutOutExclusiveAndPackUntilTheyLeave) {
    test::TempDir dir;
    const auto path = dir / "t.dbf";
    test::writeFile(path, test::RawTable{kFields, {test::rawRecord(kFields, {"1", "a"})}}.bytes());
    {
        Holder other(path, Access::Shared);
        ASSERT_TRUE(other.holding());
        // A second shared open succeeds while the first is held.
        EXPECT_EQ(openError(path, Access::Shared), "") << "shared users coexist";
        const std::string error = openError(path, Access::Exclusive);
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find("in use by another process"), std::string::npos) << error;
    }
    {
        Holder other(path, Access::Exclusive);
        ASSERT_TRUE(other.holding());
        // An exclusive holder shuts out even shared opens, with its own message.
        EXPECT_NE(openError(path, Access::Shared).find("held exclusively by another process"),
                  std::string::npos);
    }
    // Once both holders are gone, this process can take exclusive access and pack.
    Table t(path);
    t.open(Access::Exclusive);
    EXPECT_NO_THROW(t.pack());
}

TEST(CrossProcess, PackedTableKeepsItsLockAgainstOthers) {
    test::TempDir dir;
    const auto path = dir / "t.dbf";
    test::writeFile(path,
                    test::RawTable{kFields, {test::rawRecord(kFields, {"1", "a"}, true)}}.bytes());
    Table t(path);
    t.open(Access::Exclusive);
    t.pack();
    Holder other(path, Access::Shared);
    EXPECT_FALSE(other.holding()) << "the renamed file must be locked before anyone can open it";
}

// What an append leaves when the process dies at some point of it: the record partly or fully
// written, the count in the header raised or not.
TEST(InterruptedAppend, TableStillOpensWithAllEarlierRecordsAndTakesNewOnes) {
    // Each record is 11 bytes; " three" fits the 6-wide NAME field, so r3 is a complete record
    // too.
    const std::string r1 = test::rawRecord(kFields, {"1", "one"});
    const std::string r2 = test::rawRecord(kFields, {"2", "two"});
    const std::string r3 = test::rawRecord(kFields, {"3", "three"});
    struct Case {
        const char* what;
        std::string tail;  // bytes after the two complete records
        long long count;
    };
    // Every case starts from two complete records with no end mark, a header count of 2 or 3, and
    // some tail after them.
    const Case cases[] = {
        {"half a record, count not raised", r3.substr(0, 5), 2},
        {"half a record, count raised", r3.substr(0, 5), 3},
        {"nothing written, count raised", "", 3},
        {"whole record but no count", r3, 2},
        {"whole record and end mark but no count", r3 + "\x1a", 2},
    };
    test::TempDir dir;
    int i = 0;
    for (const auto& k : cases) {
        const auto path = dir / ("t" + std::to_string(i++) + ".dbf");
        test::RawTable raw{kFields, {r1, r2}};
        raw.countOverride = k.count;
        raw.endOfFile = false;
        test::writeFile(path, raw.bytes() + k.tail);
        {
            Table t(path);
            ASSERT_NO_THROW(t.open()) << k.what;
            // Whatever the count in the header says, only the two complete records are counted.
            EXPECT_EQ(t.recordCount(), 2) << k.what;
            Cursor c(t);
            ASSERT_TRUE(c.last());
            EXPECT_EQ(c.text(1), "two") << k.what;
            c.append();
            c.set("ID", 4);
            c.set("NAME", "four");
            c.post();
        }
        const std::string bytes = test::readFile(path);
        // 97 header bytes + 3 records * 11 + 1 end mark = 131. The new record replaced the partial
        // tail exactly, with no stray bytes left.
        EXPECT_EQ(bytes.size(), 32u + 64u + 1u + 3 * r1.size() + 1u) << k.what;
        EXPECT_EQ(bytes.back(), '\x1a') << k.what;
        Table t(path);
        t.open();
        std::vector<std::string> names;
        Cursor c(t);
        for (bool ok = c.first(); ok; ok = c.next()) names.push_back(c.text(1));
        EXPECT_EQ(names, (std::vector<std::string>{"one", "two", "four"})) << k.what;
    }
}

}  // namespace
}  // namespace rindle::dbf
