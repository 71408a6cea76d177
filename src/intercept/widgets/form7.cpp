#include "intercept/widgets/form7.h"

namespace rindle::intercept {

TForm7* Form7 = nullptr;

TForm7::TForm7(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form7"));
}

}  // namespace rindle::intercept
