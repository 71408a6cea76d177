/*
 * Finds skins under one root, turns a skin name into its style sheet path, and reads and writes
 * the chosen name in the settings record. Error codes are used throughout so that no file-system
 * failure throws. A missing skin directory just yields a list holding "Off".
 */
#include "look/skins.h"

#include <system_error>

#include "store/catalogue.h"

namespace rindle::look {

std::filesystem::path skinDirectory(const std::filesystem::path& appDir) {
    return appDir / "Images" / "Skins";
}

SkinList listSkins(const std::filesystem::path& appDir) {
    SkinList list;
    // A missing or unreadable skin directory sets ec, so the loop never runs and names ends up
    // holding only "Off".
    std::error_code ec;
    // directory_iterator gives the entries in the directory's own order and never "." or "..".
    for (std::filesystem::directory_iterator it(skinDirectory(appDir), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read is treated as not a folder and skipped.
        if (!it->is_directory(typeError)) continue;
        list.names.push_back(it->path().filename().string());
        if (list.names.size() == 1) list.text = list.names.front();
    }
    list.names.push_back(kNoSkin);
    return list;
}

std::optional<std::filesystem::path> styleSheetOf(const std::filesystem::path& appDir,
                                                  const std::string& name) {
    // Rejects every name that could step out of one folder level: "", ".", "..", any slash or
    // backslash, or an embedded NUL.
    if (name == kNoSkin || name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos || name.find('\0') != std::string::npos)
        return std::nullopt;
    const auto sheet = skinDirectory(appDir) / name / kStyleSheetName;
    std::error_code ec;
    // A missing sheet, a folder named skin.qss, or an error while checking all give nullopt.
    if (!std::filesystem::is_regular_file(sheet, ec)) return std::nullopt;
    return sheet;
}

std::string storedSkin(dbf::Table& settings) {
    dbf::Cursor c(settings);
    return c.first() ? c.text(store::settings_col::SKIN) : std::string();
}

void storeSkin(dbf::Table& settings, const std::string& name) {
    dbf::Cursor c(settings);
    if (c.first())
        c.edit();
    else
        c.append();
    c.set("SKIN", name);
    c.post();
}

}  // namespace rindle::look
