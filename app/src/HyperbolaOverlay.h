#pragma once
// The picture of the create-target dialog's preview: a copy of the B-scan
// with the diffraction hyperbola of the apex drawn at a trial velocity, and
// the stretch without data on the channel shaded. The picture's pixel
// (px, pz) shows position originX + px / pixelsPerMetreX and depth
// originZ + pz / pixelsPerMetreZ (metres). GUI thread only (QPixmap).

#include <CoreRT/Hyperbola.h>
#include <CoreRT/PropagationVelocity.h>

#include <QColor>
#include <QPixmap>

namespace Scandor {

struct HyperbolaOverlay {
    // Half the width of the drawn curve on each side of the apex, metres.
    static constexpr double kHalfWidth = 2.5;
    static constexpr int kSteps = 320;

    QColor color{255, 0, 0, 128};
    double originX = 0.0;
    double originZ = 0.0;
    // -1 until a scan gives the scale; the picture is then drawn unchanged.
    double pixelsPerMetreX = -1.0;
    double pixelsPerMetreZ = -1.0;
    double channelMaxPosition = 0.0;
    double projectMaxPosition = 0.0;
    double depthExtent = 0.0;

    // Overlay colour after the scan's colour map number: 0-3 red, 4 and 5
    // green, 6 black, any other red; all at alpha 128.
    static QColor colorForMap(int colorMap);

    // The scan picture with the curve of `apex` at `trial` and the shade.
    QPixmap draw(const QPixmap& scan, const CoreRT::Hyperbola& apex, const CoreRT::PropagationVelocity& trial) const;
};

}  // namespace Scandor
