/*
 * Builds the name-input dialog and runs its OK check: an accepted name sets Answer to "Yes" and
 * closes, a refused one shows the message and keeps the dialog open.
 */
#include "editing/widgets/form2.h"

#include <QHBoxLayout>

#include "editing/dialog_checks.h"
#include "editing/widgets/dialog_keys.h"
#include "editing/widgets/modal_runner.h"
#include "platform/widgets/qt_prompter.h"

namespace rindle::editing {

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("INPUT NAME"));

    RzEdit1 = new QLineEdit(this);
    RzEdit1->setObjectName(QStringLiteral("RzEdit1"));
    RzEdit1->setAccessibleName(QStringLiteral("Name"));
    QFont bold = RzEdit1->font();
    bold.setBold(true);
    RzEdit1->setFont(bold);
    RzEdit1->setMinimumWidth(220);

    sBitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    sBitBtn1->setObjectName(QStringLiteral("sBitBtn1"));
    sBitBtn1->setAccessibleName(QStringLiteral("OK"));
    sBitBtn1->setDefault(true);

    auto* row = new QHBoxLayout(this);
    row->addWidget(RzEdit1, 1);
    row->addWidget(sBitBtn1);
    // The fixed size constraint keeps the dialog at its layout's size hint, so it cannot be
    // resized.
    row->setSizeConstraint(QLayout::SetFixedSize);

    connect(sBitBtn1, &QPushButton::clicked, this, [this] { sBitBtn1Click(); });
    // Enter in the field runs the same check as the button, and Escape rejects without touching
    // Answer.
    installDialogKeys(
        *this, [this] { sBitBtn1Click(); }, [this] { reject(); });
}

void TForm2::showModal() {
    FormActivate();
    runModal(*this);
}

void TForm2::FormActivate() { RzEdit1->setFocus(); }

void TForm2::sBitBtn1Click() {
    if (auto refusal = checkDirectoryName(RzEdit1->text().toStdString())) {
        platform::boxPrompter().message(*refusal);
        // Focus goes back to the field so the name can be typed again straight after the message.
        RzEdit1->setFocus();
        return;
    }
    Answer = QStringLiteral("Yes");
    accept();
}

}  // namespace rindle::editing
