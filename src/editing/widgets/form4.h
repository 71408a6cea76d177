#pragma once
// The properties dialog of a feed: its title and address (editable), its directory (shown
// only), the time of its last update, and "Refresh this feed". Answer is "Yes" when OK
// accepted the entries; RefreshAnswer is "Yes" when "Refresh this feed" closed it.
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "editing/properties.h"

namespace rindle::editing {

class TForm4 : public QDialog {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);

    // Overwrites every entry with the values of one feed.
    void fill(const FeedProperties& properties);
    // Runs FormActivate and shows the dialog modally (through the modal runner).
    void showModal();

    void FormActivate();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    // Escape and the close box act as Cancel.
    void reject() override;
    void RzBitBtn3Click();

    QGroupBox* RzGroupBox3 = nullptr;
    QLabel* RzLabel1 = nullptr;
    QLineEdit* RzEdit1 = nullptr;
    QLabel* RzLabel2 = nullptr;
    QLineEdit* RzEdit2 = nullptr;
    QLabel* RzLabel4 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* RzLabel3 = nullptr;
    QPushButton* RzBitBtn3 = nullptr;
    QPushButton* RzBitBtn1 = nullptr;
    QPushButton* RzBitBtn2 = nullptr;
    QLabel* Label1 = nullptr;  // the feed's ID, never shown
    QLabel* Label2 = nullptr;  // the feed's LINK when filled, never shown
    QString Answer;
    QString RefreshAnswer;
};

// Created once at start-up and kept until the process ends.
extern TForm4* Form4;

}  // namespace rindle::editing
