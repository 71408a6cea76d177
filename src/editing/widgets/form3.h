#pragma once
// The add-feed dialog. An empty shell until the add-feed dialog fills it.
#include <QDialog>

namespace rindle::editing {

class TForm3 : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);
};

// Created once at start-up and kept until the process ends.
extern TForm3* Form3;

}  // namespace rindle::editing
