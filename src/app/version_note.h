#pragma once
// The file version of the program as an ELF note (owner "Rindle", type NT_VERSION), made from
// the project version. Include this in exactly one translation unit of an executable; the note
// lands in an allocated SHT_NOTE section and a PT_NOTE segment, survives strip and
// --gc-sections, and is what VersionDigits reads back from the file.
#include <cstdint>

#include "platform/version_digits.h"
#include "rindle_version.h"

namespace rindle::app::detail {

template <std::size_t N>
constexpr std::size_t padded4() {
    return (N + 3) & ~std::size_t{3};
}

struct VersionNote {
    std::uint32_t namesz = sizeof(platform::kVersionNoteOwner);
    std::uint32_t descsz = sizeof(RINDLE_VERSION_STRING);
    std::uint32_t type = platform::kVersionNoteType;
    alignas(4) char name[padded4<sizeof(platform::kVersionNoteOwner)>()] = "Rindle";
    alignas(4) char desc[padded4<sizeof(RINDLE_VERSION_STRING)>()] = RINDLE_VERSION_STRING;
};

[[gnu::section(".note.rindle.version"), gnu::used, gnu::retain,
  gnu::aligned(4)]] static const VersionNote kVersionNote{};

}  // namespace rindle::app::detail
