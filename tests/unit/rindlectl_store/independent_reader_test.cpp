// Tables made by rindlectl, read by a dBase reader that shares no code with ours: a few lines
// of Python's standard library following the file format.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_process.h"
#include "support/temp_dir.h"

namespace rindle {
namespace {

namespace fs = std::filesystem;

// The script reads the 12 leading header bytes (version 0x03, a year-month-day date, record count,
// header length and record length), then 32-byte field descriptors up to the 0x0D terminator. It
// asserts that the header length, record length and total size agree and that the file ends with
// 0x1A. Text is decoded as UTF-8 when a .cpg file beside the table says UTF-8, and as cp1252
// otherwise. Each field is printed, then each record, with N and F values shown as Python floats
// and blanks as null.
const char* const kReader = R"PY(
import struct, sys, pathlib
path = pathlib.Path(sys.argv[1])
data = path.read_bytes()
version, yy, mm, dd, count, hlen, rlen = struct.unpack('<B3BIHH', data[:12])
assert version == 0x03, 'version %#x' % version
assert 1 <= mm <= 12 and 1 <= dd <= 31, 'date'
cpg = path.with_suffix('.cpg')
enc = 'utf-8' if cpg.exists() and cpg.read_text().strip().upper() == 'UTF-8' else 'cp1252'
fields, pos = [], 32
while data[pos] != 0x0D:
    d = data[pos:pos + 32]
    fields.append((d[:11].split(b'\0')[0].decode('ascii'), chr(d[11]), d[16], d[17]))
    pos += 32
assert pos + 1 == hlen, 'header length %d, descriptors end at %d' % (hlen, pos + 1)
assert rlen == 1 + sum(f[2] for f in fields), 'record length'
assert len(data) == hlen + count * rlen + 1 and data[-1] == 0x1A, 'file size / end mark'
for i, (name, kind, length, dec) in enumerate(fields):
    print('field %d %s %s %d %d' % (i, name, kind, length, dec))
for r in range(count):
    rec = data[hlen + r * rlen: hlen + (r + 1) * rlen]
    out, at = [], 1
    for name, kind, length, dec in fields:
        raw = rec[at:at + length]
        at += length
        text = raw.decode(enc).rstrip(' ')
        if kind in 'NF':
            text = text.strip()
            text = repr(float(text)) if text else 'null'
        out.append(text)
    print('record %s|%s' % ('deleted' if rec[0:1] == b'*' else 'live', '|'.join(out)))
)PY";

TEST(IndependentReader, ReadsTheTablesRindlectlMakes) {
    // Fails early with a build hint when the binary is absent.
    ASSERT_TRUE(fs::exists(test::rindlectlPath())) << "build the rindlectl target first";
    test::TempDir app;
    // Same --appdir prefix as the fixture in the commands test, so the tables land in this
    // temporary folder.
    const auto ctl = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--appdir", app.path().string()});
        return test::runProcess(test::rindlectlPath(), args);
    };
    ASSERT_EQ(ctl({"init"}).status, 0);
    // A Cyrillic title checks that db2 text is written in the encoding the reader picks from the
    // .cpg file.
    ASSERT_EQ(ctl({"mkdir", "Новости"}).status, 0);
    // The 60-character title goes under the Cyrillic directory; the reader must find it cut to the
    // 50-character width of TITLE.
    ASSERT_EQ(ctl({"mkdir", std::string(60, 'x'), "--parent", "Новости"}).status, 0);
    test::writeFile(app / "reader.py", kReader);

    const auto read = [&](const char* table) {
        // Runs python3 through /usr/bin/env so it is found on PATH; a failed assertion in the
        // script exits nonzero with its message on stderr.
        const auto r = test::runProcess("/usr/bin/env", {"python3", (app / "reader.py").string(),
                                                         (app / "Data" / table).string()});
        EXPECT_EQ(r.status, 0) << table << ": " << r.err;
        return r.out;
    };
    // The feed table has no records, so only its field lines are printed.
    EXPECT_EQ(read("db1.DBF"),
              "field 0 ID N 10 0\n"
              "field 1 TITLE C 254 0\n"
              "field 2 DESC C 254 0\n"
              "field 3 LBDATE C 40 0\n"
              "field 4 FILENAME C 40 0\n"
              "field 5 LANGUAGE C 20 0\n"
              "field 6 UPDATETIME C 40 0\n"
              "field 7 CHECKED L 1 0\n"
              "field 8 ID_DIR N 10 0\n"
              "field 9 LINK C 254 0\n");
    // Directory numbers print as floats (1.0) because the reader turns N and F fields into Python
    // floats; the second record has ID 2, level 2, parent 1 and top-level 1.
    EXPECT_EQ(read("db2.dbf"),
              "field 0 ID F 10 0\n"
              "field 1 TITLE C 50 0\n"
              "field 2 COUNT F 10 0\n"
              "field 3 ID_K F 10 0\n"
              "field 4 ID_OSN F 10 0\n"
              "field 5 OPENCLOSE N 6 0\n"
              "record live|1.0|Новости|1.0|0.0|0.0|0.0\n"
              "record live|2.0|" +
                  std::string(50, 'x') + "|2.0|1.0|1.0|0.0\n");
    // The settings table holds exactly one record: RESERVED blank, INTRSSFEED 0 and SKIN Off.
    EXPECT_EQ(read("db3.dbf"),
              "field 0 RESERVED C 10 0\n"
              "field 1 INTRSSFEED N 2 0\n"
              "field 2 SKIN C 100 0\n"
              "record live||0.0|Off\n");
}

}  // namespace
}  // namespace rindle
