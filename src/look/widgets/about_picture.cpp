/*
 * Paints the About picture into a transparent pixmap: a rounded tile with a diagonal orange
 * gradient, then a white dot with two quarter arcs, then a fading white sheen over the upper half.
 * Every length scales from the shorter side, so a size that is not square still gives a round
 * sign.
 */
#include "look/widgets/about_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace rindle::look {

QPixmap aboutPicture(QSize size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF tile(QPointF(0, 0), QSizeF(size));
    // For 240x240, side is 240 and the corner radius is 28.8.
    const qreal side = std::min(tile.width(), tile.height());
    QLinearGradient back(tile.topLeft(), tile.bottomRight());
    back.setColorAt(0.0, QColor(0xff, 0xa7, 0x3c));
    back.setColorAt(1.0, QColor(0xd9, 0x4f, 0x1c));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(tile, side * 0.12, side * 0.12);

    // The sign sits in a square at the tile's centre.
    const qreal s = side * 0.62;
    const QPointF origin(tile.center().x() - s / 2, tile.center().y() - s / 2);
    // For 240x240, s is 148.8 and the origin is (45.6, 45.6), so the dot sits near (63.5, 176.5),
    // low on the left.
    const QPointF corner = origin + QPointF(s * 0.12, s * 0.88);  // centre of the dot and arcs
    p.setBrush(Qt::white);
    p.drawEllipse(corner, s * 0.11, s * 0.11);
    QPen arc(Qt::white, s * 0.13, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arc);
    p.setBrush(Qt::NoBrush);
    for (qreal r : {s * 0.45, s * 0.76}) {
        QPainterPath path;
        // Qt angles start at three o'clock and run counter-clockwise, so 0 to 90 traces the
        // quarter from the right up to the top.
        path.arcMoveTo(QRectF(corner.x() - r, corner.y() - r, 2 * r, 2 * r), 0);
        path.arcTo(QRectF(corner.x() - r, corner.y() - r, 2 * r, 2 * r), 0, 90);
        p.drawPath(path);
    }

    // A faint sheen across the upper half.
    QLinearGradient sheen(tile.topLeft(), QPointF(tile.left(), tile.center().y()));
    // Alpha 70 at the top fades to fully clear at mid-height.
    sheen.setColorAt(0.0, QColor(255, 255, 255, 70));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawRoundedRect(QRectF(tile.topLeft(), QSizeF(tile.width(), tile.height() / 2)), side * 0.12,
                      side * 0.12);
    return picture;
}

}  // namespace rindle::look
