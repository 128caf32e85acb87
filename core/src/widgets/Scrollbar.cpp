/*
 * Draws a horizontal bar with a thumb that stands for the visible part of a value range, and lets
 * the user drag it. Callers give the bar's rectangle, the full range and the current range; each
 * of these setters ends in adjust(), which derives the thumb in pixels. A drag goes the other way:
 * the thumb moves first and the centre value is computed from it. Listeners hear of the new range
 * on release, not during the drag. While the item is disabled the bar is painted empty and the
 * mouse handlers change nothing.
 */
#include <CoreRT/Scrollbar.h>

#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace CoreRT {

namespace {

const QColor barColor(240, 240, 240);
const QColor thumbColor(127, 183, 254);
const QColor thumbPenColor(19, 72, 255);
const QColor bubbleColor(87, 134, 255);

}  // namespace

Scrollbar::Scrollbar()
{
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsFocusable, false);
    setAcceptHoverEvents(true);
    enableFadingAnimation(false);
}

void Scrollbar::setRect(const QRectF& rect)
{
    // Must come before _bar changes, because boundingRect() is read from it and the scene has to
    // drop the old area first.
    prepareGeometryChange();
    _bar = rect.toRect();
    adjust();
}

void Scrollbar::setRange(double min, double max)
{
    // Written as a negated comparison so that NaN is refused along with an empty or reversed
    // range; the previous range then stays in force.
    if (!(max > min))
        return;
    _min = min;
    _max = max;
    adjust();
}

void Scrollbar::setCurrentRange(double a, double b)
{
    if (!(b > a))
        return;
    // The range is stored as given, while width and centre come from the part inside the full
    // range. With a full range of 0 to 100, a request for 80 to 120 gives a width of 20 and a
    // centre of 90.
    _currentA = a;
    _currentB = b;
    b = std::min(b, _max);
    a = std::max(a, _min);
    _width = b - a;
    _centre = (a + b) / 2.0;
    adjust();
}

void Scrollbar::reset()
{
    // Forgets the current range but keeps the rectangle and the full range. The thumb rectangle is
    // not recomputed here; the next adjust() does that.
    _manualPosition = false;
    _enabled = false;
    _dragging = false;
    _width = 0.0;
    _centre = 0.0;
}

int Scrollbar::valueToPixels(double value) const
{
    // The result lies between 0 and the bar's width; values outside the range stick to the ends,
    // and an empty range gives 0.
    const double span = _max - _min;
    const double t = span > 0.0 ? std::clamp((value - _min) / span, 0.0, 1.0) : 0.0;
    return int(std::round(t * _bar.width()));
}

double Scrollbar::pixelsToValue(double pixels) const
{
    // Inverse of valueToPixels() up to rounding. A bar without width maps to _min instead of
    // dividing by zero.
    const double t = _bar.width() > 0 ? std::clamp(pixels / _bar.width(), 0.0, 1.0) : 0.0;
    return _min + t * (_max - _min);
}

void Scrollbar::adjust()
{
    const double span = _max - _min;
    // The thumb takes the same share of the bar as the current range takes of the full one: a
    // width of 20 out of 100 on a 500 pixel bar gives 100 pixels.
    const double length = span > 0.0 ? std::round(_width / span * _bar.width()) : 0.0;
    // Also catches a length that is not a number.
    _thumbLength = length > minimumThumbLength ? int(length) : minimumThumbLength;

    const int c = valueToPixels(_centre);
    const int left = int(std::trunc(c - _thumbLength / 2.0));
    _thumb = QRect(left, _bar.top(), _thumbLength, _bar.height());
    // The position counts as manual once the thumb's right edge is further than liveEndMargin from
    // the bar's end, so dragging it back to the end leaves manual mode on release.
    _manualPosition = _enabled && (_thumb.right() + liveEndMargin < _bar.width());
}

QRectF Scrollbar::boundingRect() const { return QRectF(_bar); }

void Scrollbar::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QtFwk::GraphicsItem::mousePressEvent(event);
    // A drag starts only on the thumb itself; a press elsewhere on the bar does not move it.
    if (!_enabled || !_thumb.contains(event->pos().toPoint()))
        return;
    _dragging = true;
    _lastX = event->pos().x();
}

void Scrollbar::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!_enabled || !_dragging)
        return;
    _manualPosition = true;

    const double x = event->pos().x();
    QRect moved = _thumb.translated(int(std::round(x - _lastX)), 0);
    _lastX = x;
    // The thumb is pushed back inside the bar before its centre becomes a value, so the value
    // always matches a thumb that can be drawn.
    if (moved.left() < _bar.left())
        moved.moveLeft(_bar.left());
    if (moved.right() > _bar.right())
        moved.moveRight(_bar.right());

    const double value = pixelsToValue(moved.left() + moved.width() / 2.0);
    if (value != _centre) {
        _centre = value;
        _thumb = moved;
    }
    update();
}

void Scrollbar::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QtFwk::GraphicsItem::mouseReleaseEvent(event);
    if (!_enabled || !_dragging)
        return;
    // Recomputes the thumb from the centre value and decides the manual flag again, before
    // listeners are told. The width is the one from before the drag, so dragging shifts the range
    // and never resizes it. Directly connected listeners still run with _dragging set.
    adjust();
    emit rangeChanged(_centre - _width / 2.0, _centre + _width / 2.0);
    _dragging = false;
    update();
}

void Scrollbar::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(_bar, barColor);
    if (!_enabled)
        return;

    const QPen thumbPen(thumbPenColor);
    painter->setPen(thumbPen);
    painter->setBrush(thumbColor);
    painter->drawRect(_thumb);

    const QPoint centre = _thumb.center();
    const int cx = centre.x();
    const int cy = centre.y();
    const double h = _thumb.height();
    // Three grip lines, 4 pixels apart, each covering the middle 40 percent of the thumb's height.
    for (int dx : {-4, 0, 4})
        painter->drawLine(QPointF(cx + dx, cy - 0.2 * h), QPointF(cx + dx, cy + 0.2 * h));

    if (!_dragging)
        return;

    // The value under the thumb's centre, in a bubble above the thumb.
    const QString text = QString::number(pixelsToValue(_thumb.left() + _thumb.width() / 2.0), 'f', 2);
    const QFont font(QStringLiteral("Calibri"), 16);
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(text);
    const double fh = metrics.height();
    const double t = h;

    painter->setPen(Qt::NoPen);
    painter->setBrush(bubbleColor);
    const QPointF triangle[3] = {QPointF(cx, cy - t / 2), QPointF(cx + t / 2, cy - t), QPointF(cx - t / 2, cy - t)};
    painter->drawPolygon(triangle, 3);
    // The bubble is twice as wide as the text, which leaves half a text width free on either side.
    painter->drawRoundedRect(QRectF(cx - w, cy - 1.75 * fh, 2 * w, fh), 4, 4);

    QPainterPath path;
    path.addText(QPointF(cx - w / 2, cy - fh), font, text);
    painter->setBrush(Qt::white);
    painter->drawPath(path);
}

}  // namespace CoreRT
