// A worker and the user-interface thread on one table, each with its own cursor.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/dbf/table.h"
#include "support/temp_dir.h"

namespace rindle::dbf {
namespace {

TEST(Concurrency, TwoThreadsWithOwnCursorsNeverMoveEachOther) {
    test::TempDir dir;
    const auto path = dir / "t.dbf";
    Table::create(path, {{"ID", FieldKind::Numeric, 8, 0}, {"OPEN", FieldKind::Numeric, 2, 0}});
    Table t(path);
    t.open();
    constexpr int kInitial = 200;
    {
        Cursor c(t);
        for (int id = 1; id <= kInitial; ++id) {
            c.append();
            c.set("ID", id);
            c.set("OPEN", 0);
            c.post();
        }
    }
    std::atomic<bool> done{false};
    std::atomic<int> badPasses{0}, passes{0};
    // The reader walks the table again and again; each pass must see IDs 1, 2, 3... in order
    // with none skipped or repeated, whatever the writer does meanwhile.
    std::thread reader([&] {
        Cursor c(t);
        while (!done) {
            int expected = 1;
            bool ok = true;
            for (bool more = c.first(); more; more = c.next()) {
                if (c.number(0) != expected++) ok = false;
            }
            if (!ok || expected <= kInitial) ++badPasses;
            ++passes;
        }
    });
    std::thread writer([&] {
        Cursor c(t);
        for (int id = kInitial + 1; id <= kInitial + 300; ++id) {
            c.append();
            c.set("ID", id);
            c.set("OPEN", 1);
            c.post();
            ASSERT_TRUE(c.locate(id % kInitial + 1));
            c.edit();
            c.set("OPEN", 1);
            c.post();
        }
    });
    writer.join();
    while (passes < 3) std::this_thread::yield();
    done = true;
    reader.join();
    EXPECT_EQ(badPasses, 0);
    EXPECT_EQ(t.recordCount(), kInitial + 300);
}

}  // namespace
}  // namespace rindle::dbf
