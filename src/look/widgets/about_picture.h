#pragma once
// The About box's picture, drawn rather than loaded: a feed sign (a dot and two arcs) on a
// rounded tile with a soft gradient, at any size.
#include <QPixmap>
#include <QSize>

namespace rindle::look {

QPixmap aboutPicture(QSize size);

}  // namespace rindle::look
