#include <CoreRT/Button.h>

#include "ScaledImage.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace CoreRT {

Button::Button(int size, double opacity) : _size(size)
{
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsFocusable, true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setStartOpacity(opacity);
}

void Button::setSize(int size)
{
    prepareGeometryChange();
    _size = size;
}

void Button::setIdleImage(const QImage& image)
{
    _idleImage = scaledSquare(image, _size);
    _shown = Shown::Idle;
    update();
}

void Button::setCheckedImage(const QImage& image) { _checkedImage = scaledSquare(image, _size); }

QImage Button::currentImage() const
{
    switch (_shown) {
    case Shown::Idle:
        return _idleImage;
    case Shown::Checked:
        return _checkedImage;
    case Shown::Nothing:
        break;
    }
    return QImage();
}

QRectF Button::boundingRect() const { return QRectF(0, 0, _size, _size); }

void Button::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QImage image = currentImage();
    if (image.isNull())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), image);
}

void Button::activate()
{
    if (_checkable) {
        _checked = !_checked;
        _shown = _checked ? Shown::Checked : Shown::Idle;
        emit toggled(_checked);
    } else {
        _shown = Shown::Idle;
        emit clicked();
    }
}

void Button::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QtFwk::GraphicsItem::mousePressEvent(event);
    _shown = Shown::Checked;
    update();
}

void Button::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QtFwk::GraphicsItem::mouseReleaseEvent(event);
    activate();
    update();
}

void Button::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) { event->accept(); }

}  // namespace CoreRT
