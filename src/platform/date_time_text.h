#pragma once
// The date-time text of the catalogue (LBDATE, UPDATETIME): the local date in the user's short
// date format, one blank, the local time in the user's long time format (hours, minutes and
// seconds), both from the user's LC_TIME settings.
#include <chrono>
#include <functional>
#include <string>

namespace rindle::platform {

using Clock = std::function<std::chrono::system_clock::time_point()>;

// The system clock; tests pass a fixed one instead.
Clock systemClock();

// The text for `when` in local time. `localeName` "" means the user's settings (LC_ALL,
// LC_TIME, LANG); an unknown name falls back to "C".
std::string dateTimeText(std::chrono::system_clock::time_point when,
                         const std::string& localeName = "");

}  // namespace rindle::platform
