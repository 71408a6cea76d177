#pragma once
// The skins dialog "Skins": an editable list of the installed skins and "Off", and OK. The
// list is built once, when the dialog is created; the box keeps its text between openings.
// The dialog only picks a name; the main window applies and stores it.
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <filesystem>
#include <string>

namespace rindle::look {

class TForm9 : public QDialog {
    Q_OBJECT

public:
    // `appDir`: the application directory whose Images/Skins is listed.
    explicit TForm9(QWidget* parent = nullptr, std::filesystem::path appDir = {});

    void FormCreate();
    void FormActivate();
    void sBitBtn1Click();

    QComboBox* sComboBox1 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    std::string Answer = "No";  // "Yes" when accepted

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::filesystem::path appDir_;
};

// Created once at start-up and kept until the process ends.
extern TForm9* Form9;

}  // namespace rindle::look
