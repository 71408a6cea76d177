#include "editing/widgets/form4.h"

namespace rindle::editing {

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("Form4")); }

}  // namespace rindle::editing
