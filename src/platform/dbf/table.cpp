/*
 * Implements Table: open finds the file in any letter case, takes a flock matching the requested
 * access, reads the whole file, checks it with parseHeader and keeps header and records in Impl's
 * memory. Changes go through the Impl write helpers, which write to disk first, then mirror the
 * bytes in `data`, then restamp the header's count and date. create writes a .cpg sidecar and an
 * empty table; pack writes the live records to a locked temporary file and renames it over the
 * table. Public methods take Impl's mutex; the Impl helpers take none themselves.
 */
#include "platform/dbf/table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/dbf/field_codec.h"
#include "platform/dbf/file_io.h"
#include "platform/dbf/file_lookup.h"
#include "platform/dbf/table_impl.h"

namespace rindle::dbf {
namespace {

// Tables larger than this are not catalogues; refusing them keeps a corrupt size field or a
// wrong file from exhausting memory.
constexpr std::uint64_t kMaxFileSize = std::uint64_t(1) << 31;

// Closes the descriptor on scope exit unless release() hands it over, so every early throw in
// open, create and pack closes the file and drops any flock taken through it.
class FdGuard {
public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Looks for the sidecar beside the table with a .cpg extension in any letter case; nullopt when
// none exists, otherwise whatever codePageFromCpg makes of its first 64 bytes.
std::optional<CodePage> readCpg(const std::filesystem::path& table) {
    auto cpg = table;
    cpg.replace_extension(".cpg");
    const auto found = findIgnoringCase(cpg);
    if (!found) return std::nullopt;
    std::ifstream in(*found, std::ios::binary);
    std::string text(64, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // gcount trims the buffer to what was actually read, so a short file leaves no trailing zeros.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return codePageFromCpg(text);
}

// Syncs the folder holding `file` so a rename into it reaches the disk; a folder that cannot be
// opened is skipped without error.
void syncFolder(const std::filesystem::path& file) {
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

void Table::Impl::requireOpen() const {
    if (fd < 0) fail("table is not open");
}

void Table::Impl::fail(const std::string& what) const {
    throw TableError(displayName + ": " + what);
}

int Table::Impl::fieldIndexLocked(std::string_view name) const {
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        if (sameNameIgnoringCase(layout.fields[i].name, name)) return static_cast<int>(i);
    return -1;
}

// Disk first, memory second: when the write fails, `data` still matches the file and the header is
// not restamped.
void Table::Impl::writeRecord(std::size_t i, const char* bytes) {
    if (!writeAllAt(fd, bytes, layout.recordLength, recordOffset(i)))
        fail("cannot write record " + std::to_string(i + 1) + ": " + errnoText());
    std::copy(bytes, bytes + layout.recordLength,
              data.begin() + std::ptrdiff_t(i * layout.recordLength));
    writeHeaderStamp();
}

void Table::Impl::appendRecord(const char* bytes) {
    // The record and the end-of-file mark go first and the count last, so an append cut off
    // half way leaves a header that still describes only complete records.
    std::string tail(bytes, layout.recordLength);
    tail += static_cast<char>(kEndOfFile);
    // The new record goes in the slot after the last counted one, over any partial record an
    // interrupted append left there.
    const std::uint64_t at = recordOffset(physical);
    if (!writeAllAt(fd, tail.data(), tail.size(), at))
        fail("cannot append a record: " + errnoText());
    data.insert(data.end(), bytes, bytes + layout.recordLength);
    ++physical;
    ++visible;
    const std::uint64_t end = at + tail.size();
    // A file longer than the new end (leftover bytes of an interrupted append) is cut back; if
    // ftruncate fails, fileSize keeps the larger size.
    if (fileSize > end && ::ftruncate(fd, static_cast<off_t>(end)) == 0) fileSize = end;
    if (fileSize < end) fileSize = end;
    writeHeaderStamp();
}

// Only the flag byte changes; the record stays in the file and in `physical` until pack.
void Table::Impl::writeDeletionFlag(std::size_t i) {
    const char flag = static_cast<char>(kDeletedFlag);
    if (!writeAllAt(fd, &flag, 1, recordOffset(i)))
        fail("cannot mark record " + std::to_string(i + 1) + " deleted: " + errnoText());
    data[i * layout.recordLength] = flag;
    --visible;
    writeHeaderStamp();
}

// Eight bytes cover the version byte, the date and the count; the count is `physical`, since
// deleted records still occupy the file.
void Table::Impl::writeHeaderStamp() {
    auto* h = reinterpret_cast<unsigned char*>(header.data());
    stampHeader(h, static_cast<std::uint32_t>(physical));
    if (!writeAllAt(fd, h, 8, 0)) fail("cannot update the header: " + errnoText());
}

// Nothing is opened here; messages use the given name until open finds the real file.
Table::Table(std::filesystem::path path) : impl_(std::make_unique<Impl>()) {
    impl_->given = std::move(path);
    impl_->displayName = impl_->given.string();
}

Table::~Table() { close(); }

// Order matters: fields are checked, a file of that name in any case is refused, the .cpg is
// written, and only then is the table created with O_EXCL, which also refuses a file that appeared
// in between.
void Table::create(const std::filesystem::path& path, const std::vector<FieldSpec>& fields) {
    const std::string name = path.string();
    checkFieldSpecs(fields, name);
    if (auto existing = findIgnoringCase(path))
        throw TableError(name + ": a table file already exists (" + existing->string() + ")");

    // The sidecar goes first: a table of ours must never be seen without its code page.
    auto cpg = path;
    cpg.replace_extension(".cpg");
    {
        std::ofstream out(cpg, std::ios::binary | std::ios::trunc);
        out << "UTF-8";
        if (!out.flush()) throw TableError(cpg.string() + ": cannot write the code page file");
    }

    Layout layout;
    layout.fields = fields;
    std::string bytes = buildHeader(layout);
    // An empty table is just the header and the end-of-file mark; recordCount is 0 from the
    // default Layout.
    bytes += static_cast<char>(kEndOfFile);
    FdGuard fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) throw TableError(name + ": cannot create: " + errnoText());
    if (!writeAllAt(fd.get(), bytes.data(), bytes.size(), 0) || ::fsync(fd.get()) != 0) {
        // errno is captured before unlink can change it, and the half-written file is removed so a
        // retry does not hit the existence check.
        const std::string why = errnoText();
        ::unlink(path.c_str());
        throw TableError(name + ": cannot write: " + why);
    }
}

// Reopening with the same access returns at once; a different access is refused rather than
// changing the lock.
void Table::open(Access access) {
    Impl& t = *impl_;
    std::lock_guard lock(t.mutex);
    if (t.fd >= 0) {
        if (t.access == access) return;
        t.fail("already open with other access");
    }
    // displayName goes back to the given name so a failed lookup reports it, then switches to the
    // file actually found.
    t.displayName = t.given.string();
    const auto found = findIgnoringCase(t.given);
    if (!found) t.fail("table file not found");
    t.actual = *found;
    t.displayName = found->string();

    // Opened read-write for either access; the access only chooses the lock kind.
    FdGuard fd(::open(found->c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0) t.fail("cannot open: " + errnoText());
    // LOCK_NB makes a conflicting lock fail at once instead of waiting; EWOULDBLOCK is the
    // conflict, any other errno a real error.
    if (::flock(fd.get(), (access == Access::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            t.fail(access == Access::Exclusive
                       ? "table is in use by another process; exclusive access is not possible"
                       : "table is held exclusively by another process");
        t.fail("cannot lock: " + errnoText());
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) t.fail("cannot read: " + errnoText());
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > kMaxFileSize) t.fail("file too large for a catalogue table");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!readAllAt(fd.get(), bytes.data(), bytes.size(), 0)) t.fail("cannot read: " + errnoText());

    // parseHeader ensures headerLength is at most the size and recordLength at least 2, so the
    // subtraction and division below cannot underflow or divide by zero.
    Layout layout = parseHeader(bytes, bytes.size(), t.displayName);
    const std::uint64_t body = size - layout.headerLength;
    // Header 97, record length 16 and size 150 leave a 53-byte body, so 3 complete records; a
    // count of 4 is trimmed to 3, a count of 5 fails, and a count below 3 is kept, ignoring the
    // extra bytes.
    const std::uint64_t complete = body / layout.recordLength;
    std::uint64_t count = layout.recordCount;
    if (count > complete) {
        // One record short (or cut) at the end is an append that was interrupted before its
        // count was written back or after: the earlier records are intact, so keep them.
        if (count != complete + 1)
            t.fail("header counts " + std::to_string(count) + " records but the file holds " +
                   std::to_string(complete));
        count = complete;
    }

    t.layout = std::move(layout);
    t.header.assign(bytes, 0, t.layout.headerLength);
    // Only `count` records are loaded; a cut record at the end stays out of memory until
    // appendRecord overwrites it.
    const std::size_t used = static_cast<std::size_t>(count) * t.layout.recordLength;
    t.data.assign(bytes.begin() + std::ptrdiff_t(t.layout.headerLength),
                  bytes.begin() + std::ptrdiff_t(t.layout.headerLength + used));
    t.physical = static_cast<std::size_t>(count);
    t.visible = 0;
    // visible is recounted from the flags, since the header's count includes deleted records.
    for (std::size_t i = 0; i < t.physical; ++i)
        if (!t.deleted(i)) ++t.visible;
    t.fileSize = size;
    // Code page order: the .cpg sidecar, then the header's language driver byte, then Cp1252.
    if (auto cp = readCpg(t.actual))
        t.codePage = *cp;
    else if (auto ld = codePageFromLanguageDriver(t.layout.languageDriver))
        t.codePage = *ld;
    else
        t.codePage = CodePage::Cp1252;
    t.access = access;
    // The descriptor is stored only after everything loaded, so a throw above leaves the table
    // closed and the guard closes the file.
    t.fd = fd.release();
}

// Layout, header and paths survive close, so path() and fields() still answer; only the records
// are freed.
void Table::close() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->fd < 0) return;
    ::close(impl_->fd);  // releases the lock
    impl_->fd = -1;
    impl_->data.clear();
    impl_->data.shrink_to_fit();
    impl_->physical = 0;
    impl_->visible = 0;
}

bool Table::isOpen() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->fd >= 0;
}

Access Table::access() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->access;
}

// Exclusive access is required because the file under the table's name is replaced.
void Table::pack() {
    Impl& t = *impl_;
    std::lock_guard lock(t.mutex);
    t.requireOpen();
    if (t.access != Access::Exclusive) t.fail("pack needs the table opened for exclusive access");

    std::string bytes = t.header;
    // The copy's header carries the visible count, which equals the physical count once deleted
    // records are dropped.
    stampHeader(reinterpret_cast<unsigned char*>(bytes.data()),
                static_cast<std::uint32_t>(t.visible));
    std::vector<char> live;
    live.reserve(static_cast<std::size_t>(t.visible) * t.layout.recordLength);
    for (std::size_t i = 0; i < t.physical; ++i)
        if (!t.deleted(i))
            live.insert(live.end(), t.record(i), t.record(i) + t.layout.recordLength);
    bytes.append(live.begin(), live.end());
    bytes += static_cast<char>(kEndOfFile);

    // Written beside the table and renamed over it: until the rename the old file is whole,
    // after it the new one is.
    const auto folder =
        t.actual.has_parent_path() ? t.actual.parent_path() : std::filesystem::path(".");
    // Appended piece by piece: GCC 12 at -O3 warns falsely about "." + name.
    std::string name = ".";
    name += t.actual.filename().string();
    name += ".pack-XXXXXX";
    std::string tmp = (folder / name).string();
    // mkostemp fills in the six X's with a unique suffix; the copy sits in the table's own folder,
    // so the rename stays within one filesystem.
    FdGuard fd(::mkostemp(tmp.data(), O_CLOEXEC));
    if (fd.get() < 0) t.fail("cannot create the packed copy: " + errnoText());
    // Any failure once the copy exists removes it, keeping errno from the failed call for the
    // message.
    auto abandon = [&](const std::string& what) {
        const std::string why = errnoText();
        ::unlink(tmp.c_str());
        t.fail(what + ": " + why);
    };
    // The copy is locked before the rename, so the file under the table's name is never without
    // our exclusive lock.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) abandon("cannot lock the packed copy");
    struct stat st {};
    // The copy takes the old file's permission bits; if fstat fails it keeps mkostemp's owner-only
    // mode.
    if (::fstat(t.fd, &st) == 0) ::fchmod(fd.get(), st.st_mode & 07777);
    if (!writeAllAt(fd.get(), bytes.data(), bytes.size(), 0) || ::fsync(fd.get()) != 0)
        abandon("cannot write the packed copy");
    if (::rename(tmp.c_str(), t.actual.c_str()) != 0) abandon("cannot replace the table");
    // Makes the rename itself durable, not only the copy's contents.
    syncFolder(t.actual);

    ::close(t.fd);
    t.fd = fd.release();
    t.header.assign(bytes, 0, t.layout.headerLength);
    t.data = std::move(live);
    // Every remaining record is live, so physical now equals visible.
    t.physical = static_cast<std::size_t>(t.visible);
    t.fileSize = bytes.size();
}

const std::filesystem::path& Table::path() const {
    std::lock_guard lock(impl_->mutex);
    // Before the first successful open `actual` is empty, so the given name is reported.
    return impl_->actual.empty() ? impl_->given : impl_->actual;
}

const std::vector<FieldSpec>& Table::fields() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->layout.fields;
}

int Table::fieldIndex(std::string_view name) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->fieldIndexLocked(name);
}

int Table::recordCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->visible;
}

// Encodes the text into a blank buffer of the column's width and decodes it back, so cutting, code
// page conversion and blank trimming match what a stored field would give.
std::string Table::storedText(std::string_view fieldName, std::string_view text) const {
    const Impl& t = *impl_;
    std::lock_guard lock(t.mutex);
    t.requireOpen();
    const int i = t.fieldIndexLocked(fieldName);
    if (i < 0) t.fail("no field named " + std::string(fieldName));
    const FieldSpec& f = t.layout.fields[static_cast<std::size_t>(i)];
    std::string bytes(static_cast<std::size_t>(f.length), ' ');
    rindle::dbf::encodeText(f, t.codePage, text, bytes.data(), t.displayName);
    return decodeField(f, t.codePage, bytes.data(), t.displayName, 0).displayText();
}

std::string Table::codePageName() const {
    std::lock_guard lock(impl_->mutex);
    impl_->requireOpen();
    return rindle::dbf::codePageName(impl_->codePage);
}

}  // namespace rindle::dbf
