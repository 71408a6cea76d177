#pragma once
// The numbers the update check compares: the head of update.dat (the running program's
// version digits) and the head of updateinet.dat (what the update host published).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rindle::update {

// The compared value of a file's bytes: at most the first four characters of its first line;
// a line feed met within them ends the value and stays part of it. Empty bytes give "".
std::string comparedValue(std::string_view bytes);

// Reads the compared value of a file; nullopt when the file cannot be opened.
std::optional<std::string> readComparedValue(const std::filesystem::path& path);

// Signed 32-bit conversion: optional leading blanks (space or tab), an optional sign, at
// least one decimal digit and nothing after them. Anything else (a trailing line feed, a
// letter, an empty text, a value out of range) fails.
std::optional<std::int32_t> toInt32(std::string_view text);

}  // namespace rindle::update
