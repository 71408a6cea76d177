#include "platform/x11/global_press.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include "platform/x11/raw_buttons.h"

namespace rindle::platform::x11 {

GlobalPress::GlobalPress(QObject* parent) : QObject(parent) {}

GlobalPress::~GlobalPress() { delete notifier_; }

bool GlobalPress::connect() {
    if (buttons_) return true;
    if (failed_) return false;
    failed_ = true;  // until every step below has passed
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        reason_ = QStringLiteral("the desktop is not an X11 session (platform %1)")
                      .arg(QGuiApplication::platformName());
        return false;
    }
    auto buttons = std::make_unique<RawButtons>();
    std::string why;
    if (!buttons->open(why)) {
        reason_ = QString::fromStdString(why);
        return false;
    }
    buttons_ = std::move(buttons);
    failed_ = false;
    notifier_ = new QSocketNotifier(buttons_->fd(), QSocketNotifier::Read, this);
    notifier_->setEnabled(false);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, &GlobalPress::drain);
    return true;
}

bool GlobalPress::install() {
    if (!connect()) return false;
    if (watching_) return true;
    if (!buttons_->select(true)) {
        reason_ = QStringLiteral("the X server refused the raw button events");
        return false;
    }
    notifier_->setEnabled(true);
    watching_ = everInstalled_ = true;
    return true;
}

void GlobalPress::remove() {
    if (!buttons_ || !watching_) return;
    buttons_->select(false);
    notifier_->setEnabled(false);
    watching_ = false;
}

void GlobalPress::drain() {
    // Read everything first: the look that a press starts may open a modal box whose event loop
    // brings us back here, so nothing may be half-read when the signal goes out.
    const int endedPresses = buttons_->drainEndedLeftPresses();
    for (int i = 0; i < endedPresses && watching_; ++i) Q_EMIT leftPressed();
}

}  // namespace rindle::platform::x11
