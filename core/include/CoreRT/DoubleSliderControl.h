#pragma once
// A vertical depth-range slider drawn over a view: a minimum cursor at the
// top and a maximum cursor at the bottom of a track, moved by dragging
// either cursor, or both by dragging the segment between them. Values are
// metres: a point of the track reads (1 - f) x range min + f x range max, f
// the fraction of the way down the track; the minimum is read at the bottom
// edge of the minimum cursor, the maximum at the top edge of the maximum
// cursor. Cursors that meet (within 2 pixels) snap together into the single
// value mode, announced by singleValueEnabled(). A move that would take a
// cursor off the track is ignored. Every move emits valuesChanged(min, max).
//
// A double-click opens the depth range dialog; accepted values are applied.
// Values are shown in the depth unit of the application's locale settings;
// images ":/Icons/go-bottom.png" (minimum cursor) and ":/Icons/go-top.png"
// (maximum cursor). The left button only. type() is UserType + 2 (65538).
// GUI thread only.

#include <CoreRT/CoreExport.h>

#include "Framework/QtFwk/GraphicsItem.h"

#include <QImage>
#include <QPair>
#include <QString>

namespace CoreRT {

class CORE_EXPORT DoubleSliderControl : public QtFwk::GraphicsItem {
    Q_OBJECT
public:
    enum { Type = UserType + 2 };

    // Pixels: width (also each cursor's side) and height; the opacity (0..1)
    // is the framework's start opacity.
    DoubleSliderControl(int width, int height, double opacity);

    // Metres. Sets the range and both values to its ends; the cursors stay
    // where they are.
    void setRange(double min, double max);
    QPair<double, double> range() const { return qMakePair(_rangeMin, _rangeMax); }
    // The caption above the track; the depth unit's symbol follows it.
    void setMainLabel(const QString& label) { _caption = label; }

    double minValue() const { return _minValue; }
    double maxValue() const { return _maxValue; }
    bool isSingleValue() const { return _singleValue; }

    // Puts the item so that its track is centred vertically on y and its
    // right edge on x.
    void setAnchorPoint(int x, int y) override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

signals:
    void valuesChanged(double v1, double v2);
    void singleValueEnabled(bool enabled);

private:
    enum class Drag { None, Min, Max, Both };

    double valueAt(double y) const;
    double positionOf(double value) const;
    void setMinValue(double value);
    void setMaxValue(double value);
    bool moveMinCursor(double dy);
    bool moveMaxCursor(double dy);
    bool moveBothCursors(double dy);
    void reportMove(bool wasSingle);
    void updateBoundingBox();
    void drawVertical(QPainter* painter);

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

    double _w;
    double _h;
    QRectF _minCursor;
    QRectF _maxCursor;
    QRectF _track;
    QRectF _segment;
    QRectF _bounds;
    double _minValue = 0.0;
    double _maxValue = 1.0;
    double _rangeMin = 0.0;
    double _rangeMax = 1.0;
    bool _singleValue = false;
    Drag _drag = Drag::None;
    double _lastY = 0.0;
    QString _caption;
    QImage _bottomImage;
    QImage _topImage;
};

}  // namespace CoreRT
