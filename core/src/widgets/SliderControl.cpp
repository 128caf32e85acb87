/*
 * A slider that moves in fixed steps, lying or standing, with its value kept between 0 and 1.
 * Dragging the cursor leads to increment() or decrement(), which change the step index and the
 * value together, move the cursor rectangle and emit valueChanged(). The cursor rectangle serves
 * both for drawing and for deciding whether a press grabs it. Below a certain opacity only the bar
 * is drawn, so the faded slider shows neither cursor nor label.
 */
#include <CoreRT/SliderControl.h>

#include "ScaledImage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace CoreRT {

namespace {

// Lies under the 0.5 limit of the draw methods, so at rest only the bar is visible.
constexpr double restingOpacity = 0.2;

QPen barPen(const QColor& color, double width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
}

QFont labelFont()
{
    QFont font(QStringLiteral("Calibri"), 20);
    font.setWeight(QFont::Black);
    return font;
}

}  // namespace

// With 5 steps the value moves by 0.25 and the index runs from 1 to 5. The vertical cursor starts
// at the bottom, which is where updateCursorPosition() puts value 0.
SliderControl::SliderControl(int thickness, int length, int steps, bool vertical)
    : _thickness(float(thickness)),
      _length(float(length)),
      _vertical(vertical),
      // Fewer than two steps would give no step (or a negative one).
      _step(steps > 1 ? 1.0 / (steps - 1) : 0.1),
      _steps(steps),
      _cursor(0, vertical ? length - thickness : 0, thickness, thickness),
      _lightPen(barPen(QColor(201, 212, 239), thickness / 3.0)),
      _darkPen(barPen(QColor(64, 72, 80), thickness / 2.5))
{
    // Scaled once here because paint() draws it into a cursor rectangle of the same side; a
    // picture that cannot be loaded stays null.
    _cursorImage = scaledSquare(QImage(QStringLiteral(":/Icons/Cursor.png")), thickness);
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsFocusable, false);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCacheMode(NoCache);
    setStartOpacity(restingOpacity);
}

QRectF SliderControl::boundingRect() const
{
    return _vertical ? QRectF(0, 0, _thickness, _length) : QRectF(0, 0, _length, _thickness);
}

void SliderControl::increment()
{
    _index = std::min(_index + 1, std::max(_steps, 1));
    _value += _step;
    // Anything above 0.9 becomes exactly 1.0, so neither rounding left by repeated additions nor a
    // step past the end survives. The signal goes out even when the slider was already at the end.
    if (_value > 0.9)
        _value = 1.0;
    updateCursorPosition();
    emit valueChanged(_value);
}

void SliderControl::decrement()
{
    _index = std::max(_index - 1, 1);
    _value -= _step;
    // A remainder smaller than one step becomes 0, which also catches negative results.
    if (_value < _step)
        _value = 0.0;
    updateCursorPosition();
    emit valueChanged(_value);
}

// Horizontal sliders grow to the right, vertical ones upwards (y points
// down), so that the cursor is where it is drawn and can be grabbed there.
void SliderControl::updateCursorPosition()
{
    // The cursor's edge can travel the length less the cursor's own size. For length 200 and
    // thickness 40 that is 160, so a value of 0.25 puts a horizontal cursor at x = 40 and a
    // vertical one at y = 120.
    const double travel = _length - _thickness;
    if (_vertical)
        _cursor.moveTop(travel * (1.0 - _value));
    else
        _cursor.moveLeft(travel * _value);
}

void SliderControl::hoverEnterEvent(QGraphicsSceneHoverEvent* event) { QtFwk::GraphicsItem::hoverEnterEvent(event); }

void SliderControl::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QtFwk::GraphicsItem::hoverLeaveEvent(event);
    // A pointer that leaves the item lets go of the cursor, so coming back does not resume the
    // drag.
    _dragging = false;
}

void SliderControl::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QtFwk::GraphicsItem::mousePressEvent(event);
    // Only a press on the cursor starts a drag; a press on the bar does not jump there.
    _dragging = _cursor.contains(event->pos());
    _anchor = event->pos();
    update();
}

void SliderControl::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!_dragging)
        return;
    const QPointF pos = event->pos();
    if (!boundingRect().contains(pos)) {
        _dragging = false;
        update();
        return;
    }
    // One step needs the pointer to be at least a cursor size away from the anchor; shorter moves
    // keep the drag alive without changing the value.
    if ((pos - _anchor).manhattanLength() < _thickness)
        return;

    // The direction comes from the latest movement, not from the distance to the anchor. A
    // movement purely across the slider's axis gives no step.
    const QPointF movement = pos - event->lastPos();
    if (_vertical) {
        // y grows downwards: moving down lowers the value.
        if (movement.y() > 0)
            decrement();
        else if (movement.y() < 0)
            increment();
        else
            return;
    } else {
        if (movement.x() < 0)
            decrement();
        else if (movement.x() > 0)
            increment();
        else
            return;
    }
    // Distance is now measured from the cursor's new place, so the next step needs the pointer to
    // get ahead of it again instead of every further event causing one.
    _anchor = _cursor.center();
    update();
}

void SliderControl::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QtFwk::GraphicsItem::mouseReleaseEvent(event);
    _dragging = false;
    update();
}

// Ignoring the event lets the wheel act on whatever lies below the slider.
void SliderControl::wheelEvent(QGraphicsSceneWheelEvent* event) { event->ignore(); }

void SliderControl::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (_vertical)
        drawVertical(painter);
    else
        drawHorizontal(painter);
}

void SliderControl::drawHorizontal(QPainter* painter)
{
    const double t = _thickness;
    const QLineF bar(0.2 * t, t / 2, _length - 0.2 * t, t / 2);
    // The same line is drawn twice, the wider dark pen first, so that the light one leaves a dark
    // rim. At a thickness of 30 the widths are 12 and 10, a rim of 1 pixel per side.
    painter->setPen(_darkPen);
    painter->drawLine(bar);
    painter->setPen(_lightPen);
    painter->drawLine(bar);
    if (opacity() <= 0.5)
        return;

    painter->drawImage(_cursor, _cursorImage);
    // With real steps the label is the step index. Otherwise it is derived from the value in
    // tenths, counted from 1: a value of 0.5 shows 6X.
    const int n = _steps > 1 ? _index : int(std::trunc(_value * 10 + 1));
    const QString label = QStringLiteral("%1X").arg(n);
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    // addText() takes the left end of the baseline, so the label stands above the bar's centre
    // line.
    const QPointF origin =
        boundingRect().center() - QPointF(metrics.horizontalAdvance(label) / 2.0, metrics.height() / 2.0);
    QPainterPath path;
    path.addText(origin, font, label);
    painter->setPen(QPen(Qt::black, 2));
    painter->setBrush(Qt::white);
    painter->drawPath(path);
}

void SliderControl::drawVertical(QPainter* painter)
{
    const double t = _thickness;
    const QLineF bar(t / 2, 0.2 * t, t / 2, _length - 0.2 * t);
    painter->setPen(_darkPen);
    painter->drawLine(bar);
    painter->setPen(_lightPen);
    painter->drawLine(bar);
    if (opacity() <= 0.5)
        return;
    painter->drawImage(_cursor, _cursorImage);
}

}  // namespace CoreRT
