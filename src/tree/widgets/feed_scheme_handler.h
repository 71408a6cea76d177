#pragma once
// Serves our URL scheme from the Feeds folder: "rindle:/12.xml" is the stored copy 12.xml with
// its stylesheet applied, any other file below the folder is sent as it is, with the type its
// name says. Nothing outside the folder is ever read; a missing or unusable file gives a page
// of ours that says so.
#include <QByteArray>
#include <QString>
#include <QWebEngineUrlSchemeHandler>
#include <filesystem>
#include <optional>

namespace rindle::tree {

class FeedSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    FeedSchemeHandler(std::filesystem::path feedsFolder, QObject* parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // The file a URL path ("/12.xml") names inside the folder; nullopt when it would lie
    // outside (after resolving "..", symbolic links and all).
    std::optional<std::filesystem::path> fileFor(const QString& urlPath) const;

    // A small page of ours with a heading and an explanation (plain text, escaped here).
    static QByteArray messagePage(const QString& heading, const QString& text);

private:
    std::filesystem::path folder_;  // canonical when it exists
};

}  // namespace rindle::tree
