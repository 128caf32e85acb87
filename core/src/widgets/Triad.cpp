/*
 * Draws a passive pair of axes in a graphics scene: a red arrow running right along the bottom
 * edge and a green one pointing up the left edge, both starting at the bottom-left corner.
 */
#include <CoreRT/Triad.h>

#include <QPainter>

namespace CoreRT {

Triad::Triad(int width, int height) : _width(width), _height(height)
{
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsFocusable, false);
    setAcceptHoverEvents(false);
}

// The anchor is the item's top-right corner: with width 50, x = 200 puts the left edge at 150.
void Triad::setAnchorPoint(int x, int y) { setPos(x - _width, y); }

QRectF Triad::boundingRect() const { return QRectF(0, 0, _width, _height); }

void Triad::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const int w = _width;
    const int h = _height;

    painter->setPen(Qt::red);
    painter->drawLine(0, h, w, h);
    painter->drawLine(w, h, w - 16, h - 8);
    painter->drawLine(w, h, w - 16, h + 8);

    painter->setPen(Qt::green);
    painter->drawLine(0, 0, 0, h);
    painter->drawLine(0, 0, -8, 16);
    painter->drawLine(0, 0, 8, 16);
}

}  // namespace CoreRT
