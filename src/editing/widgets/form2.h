#pragma once
// The name-input dialog of "Create Directory" and "Create Subdirectory": a bold name field and
// an OK button side by side. The caller sets the caption, presets Answer to "No" and shows it
// with showModal(); "Yes" means a name was accepted. There is no Cancel button: Escape or the
// close box leave Answer as the caller set it.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace rindle::editing {

class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    // Runs FormActivate and shows the dialog modally (through the modal runner).
    void showModal();

    void FormActivate();
    void sBitBtn1Click();

    QLineEdit* RzEdit1 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QString Answer;
};

// Created once at start-up and kept until the process ends.
extern TForm2* Form2;

}  // namespace rindle::editing
