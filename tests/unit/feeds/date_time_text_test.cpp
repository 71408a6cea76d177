/*
 * Checks that dateTimeText renders a time point as the locale's short date, one blank and the long
 * time, in local time, by switching TZ and putting it back afterwards.
 */
#include "platform/date_time_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace rindle::platform {
namespace {

TEST(DateTimeText, IsTheShortDateOneBlankAndTheLongTimeOfTheLocale) {
    const char* oldTz = std::getenv("TZ");
    // The old value is copied because the pointer from getenv may not stay valid across the setenv
    // calls below.
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    const auto when = std::chrono::system_clock::from_time_t(1796119503);  // 2026-12-01 10:05:03
    EXPECT_EQ(dateTimeText(when, "C"), "12/01/26 10:05:03");
    EXPECT_EQ(dateTimeText(when, "C.UTF-8"), "12/01/26 10:05:03");
    EXPECT_EQ(dateTimeText(when, "no_SUCH.locale"), "12/01/26 10:05:03");
    setenv("TZ", "Asia/Tokyo", 1);  // local time, not UTC
    tzset();
    // Tokyo is nine hours ahead of UTC, so 10:05:03 reads 19:05:03.
    EXPECT_EQ(dateTimeText(when, "C"), "12/01/26 19:05:03");
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace rindle::platform
