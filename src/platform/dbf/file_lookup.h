#pragma once
// Tables copied from another system often arrive with their names in another letter case
// (DB1.DBF for db1.DBF). Files are found by name whatever the case; new files get exactly
// the name asked for.
#include <filesystem>
#include <optional>

namespace rindle::dbf {

// The existing file whose name equals `path`'s file name ignoring ASCII case, in the same
// folder; the exact name wins over other spellings. nullopt when there is none.
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& path);

}  // namespace rindle::dbf
