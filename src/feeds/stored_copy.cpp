/*
 * Saves a feed's document to its file under Feeds, then rewrites that file in place to add the
 * stylesheet instruction and turn every line break into CR LF. insertAt runs the rewrite passes
 * under storedCopyRewriteMutex, because all rewrites share the single temp.bak file. The first
 * pass places the instruction after the first piece holding "?xml". Only if no piece held it, a
 * second pass over the rewritten file puts it at the very start. ResolveStoredCopy refuses any
 * name that would lead outside the Feeds folder.
 */
#include "feeds/stored_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>

#include "feeds/job_locks.h"
#include "platform/app_paths.h"

namespace rindle::feeds {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCannotOpenInput = "Cannot open input file.";
constexpr const char* kCannotOpenOutput = "Cannot open output file.";

// Reads a whole regular file; false when it cannot be opened or read.
bool readWhole(const fs::path& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // fstat on the open descriptor rejects directories and other non-regular files; st_size is
    // only used to reserve space.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    out.clear();
    out.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried; any other error abandons the file.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// Copies text with every line break (LF or CR LF) written as CR LF.
void appendWithCrLf(std::string_view text, std::string& out) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            out.append(text.substr(pos));
            return;
        }
        std::size_t end = nl;
        if (end > pos && text[end - 1] == '\r') --end;
        out.append(text.substr(pos, end - pos));
        out.append("\r\n");
        pos = nl + 1;
    }
}

// One line of the input (a line break ends it; its break is not part of `content`) is taken
// in pieces of at most 254 characters, each handled as a line of its own: the instruction,
// while pending, goes directly behind the first piece that contains "?xml".
void copyWithInstruction(std::string_view in, bool& pending, std::string& out) {
    std::size_t pos = 0;
    // Lines are processed only while the instruction is pending; once placed, the rest goes
    // through appendWithCrLf. For example, a 600-character line splits into pieces at 0, 254 and
    // 508. A "?xml" that straddles a piece boundary is not matched.
    while (pos < in.size() && pending) {
        const std::size_t nl = in.find('\n', pos);
        const bool hasBreak = nl != std::string_view::npos;
        const std::size_t lineEnd = hasBreak ? nl : in.size();
        std::size_t contentEnd = lineEnd;
        if (hasBreak && contentEnd > pos && in[contentEnd - 1] == '\r') --contentEnd;
        std::size_t p = pos;
        do {
            const std::size_t pieceEnd = std::min(p + kRewritePieceLength, contentEnd);
            const std::string_view piece = in.substr(p, pieceEnd - p);
            out.append(piece);
            // The CR LF goes before the instruction, so "<?xml ...?>\n" is followed by the
            // instruction at the start of the next line. An empty line runs the loop once and
            // emits just CR LF.
            if (pieceEnd == contentEnd && hasBreak) out.append("\r\n");
            if (pending && piece.find("?xml") != std::string_view::npos) {
                out.append(kStylesheetInstruction);
                pending = false;
            }
            p = pieceEnd;
        } while (p < contentEnd);
        pos = hasBreak ? nl + 1 : in.size();
    }
    appendWithCrLf(in.substr(pos), out);
}

bool writeWhole(std::FILE* f, const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose runs even after a short write, so the FILE is always released.
    return std::fclose(f) == 0 && written;
}

// One pass of the rewrite through the temporary file. With `instructionFirst` the instruction
// opens the file; otherwise it follows the first piece holding "?xml", if any.
bool rewritePass(const fs::path& file, const fs::path& temp, bool instructionFirst, bool& pending,
                 platform::Prompter& prompter) {
    std::string input;
    const bool inputOpen = readWhole(file, input);
    std::FILE* output = std::fopen(temp.c_str(), "wb");
    if (!inputOpen) prompter.message(kCannotOpenInput);
    if (!output) prompter.message(kCannotOpenOutput);
    if (!inputOpen || !output) {
        if (output) std::fclose(output);
        return false;
    }
    std::string text;
    text.reserve(input.size() + input.size() / 32 + kStylesheetInstruction.size() + 2);
    if (instructionFirst) {
        text.append(kStylesheetInstruction);
        pending = false;
        appendWithCrLf(input, text);
    } else {
        copyWithInstruction(input, pending, text);
    }
    std::error_code ec;
    if (!writeWhole(output, text)) {
        prompter.message(kCannotOpenOutput);
        fs::remove(temp, ec);
        return false;
    }
    // rename() replaces the stored file in one step, so it is never missing in between.
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool insertAt(const fs::path& file, const fs::path& temp, platform::Prompter& prompter) {
    std::lock_guard lock(storedCopyRewriteMutex());
    bool pending = true;
    if (!rewritePass(file, temp, false, pending, prompter)) return false;
    // The instruction is still pending only when no piece contained "?xml". The second pass then
    // reads the file just rewritten and puts the instruction first.
    if (!pending) return true;
    return rewritePass(file, temp, true, pending, prompter);
}

fs::path tempFile(const fs::path& appDir) {
    std::error_code ec;
    // If canonicalising fails, the plain joined path is used.
    fs::path folder = fs::weakly_canonical(appDir / kFeedsFolder, ec);
    if (ec) folder = appDir / kFeedsFolder;
    return folder / kRewriteTempName;
}

}  // namespace

std::string StoredCopyFileName(long long id) {
    // For example, id 12 gives "\Feeds\12.xml" with backslashes.
    return std::string("\\") + kFeedsFolder + "\\" + std::to_string(id) + ".xml";
}

fs::path ResolveStoredCopy(const fs::path& appDir, std::string_view filename) {
    return platform::resolveInside(appDir, filename, kFeedsFolder).value_or(fs::path());
}

StoreResult StoreFeedCopy(const platform::xml::Document& document, const fs::path& appDir,
                          std::string_view filename, platform::Prompter& prompter) {
    StoreResult result;
    const fs::path file = ResolveStoredCopy(appDir, filename);
    if (file.empty()) {
        result.error = "the stored copy's name \"" + std::string(filename) +
                       "\" does not lead into the Feeds folder";
        return result;
    }
    // On a save failure, the error text is whatever saveToFile put into result.error.
    if (!document.saveToFile(file, kStoredCopyEncoding, &result.error)) return result;
    if (!insertAt(file, tempFile(appDir), prompter)) {
        result.error = "the stylesheet instruction could not be added to " + file.string();
        return result;
    }
    result.ok = true;
    return result;
}

bool InsertStylesheet(const fs::path& appDir, std::string_view filename,
                      platform::Prompter& prompter) {
    const fs::path file = ResolveStoredCopy(appDir, filename);
    if (file.empty()) {
        prompter.message(kCannotOpenInput);
        return false;
    }
    return insertAt(file, tempFile(appDir), prompter);
}

}  // namespace rindle::feeds
