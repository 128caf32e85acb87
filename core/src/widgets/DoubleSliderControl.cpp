#include <CoreRT/DoubleSliderControl.h>

#include <CoreRT/DepthRangeDialog.h>

#include "application/DisplayUnits.h"

#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace CoreRT {

namespace {

// Cursors closer than this snap together.
constexpr double snapDistance = 2.0;

QPen guidePen(const QColor& color, double width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QFont valueFont()
{
    QFont font(QStringLiteral("Calibri"), 20);
    font.setWeight(QFont::Black);
    return font;
}

}  // namespace

DoubleSliderControl::DoubleSliderControl(int width, int height, double opacity)
    : _w(width),
      _h(height),
      _minCursor(0, 0, width, width),
      _maxCursor(0, height - width, width, width),
      _track(0, width, width, height - 2.0 * width),
      _segment(_track),
      _caption(tr("Depth")),
      _bottomImage(QStringLiteral(":/Icons/go-bottom.png")),
      _topImage(QStringLiteral(":/Icons/go-top.png"))
{
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsFocusable, false);
    setAcceptedMouseButtons(Qt::LeftButton);
    setStartOpacity(opacity);
    updateBoundingBox();
}

void DoubleSliderControl::setRange(double min, double max)
{
    _rangeMin = min;
    _rangeMax = max;
    _minValue = min;
    _maxValue = max;
}

void DoubleSliderControl::setAnchorPoint(int x, int y) { setPos(x - _w, y - (_h - 2 * _w) / 2); }

double DoubleSliderControl::valueAt(double y) const
{
    const double f = _track.height() > 0 ? (y - _track.top()) / _track.height() : 0.0;
    return (1 - f) * _rangeMin + f * _rangeMax;
}

double DoubleSliderControl::positionOf(double value) const
{
    const double span = _rangeMax - _rangeMin;
    const double f = span != 0.0 ? (value - _rangeMin) / span : 0.0;
    return _track.top() + f * _track.height();
}

void DoubleSliderControl::setMinValue(double value)
{
    _minValue = value;
    _minCursor.moveBottom(positionOf(value));
    _segment.setTop(_minCursor.bottom());
    emit valuesChanged(_minValue, _maxValue);
}

void DoubleSliderControl::setMaxValue(double value)
{
    _maxValue = value;
    _maxCursor.moveTop(positionOf(value));
    _segment.setBottom(_maxCursor.top());
    emit valuesChanged(_minValue, _maxValue);
}

bool DoubleSliderControl::moveMinCursor(double dy)
{
    const double bottom = _minCursor.bottom() + dy;
    if (bottom < _track.top())
        return false;
    if (bottom + snapDistance >= _maxCursor.top()) {
        _minCursor.moveBottom(_maxCursor.top());
        _segment.setTop(_minCursor.bottom());
        _minValue = _maxValue;
        _singleValue = true;
    } else {
        _minCursor.translate(0, dy);
        _segment.setTop(_minCursor.bottom());
        _minValue = valueAt(_minCursor.bottom());
        _singleValue = false;
    }
    return true;
}

bool DoubleSliderControl::moveMaxCursor(double dy)
{
    const double top = _maxCursor.top() + dy;
    if (top > _track.bottom())
        return false;
    if (_minCursor.bottom() >= top - snapDistance) {
        _maxCursor.moveTop(_minCursor.bottom());
        _segment.setBottom(_maxCursor.top());
        _maxValue = _minValue;
        _singleValue = true;
    } else {
        _maxCursor.translate(0, dy);
        _segment.setBottom(_maxCursor.top());
        _maxValue = valueAt(_maxCursor.top());
        _singleValue = false;
    }
    return true;
}

bool DoubleSliderControl::moveBothCursors(double dy)
{
    if (_minCursor.bottom() + dy < _track.top() || _maxCursor.top() + dy > _track.bottom())
        return false;
    _minCursor.translate(0, dy);
    _maxCursor.translate(0, dy);
    _segment.translate(0, dy);
    if (_singleValue) {
        _minValue = _maxValue = valueAt(_segment.top());
    } else {
        _minValue = valueAt(_minCursor.bottom());
        _maxValue = valueAt(_maxCursor.top());
    }
    return true;
}

void DoubleSliderControl::reportMove(bool wasSingle)
{
    emit valuesChanged(_minValue, _maxValue);
    if (_singleValue != wasSingle)
        emit singleValueEnabled(_singleValue);
}

void DoubleSliderControl::updateBoundingBox()
{
    prepareGeometryChange();
    const double top = std::min(_minCursor.top(), _track.top());
    const double bottom = std::max(_track.bottom(), _maxCursor.bottom());
    _bounds = QRectF(_track.left() - 0.3 * _w, top, 1.3 * _w, bottom - top);
}

QRectF DoubleSliderControl::boundingRect() const { return _bounds; }

void DoubleSliderControl::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QtFwk::GraphicsItem::mousePressEvent(event);
    const QPointF p = event->pos();
    _lastY = p.y();
    if (_minCursor.contains(p)) {
        _drag = Drag::Min;
    } else if (_maxCursor.contains(p)) {
        _drag = Drag::Max;
    } else if (_segment.contains(p)) {
        _drag = Drag::Both;
        _singleValue = false;
    } else if (_segment.height() <= 1.0) {
        // The cursors touch: anywhere else drags them together.
        _drag = Drag::Both;
        _singleValue = true;
    } else {
        _drag = Drag::None;
    }
}

void DoubleSliderControl::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    const double y = event->pos().y();
    const double dy = y - _lastY;
    _lastY = y;
    if (dy == 0.0 || _drag == Drag::None)
        return;

    const bool wasSingle = _singleValue;
    bool moved = false;
    switch (_drag) {
    case Drag::Min:
        moved = moveMinCursor(dy);
        break;
    case Drag::Max:
        moved = moveMaxCursor(dy);
        break;
    case Drag::Both:
        moved = moveBothCursors(dy);
        break;
    case Drag::None:
        break;
    }
    if (moved)
        reportMove(wasSingle);
    updateBoundingBox();
    update();
}

void DoubleSliderControl::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QtFwk::GraphicsItem::mouseReleaseEvent(event);
    _drag = Drag::None;
}

void DoubleSliderControl::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    QWidget* parent = nullptr;
    if (scene() && !scene()->views().isEmpty())
        parent = scene()->views().first();

    DepthRangeDialog dialog(parent);
    dialog.setRange(_rangeMin, _rangeMax);
    dialog.setMinValue(_minValue);
    dialog.setMaxValue(_maxValue);
    dialog.setMainLabel(_caption);
    if (dialog.exec() != QDialog::Accepted)
        return;
    setMinValue(dialog.getMinValue());
    setMaxValue(dialog.getMaxValue());
    updateBoundingBox();
    update();
}

void DoubleSliderControl::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    drawVertical(painter);
}

void DoubleSliderControl::drawVertical(QPainter* painter)
{
    const QPen entryPen = painter->pen();
    const double w = _w;
    const bool shown = opacity() > 0.5;

    auto drawGuides = [&](const QPen& pen) {
        painter->setPen(pen);
        painter->drawLine(QPointF(w / 2, _track.top() + 2.5), QPointF(w / 2, _track.bottom() - 2.5));
        painter->drawLine(QPointF(w / 4, _h / 2), QPointF(3 * w / 4, _h / 2));
        painter->drawLine(QPointF(0, _track.top() + 2.5), QPointF(w, _track.top() + 2.5));
        painter->drawLine(QPointF(0, _track.bottom() - 1.5), QPointF(w, _track.bottom() - 1.5));
    };
    drawGuides(guidePen(Qt::black, 5));

    const QFont font = valueFont();
    QPainterPath texts;
    if (shown) {
        const QRectF bar(0.33 * w, _segment.top() + 2.5, 0.33 * w, _segment.height() - 5.0);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(guidePen(Qt::black, 5));
        painter->drawRect(bar);
        painter->setPen(guidePen(Qt::white, 3));
        painter->drawRect(bar);
        drawGuides(guidePen(Qt::white, 3));

        painter->setPen(guidePen(Qt::gray, 0.15 * w));
        const double cy = _segment.center().y();
        for (double dy : {-8.0, 0.0, 8.0})
            painter->drawLine(QPointF(0.33 * w, cy + dy), QPointF(0.66 * w, cy + dy));

        // The values, each in a translucent box left of its cursor (one box
        // for both in single value mode).
        const Distance unit = displayDepthUnits();
        const QColor boxColor(0, 0, 0, 64);
        auto drawValue = [&](const QRectF& cursor, double value) {
            const QRectF box(cursor.left() - 2 * w, cursor.top(), cursor.right() - (cursor.left() - 2 * w),
                             cursor.height());
            painter->fillRect(box, boxColor);
            const QString text =
                QStringLiteral("%1").arg(QString::number(convertUnits(value, Distance::meters(), unit), 'f', 2));
            texts.addText(QPointF(cursor.left() - 0.85 * 2 * w, box.bottom() - 15), font, text);
        };
        if (_singleValue) {
            drawValue(_minCursor, _minValue);
        } else {
            drawValue(_minCursor, _minValue);
            drawValue(_maxCursor, _maxValue);
        }
    }

    const QString caption =
        _caption + QStringLiteral(" (") + QString::fromStdString(displayDepthUnits().symbol()) + QLatin1Char(')');
    texts.addText(QPointF(0, _track.top() - _minCursor.height() - 10), font, caption);
    painter->setPen(entryPen);
    painter->setBrush(shown ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    painter->drawPath(texts);

    painter->drawImage(_minCursor.topLeft(), _bottomImage);
    painter->drawImage(_maxCursor.topLeft(), _topImage);
}

}  // namespace CoreRT
