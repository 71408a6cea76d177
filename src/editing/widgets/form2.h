#pragma once
// The create-directory dialog (name input). An empty shell until the directory commands fill it.
#include <QDialog>

namespace rindle::editing {

class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
};

// Created once at start-up and kept until the process ends.
extern TForm2* Form2;

}  // namespace rindle::editing
