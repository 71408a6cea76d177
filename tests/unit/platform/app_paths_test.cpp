/*
 * Tests resolveInside, which maps a stored copy path onto one named folder of the application
 * directory. The backslash and slash forms must reach the same file. Anything that leaves the
 * folder, names the folder itself, differs in case, or passes through a symlink pointing out of it
 * yields nothing.
 */
#include "platform/app_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace rindle::platform {
namespace {

TEST(ResolveInside, AcceptsStoredCopyPathsInEitherSeparator) {
    test::TempDir app;
    std::filesystem::create_directories(app / "Feeds");
    auto a = resolveInside(app.path(), "\\Feeds\\12.xml", "Feeds");
    auto b = resolveInside(app.path(), "Feeds/12.xml", "Feeds");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(a->filename(), "12.xml");
}

TEST(ResolveInside, RefusesEverythingOutsideTheFolder) {
    test::TempDir app;
    std::filesystem::create_directories(app / "Feeds");
    std::filesystem::create_directories(app / "Data");
    std::filesystem::create_directory_symlink("/etc", app / "Feeds" / "escape");
    for (const char* bad :
         {"\\Feeds\\..\\Data\\db1.DBF", "\\Data\\db1.DBF", "\\Feeds", "\\Feeds\\", "", "..\\..\\x",
          "\\Feeds\\escape\\passwd", "\\feeds\\1.xml", "\\Feeds\\..\\..\\etc\\passwd"}) {
        EXPECT_FALSE(resolveInside(app.path(), bad, "Feeds")) << bad;
    }
}

}  // namespace
}  // namespace rindle::platform
