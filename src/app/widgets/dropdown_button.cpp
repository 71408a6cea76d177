#include "app/widgets/dropdown_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

namespace rindle::app {

DropDownButton::DropDownButton(const QString& caption, QMenu* menu, bool rightClickOpens,
                               QWidget* parent)
    : QToolButton(parent), menu_(menu), rightClickOpens_(rightClickOpens) {
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setFocusPolicy(Qt::StrongFocus);
    setAutoRaise(true);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void DropDownButton::openMenu() {
    Q_EMIT menuRequested();
    if (!menu_) return;
    setDown(true);
    menu_->exec(mapToGlobal(QPoint(0, height())));
    setDown(false);
}

void DropDownButton::mousePressEvent(QMouseEvent* event) {
    const bool onArrow = event->position().x() >= width() - ArrowWidth;
    if (event->button() == Qt::LeftButton && onArrow) {
        event->accept();
        openMenu();
        return;
    }
    if (event->button() == Qt::RightButton && rightClickOpens_) {
        event->accept();
        return;  // opened on release, as a right click
    }
    // A press on the face does nothing.
    event->accept();
}

void DropDownButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && rightClickOpens_ && rect().contains(event->pos())) {
        event->accept();
        openMenu();
        return;
    }
    event->accept();
}

void DropDownButton::keyPressEvent(QKeyEvent* event) {
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter || altDown) {
        event->accept();
        openMenu();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void DropDownButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    // The arrow strip: a separator line and a down arrow in the rightmost 16 pixels.
    QPainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QRect arrow(width() - ArrowWidth, 0, ArrowWidth, height());
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(arrow.topLeft() + QPoint(0, 4), arrow.bottomLeft() - QPoint(0, 4));
    QStyleOption arrowOption = option;
    arrowOption.rect = arrow.adjusted(3, 0, -3, 0);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrowOption, &p, this);
}

QSize DropDownButton::sizeHint() const {
    QSize size = QToolButton::sizeHint();
    return {size.width() + ArrowWidth, size.height()};
}

}  // namespace rindle::app
