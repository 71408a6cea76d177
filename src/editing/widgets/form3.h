#pragma once
// The add-feed dialog "Add Rss/Atom/Blog": the new feed's name (or the feed's own title), its
// address, and its directory. The directory box is enabled when the user picks a top-level
// directory by title, and disabled, showing the path of the selected directory, when the
// directory is fixed by the ID in the hidden Label1. Shown by the add-feed starter; Answer
// reports the outcome ("No", "Yes", then the job's "Ok", "exists" or "Not loaded").
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "editing/directory_choice.h"
#include "feeds/add_feed_job.h"

namespace rindle::editing {

class TForm3 : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    // Runs FormActivate and shows the dialog modally (through the modal runner).
    void showModal();

    void FormActivate();
    void CheckBox1Click();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    // Escape and the close box act as Cancel.
    void reject() override;

    // Name empty, address "http://"; the check box keeps its state.
    void resetEntries();
    // Empties the directory box's list and text.
    void clearDirectoryBox();
    // Appends the top-level titles to the box's list, and shows the preselected one.
    void addTopLevelList(const TopLevelList& list);
    // A fixed directory: path text, box disabled, Label1 the ID. Otherwise the top-level
    // list, box enabled (Label1 is left alone: it is not read then).
    void applyDirectoryChoice(const DirectoryChoice& choice);
    // What the add-feed job needs, copied from the controls.
    feeds::AddFeedRequest request() const;

    QGroupBox* RzGroupBox1 = nullptr;
    QLineEdit* RzEdit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QGroupBox* sGroupBox1 = nullptr;
    QLineEdit* RzEdit2 = nullptr;
    QGroupBox* RzGroupBox3 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* RzBitBtn1 = nullptr;
    QPushButton* RzBitBtn2 = nullptr;
    QLabel* Label1 = nullptr;  // the fixed directory's ID, never shown
    QLabel* Label2 = nullptr;  // never shown, not used
    QString Answer;
};

// Created once at start-up and kept until the process ends.
extern TForm3* Form3;

}  // namespace rindle::editing
