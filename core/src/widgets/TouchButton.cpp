/*
 * A square button whose right half raises a value and whose left half lowers it, within -1 to 1. A
 * press steps once and starts the hold timer; if that runs out, the repeat timer takes over and
 * keeps emitting the signals until release. A short press emits clicked() on release instead. The
 * picture follows the last step and returns to idle on release.
 */
#include <CoreRT/TouchButton.h>

#include "ScaledImage.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace CoreRT {

TouchButton::TouchButton(int size, bool resetOnRelease, double opacity)
    : _size(size), _resetOnRelease(resetOnRelease), _holdTimer(new QTimer(this)), _repeatTimer(new QTimer(this))
{
    _holdTimer->setObjectName(QStringLiteral("holdTimer"));
    _holdTimer->setInterval(holdDelayMs);
    _repeatTimer->setObjectName(QStringLiteral("repeatTimer"));
    _repeatTimer->setInterval(repeatIntervalMs);
    // Both timers repeat by nature, so the hold timer has to be stopped by its own handler.
    connect(_holdTimer, &QTimer::timeout, this, &TouchButton::onStartHolding);
    connect(_repeatTimer, &QTimer::timeout, this, &TouchButton::onAutoRepeat);

    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsFocusable, true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setStartOpacity(opacity);
}

void TouchButton::setSize(int size)
{
    prepareGeometryChange();
    // Pictures already set keep their old resolution and are stretched by paint(); set them after
    // the size to have them scaled smoothly.
    _size = size;
}

void TouchButton::setIdleImage(const QImage& image)
{
    _idleImage = scaledSquare(image, _size);
    update();
}

void TouchButton::setPlusImage(const QImage& image) { _plusImage = scaledSquare(image, _size); }

void TouchButton::setMinusImage(const QImage& image) { _minusImage = scaledSquare(image, _size); }

QRectF TouchButton::boundingRect() const { return QRectF(0, 0, _size, _size); }

void TouchButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QImage& image = _shown == Shown::Plus ? _plusImage : _shown == Shown::Minus ? _minusImage : _idleImage;
    if (image.isNull())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), image);
}

void TouchButton::increment()
{
    _shown = Shown::Plus;
    _value = std::min(_value + _step, 1.0);
}

void TouchButton::decrement()
{
    _shown = Shown::Minus;
    _value = std::max(_value - _step, -1.0);
}

// The right half is plus, the left half (and its middle) minus.
void TouchButton::stepAt(QGraphicsSceneMouseEvent* event)
{
    if (event->pos().x() > _size / 2.0)
        increment();
    else
        decrement();
    update();
    // Emitted even when the value was already at its limit.
    emit valueChanged(_value);
}

void TouchButton::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QtFwk::GraphicsItem::mousePressEvent(event);
    stepAt(event);
    _holdTimer->start();
}

void TouchButton::onStartHolding()
{
    // Tells the release handler that clicks were already sent by the repeat timer, so it does not
    // add another.
    _holding = true;
    _holdTimer->stop();
    _repeatTimer->start();
}

void TouchButton::onAutoRepeat()
{
    // Sends the same value again without stepping: holding the button repeats the signals, it does
    // not raise the value further.
    emit valueChanged(_value);
    emit clicked();
}

void TouchButton::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QtFwk::GraphicsItem::mouseReleaseEvent(event);
    _shown = Shown::Idle;
    // The reset is silent: no valueChanged() announces the 0, and clicked() follows after it.
    if (_resetOnRelease)
        _value = 0.0;
    update();
    if (!_holding)
        emit clicked();
    _holdTimer->stop();
    _repeatTimer->stop();
    _holding = false;
}

void TouchButton::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // Qt delivers the second of two quick presses as a double click, so it is treated as a press
    // here and still counts as a step. The hold timer is not started, so keeping this second press
    // down does not repeat; its release emits clicked().
    QtFwk::GraphicsItem::mousePressEvent(event);
    stepAt(event);
    _holdTimer->stop();
    _repeatTimer->stop();
    _holding = false;
}

}  // namespace CoreRT
