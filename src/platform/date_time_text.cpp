/*
 * Formats a time point as local date text and time text, one blank apart, using the date and time
 * patterns of an LC_TIME locale chosen by name. It also provides the system clock as a replaceable
 * callable.
 */
#include "platform/date_time_text.h"

#include <langinfo.h>
#include <locale.h>

#include <ctime>
#include <string>

namespace rindle::platform {

namespace {

// Owns a locale object made for LC_TIME only; falls back to "C" when the name is unknown.
class TimeLocale {
public:
    explicit TimeLocale(const std::string& name)
        : locale_(newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(0))) {
        // newlocale gives null for an unknown name; "C" then gives the later nl_langinfo_l and
        // strftime_l calls a locale to use.
        if (!locale_) locale_ = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    }
    ~TimeLocale() {
        if (locale_) freelocale(locale_);
    }
    TimeLocale(const TimeLocale&) = delete;
    TimeLocale& operator=(const TimeLocale&) = delete;
    locale_t get() const { return locale_; }

private:
    locale_t locale_;
};

std::string format(const char* pattern, const std::tm& tm, locale_t locale) {
    if (!pattern || !*pattern) return {};
    char buffer[256];
    // strftime_l returns 0 when the result does not fit in 256 bytes, so an overlong result comes
    // back as empty text.
    const std::size_t n = strftime_l(buffer, sizeof buffer, pattern, &tm, locale);
    return std::string(buffer, n);
}

}  // namespace

Clock systemClock() {
    return [] { return std::chrono::system_clock::now(); };
}

std::string dateTimeText(std::chrono::system_clock::time_point when,
                         const std::string& localeName) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    TimeLocale locale(localeName);
    return format(nl_langinfo_l(D_FMT, locale.get()), local, locale.get()) + " " +
           format(nl_langinfo_l(T_FMT, locale.get()), local, locale.get());
}

}  // namespace rindle::platform
