/*
 * Builds the add-feed dialog and turns its entries into an add-feed request. FormActivate sets
 * Answer to "No" before each modal run, OK sets it to "Yes" only when checkAddFeed accepts, and
 * Cancel, Escape and the close box all end in RzBitBtn2Click. The directory box's enabled state
 * later decides whether request() names the directory by title or by ID.
 */
#include "editing/widgets/form3.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editing/dialog_checks.h"
#include "editing/widgets/dialog_keys.h"
#include "editing/widgets/modal_runner.h"
#include "editing/widgets/named_control.h"
#include "platform/widgets/qt_prompter.h"

namespace rindle::editing {

TForm3* Form3 = nullptr;

namespace {

// The address field starts with this prefix and is reset to it, so it is not empty unless the user
// clears it.
constexpr const char* kAddressStart = "http://";

QGroupBox* framed(QWidget* parent, const char* objectName, const QString& caption,
                  std::initializer_list<QWidget*> children) {
    auto* box = named(new QGroupBox(caption, parent), objectName, caption);
    auto* layout = new QVBoxLayout(box);
    for (QWidget* child : children) layout->addWidget(child);
    return box;
}

}  // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Add Rss/Atom/Blog"));

    RzEdit1 = named(new QLineEdit(this), "RzEdit1", QStringLiteral("Name of the feed"));
    CheckBox1 = named(new QCheckBox(QStringLiteral("Use title feed"), this), "CheckBox1",
                      QStringLiteral("Use title feed"));
    RzEdit2 = named(new QLineEdit(QString::fromLatin1(kAddressStart), this), "RzEdit2",
                    QStringLiteral("Address of the feed"));
    ComboBox1 = named(new QComboBox(this), "ComboBox1", QStringLiteral("Directory"));
    // Editable with NoInsert: a typed title is read through currentText but never added to the
    // list.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->clearEditText();
    RzBitBtn1 =
        named(new QPushButton(QStringLiteral("OK"), this), "RzBitBtn1", QStringLiteral("OK"));
    RzBitBtn1->setDefault(true);
    RzBitBtn2 = named(new QPushButton(QStringLiteral("Cancel"), this), "RzBitBtn2",
                      QStringLiteral("Cancel"));
    // Label1 holds the directory ID text for request() and stays hidden; its text changes only
    // when applyDirectoryChoice has an ID.
    Label1 =
        named(new QLabel(QStringLiteral("Label2"), this), "Label1", QStringLiteral("Directory ID"));
    Label2 = named(new QLabel(QStringLiteral("Label2"), this), "Label2", QStringLiteral("Unused"));
    Label1->hide();
    Label2->hide();

    RzGroupBox1 =
        framed(this, "RzGroupBox1", QStringLiteral("Name Rss Feed"), {RzEdit1, CheckBox1});
    sGroupBox1 = framed(this, "sGroupBox1", QStringLiteral("Url Rss Feed"), {RzEdit2});
    RzGroupBox3 = framed(this, "RzGroupBox3", QStringLiteral("Directory"), {ComboBox1});

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzGroupBox1);
    layout->addWidget(sGroupBox1);
    layout->addWidget(RzGroupBox3);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(261, 294)));

    setTabOrder(RzEdit1, CheckBox1);
    setTabOrder(CheckBox1, RzEdit2);
    setTabOrder(RzEdit2, ComboBox1);
    setTabOrder(ComboBox1, RzBitBtn1);
    setTabOrder(RzBitBtn1, RzBitBtn2);

    // The name field is disabled while the feed's own title is to be used, matching checkAddFeed's
    // skip of the name.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    installDialogKeys(
        *this, [this] { RzBitBtn1Click(); }, [this] { RzBitBtn2Click(); });
}

void TForm3::showModal() {
    FormActivate();
    runModal(*this);
}

// Running before each modal run, this makes Answer start as "No" each time, so only an accepted OK
// changes it.
void TForm3::FormActivate() { Answer = QStringLiteral("No"); }

void TForm3::CheckBox1Click() { RzEdit1->setEnabled(!CheckBox1->isChecked()); }

void TForm3::RzBitBtn1Click() {
    if (auto refusal = checkAddFeed(CheckBox1->isChecked(), RzEdit1->text().toStdString(),
                                    RzEdit2->text().toStdString())) {
        platform::boxPrompter().message(*refusal);
        return;
    }
    Answer = QStringLiteral("Yes");
    accept();
}

void TForm3::RzBitBtn2Click() {
    Answer = QStringLiteral("No");
    // QDialog::reject is called directly because reject() is overridden to come here; calling
    // reject() would loop.
    QDialog::reject();
}

// The close box and Qt's own Escape handling call reject(), so they too set Answer to "No".
void TForm3::reject() { RzBitBtn2Click(); }

void TForm3::resetEntries() {
    RzEdit1->clear();
    RzEdit2->setText(QString::fromLatin1(kAddressStart));
}

void TForm3::clearDirectoryBox() {
    ComboBox1->clear();
    ComboBox1->clearEditText();
}

void TForm3::addTopLevelList(const TopLevelList& list) {
    for (const std::string& title : list.titles) ComboBox1->addItem(QString::fromStdString(title));
    // The preselected title goes into the edit text, so it is what currentText gives unless the
    // user changes it.
    if (list.preselected) ComboBox1->setEditText(QString::fromStdString(*list.preselected));
}

void TForm3::applyDirectoryChoice(const DirectoryChoice& choice) {
    // A disabled box shows the selected node's path; the ID label keeps its old text when no ID
    // came with the choice.
    if (!choice.comboEnabled) {
        ComboBox1->setEditText(QString::fromStdString(choice.pathText));
        ComboBox1->setEnabled(false);
        if (choice.directoryIdText)
            Label1->setText(QString::fromStdString(*choice.directoryIdText));
        return;
    }
    addTopLevelList(choice.topLevel);
    ComboBox1->setEnabled(true);
}

feeds::AddFeedRequest TForm3::request() const {
    feeds::AddFeedRequest r;
    r.name = RzEdit1->text().toStdString();
    r.useTitle = CheckBox1->isChecked();
    r.address = RzEdit2->text().toStdString();
    // The enabled state set by applyDirectoryChoice chooses the way: enabled means a typed or
    // picked title, disabled means the ID text from the hidden label.
    if (ComboBox1->isEnabled()) {
        r.directoryBy = feeds::AddFeedRequest::DirectoryBy::Title;
        r.directoryTitle = ComboBox1->currentText().toStdString();
    } else {
        r.directoryBy = feeds::AddFeedRequest::DirectoryBy::Id;
        r.directoryId = Label1->text().toStdString();
    }
    return r;
}

}  // namespace rindle::editing
