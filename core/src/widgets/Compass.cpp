#include <CoreRT/Compass.h>

#include "ScaledImage.h"

#include <QPainter>

namespace CoreRT {

Compass::Compass(int size, double opacity) : Button(size, opacity) {}

void Compass::setNeedleImage(const QImage& image)
{
    _needle = scaledSquare(image, int(size() - 0.15 * size()));
    update();
}

void Compass::setAnglePrivate(double degrees)
{
    _angle = degrees;
    update();
}

void Compass::setAnchorPoint(int x, int y) { setPos(x - size(), y); }

void Compass::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    Button::paint(painter, option, widget);
    if (_needle.isNull())
        return;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(boundingRect().center() + QPointF(-1, -2));
    // Qt's y points down: a negative angle turns counter-clockwise on screen.
    painter->rotate(isChecked() ? -_angle : 0.0);
    const QRect needle = _needle.rect();
    painter->translate(-QPoint((needle.left() + needle.right()) / 2, (needle.top() + needle.bottom()) / 2));
    painter->drawImage(0, 0, _needle);
    painter->restore();
}

}  // namespace CoreRT
