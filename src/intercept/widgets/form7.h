#pragma once
// The window "Banned List": it holds the addresses refused in an offer during this run in its
// list box ListBox1. Created at start-up and never shown; the address watcher reads and
// extends the list through the AddressList interface.
#include <QDialog>
#include <QListWidget>

#include "intercept/banned_list.h"

namespace rindle::intercept {

class TForm7 : public QDialog, public AddressList {
    Q_OBJECT

public:
    explicit TForm7(QWidget* parent = nullptr);

    bool contains(const std::string& address) const override;
    void append(const std::string& address) override;

    QListWidget* ListBox1 = nullptr;
};

// Created once at start-up and kept until the process ends.
extern TForm7* Form7;

}  // namespace rindle::intercept
