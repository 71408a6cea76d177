/*
 * Builds the hidden "Banned List" dialog, whose list box is the store itself. contains compares
 * each item's text in order with the whole address, letter case significant. append adds a new
 * item at the end.
 */
#include "intercept/widgets/form7.h"

#include <QVBoxLayout>

namespace rindle::intercept {

TForm7* Form7 = nullptr;

TForm7::TForm7(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Banned List"));
    resize(344, 480);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox1);
}

bool TForm7::contains(const std::string& address) const {
    const QString wanted = QString::fromStdString(address);
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->text() == wanted) return true;
    return false;
}

void TForm7::append(const std::string& address) {
    ListBox1->addItem(QString::fromStdString(address));
}

}  // namespace rindle::intercept
