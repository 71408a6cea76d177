#pragma once
// The properties dialog. An empty shell until the properties command fills it.
#include <QDialog>

namespace rindle::editing {

class TForm4 : public QDialog {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);
};

// Created once at start-up and kept until the process ends.
extern TForm4* Form4;

}  // namespace rindle::editing
