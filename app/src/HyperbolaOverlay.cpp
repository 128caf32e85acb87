#include "HyperbolaOverlay.h"

#include <QPainter>
#include <QPolygonF>

namespace Scandor {

QColor HyperbolaOverlay::colorForMap(int colorMap)
{
    switch (colorMap) {
    case 4:
    case 5:
        return QColor(0, 255, 0, 128);
    case 6:
        return QColor(0, 0, 0, 128);
    default:
        return QColor(255, 0, 0, 128);
    }
}

QPixmap HyperbolaOverlay::draw(const QPixmap& scan, const CoreRT::Hyperbola& apex,
                               const CoreRT::PropagationVelocity& trial) const
{
    QPixmap picture = scan.copy();
    // Without a scale (no scan, or a scan without sweeps) there is nothing
    // to place the curve on.
    if (picture.isNull() || !(pixelsPerMetreX > 0.0) || !(pixelsPerMetreZ > 0.0))
        return picture;

    const glm::dvec3 top = apex.getTop();
    QPolygonF curve;
    for (const glm::dvec3& point : apex.getPoints(top.x - kHalfWidth, top.x + kHalfWidth, trial, kSteps))
        curve << QPointF(point.x, point.y);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(pixelsPerMetreX, pixelsPerMetreZ);
    painter.translate(-originX, -originZ);
    QPen pen(color);
    pen.setWidthF(2.0 / pixelsPerMetreX);
    painter.setPen(pen);
    painter.drawPolyline(curve);

    if (projectMaxPosition > channelMaxPosition)
        painter.fillRect(QRectF(channelMaxPosition, 0.0, projectMaxPosition - channelMaxPosition, depthExtent),
                         QColor(0, 0, 0, 128));
    return picture;
}

}  // namespace Scandor
