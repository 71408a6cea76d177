#pragma once
// A label that acts as a web link: a press of the left button opens its address in the
// desktop's default browser, and while the pointer is over it the label's font turns italic and
// grows a little. Attached to an existing label, so the window's own labels keep their names.
#include <QFont>
#include <QLabel>
#include <QObject>
#include <QUrl>
#include <functional>

namespace rindle::look {

class WebLink : public QObject {
    Q_OBJECT
public:
    // Opens addresses; the desktop's browser by default, a recorder in tests.
    using Opener = std::function<void(const QUrl&)>;

    // Becomes a child of `label`. An empty or invalid `url` makes the label inert.
    WebLink(QLabel* label, QUrl url);

    void setUrl(const QUrl& url);
    QUrl url() const { return url_; }

    static void setOpener(Opener opener);  // nullptr restores the desktop's browser
    static void open(const QUrl& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* label_;
    QUrl url_;
    QFont normalFont_;
    QFont hoverFont_;
};

}  // namespace rindle::look
