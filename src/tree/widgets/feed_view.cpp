#include "tree/widgets/feed_view.h"

#include <QQuickWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/app_paths.h"
#include "tree/widgets/feed_scheme_handler.h"

namespace rindle::tree {

namespace fs = std::filesystem;

namespace {

// Our pages (feeds and the start page) run no script; pages of the web followed from them
// work as they do in any browser. The choice is made for each navigation of the main frame.
class FeedPage : public QWebEnginePage {
public:
    FeedPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
        settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (isMainFrame)
            settings()->setAttribute(QWebEngineSettings::JavascriptEnabled,
                                     url.scheme() != QLatin1String(FeedView::scheme()));
        return true;
    }
    // A link asking for a new window opens in the pane itself.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
};

// RINDLE_TRACE_VIEWER=1 writes every finished page load to stderr (used by the end-to-end
// test to see what the pane shows).
bool traceViewer() {
    static const bool on = [] {
        const char* v = std::getenv("RINDLE_TRACE_VIEWER");
        return v && *v == '1';
    }();
    return on;
}

bool isInside(const fs::path& folder, const fs::path& canonical) {
    auto f = folder.begin();
    auto c = canonical.begin();
    for (; f != folder.end(); ++f, ++c)
        if (c == canonical.end() || *f != *c) return false;
    return c != canonical.end();
}

}  // namespace

const char* FeedView::scheme() { return "rindle"; }

void FeedView::registerUrlScheme() {
    static const bool registered = [] {
        QWebEngineUrlScheme s(scheme());
        s.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        s.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
        QWebEngineUrlScheme::registerScheme(s);
        return true;
    }();
    (void)registered;
}

namespace {
// Every program that has a feed pane registers the scheme before its main() runs, so before
// any QApplication exists, as the engine requires (tests and benchmarks included).
[[maybe_unused]] const bool kSchemeRegisteredAtStart = (FeedView::registerUrlScheme(), true);
}  // namespace

FeedView::FeedView(QWidget* parent, fs::path feedsFolder) : QWidget(parent) {
    if (feedsFolder.empty()) feedsFolder = platform::executableDirectory() / "Feeds";
    std::error_code ec;
    feedsFolder_ = fs::weakly_canonical(feedsFolder, ec);
    if (ec) feedsFolder_ = feedsFolder.lexically_normal();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setAutoFillBackground(true);
    // The engine draws through a texture-backed widget. A window that gains such a child after
    // it was shown is destroyed and made anew by Qt (another window to the desktop, a flicker);
    // one present from the start, hidden, has the window made right the first time.
    auto* textureChild = new QQuickWidget(this);
    textureChild->setObjectName(QStringLiteral("EngineSurfacePrimer"));
    textureChild->hide();
    // A pane never shown starts its engine on the first turn of the event loop; a shown one
    // waits for its first paint.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) startEngine();
    });
}

void FeedView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (view_ || startScheduled_) return;
    startScheduled_ = true;
    QTimer::singleShot(deferred_ ? 2000 : 0, this, [this] { startEngine(); });
}

void FeedView::startEngine() {
    if (view_) return;
    // A profile of our own, kept in memory: the scheme handler belongs to it alone, and the
    // pane leaves no cache or cookies on disk.
    profile_ = new QWebEngineProfile(this);
    handler_ = new FeedSchemeHandler(feedsFolder_, profile_);
    profile_->installUrlSchemeHandler(scheme(), handler_);
    view_ = new QWebEngineView(this);
    view_->setObjectName(QStringLiteral("FeedEngineView"));
    view_->setAccessibleName(accessibleName());
    page_ = new FeedPage(profile_, view_);
    view_->setPage(page_);
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        const QUrl shown = page_->url();
        const QString pageTitle = page_->title();
        if (traceViewer())
            std::fprintf(stderr, "viewer: loaded ok=%d url=%s title=%s\n", ok ? 1 : 0,
                         shown.toString().toUtf8().constData(), pageTitle.toUtf8().constData());
        Q_EMIT pageLoaded(ok, shown, pageTitle);
    });
    layout()->addWidget(view_);
    setFocusProxy(view_);
    if (pendingHtml_) {
        page_->setHtml(*pendingHtml_, QUrl(QStringLiteral("about:blank")));
    } else if (!pendingUrl_.isEmpty()) {
        page_->load(pendingUrl_);
    }
    pendingHtml_.reset();
    pendingUrl_.clear();
}

FeedView::~FeedView() {
    // The page must go before its profile.
    delete view_;
    view_ = nullptr;
    page_ = nullptr;
    delete profile_;
    profile_ = nullptr;
}

void FeedView::load(const QUrl& url) {
    if (!view_) {
        pendingUrl_ = url;
        pendingHtml_.reset();
        return;
    }
    page_->load(url);
}

void FeedView::setHtmlPage(const QString& html) {
    if (!view_) {
        pendingHtml_ = html;
        pendingUrl_ = QUrl(QStringLiteral("about:blank"));
        return;
    }
    page_->setHtml(html, QUrl(QStringLiteral("about:blank")));
}

QString FeedView::title() const { return page_ ? page_->title() : QString(); }

void FeedView::goHome() { load(QUrl(QStringLiteral("about:blank"))); }

QUrl FeedView::urlForFile(const fs::path& path) const {
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(path, ec);
    if (ec || !isInside(feedsFolder_, full)) return {};
    QUrl url;
    url.setScheme(QString::fromLatin1(scheme()));
    url.setPath(QStringLiteral("/") +
                QString::fromStdString(full.lexically_relative(feedsFolder_).generic_string()));
    return url;
}

void FeedView::navigateToFile(const fs::path& path) {
    const QUrl url = urlForFile(path);
    if (url.isEmpty()) {
        // Small and ours: the engine's 2 MB limit for pages set directly does not matter here.
        setHtmlPage(QString::fromUtf8(FeedSchemeHandler::messagePage(
            QStringLiteral("Not available"),
            QStringLiteral("Only files of the Feeds folder are shown here."))));
        return;
    }
    load(url);
}

QUrl FeedView::currentUrl() const { return page_ ? page_->url() : pendingUrl_; }

}  // namespace rindle::tree
