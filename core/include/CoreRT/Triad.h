#pragma once
// A pair of axis arrows drawn over a view: a red x axis along the bottom
// edge pointing right and a green y axis along the left edge pointing up,
// the origin at the bottom-left corner of (0, 0, width, height). The arrow
// heads reach 8 pixels beyond the rectangle. setAnchorPoint puts the
// rectangle's top-right corner on the anchor. type() is UserType + 6 (65542).
// GUI thread only.

#include <CoreRT/CoreExport.h>

#include "Framework/QtFwk/GraphicsItem.h"

namespace CoreRT {

class CORE_EXPORT Triad : public QtFwk::GraphicsItem {
    Q_OBJECT
public:
    enum { Type = UserType + 6 };

    Triad(int width, int height);

    void setAnchorPoint(int x, int y) override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

private:
    int _width;
    int _height;
};

}  // namespace CoreRT
