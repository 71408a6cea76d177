#pragma once
// The About box: the product's picture, name and running version, a notice line with its web
// address, the link "Updates" to the product page on the update host, and below a few links
// about the formats the program reads. The version line is built once, at creation.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <filesystem>

namespace rindle::look {

class WebLink;

class TForm8 : public QDialog {
    Q_OBJECT

public:
    // `executable`: the file whose version digits make the version line (the running program
    // by default). `appDir`: where rindle.conf names the update host.
    explicit TForm8(QWidget* parent = nullptr, std::filesystem::path executable = {},
                    std::filesystem::path appDir = {});

    void FormCreate();

    QLabel* Image1 = nullptr;
    QLabel* sLabelFX1 = nullptr;
    QLabel* sWebLabel1 = nullptr;
    QLabel* sLabel1 = nullptr;
    QLabel* sLabel2 = nullptr;
    QLabel* sWebLabel2 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QGroupBox* sGroupBox2 = nullptr;

    WebLink* noticeLink() const { return noticeLink_; }
    WebLink* updatesLink() const { return updatesLink_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUpperPart();
    void buildLowerPart();

    std::filesystem::path executable_;
    std::filesystem::path appDir_;
    WebLink* noticeLink_ = nullptr;
    WebLink* updatesLink_ = nullptr;
};

// Created once at start-up and kept until the process ends.
extern TForm8* Form8;

}  // namespace rindle::look
