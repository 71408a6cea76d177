/*
 * Builds the Skins dialog: an editable combo box filled from listSkins, and OK. Every showing
 * resets Answer to "No" through FormActivate. OK or Enter sets "Yes" and accepts; Escape rejects
 * and leaves "No". The caller reads Answer and the combo text once the dialog closes.
 */
#include "look/widgets/form9.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "look/skins.h"
#include "platform/app_paths.h"

namespace rindle::look {

TForm9* Form9 = nullptr;

TForm9::TForm9(QWidget* parent, std::filesystem::path appDir)
    : QDialog(parent),
      appDir_(appDir.empty() ? platform::executableDirectory() : std::move(appDir)) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Skins"));
    setFixedSize(264, 144);

    sComboBox1 = new QComboBox(this);
    sComboBox1->setObjectName(QStringLiteral("sComboBox1"));
    sComboBox1->setEditable(true);
    // A typed name is applied, never added to the list.
    sComboBox1->setInsertPolicy(QComboBox::NoInsert);
    sComboBox1->setGeometry(24, 32, 216, 26);

    sBitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    sBitBtn1->setObjectName(QStringLiteral("sBitBtn1"));
    sBitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    sBitBtn1->setDefault(true);
    sBitBtn1->setGeometry(88, 88, 88, 30);

    connect(sBitBtn1, &QPushButton::clicked, this, &TForm9::sBitBtn1Click);
    // lineEdit() exists only because setEditable(true) ran above. Filtering the combo, its line
    // edit and the button catches Enter and Escape wherever the focus is.
    for (QObject* o :
         {static_cast<QObject*>(sComboBox1), static_cast<QObject*>(sComboBox1->lineEdit()),
          static_cast<QObject*>(sBitBtn1)})
        o->installEventFilter(this);
    FormCreate();
}

void TForm9::FormCreate() {
    // Clearing first makes a repeated call rebuild the list rather than extend it.
    sComboBox1->clear();
    const SkinList list = listSkins(appDir_);
    for (const auto& name : list.names) sComboBox1->addItem(QString::fromStdString(name));
    // Shows the first skin folder's name, or empty text when there is none; "Off" is listed but
    // not preselected.
    sComboBox1->setEditText(QString::fromStdString(list.text));
}

void TForm9::FormActivate() { Answer = "No"; }

void TForm9::sBitBtn1Click() {
    Answer = "Yes";
    accept();
}

void TForm9::showEvent(QShowEvent* event) {
    // Answer is reset before the base class shows the dialog, so a "Yes" from an earlier opening
    // never carries into this one.
    FormActivate();
    QDialog::showEvent(event);
}

// sComboBox1KeyDown and sBitBtn1KeyDown: Enter accepts, Escape closes with Answer unchanged.
bool TForm9::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sBitBtn1Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Escape leaves Answer as FormActivate set it, "No", unless OK already ran in this
            // opening.
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace rindle::look
