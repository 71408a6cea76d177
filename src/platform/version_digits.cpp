/*
 * Reads a four-part file version from the note records of an ELF file and formats it as digits.
 * readFileVersion reads the identification header through FileBytes, which refuses any range past
 * the end of the file. It decodes the header fields with Decoder in the file's class and byte
 * order, then gathers note areas from both section and program headers. findVersionNote scans each
 * area for a note whose type and owner match kVersionNoteType and kVersionNoteOwner.
 * parseVersionText parses that note's descriptor, and VersionDigits falls back to kNoVersionDigits
 * when no version is found.
 */
#include "platform/version_digits.h"

#include <array>
#include <charconv>
#include <cstring>
#include <fstream>
#include <vector>

namespace rindle::platform {
namespace {

// Notes are small; a larger note area is taken as damage rather than read into memory.
constexpr std::uint64_t kMaxNoteArea = 1 << 20;
// Caps the byte size of a section or program header table at 4 MiB before it is read.
constexpr std::uint64_t kMaxHeaderTable = 1 << 22;

// The ELF type values for note sections and note segments.
constexpr std::uint32_t SHT_NOTE_ = 7;
constexpr std::uint32_t PT_NOTE_ = 4;

// Random access to the file with every range checked against its size.
class FileBytes {
public:
    explicit FileBytes(const std::filesystem::path& path) : in_(path, std::ios::binary) {
        // ok_ stays false when the file cannot be opened or its size is unknown, and every read
        // then fails.
        if (!in_) return;
        in_.seekg(0, std::ios::end);
        const auto end = in_.tellg();
        if (end < 0) return;
        size_ = static_cast<std::uint64_t>(end);
        ok_ = true;
    }
    bool ok() const { return ok_; }

    std::optional<std::vector<unsigned char>> read(std::uint64_t offset, std::uint64_t length) {
        // Comparing against size_ - offset avoids overflowing offset + length. With size 100,
        // offset 90 and length 20, the read is refused.
        if (!ok_ || offset > size_ || length > size_ - offset) return std::nullopt;
        std::vector<unsigned char> bytes(length);
        // Clears eof or fail bits left by an earlier read so the seek works.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        // A zero-length read returns an empty vector without touching the stream.
        if (length &&
            !in_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length)))
            return std::nullopt;
        return bytes;
    }

private:
    std::ifstream in_;
    std::uint64_t size_ = 0;
    bool ok_ = false;
};

// Reads integers of the file's byte order from a buffer; out-of-range reads give 0 and mark
// the reader failed, so callers check once after a group of reads.
class Decoder {
public:
    Decoder(const std::vector<unsigned char>& bytes, bool bigEndian)
        : bytes_(bytes), big_(bigEndian) {}
    std::uint64_t get(std::uint64_t offset, int width) {
        if (offset > bytes_.size() || static_cast<std::uint64_t>(width) > bytes_.size() - offset) {
            failed_ = true;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            // Big-endian reads the bytes in order, little-endian from the last byte back, so bytes
            // 01 02 give 0x0102 and 0x0201 respectively.
            const std::uint64_t byte = bytes_[offset + (big_ ? i : width - 1 - i)];
            value = (value << 8) | byte;
        }
        return value;
    }
    bool failed() const { return failed_; }

private:
    const std::vector<unsigned char>& bytes_;
    bool big_;
    bool failed_ = false;
};

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
std::uint64_t align4(std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; }

// Walks the notes of one note area and returns the version of ours, if present.
std::optional<FileVersion> findVersionNote(const std::vector<unsigned char>& area, bool big) {
    Decoder d(area, big);
    std::uint64_t pos = 0;
    // Each note starts with a 12-byte header of namesz, descsz and type.
    while (pos + 12 <= area.size()) {
        const std::uint64_t namesz = d.get(pos, 4), descsz = d.get(pos + 4, 4),
                            type = d.get(pos + 8, 4);
        const std::uint64_t nameAt = pos + 12;
        const std::uint64_t descAt = nameAt + align4(namesz);
        const std::uint64_t next = descAt + align4(descsz);
        // The name ends no later than descAt, so this check covers the name as well as the
        // descriptor.
        if (d.failed() || descAt > area.size() || descsz > area.size() - descAt)
            return std::nullopt;
        const std::string name(reinterpret_cast<const char*>(area.data() + nameAt), namesz);
        if (type == kVersionNoteType &&
            name == std::string(kVersionNoteOwner, sizeof kVersionNoteOwner)) {
            const std::string_view desc(reinterpret_cast<const char*>(area.data() + descAt),
                                        descsz);
            return parseVersionText(desc);
        }
        // A next beyond the area ends the loop.
        pos = next;
    }
    return std::nullopt;
}

struct Area {
    std::uint64_t offset, size;
};

}  // namespace

std::optional<FileVersion> parseVersionText(std::string_view text) {
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    std::array<std::uint16_t, 4> parts{};
    std::size_t index = 0;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (true) {
        // Every part must start with a digit, which rejects empty parts such as "1..2", signs, and
        // a fifth part.
        if (index == parts.size() || p == end || *p < '0' || *p > '9') return std::nullopt;
        unsigned value = 0;
        auto [next, ec] = std::from_chars(p, end, value);
        // Each part must fit 16 bits, so "1.2.3.70000" is rejected.
        if (ec != std::errc() || value > 0xFFFF) return std::nullopt;
        parts[index++] = static_cast<std::uint16_t>(value);
        p = next;
        if (p == end) break;
        if (*p != '.') return std::nullopt;
        ++p;
    }
    // Exactly four parts are required, so "1.2.3" fails.
    if (index != parts.size()) return std::nullopt;
    return FileVersion{parts[0], parts[1], parts[2], parts[3]};
}

std::optional<FileVersion> readFileVersion(const std::filesystem::path& file) {
    FileBytes f(file);
    // A file shorter than 64 bytes yields no version.
    const auto ident = f.read(0, 64);
    if (!ident) return std::nullopt;
    const auto& h = *ident;
    if (std::memcmp(h.data(),
                    "\x7f"
                    "ELF",
                    4) != 0)
        return std::nullopt;
    // Byte 4 gives the class (1 for 32-bit, 2 for 64-bit) and byte 5 the encoding (1 for
    // little-endian, 2 for big-endian).
    const bool is64 = h[4] == 2;
    if (h[4] != 1 && h[4] != 2) return std::nullopt;
    if (h[5] != 1 && h[5] != 2) return std::nullopt;
    const bool big = h[5] == 2;
    Decoder d(h, big);
    const int word = is64 ? 8 : 4;
    // Offsets of the header fields differ between the two classes only by the word size.
    const std::uint64_t phoff = d.get(is64 ? 0x20 : 0x1C, word);
    const std::uint64_t shoff = d.get(is64 ? 0x28 : 0x20, word);
    const std::uint64_t flagsAt = is64 ? 0x30 : 0x24;
    // After the 4-byte flags and the 2-byte header size come the entry size and count of the
    // program headers, then of the section headers.
    const std::uint64_t phentsize = d.get(flagsAt + 6, 2), phnum = d.get(flagsAt + 8, 2);
    const std::uint64_t shentsize = d.get(flagsAt + 10, 2), shnum = d.get(flagsAt + 12, 2);
    if (d.failed()) return std::nullopt;

    std::vector<Area> areas;
    // Section headers first: every SHT_NOTE section.
    const std::uint64_t shMin = is64 ? 64 : 40;
    // Both factors are at most 65535, so the product cannot overflow before the 4 MiB cap is
    // applied.
    if (shoff && shnum && shentsize >= shMin && shnum * shentsize <= kMaxHeaderTable) {
        if (const auto table = f.read(shoff, shnum * shentsize)) {
            Decoder s(*table, big);
            for (std::uint64_t i = 0; i < shnum; ++i) {
                const std::uint64_t at = i * shentsize;
                if (s.get(at + 4, 4) != SHT_NOTE_) continue;
                const std::uint64_t off = s.get(at + (is64 ? 0x18 : 0x10), word);
                const std::uint64_t size = s.get(at + (is64 ? 0x20 : 0x14), word);
                // failed() is sticky, so after one out-of-range read no later entry is added.
                if (!s.failed()) areas.push_back({off, size});
            }
        }
    }
    // Program headers as well, for files whose section headers were stripped away.
    const std::uint64_t phMin = is64 ? 56 : 32;
    if (phoff && phnum && phentsize >= phMin && phnum * phentsize <= kMaxHeaderTable) {
        if (const auto table = f.read(phoff, phnum * phentsize)) {
            Decoder s(*table, big);
            for (std::uint64_t i = 0; i < phnum; ++i) {
                const std::uint64_t at = i * phentsize;
                // The type is the first word, and the area is read from p_offset with length
                // p_filesz.
                if (s.get(at, 4) != PT_NOTE_) continue;
                const std::uint64_t off = s.get(at + (is64 ? 0x08 : 0x04), word);
                const std::uint64_t size = s.get(at + (is64 ? 0x20 : 0x10), word);
                if (!s.failed()) areas.push_back({off, size});
            }
        }
    }
    // Section areas are tried first and the first matching note wins. An area listed by both
    // tables is simply read twice.
    for (const Area& area : areas) {
        // Empty areas and areas over 1 MiB are skipped.
        if (area.size == 0 || area.size > kMaxNoteArea) continue;
        const auto bytes = f.read(area.offset, area.size);
        if (!bytes) continue;
        if (auto version = findVersionNote(*bytes, big)) return version;
    }
    return std::nullopt;
}

std::string versionDigits(const FileVersion& v) {
    return std::to_string(v.major) + std::to_string(v.minor) + std::to_string(v.release) +
           std::to_string(v.build);
}

std::string VersionDigits(const std::filesystem::path& file) {
    if (auto version = readFileVersion(file)) return versionDigits(*version);
    return kNoVersionDigits;
}

}  // namespace rindle::platform
