// Version digits: the note parser, crafted ELF files of every class and byte order, damaged
// files, and the title and update.dat built from the digits.
#include "platform/version_digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/startup_files.h"
#include "rindle_version.h"
#include "support/temp_dir.h"

namespace {

using rindle::platform::FileVersion;
using rindle::platform::parseVersionText;
using rindle::platform::readFileVersion;
using rindle::platform::VersionDigits;
using rindle::test::TempDir;
using rindle::test::writeFile;

// Describes one crafted file: its word size, its byte order, which header tables point at the note
// area, and the owner name and type of the version note. The defaults give a little-endian 64-bit
// file, reachable both ways, whose note the reader accepts.
struct ElfShape {
    bool is64 = true;
    bool bigEndian = false;
    bool sectionHeaders = true;
    bool programHeaders = true;
    std::string owner = "Rindle";
    std::uint32_t type = 1;
};

// Growable byte buffer that writes integers in the chosen byte order. Every write first pads the
// buffer with zeros up to the write's end, so fields may be placed at any offset in any order.
class Bytes {
public:
    explicit Bytes(bool big) : big_(big) {}
    void put(std::size_t at, std::uint64_t value, int width) {
        if (data.size() < at + width) data.resize(at + width, '\0');
        for (int i = 0; i < width; ++i) {
            // For width 4, the value's lowest byte goes to offset 0 in little-endian and to offset
            // 3 in big-endian.
            const int shift = 8 * (big_ ? width - 1 - i : i);
            data[at + i] = static_cast<char>((value >> shift) & 0xFF);
        }
    }
    void putText(std::size_t at, const std::string& text) {
        if (data.size() < at + text.size()) data.resize(at + text.size(), '\0');
        data.replace(at, text.size(), text);
    }
    std::string data;

private:
    bool big_;
};

// Rounds up to a multiple of four, the padding used for note names and descriptors: 5 gives 8, and
// 8 stays 8.
std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// A minimal ELF file: a foreign note first, then ours, reachable through a section header, a
// program header, or both.
std::string makeElf(const std::string& versionText, const ElfShape& shape = {}) {
    Bytes b(shape.bigEndian);
    const int word = shape.is64 ? 8 : 4;
    b.putText(0,
              "\x7f"
              "ELF");
    // ELF identification bytes: class (1 for 32-bit, 2 for 64-bit), data encoding (1
    // little-endian, 2 big-endian) and version 1.
    b.put(4, shape.is64 ? 2 : 1, 1);
    b.put(5, shape.bigEndian ? 2 : 1, 1);
    b.put(6, 1, 1);
    // e_flags sits at 0x30 in a 64-bit header and at 0x24 in a 32-bit one. The later header fields
    // e_ehsize, e_phentsize, e_phnum, e_shentsize and e_shnum are addressed from it in two-byte
    // steps.
    const std::size_t flagsAt = shape.is64 ? 0x30 : 0x24;
    b.put(flagsAt + 4, shape.is64 ? 64 : 52, 2);

    // The note area at 0x100: a GNU note, then the version note.
    const std::size_t notes = 0x100;
    std::size_t at = notes;
    // Appends one note record at at. It writes the name size counting the terminating zero, the
    // descriptor size and the type, then the name and the descriptor, each padded to four bytes.
    // With the defaults the foreign note spans 0x100 to 0x124, and ours starts at 0x124, which the
    // damage offsets below rely on.
    auto note = [&](const std::string& owner, std::uint32_t type, const std::string& desc) {
        b.put(at, owner.size() + 1, 4);
        b.put(at + 4, desc.size(), 4);
        b.put(at + 8, type, 4);
        b.putText(at + 12, owner + std::string(1, '\0'));
        const std::size_t descAt = at + 12 + align4(owner.size() + 1);
        b.putText(descAt, desc);
        at = descAt + align4(desc.size());
        if (b.data.size() < at) b.data.resize(at, '\0');
    };
    note("GNU", 3, std::string(20, '\x5a'));
    note(shape.owner, shape.type, versionText + std::string(1, '\0'));
    const std::size_t notesSize = at - notes;

    // One PT_NOTE program header at 0x80, between the 64- or 52-byte ELF header and the notes. Its
    // offset, file size and memory size all point at the note area.
    if (shape.programHeaders) {
        const std::size_t ph = 0x80;
        b.put(0x1C + (shape.is64 ? 4 : 0), ph, word);  // e_phoff
        b.put(flagsAt + 6, shape.is64 ? 56 : 32, 2);
        b.put(flagsAt + 8, 1, 2);
        b.put(ph, 4, 4);  // PT_NOTE
        b.put(ph + (shape.is64 ? 8 : 4), notes, word);
        b.put(ph + (shape.is64 ? 0x20 : 0x10), notesSize, word);
        b.put(ph + (shape.is64 ? 0x28 : 0x14), notesSize, word);
    }
    if (shape.sectionHeaders) {
        // Section headers go after the notes, no lower than 0x200. Entry 0 stays all zeros as the
        // null section, and entry 1 is the SHT_NOTE section covering the note area.
        const std::size_t sh = align4(std::max<std::size_t>(at, 0x200));
        const std::size_t entry = shape.is64 ? 64 : 40;
        b.put(shape.is64 ? 0x28 : 0x20, sh, word);  // e_shoff
        b.put(flagsAt + 10, entry, 2);
        b.put(flagsAt + 12, 2, 2);
        b.put(sh + entry + 4, 7, 4);  // SHT_NOTE, the second header
        b.put(sh + entry + (shape.is64 ? 0x18 : 0x10), notes, word);
        b.put(sh + entry + (shape.is64 ? 0x20 : 0x14), notesSize, word);
        // Writing the last byte of entry 1 makes the buffer long enough to hold both whole
        // entries, even though their tail fields stay zero.
        b.put(sh + 2 * entry - 1, 0, 1);
    }
    return b.data;
}

TEST(VersionText, ParsesExactlyFourNumbers) {
    struct Case {
        const char* text;
        std::optional<FileVersion> expected;
    };
    const Case cases[] = {
        {"1.1.0.4", FileVersion{1, 1, 0, 4}},
        {"1.12.0.3", FileVersion{1, 12, 0, 3}},
        {"65535.0.0.0", FileVersion{65535, 0, 0, 0}},
        {"65536.0.0.0", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..3.4", std::nullopt},
        {"1.2.3.4.", std::nullopt},
        {"-1.2.3.4", std::nullopt},
        {"1.2.3.x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseVersionText(c.text), c.expected) << c.text;
    // Trailing zero bytes after the four numbers are accepted.
    EXPECT_EQ(parseVersionText(std::string_view("1.0.0.1\0\0", 9)), (FileVersion{1, 0, 0, 1}));
}

TEST(VersionDigits, ReadsTheNoteOfEveryElfShape) {
    TempDir dir;
    const ElfShape shapes[] = {
        {},
        {.is64 = false},
        {.bigEndian = true},
        {.is64 = false, .bigEndian = true},
        {.sectionHeaders = false},  // stripped of section headers: found through PT_NOTE
        {.programHeaders = false},
    };
    int n = 0;
    for (const ElfShape& shape : shapes) {
        const auto file = dir / ("elf" + std::to_string(n++));
        writeFile(file, makeElf("1.1.0.4", shape));
        EXPECT_EQ(VersionDigits(file), "1104") << "shape " << n;
    }
}

TEST(VersionDigits, TitleAndUpdateDatFollowTheDigits) {
    TempDir dir;
    struct Case {
        const char* version;
        const char* digits;
        const char* title;
    };
    const Case cases[] = {
        {"1.1.0.4", "1104", "Rindle v1.1 build 4"},
        {"1.12.0.3", "11203", "Rindle v1.1 build 0"},
        {"1.10.0.4", "11004", "Rindle v1.1 build 0"},
    };
    for (const Case& c : cases) {
        const auto file = dir / "rindle";
        writeFile(file, makeElf(c.version));
        const std::string digits = VersionDigits(file);
        EXPECT_EQ(digits, c.digits);
        EXPECT_EQ(rindle::app::versionedTitle(digits), c.title);
        ASSERT_TRUE(rindle::app::writeUpdateDat(dir.path(), digits));
        EXPECT_EQ(rindle::test::readFile(dir / "update.dat"), c.digits);
    }
}

// A file without a note of our owner and type, with a malformed version text, or that cannot be
// read gives the fallback digits 0000.
TEST(VersionDigits, FilesWithoutOurNoteGiveTheNoVersionDigits) {
    TempDir dir;
    writeFile(dir / "other-owner", makeElf("1.1.0.4", {.owner = "Other"}));
    writeFile(dir / "other-type", makeElf("1.1.0.4", {.type = 3}));
    writeFile(dir / "bad-text", makeElf("1.1.0"));
    writeFile(dir / "no-headers",
              makeElf("1.1.0.4", {.sectionHeaders = false, .programHeaders = false}));
    writeFile(dir / "text", "just some text, not an executable");
    writeFile(dir / "empty", "");
    for (const char* name :
         {"other-owner", "other-type", "bad-text", "no-headers", "text", "empty", "missing"})
        EXPECT_EQ(VersionDigits(dir / name), "0000") << name;
    // A real executable of the system carries no note of ours.
    EXPECT_EQ(VersionDigits("/bin/ls"), "0000");
    EXPECT_EQ(rindle::app::versionedTitle("0000"), "Rindle v0.0 build 0");
}

TEST(VersionDigits, DamagedFilesNeverReadOutOfBounds) {
    TempDir dir;
    const std::string whole = makeElf("1.1.0.4");
    // Every truncation: either the note is still whole, or there is no version; never a crash
    // (the sanitizers watch the reads).
    for (std::size_t length = 0; length < whole.size(); ++length) {
        // The crafted file is cut at every length from 0 bytes up to one byte short of whole.
        writeFile(dir / "cut", whole.substr(0, length));
        const std::string digits = VersionDigits(dir / "cut");
        EXPECT_TRUE(digits == "1104" || digits == "0000") << length;
    }
    // Sizes and offsets pointing far outside the file. A damaged note area gives no version;
    // a damaged header table leaves the other route (sections or segments) to find the note.
    struct Damage {
        std::size_t at;
        int width;
        const char* expected;
    };
    // Each damaged field is overwritten with 0xff bytes ending in 0x7f. In this little-endian file
    // that is the largest positive value of its width, for example 0x7fffffff for 4 bytes, far
    // beyond the 0x280-byte file.
    const Damage damages[] = {
        {0x100, 4, "0000"}, {0x104, 4, "0000"},  // the foreign note's name and desc sizes
        {0x124, 4, "0000"}, {0x128, 4, "0000"},  // ours
        {0x20, 8, "1104"},  {0x28, 8, "1104"},   // e_phoff, e_shoff
    };
    for (const Damage& d : damages) {
        std::string wild = whole;
        wild.replace(d.at, d.width, std::string(d.width - 1, '\xff') + '\x7f');
        writeFile(dir / "wild", wild);
        EXPECT_EQ(VersionDigits(dir / "wild"), d.expected) << d.at;
    }
}

// Skipped unless the program was built into RINDLE_APP_DIR. Its note must match the project's four
// version numbers.
TEST(VersionDigits, TheBuiltProgramCarriesTheProjectVersion) {
    const std::filesystem::path program = std::filesystem::path(RINDLE_APP_DIR) / "rindle";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "the desktop program is not built";
    const auto version = readFileVersion(program);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(*version, (FileVersion{RINDLE_VERSION_MAJOR, RINDLE_VERSION_MINOR,
                                     RINDLE_VERSION_RELEASE, RINDLE_VERSION_BUILD}));
}

// An older, longer update.dat must be replaced entirely rather than overwritten in place. A
// directory that does not exist makes writeUpdateDat return false.
TEST(UpdateDat, TruncatesOldContentAndReportsFailure) {
    TempDir dir;
    writeFile(dir / "update.dat", "999999\n");
    ASSERT_TRUE(rindle::app::writeUpdateDat(dir.path(), "1001"));
    EXPECT_EQ(rindle::test::readFile(dir / "update.dat"), "1001");
    EXPECT_FALSE(rindle::app::writeUpdateDat(dir / "no-such-dir", "1001"));
}

}  // namespace
