#include "editing/widgets/form2.h"

namespace rindle::editing {

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("Form2")); }

}  // namespace rindle::editing
