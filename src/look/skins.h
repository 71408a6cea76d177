#pragma once
// Skins: each sub-folder of Images/Skins in the application directory is one skin, named by
// the folder; its style sheet skin.qss gives every window its look. The name "Off" (exactly,
// letter case significant) stands for no skin: the plain desktop look.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/table.h"

namespace rindle::look {

inline constexpr const char* kNoSkin = "Off";
inline constexpr const char* kStyleSheetName = "skin.qss";

std::filesystem::path skinDirectory(const std::filesystem::path& appDir);

// What the skins dialog lists: the skin folders in the order the file system gives them
// (plain files and "." / ".." left out), then "Off". `text` is the first folder's name, ""
// when there is none.
struct SkinList {
    std::vector<std::string> names;
    std::string text;
};
SkinList listSkins(const std::filesystem::path& appDir);

// The style sheet of the named skin; nullopt for "Off", for a name that is not a single folder
// name (so a typed name can never reach outside the skin directory) and for a skin without
// its style sheet.
std::optional<std::filesystem::path> styleSheetOf(const std::filesystem::path& appDir,
                                                  const std::string& name);

// SKIN of the settings table's first record as text ("" without a record).
std::string storedSkin(dbf::Table& settings);
// Writes SKIN of the first settings record (creating the record when the table has none).
void storeSkin(dbf::Table& settings, const std::string& name);

}  // namespace rindle::look
