#pragma once
// The horizontal scroll bar drawn inside the B-scan view. It shows which
// part (the current range) of the recorded profile (the range, e.g. metres
// along the survey line) the view displays; the user drags its thumb and
// the new current range is reported on release by rangeChanged().
//
// The thumb is at least 32 pixels long. The bar counts as moved away from
// the live end (isManualPosition) once the thumb's right edge is more than
// 16 pixels from the bar's right end, or while the user drags; the view then
// stops moving the current range itself. Pixel positions are counted from
// x = 0 of the item, so the bar rectangle starts at x = 0.
// Not focusable, no fading. type() is UserType + 7 (65543). GUI thread only.

#include <CoreRT/CoreExport.h>

#include "Framework/QtFwk/GraphicsItem.h"

#include <QPair>
#include <QRect>

namespace CoreRT {

class CORE_EXPORT Scrollbar : public QtFwk::GraphicsItem {
    Q_OBJECT
public:
    enum { Type = UserType + 7 };

    static constexpr int minimumThumbLength = 32;
    static constexpr int liveEndMargin = 16;

    Scrollbar();

    // The bar (rounded to integers) is also the bounding rectangle.
    void setRect(const QRectF& rect);
    // Ignored unless max > min.
    void setRange(double min, double max);
    // Ignored unless b > a; the ends are limited to the range.
    void setCurrentRange(double a, double b);

    QPair<double, double> range() const { return qMakePair(_min, _max); }
    // The ends as last given to setCurrentRange.
    QPair<double, double> currentRange() const { return qMakePair(_currentA, _currentB); }
    // The current range's centre.
    double rangePosition() const { return _centre; }

    void enable(bool enabled) { _enabled = enabled; }
    bool isManualPosition() const { return _manualPosition; }
    bool isDragging() const { return _dragging; }

    // Clears manual position, enabled and dragging, and the current range's
    // width and centre (the thumb stays until the next change).
    void reset();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

signals:
    void rangeChanged(double rMin, double rMax);

private:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    int valueToPixels(double value) const;
    double pixelsToValue(double pixels) const;
    void adjust();

    QRect _bar;
    double _min = 0.0;
    double _max = 0.0;
    double _width = 0.0;
    double _centre = 0.0;
    double _currentA = 0.0;
    double _currentB = 0.0;
    QRect _thumb;
    int _thumbLength = minimumThumbLength;
    bool _enabled = false;
    bool _manualPosition = false;
    bool _dragging = false;
    double _lastX = 0.0;
};

}  // namespace CoreRT
