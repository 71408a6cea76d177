#include "platform/xml/load.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include "platform/http/fetch.h"
#include "platform/xml/parser_setup.h"
#include "platform/xml/sanitize.h"

namespace rindle::platform::xml {

namespace {

const std::string kTooLarge =
    "the document is larger than " + std::to_string(kMaxDocumentBytes >> 20) + " MiB";

// The first fatal error (or, failing that, the first error) the parser reported.
struct ErrorCapture {
    std::string text;
    int level = 0;
};

void captureError(void* userData, xmlErrorPtr error) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
    auto* capture = ctxt ? static_cast<ErrorCapture*>(ctxt->_private) : nullptr;
    if (!capture || !error || error->level < XML_ERR_ERROR) return;
    if (!capture->text.empty() && capture->level >= error->level) return;
    std::string message = error->message ? error->message : "unknown XML error";
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    capture->text = "line " + std::to_string(error->line) + ": " + message;
    capture->level = error->level;
}

struct CtxtFree {
    void operator()(xmlParserCtxtPtr c) const { xmlFreeParserCtxt(c); }
};

}  // namespace

LoadResult loadFromMemory(std::string_view bytes, const std::string& name) {
    prepareThread();
    LoadResult result;
    if (bytes.empty()) {
        result.error = "Document is empty";
        return result;
    }
    if (bytes.size() > kMaxDocumentBytes || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        result.error = kTooLarge;
        return result;
    }
    std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
    if (!ctxt) {
        result.error = "out of memory";
        return result;
    }
    ErrorCapture capture;
    ctxt->_private = &capture;
    ctxt->sax->serror = captureError;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()),
                                      name.c_str(), nullptr, parseOptions());
    if (!doc) {
        result.error = capture.text.empty() ? "not a well-formed XML document" : capture.text;
        return result;
    }
    detail::sanitize(doc);
    result.document = Document(doc);
    return result;
}

LoadResult loadFromFile(const std::filesystem::path& path) {
    LoadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return result;
    }
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::size_t>(info.st_size) <= kMaxDocumentBytes)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = "cannot read " + path.string() + ": " + std::strerror(errno);
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > kMaxDocumentBytes) {
            ::close(fd);
            result.error = kTooLarge;
            return result;
        }
    }
    ::close(fd);
    return loadFromMemory(bytes, path.string());
}

LoadResult loadFromSource(const std::string& source) {
    if (!http::isHttpUrl(source)) return loadFromFile(source);
    http::FetchOptions options;
    options.maxBodyBytes = kMaxDocumentBytes;
    http::FetchResult fetched = http::fetch(source, options);
    if (!fetched.ok || fetched.notModified) {
        LoadResult result;
        result.error = fetched.error.empty() ? "download failed" : fetched.error;
        return result;
    }
    return loadFromMemory(fetched.body,
                          fetched.effectiveUrl.empty() ? source : fetched.effectiveUrl);
}

}  // namespace rindle::platform::xml
