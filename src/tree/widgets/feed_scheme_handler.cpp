/*
 * Answers requests for the custom scheme by mapping the decoded URL path to a file under the
 * canonical feeds folder. fileFor rejects any path that contains "..", or that does not resolve
 * strictly inside the folder, and requestStarted then picks a reply. Missing or rejected files get
 * an escaped HTML message page. Stored .xml copies are sent as the HTML from transformStoredCopy,
 * and any other file is streamed with a MIME type guessed from its extension.
 */
#include "tree/widgets/feed_scheme_handler.h"

#include <QBuffer>
#include <QFile>
#include <QMimeDatabase>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <system_error>

#include "tree/xslt_page.h"

namespace rindle::tree {

namespace fs = std::filesystem;

namespace {

// A component-wise prefix test: the path must begin with every part of folder and have at least
// one part more, so the folder itself is not inside.
bool isInside(const fs::path& folder, const fs::path& canonical) {
    auto f = folder.begin();
    auto c = canonical.begin();
    for (; f != folder.end(); ++f, ++c)
        if (c == canonical.end() || *f != *c) return false;
    return c != canonical.end();
}

void replyBytes(QWebEngineUrlRequestJob* job, const QByteArray& type, const QByteArray& bytes) {
    auto* buffer = new QBuffer(job);  // the job owns what it sends
    buffer->setData(bytes);
    job->reply(type, buffer);
}

}  // namespace

FeedSchemeHandler::FeedSchemeHandler(fs::path feedsFolder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent) {
    std::error_code ec;
    // If canonicalising fails, the normalised path is kept, so comparisons still work on a
    // lexically clean form.
    folder_ = fs::weakly_canonical(feedsFolder, ec);
    if (ec) folder_ = feedsFolder.lexically_normal();
}

std::optional<fs::path> FeedSchemeHandler::fileFor(const QString& urlPath) const {
    const std::string relative = urlPath.toStdString();
    fs::path joined = folder_;
    // Empty, root and "." parts are dropped, so "/12.xml" joins as folder/12.xml.
    for (const auto& part : fs::path(relative)) {
        const std::string s = part.string();
        if (s.empty() || s == "/" || s == ".") continue;
        // A ".." part rejects the whole path rather than being resolved, even when the result
        // would stay inside the folder.
        if (s == "..") return std::nullopt;
        joined /= part;
    }
    std::error_code ec;
    // weakly_canonical resolves symbolic links in the existing part of the path, so a link that
    // points outside is caught by isInside.
    const fs::path canonical = fs::weakly_canonical(joined, ec);
    if (ec || !isInside(folder_, canonical)) return std::nullopt;
    return canonical;
}

QByteArray FeedSchemeHandler::messagePage(const QString& heading, const QString& text) {
    const QString page = QStringLiteral(
                             "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                             "<meta name=\"color-scheme\" content=\"light dark\"><title>%1</title>"
                             "<style>body{font:17px/1.6 \"Noto Sans\",\"DejaVu Sans\",sans-serif;"
                             "max-width:36rem;margin:4rem auto;padding:0 1.25rem;color:#1f2328;"
                             "background:#fbfbf9}h1{font-size:1.5rem;margin:0 0 .6rem}"
                             "p{color:#5f6670}@media (prefers-color-scheme:dark){body{"
                             "color:#e6e4df;background:#17181a}p{color:#a0a3a8}}</style></head>"
                             "<body><h1>%1</h1><p>%2</p></body></html>")
                             .arg(heading.toHtmlEscaped(), text.toHtmlEscaped());
    return page.toUtf8();
}

void FeedSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    // The path is fully percent-decoded before mapping, so encoded separators and dots are checked
    // like literal ones.
    const QString urlPath = job->requestUrl().path(QUrl::FullyDecoded);
    const std::optional<fs::path> file = fileFor(urlPath);
    if (!file) {
        replyBytes(job, "text/html",
                   messagePage(QStringLiteral("Not available"),
                               QStringLiteral("Only files of the Feeds folder are shown here.")));
        return;
    }
    const QString name = QString::fromStdString(file->filename().string());
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec)) {
        replyBytes(job, "text/html",
                   messagePage(QStringLiteral("This feed has no stored copy"),
                               QStringLiteral("The file %1 is missing from the Feeds folder. "
                                              "Refreshing the feed downloads it again.")
                                   .arg(name)));
        return;
    }
    // Only a ".xml" extension is transformed; the XSLT output or its error text is sent as HTML.
    if (file->extension() == ".xml") {
        const XsltPage page = transformStoredCopy(folder_, *file);
        if (!page.ok()) {
            replyBytes(job, "text/html",
                       messagePage(QStringLiteral("This feed cannot be shown"),
                                   QString::fromStdString(page.error)));
            return;
        }
        replyBytes(job, "text/html", QByteArray::fromStdString(page.html));
        return;
    }
    // Parenting the file to the job ties its lifetime to the request; if it cannot be opened, the
    // request fails as not found.
    auto* source = new QFile(QString::fromStdString(file->string()), job);
    if (!source->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The type comes from the file name only; the content is never inspected.
    const QByteArray type = QMimeDatabase()
                                .mimeTypeForFile(source->fileName(), QMimeDatabase::MatchExtension)
                                .name()
                                .toUtf8();
    job->reply(type, source);
}

}  // namespace rindle::tree
