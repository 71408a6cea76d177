#include "app/startup_files.h"

#include <fstream>

namespace rindle::app {
namespace {

std::string characterAt(std::string_view text, std::size_t position) {
    if (position == 0 || position > text.size()) return {};
    return std::string(1, text[position - 1]);
}

}  // namespace

std::string versionedTitle(std::string_view digits) {
    return "Rindle v" + characterAt(digits, 1) + "." + characterAt(digits, 2) + " build " +
           characterAt(digits, 4);
}

bool writeUpdateDat(const std::filesystem::path& appDir, std::string_view digits) {
    std::ofstream out(appDir / "update.dat", std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(digits.data(), static_cast<std::streamsize>(digits.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace rindle::app
