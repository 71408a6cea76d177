#pragma once
// The file version an executable carries, read back from its path. Our executables carry it as
// an ELF note (owner "Rindle", type NT_VERSION, text "major.minor.release.build") written at
// build time from the project version, so any process can read the version of any copy of the
// program without running it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rindle::platform {

inline constexpr char kVersionNoteOwner[] = "Rindle";
inline constexpr std::uint32_t kVersionNoteType = 1;  // NT_VERSION

// What a file without readable version information gives (no file, not ELF, no note, a damaged
// note). Four digits, so that everything built from the digits stays well-formed: the window
// title reads "Rindle v0.0 build 0" and update.dat holds "0000", which is older than every
// published version.
inline constexpr char kNoVersionDigits[] = "0000";

struct FileVersion {
    std::uint16_t major = 0, minor = 0, release = 0, build = 0;
    bool operator==(const FileVersion&) const = default;
};

// "1.1.0.4" -> {1,1,0,4}. Exactly four decimal numbers of 0..65535 separated by dots (a trailing
// NUL padding is allowed); anything else gives nullopt.
std::optional<FileVersion> parseVersionText(std::string_view text);

// The version note of an ELF file (32 or 64 bit, either byte order), found through its section
// headers or, when those are gone, its PT_NOTE segments. Every offset is checked against the
// file size; a damaged file gives nullopt, never a crash.
std::optional<FileVersion> readFileVersion(const std::filesystem::path& file);

// The four numbers in decimal without leading zeros, joined: {1,1,0,4} -> "1104".
std::string versionDigits(const FileVersion& version);

// versionDigits(readFileVersion(file)), or kNoVersionDigits.
std::string VersionDigits(const std::filesystem::path& file);

}  // namespace rindle::platform
