/*
 * Turns a QLabel into a clickable link. A WebLink child of the label filters the label's events:
 * it uses an italic, larger font while the pointer is over the label and opens its URL on a left
 * press. Every link opens through one process-wide opener, which tests can replace; with none set,
 * the desktop's default handler gets the URL.
 */
#include "look/widgets/web_link.h"

#include <QDesktopServices>
#include <QEvent>
#include <QMouseEvent>

namespace rindle::look {

namespace {
WebLink::Opener& opener() {
    // A function-local static shared by every WebLink, empty until setOpener is called.
    static WebLink::Opener current;
    return current;
}

QFont hoverFontOf(const QFont& normal) {
    QFont f = normal;
    f.setItalic(true);
    // Italic and 15% larger: a 10-point font shows at 11.5 points while the pointer is over it.
    f.setPointSizeF(normal.pointSizeF() * 1.15);
    return f;
}

}  // namespace

WebLink::WebLink(QLabel* label, QUrl url)
    : QObject(label),
      label_(label),
      normalFont_(label->font()),
      hoverFont_(hoverFontOf(normalFont_)) {
    label_->installEventFilter(this);
    setUrl(url);
}

void WebLink::setUrl(const QUrl& url) {
    url_ = url;
    // Only a valid, non-empty URL gets the hand cursor and a tooltip; any other URL leaves the
    // label looking inert.
    const bool live = url_.isValid() && !url_.isEmpty();
    label_->setCursor(live ? Qt::PointingHandCursor : Qt::ArrowCursor);
    label_->setToolTip(live ? url_.toString() : QString());
}

void WebLink::setOpener(Opener o) { opener() = std::move(o); }

void WebLink::open(const QUrl& url) {
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(url);
}

bool WebLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label_) {
        switch (event->type()) {
            case QEvent::Enter:
                label_->setFont(hoverFont_);
                break;
            case QEvent::Leave:
                label_->setFont(normalFont_);
                break;
            case QEvent::MouseButtonPress:
                // Other buttons, and presses on a dead URL, fall through to the default handling,
                // so the label still receives them.
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                    url_.isValid() && !url_.isEmpty()) {
                    open(url_);
                    return true;
                }
                break;
            default:
                break;
        }
    }
    // Enter and Leave are never consumed, so the label still receives them too.
    return QObject::eventFilter(watched, event);
}

}  // namespace rindle::look
