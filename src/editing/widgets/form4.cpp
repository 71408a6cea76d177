/*
 * Builds the feed properties dialog and records how the user closed it. The owner calls fill with
 * one feed's values and then showModal, which resets Answer and RefreshAnswer to "No" before the
 * modal run. OK sets Answer to "Yes" only when checkProperties accepts the title and link.
 * "Refresh this feed" sets RefreshAnswer to "Yes" and accepts. Cancel and the reject override both
 * end in RzBitBtn2Click, so both answers read "No" afterwards. The hidden Label1 and Label2 carry
 * the feed's ID and stored link for the owner to read back.
 */
#include "editing/widgets/form4.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editing/dialog_checks.h"
#include "editing/widgets/dialog_keys.h"
#include "editing/widgets/modal_runner.h"
#include "editing/widgets/named_control.h"
#include "platform/widgets/qt_prompter.h"

namespace rindle::editing {

TForm4* Form4 = nullptr;

namespace {

// fromStdString reads the bytes as UTF-8.
QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Properties"));

    RzGroupBox3 = named(new QGroupBox(this), "RzGroupBox3", QStringLiteral("Feed"));
    RzLabel1 = named(new QLabel(QStringLiteral("Title"), RzGroupBox3), "RzLabel1",
                     QStringLiteral("Title"));
    RzEdit1 = named(new QLineEdit(RzGroupBox3), "RzEdit1", QStringLiteral("Title"));
    RzLabel2 =
        named(new QLabel(QStringLiteral("Link"), RzGroupBox3), "RzLabel2", QStringLiteral("Link"));
    RzEdit2 = named(new QLineEdit(RzGroupBox3), "RzEdit2", QStringLiteral("Link"));
    RzLabel4 = named(new QLabel(QStringLiteral("Directory"), RzGroupBox3), "RzLabel4",
                     QStringLiteral("Directory"));
    ComboBox1 = named(new QComboBox(RzGroupBox3), "ComboBox1", QStringLiteral("Directory"));
    // The directory is display-only here, which is why fill disables the box again after refilling
    // it.
    ComboBox1->setEnabled(false);
    RzLabel1->setBuddy(RzEdit1);
    RzLabel2->setBuddy(RzEdit2);
    RzLabel4->setBuddy(ComboBox1);
    auto* grid = new QGridLayout(RzGroupBox3);
    grid->addWidget(RzLabel1, 0, 0);
    grid->addWidget(RzEdit1, 0, 1);
    grid->addWidget(RzLabel2, 1, 0);
    grid->addWidget(RzEdit2, 1, 1);
    grid->addWidget(RzLabel4, 2, 0);
    grid->addWidget(ComboBox1, 2, 1);

    RzLabel3 = named(new QLabel(QStringLiteral("Last Update: "), this), "RzLabel3",
                     QStringLiteral("Last update"));
    RzBitBtn3 = named(new QPushButton(QStringLiteral("Refresh this feed"), this), "RzBitBtn3",
                      QStringLiteral("Refresh this feed"));
    RzBitBtn1 =
        named(new QPushButton(QStringLiteral("OK"), this), "RzBitBtn1", QStringLiteral("OK"));
    RzBitBtn1->setDefault(true);
    RzBitBtn2 = named(new QPushButton(QStringLiteral("Cancel"), this), "RzBitBtn2",
                      QStringLiteral("Cancel"));
    // Not placed in any layout and hidden at once: they only hold the text fill writes so the
    // owner can read it back.
    Label1 = named(new QLabel(QStringLiteral("Label1"), this), "Label1", QStringLiteral("Feed ID"));
    Label2 =
        named(new QLabel(QStringLiteral("Label2"), this), "Label2", QStringLiteral("Stored link"));
    Label1->hide();
    Label2->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RzBitBtn3);
    buttons->addStretch(1);
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzGroupBox3);
    layout->addWidget(RzLabel3);
    layout->addLayout(buttons);
    // expandedTo keeps the larger of each dimension, so the dialog is never smaller than 420 by
    // 200; a size hint of 380 by 230 gives 420 by 230.
    setFixedSize(sizeHint().expandedTo(QSize(420, 200)));

    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
    // The key handling gets the same OK and Cancel handlers as the buttons, so a key press goes
    // through the same check and the same answer updates.
    installDialogKeys(
        *this, [this] { RzBitBtn1Click(); }, [this] { RzBitBtn2Click(); });
}

// Clearing first leaves the directory path as the box's single item, so no earlier feed's path
// remains selectable.
void TForm4::fill(const FeedProperties& properties) {
    ComboBox1->clear();
    ComboBox1->addItem(qt(properties.directoryPath));
    ComboBox1->setEnabled(false);
    RzEdit1->setText(qt(properties.title));
    RzEdit2->setText(qt(properties.link));
    RzLabel3->setText(qt(properties.updateLabel));
    Label1->setText(qt(properties.idText));
    Label2->setText(qt(properties.storedLink));
}

void TForm4::showModal() {
    FormActivate();
    runModal(*this);
}

// Runs before every modal showing, so an answer from an earlier showing never carries over.
void TForm4::FormActivate() {
    Answer = QStringLiteral("No");
    RefreshAnswer = QStringLiteral("No");
}

void TForm4::RzBitBtn1Click() {
    // A refusal is the message to show; the dialog stays open with focus on the title so the user
    // can correct it.
    if (auto refusal =
            checkProperties(RzEdit1->text().toStdString(), RzEdit2->text().toStdString())) {
        Answer = QStringLiteral("No");
        platform::boxPrompter().message(*refusal);
        RzEdit1->setFocus();
        return;
    }
    Answer = QStringLiteral("Yes");
    // RefreshAnswer stays at the "No" FormActivate set, so the owner can tell OK from Refresh.
    accept();
}

void TForm4::RzBitBtn2Click() {
    Answer = QStringLiteral("No");
    RefreshAnswer = QStringLiteral("No");
    // The base reject is called directly because this class's reject override calls back into this
    // method.
    QDialog::reject();
}

void TForm4::RzBitBtn3Click() {
    // No checkProperties here and Answer is left as FormActivate set it, so the edited title and
    // link are not marked as accepted.
    RefreshAnswer = QStringLiteral("Yes");
    accept();
}

void TForm4::reject() { RzBitBtn2Click(); }

}  // namespace rindle::editing
