#pragma once
// Gives a dialog control the name the code knows it by and the name a screen reader says.
#include <QString>

namespace rindle::editing {

template <typename W>
W* named(W* widget, const char* objectName, const QString& accessibleName) {
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setAccessibleName(accessibleName);
    return widget;
}

}  // namespace rindle::editing
