/*
 * Checks how the update host is read from the configuration file in the application directory,
 * which host strings are accepted, and the two addresses built from a host.
 */
#include "update/update_config.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace rindle::update {
namespace {

TEST(UpdateConfig, ReadsTheHostFromTheApplicationDirectory) {
    test::TempDir app;
    EXPECT_EQ(readUpdateHost(app.path()), "") << "no file means no check";

    // Comment lines and other keys are skipped, and the spaces around "=" and the trailing CR are
    // trimmed.
    test::writeFile(app / kConfigFileName,
                    "# where new versions are published\n"
                    "update_host = updates.example.org\r\n"
                    "other=1\n");
    EXPECT_EQ(readUpdateHost(app.path()), "updates.example.org");

    test::writeFile(app / kConfigFileName, "update_host=\n");
    EXPECT_EQ(readUpdateHost(app.path()), "");

    test::writeFile(app / kConfigFileName, "update_host=a.example\nupdate_host=127.0.0.1:8080\n");
    EXPECT_EQ(readUpdateHost(app.path()), "127.0.0.1:8080") << "the last line wins";
}

TEST(UpdateConfig, RefusesHostsThatWouldChangeTheAddress) {
    for (const char* good :
         {"example.org", "127.0.0.1", "127.0.0.1:8080", "[::1]", "[::1]:81", "my-host.local"})
        EXPECT_TRUE(isPlainHost(good)) << good;
    // Only a name or address, bracketed IPv6 included, with an optional all-digit port within
    // range, is accepted. A scheme, user, path, query, fragment, space or empty part is refused.
    for (const char* bad : {"", "example.org/evil", "user@example.org", "http://example.org",
                            "example.org:", "example.org:99999", "example.org:80x", "exa mple.org",
                            "example.org?x", "[::1", "[]", ":80", "example.org#frag"})
        EXPECT_FALSE(isPlainHost(bad)) << bad;

    test::TempDir app;
    // An invalid value yields no host at all, not the part before the slash.
    test::writeFile(app / kConfigFileName, "update_host=evil.example/other/path\n");
    EXPECT_EQ(readUpdateHost(app.path()), "");
}

TEST(UpdateConfig, BuildsTheVersionFileAndProductPageAddresses) {
    EXPECT_EQ(versionFileUrl("example.org"), "http://example.org/products/rindle/update.dat");
    EXPECT_EQ(productPageUrl("example.org:81"), "http://example.org:81/products/rindle/");
    // Without a host there is no product page address.
    EXPECT_EQ(productPageUrl(""), "");
}

}  // namespace
}  // namespace rindle::update
