/*
 * Treats a closed ring of corners as a surface: init checks that the ring spans some area, and the
 * tract methods hand out its edges as straight segments, the last one closing back to the first
 * corner.
 */
#include "RingSurface.h"

#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <cmath>

namespace LayerPort {
namespace detail {

RingSurface::RingSurface(QRNSkinParameters* parameters, std::vector<QRNReal3D> corners)
    : QRNSurface(parameters), _corners(std::move(corners))
{
}

bool RingSurface::init(bool check)
{
    if (!check)
        return true;
    if (_corners.size() < 3)
        return false;
    // Newell's normal: twice the area of the ring's projection on each plane.
    double nx = 0.0, ny = 0.0, nz = 0.0;
    for (std::size_t i = 0; i < _corners.size(); ++i) {
        const QRNReal3D& a = _corners[i];
        const QRNReal3D& b = _corners[(i + 1) % _corners.size()];
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z))
            return false;
        nx += (a.y - b.y) * (a.z + b.z);
        ny += (a.z - b.z) * (a.x + b.x);
        nz += (a.x - b.x) * (a.y + b.y);
    }
    const double tolerance = parameters ? parameters->tolerance : 0.0;
    // Half the vector's length is the area, compared with the tolerance squared: at 0.001 a ring
    // must cover more than 0.000001 square units. Corners all on one line sum to about zero and
    // fail even when there are many of them.
    return 0.5 * std::sqrt(nx * nx + ny * ny + nz * nz) > tolerance * tolerance;
}

int RingSurface::getNumExternalBoundaryTracts() { return static_cast<int>(_corners.size()); }

QRNLine* RingSurface::getExternalBoundaryTract(int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= _corners.size())
        return nullptr;
    auto* tract = new QRNSegment(parameters, _corners[i], _corners[(i + 1) % _corners.size()]);
    tract->init(false);
    return tract;
}

QRNSurface* RingSurface::copy() const { return new RingSurface(*this); }

}  // namespace detail
}  // namespace LayerPort
