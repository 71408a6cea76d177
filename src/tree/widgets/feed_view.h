#pragma once
// The browser pane of the main window (CppWebBrowser1). Local files of the Feeds/ folder are
// served through a URL scheme of ours ("rindle:/<path below Feeds>"): a stored feed copy is
// transformed by its own xml-stylesheet with libxslt here (the engine's XSLT support is going
// away, and setHtml fails silently past 2 MB), and its sibling files (stylesheets, pictures,
// the start page) are served as they are. Nothing outside Feeds/ is ever served. Feed pages
// run no script; links followed in the pane work, web addresses navigate normally.
//
// Starting the engine takes longer than everything else at program start, so the pane starts
// it only once the window has been painted (or on the first turn of the event loop when the
// pane is not shown at all); what is asked of it before then is done as soon as it runs.
#include <QString>
#include <QUrl>
#include <QWidget>
#include <filesystem>
#include <optional>

class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace rindle::tree {

class FeedSchemeHandler;

class FeedView : public QWidget {
    Q_OBJECT

public:
    // The scheme's name ("rindle").
    static const char* scheme();
    // Registers our URL scheme with the engine; must run before QApplication is constructed.
    // Happens by itself at program start in every program that links this class; calling it
    // again does nothing.
    static void registerUrlScheme();

    // feedsFolder: the Feeds/ folder of the application directory; empty = the one beside the
    // running executable.
    explicit FeedView(QWidget* parent = nullptr, std::filesystem::path feedsFolder = {});
    ~FeedView() override;

    const std::filesystem::path& feedsFolder() const { return feedsFolder_; }

    // The browser's home page: an empty page.
    void goHome();
    // Shows a local file. A file inside Feeds/ is served through our scheme (an XML file with
    // its stylesheet applied); a missing file, or one outside Feeds/, shows a page of ours that
    // says so.
    void navigateToFile(const std::filesystem::path& path);

    // Any address, as a browser would load it.
    void load(const QUrl& url);

    // The address of the page shown (or being loaded), for tests and the address watcher.
    QUrl currentUrl() const;
    // The title of the page shown.
    QString title() const;
    // The engine then starts when startEngine() is called, or two seconds after the first
    // paint at the latest: the main window has its tree filled first.
    void deferEngineStart() { deferred_ = true; }
    // Starts the engine (once) and carries out what was asked before.
    void startEngine();
    // The engine's view, once it runs (nullptr before).
    QWebEngineView* engineView() const { return view_; }
    // Our URL for a file inside Feeds/ (empty when the path lies outside it).
    QUrl urlForFile(const std::filesystem::path& path) const;

Q_SIGNALS:
    // A page finished loading (ok false on failure), with its address and title.
    void pageLoaded(bool ok, const QUrl& url, const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setHtmlPage(const QString& html);

    std::filesystem::path feedsFolder_;
    QWebEngineView* view_ = nullptr;
    // Asked for before the engine ran: the last address, or our small page.
    QUrl pendingUrl_;
    std::optional<QString> pendingHtml_;
    bool startScheduled_ = false;
    bool deferred_ = false;
    QWebEngineProfile* profile_ = nullptr;
    FeedSchemeHandler* handler_ = nullptr;
    QWebEnginePage* page_ = nullptr;
};

}  // namespace rindle::tree
