/*
 * Installs one key filter on a dialog and on its text fields, drop-downs, buttons and item views;
 * the filter turns Escape into the cancel action and Enter into OK or a button press. The filter
 * is parented to the dialog, so it lives as long as the dialog.
 */
#include "editing/widgets/dialog_keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

namespace rindle::editing {

namespace {

class DialogKeyFilter : public QObject {
public:
    DialogKeyFilter(QDialog& dialog, std::function<void()> ok, std::function<void()> cancel)
        : QObject(&dialog), ok_(std::move(ok)), cancel_(std::move(cancel)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only key presses are judged; every other event goes on to the watched object.
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            cancel_();
            return true;
        }
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        // A check box is a button too, but Enter there acts as OK like in the fields.
        if (auto* button = qobject_cast<QAbstractButton*>(watched);
            button && !qobject_cast<QCheckBox*>(watched)) {
            button->click();
            return true;
        }
        // An open drop-down list takes Enter for choosing its item.
        if (auto* combo = qobject_cast<QComboBox*>(watched);
            combo && combo->view() && combo->view()->isVisible())
            return false;
        ok_();
        return true;
    }

private:
    std::function<void()> ok_;
    std::function<void()> cancel_;
};

}  // namespace

void installDialogKeys(QDialog& dialog, std::function<void()> ok, std::function<void()> cancel) {
    // Only children that exist now get the filter, so this must run after all controls are made.
    auto* filter = new DialogKeyFilter(dialog, std::move(ok), std::move(cancel));
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child) ||
            qobject_cast<QAbstractButton*>(child) || qobject_cast<QAbstractItemView*>(child))
            child->installEventFilter(filter);
    }
    // The dialog itself is watched too, so keys that reach the dialog rather than a watched child
    // are handled the same way.
    dialog.installEventFilter(filter);
}

}  // namespace rindle::editing
