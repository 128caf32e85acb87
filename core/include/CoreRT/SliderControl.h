#pragma once
// A stepped slider drawn over a view: horizontal with a zoom-style "%1X"
// label, growing to the right, or vertical without a label, growing upwards
// from the bottom. Its value is a fraction 0..1 that moves in
// steps of 1 / (steps - 1) (0.1 with fewer than two steps); a value above
// 0.9 becomes 1 and one below a step becomes 0.
//
// The user drags the cursor: once the pointer is a thickness away from
// where the drag started, each move event takes one step in the direction
// of the movement (right or up increases) and valueChanged() follows;
// leaving the slider stops the drag. It rests at opacity 0.2, fades in while
// the pointer hovers over it and draws its cursor and label only when more
// than half opaque. The cursor image is ":/Icons/Cursor.png". The wheel is
// ignored; the left button only. type() is UserType + 3 (65539). GUI thread
// only.

#include <CoreRT/CoreExport.h>

#include "Framework/QtFwk/GraphicsItem.h"

#include <QImage>
#include <QPen>

namespace CoreRT {

class CORE_EXPORT SliderControl : public QtFwk::GraphicsItem {
    Q_OBJECT
public:
    enum { Type = UserType + 3 };

    // Pixels: thickness across the bar, length along it.
    SliderControl(int thickness, int length, int steps, bool vertical);

    double value() const { return _value; }
    double step() const { return _step; }
    int steps() const { return _steps; }
    // 1..steps.
    int stepIndex() const { return _index; }
    bool isVertical() const { return _vertical; }
    bool isDragging() const { return _dragging; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

signals:
    void valueChanged(double v);

private:
    void increment();
    void decrement();
    void updateCursorPosition();
    void drawVertical(QPainter* painter);
    void drawHorizontal(QPainter* painter);

    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

    float _thickness;
    float _length;
    bool _vertical;
    double _value = 0.0;
    double _step;
    int _steps;
    int _index = 1;
    QImage _cursorImage;
    QRectF _cursor;
    QPointF _anchor;
    bool _dragging = false;
    QPen _lightPen;
    QPen _darkPen;
};

}  // namespace CoreRT
