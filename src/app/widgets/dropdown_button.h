#pragma once
// A toolbar button with a drop-down arrow at its right end: a left press on the arrow (the
// rightmost 16 pixels) opens its menu below the button, a press on the face does nothing, and
// optionally a right click anywhere on it opens the menu as well. The keyboard opens the menu
// with Space, Enter or Alt+Down while the button has the focus.
#include <QMenu>
#include <QToolButton>

namespace rindle::app {

class DropDownButton : public QToolButton {
    Q_OBJECT

public:
    static constexpr int ArrowWidth = 16;

    DropDownButton(const QString& caption, QMenu* menu, bool rightClickOpens, QWidget* parent);

    // Opens the menu below the button (the same as a press on the arrow).
    void openMenu();
    QMenu* dropDownMenu() const { return menu_; }

Q_SIGNALS:
    void menuRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    QMenu* menu_;
    bool rightClickOpens_;
};

}  // namespace rindle::app
