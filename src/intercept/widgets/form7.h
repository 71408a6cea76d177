#pragma once
// The window that holds the banned list; created at start-up and never shown. An empty shell until the banned list fills it.
#include <QDialog>

namespace rindle::intercept {

class TForm7 : public QDialog {
    Q_OBJECT

public:
    explicit TForm7(QWidget* parent = nullptr);
};

// Created once at start-up and kept until the process ends.
extern TForm7* Form7;

}  // namespace rindle::intercept
