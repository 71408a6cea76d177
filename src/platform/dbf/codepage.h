#pragma once
// Character columns of a table are stored in the table's code page; the rest of the program
// sees UTF-8 only. This is the one place where the two meet.
#include <optional>
#include <string>
#include <string_view>

namespace rindle::dbf {

enum class CodePage { Utf8, Cp437, Cp850, Cp852, Cp866, Cp1250, Cp1251, Cp1252 };

// The code page a dBase language driver byte names; nullopt for 0 (none declared) and for
// drivers we have no table for.
std::optional<CodePage> codePageFromLanguageDriver(unsigned char driver);
// The code page a .cpg sidecar file names ("UTF-8", "65001", "1251", "CP866", "ANSI 1252"...).
std::optional<CodePage> codePageFromCpg(std::string_view text);
const char* codePageName(CodePage cp);

// Stored bytes to UTF-8. Bytes that are not valid UTF-8 in a UTF-8 table become U+FFFD.
std::string decodeText(CodePage cp, std::string_view bytes);
// UTF-8 to stored bytes, at most `width` bytes, never splitting a character. Characters the
// code page cannot hold become '?'.
std::string encodeText(CodePage cp, std::string_view utf8, std::size_t width);

}  // namespace rindle::dbf
