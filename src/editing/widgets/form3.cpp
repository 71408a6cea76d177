#include "editing/widgets/form3.h"

namespace rindle::editing {

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("Form3")); }

}  // namespace rindle::editing
