/*
 * Interpolates undulations bilinearly in a loaded DatasetGrid. A query is converted to the
 * reference system, getRecordNumber turns it into the indices of the four surrounding nodes, and
 * getInterpolation weights their values. The grid has to be set before a lookup, since the
 * constructors here attach none. The plain getOndulation also passes a default datum along, while
 * getOndulationNoDefault lets a failure reach the caller.
 */
#include "GeoidLookup.h"

#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeoidInterpolator.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <cmath>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

namespace {

// Cell index along one axis: truncated toward zero, so a point less than one
// spacing before the first node still belongs to the first cell.
int interpolatorCellIndex(double quotient)
{
  // A spacing of 0 gives infinity or NaN, which is caught here together with quotients too large
  // for int.
  if (!std::isfinite(quotient) || std::fabs(quotient) > 2.0e9)
    return -1;
  return static_cast<int>(quotient);
}

}  // namespace

GeoidInterpolator::GeoidInterpolator() = default;

GeoidInterpolator::GeoidInterpolator(std::shared_ptr<SpatialReferenceSystem> reference, VerticalDatumEnumerator value)
  : VerticalDatum(std::move(reference), value)
{
}

GeoidInterpolator::~GeoidInterpolator() = default;

// Corners count in steps of the grid, so with a negative dy an upper corner is the one with the
// smaller y. With origin 0, spacing 1, rowLength 10 and the first coordinate fastest, the point
// 2.3, 1.7 has its lower left corner at 2 + 10 * 1 = 12 and its upper right one at 3 + 10 * 2 =
// 23.
int GeoidInterpolator::getRecordNumber(const double& x, const double& y, Corner corner) const
{
  if (!grid)
    return -1;
  const DatasetGrid& g = *grid;
  int a = interpolatorCellIndex((x - g.x0) / g.dx);
  int b = interpolatorCellIndex((y - g.y0) / g.dy);
  if (a < 0 || b < 0)
    return -1;
  switch (corner) {
  case UpperRight:
    ++a;
    ++b;
    break;
  case LowerRight:
    ++a;
    break;
  case UpperLeft:
    ++b;
    break;
  default:
    break;
  }
  const int n = g.rowLength;
  if (n <= 0)
    return -1;
  const long long fast = g.firstVariesFastest ? a : b;
  const long long slow = g.firstVariesFastest ? b : a;
  // Without this test an index past the end of a row would name the first node of the next row.
  if (fast >= n)
    return -1;
  const long long number = fast + static_cast<long long>(n) * slow;
  return number > 2147483647LL ? -1 : static_cast<int>(number);
}

GeoidInterpolator::valAtCorners GeoidInterpolator::getHtFromDataset(const double& x, const double& y) const
{
  valAtCorners values;
  for (int corner = UpperRight; corner <= LowerLeft; ++corner) {
    const int number = getRecordNumber(x, y, static_cast<Corner>(corner));
    // getRecordNumber does not limit the slow index, so the end of the grid is checked here.
    if (number >= 0 && grid && static_cast<std::size_t>(number) < grid->nodes.size())
      values.corner[corner] = grid->nodes[static_cast<std::size_t>(number)];
    else
      values.corner[corner] = GridNode();
  }
  return values;
}

int GeoidInterpolator::getInterpolation(double x, double y, double& n) const
{
  const valAtCorners values = getHtFromDataset(x, y);
  for (const GridNode& node : values.corner)
    if (!node.valid)
      throw GeoFrameException(GeoFrameException::NoUndulation);
  double whole = 0;
  // modf truncates toward zero just as interpolatorCellIndex does, so fraction and cell agree.
  // Slightly before the first node, at a quotient of -0.4, the weights are 1.4 and -0.4, which
  // extends the first cell outwards.
  const double fx = std::modf((x - grid->x0) / grid->dx, &whole);
  const double fy = std::modf((y - grid->y0) / grid->dy, &whole);
  n = (1 - fx) * (1 - fy) * values.corner[LowerLeft].undulation + fx * (1 - fy) * values.corner[LowerRight].undulation +
      fx * fy * values.corner[UpperRight].undulation + (1 - fx) * fy * values.corner[UpperLeft].undulation;
  return 0;
}

int GeoidInterpolator::getOndulation(const SpatialReferenceSystem* srs, double x, double y, double& n)
{
  if (!grid || grid->nodes.empty() || !srs)
    throw GeoFrameException(GeoFrameException::NoUndulation);
  double z = 0.0;
  // A failed conversion would leave the point in the query system's
  // coordinates and read the grid at a wrong place.
  if (srs->transform2DPointTo(referenceDefinition(), x, y, z) != 0)
    throw GeoFrameException(GeoFrameException::NoUndulation);
  double value = 0.0;
  const int result = getInterpolation(x, y, value);
  if (result != 0)
    throw GeoFrameException(result);
  // `z` is the height that the conversion gave the point; subtracting it refers the undulation to
  // the ellipsoid of `srs`.
  n = value - z;
  return 0;
}

double GeoidInterpolator::getOndulation(const SpatialReferenceSystem* srs, double x, double y)
{
  return undulationOrDefault([&](double& n) { return getOndulation(srs, x, y, n); }, defaultDatum.get(), srs, x, y);
}

double GeoidInterpolator::getOndulationNoDefault(const SpatialReferenceSystem* srs, double x, double y)
{
  double n = 0.0;
  getOndulation(srs, x, y, n);
  return n;
}

}  // namespace GeoFrame
}  // namespace QRN
