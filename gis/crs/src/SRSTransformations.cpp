/*
 * Transforms points, boxes, grids and datum coordinates from one reference system to another.
 * transformPointsTo does the work: it turns local coordinates into geographic ones, brings heights
 * to the ellipsoid where the vertical datums differ, runs the cached OGR transformation under the
 * source's lock, and then applies the target's undulation and local frame. transform2DPointsTo
 * follows the same path without heights. The box and grid functions sample their area, send the
 * samples through transformPointsTo, and hand back bounds, points or a table.
 */
#include <Basics/Lock.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/SpatialReferenceSystem.h>
#include <GeoFrame/VerticalDatum.h>

#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

namespace {

[[noreturn]] void throwTransformationError(int code) { throw GeoFrameException(code); }

// Written as a negation so that NaN counts as out of range. The limits themselves, 180 and 90, are
// allowed.
bool geographicResultsInRange(const std::vector<double>& xs, const std::vector<double>& ys)
{
  for (std::size_t i = 0; i < xs.size(); ++i)
    if (!(xs[i] >= -180.0 && xs[i] <= 180.0 && ys[i] >= -90.0 && ys[i] <= 90.0))
      return false;
  return true;
}

// The 116 sample points of a box: corners 4i + 2j + k, then nine points on each edge.
std::vector<double> sampleBoxPoints(double xMin, double yMin, double zMin, double xMax, double yMax, double zMax)
{
  double corners[8][3];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) {
        double* c = corners[4 * i + 2 * j + k];
        c[0] = i ? xMax : xMin;
        c[1] = j ? yMax : yMin;
        c[2] = k ? zMax : zMin;
      }
  // Each pair differs in one bit of the corner number 4i + 2j + k, that is in one axis: 1 and 5
  // differ by 4, an edge along x.
  static const int edges[12][2] = {{0, 1}, {0, 2}, {0, 4}, {1, 3}, {1, 5}, {2, 3},
                                   {2, 6}, {3, 7}, {4, 5}, {4, 6}, {5, 7}, {6, 7}};
  std::vector<double> points;
  points.reserve(116 * 3);
  for (const auto& c : corners)
    points.insert(points.end(), {c[0], c[1], c[2]});
  for (const auto& edge : edges) {
    const double* p = corners[edge[0]];
    const double* q = corners[edge[1]];
    // Tenths 1 to 9 leave out the ends, which are already in as corners: 8 + 12 * 9 = 116.
    for (int s = 1; s <= 9; ++s)
      for (int axis = 0; axis < 3; ++axis)
        points.push_back(p[axis] + s * (q[axis] - p[axis]) / 10.0);
  }
  return points;
}

// The undulations of `datum` at the points, in one transformation where the
// datum takes them together; each as getOndulation gives it.
void addOndulations(VerticalDatum& datum, const SpatialReferenceSystem* srs, const std::vector<double>& xs,
                    const std::vector<double>& ys, std::vector<double>& zs, bool subtract)
{
  // Adding takes a height above the datum to one above the ellipsoid, subtracting goes back: 50
  // with an undulation of 45 becomes 95, and 95 becomes 50 again.
  const auto apply = [&](std::size_t i, double n) { zs[i] = subtract ? zs[i] - n : zs[i] + n; };
  if (auto* generic = dynamic_cast<GenericVerticalDatum*>(&datum)) {
    std::vector<double> n(xs.size());
    generic->getOndulations(srs, xs.data(), ys.data(), n.data(), xs.size());
    for (std::size_t i = 0; i < zs.size(); ++i)
      apply(i, n[i]);
    return;
  }
  for (std::size_t i = 0; i < zs.size(); ++i)
    apply(i, datum.getOndulation(srs, xs[i], ys[i]));
}

}  // namespace

// Remembers the answer for the current vertical datum and asks again when that is replaced.
// transformPointsTo calls it under the lock, which guards the remembered pair. The sign matters:
// -0.0 + 0.0 gives 0.0, while adding -0.0 leaves each value as it is, so only then can the
// addition be skipped with identical results.
bool SpatialReferenceSystem::undulationIsMinusZero() const
{
  if (minusZeroDatum != verticalDatum) {
    const auto* generic = dynamic_cast<const GenericVerticalDatum*>(verticalDatum.get());
    minusZero = generic && generic->undulationIsMinusZeroFrom(*definition);
    minusZeroDatum = verticalDatum;
  }
  return minusZero;
}

int SpatialReferenceSystem::transformPointsTo(const SpatialReferenceSystem& target, std::vector<double>& points) const
{
  if (!definition || !target.definition || points.size() % 3 != 0)
    throwTransformationError(GeoFrameException::ConversionFailed);
  if (points.empty() || *this == target)
    return 0;
  if (!verticalDatum || !target.verticalDatum)
    throwTransformationError(GeoFrameException::ConversionFailed);

  const std::size_t count = points.size() / 3;
  std::vector<double> xs(count);
  std::vector<double> ys(count);
  std::vector<double> zs(count);
  bool sameVertical = false;
  {
    // Covers building the cache and using it: a call with another target could replace
    // cacheTransformation in between.
    Threads::Lock hold(lock);
    if ((verticalDatum->isEllipsoidal() && isNAD27Definition()) ||
        (target.verticalDatum->isEllipsoidal() && target.isNAD27Definition()))
      throwTransformationError(GeoFrameException::NoUndulation);
    // For a local system the cached transformation starts from geographic coordinates. The
    // conversion writes into points, so a local source's input is already changed if a later step
    // throws.
    if (local)
      for (std::size_t i = 0; i < count; ++i)
        localToGeographic(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
    for (std::size_t i = 0; i < count; ++i) {
      xs[i] = points[3 * i];
      ys[i] = points[3 * i + 1];
      zs[i] = points[3 * i + 2];
    }
    createCache(target);
    sameVertical = verticalDatum->equals(target.verticalDatum);
    bool transformed = false;
    const int n = static_cast<int>(count);
    // Three ways to treat z. Ellipsoidal heights on both sides go through the transformation.
    // Heights above one shared datum are left out of it, which is refused for geocentric systems
    // because their z is not a height. Otherwise the source's undulation is added first, and the
    // target's is subtracted after the lock is released.
    if (sameVertical && verticalDatum->isEllipsoidal()) {
      transformed = cacheTransformation->Transform(n, xs.data(), ys.data(), zs.data());
    } else if (sameVertical) {
      // Heights above the same vertical datum stay as they are.
      if (definition->IsGeocentric() || target.definition->IsGeocentric())
        throwTransformationError(GeoFrameException::ConversionFailed);
      transformed = cacheTransformation->Transform(n, xs.data(), ys.data());
    } else {
      if (verticalDatum->isUnknown() || target.verticalDatum->isUnknown())
        throwTransformationError(GeoFrameException::ConversionFailed);
      // Undulations that are all -0 add nothing. They are asked only when
      // the move fails (the same inverse projection starts both), so that
      // they fail first where they would have.
      const bool minusZero = !local && !heightAxis && target.isGeographic() && undulationIsMinusZero();
      std::vector<double> keptX, keptY;
      // Transform writes over xs and ys, while undulations are looked up at source positions, so
      // copies are kept for the lookup after a failure.
      if (minusZero) {
        keptX = xs;
        keptY = ys;
      } else if (!verticalDatum->isEllipsoidal()) {
        addOndulations(*verticalDatum, this, xs, ys, zs, false);
      }
      transformed = cacheTransformation->Transform(n, xs.data(), ys.data(), zs.data());
      if (!transformed && minusZero) {
        std::vector<double> unused(count, 0.0);
        addOndulations(*verticalDatum, this, keptX, keptY, unused, false);
      }
    }
    if (!transformed)
      throwTransformationError(GeoFrameException::ConversionFailed);
  }
  // The target's undulations lock the target: outside this system's lock.
  if (!sameVertical && !target.verticalDatum->isEllipsoidal())
    addOndulations(*target.verticalDatum, &target, xs, ys, zs, true);
  // A local target is left out, since its geographic values are only a step on the way. The check
  // comes before the results are copied back into points.
  if (target.definition->IsGeographic() && !target.local && !geographicResultsInRange(xs, ys))
    throwTransformationError(GeoFrameException::ConversionFailed);
  for (std::size_t i = 0; i < count; ++i) {
    points[3 * i] = xs[i];
    points[3 * i + 1] = ys[i];
    points[3 * i + 2] = zs[i];
  }
  if (target.local)
    for (std::size_t i = 0; i < count; ++i)
      target.geographicToLocal(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
  return 0;
}

// Takes x, y pairs. No vertical datum is checked here and no undulation is applied, unlike in
// transformPointsTo. Local frames are given a height of 0, and the height they return is dropped.
int SpatialReferenceSystem::transform2DPointsTo(const SpatialReferenceSystem& target,
                                                std::vector<double>& points) const
{
  if (!definition || !target.definition || points.size() % 2 != 0)
    throwTransformationError(GeoFrameException::ConversionFailed);
  if (points.empty() || *this == target)
    return 0;
  const std::size_t count = points.size() / 2;
  std::vector<double> xs(count);
  std::vector<double> ys(count);
  {
    Threads::Lock hold(lock);
    if (local)
      for (std::size_t i = 0; i < count; ++i) {
        double height = 0.0;
        localToGeographic(points[2 * i], points[2 * i + 1], height);
      }
    for (std::size_t i = 0; i < count; ++i) {
      xs[i] = points[2 * i];
      ys[i] = points[2 * i + 1];
    }
    createCache(target);
    if (!cacheTransformation->Transform(static_cast<int>(count), xs.data(), ys.data()))
      throwTransformationError(GeoFrameException::ConversionFailed);
  }
  if (target.definition->IsGeographic() && !target.local && !geographicResultsInRange(xs, ys))
    throwTransformationError(GeoFrameException::ConversionFailed);
  for (std::size_t i = 0; i < count; ++i) {
    points[2 * i] = xs[i];
    points[2 * i + 1] = ys[i];
  }
  if (target.local)
    for (std::size_t i = 0; i < count; ++i) {
      double height = 0.0;
      target.geographicToLocal(points[2 * i], points[2 * i + 1], height);
    }
  return 0;
}

int SRSTransformation(const SpatialReferenceSystem& source, const SpatialReferenceSystem& target,
                      std::vector<double>& points)
{
  return source.transformPointsTo(target, points);
}

int SRSTransformation(const SpatialReferenceSystem& source, const SpatialReferenceSystem& target, double x, double y,
                      double z, double& outX, double& outY, double& outZ)
{
  std::vector<double> point{x, y, z};
  const int result = source.transformPointsTo(target, point);
  outX = point[0];
  outY = point[1];
  outZ = point[2];
  return result;
}

int SRSTransformationBBox(const SpatialReferenceSystem& source, const SpatialReferenceSystem& target, double& xMin,
                          double& yMin, double& zMin, double& xMax, double& yMax, double& zMax,
                          const Interpolation& interpolation)
{
  // The mode decides only on this check; the sampling below is the same for each of them.
  if (interpolation == INTERPOLATION_SAMPLED_CHECKED && !source.getOGRSpatialReference())
    throwTransformationError(GeoFrameException::BadDefinition);
  std::vector<double> points = sampleBoxPoints(xMin, yMin, zMin, xMax, yMax, zMax);
  const int result = source.transformPointsTo(target, points);
  if (result != 0)
    return result;
  // Starts from the first sample, because starting from 0 would pull the origin into each box. i %
  // 3 picks the axis, so index 7 is the y of the third point.
  double low[3] = {points[0], points[1], points[2]};
  double high[3] = {points[0], points[1], points[2]};
  for (std::size_t i = 0; i < points.size(); ++i) {
    low[i % 3] = std::min(low[i % 3], points[i]);
    high[i % 3] = std::max(high[i % 3], points[i]);
  }
  xMin = low[0];
  yMin = low[1];
  zMin = low[2];
  xMax = high[0];
  yMax = high[1];
  zMax = high[2];
  return 0;
}

int SRSTransformationApproxBBox(const SpatialReferenceSystem& source, const SpatialReferenceSystem& target,
                                double xMin, double yMin, double zMin, double xMax, double yMax, double zMax,
                                std::vector<double>& points)
{
  const std::vector<double> sample = sampleBoxPoints(xMin, yMin, zMin, xMax, yMax, zMax);
  // The samples go after what the vector already holds, and the whole vector is then transformed,
  // so earlier contents are taken as source coordinates too.
  points.insert(points.end(), sample.begin(), sample.end());
  return source.transformPointsTo(target, points);
}

namespace {

// At most 2 * 2^9 + 1 points per row or column.
constexpr int gridMaximumHalvings = 8;

// Half the distance towards the point at which linear interpolation of the
// transformation errs by less than `tolerance`, halving a bounded number of times.
double gridHalvingStep(const SpatialReferenceSystem& source, const SpatialReferenceSystem& target, double x0,
                       double y0, double x1, double y1, double tolerance)
{
  // Each pass compares the transformed midpoint with the middle of the transformed ends, then
  // pulls the far end in to the midpoint. With a length of 512 and a tolerance never met, the
  // segment is 2 long at halving 8 and the step is 1; a box 1024 wide then gets 1025 columns.
  for (int halving = 0;; ++halving) {
    const double mx = (x0 + x1) / 2.0;
    const double my = (y0 + y1) / 2.0;
    std::vector<double> points{x0, y0, 0.0, x1, y1, 0.0, mx, my, 0.0};
    if (source.transformPointsTo(target, points) != 0 || points.size() != 9)
      throwTransformationError(GeoFrameException::ConversionFailed);
    const double deviation =
      std::hypot(points[6] - (points[0] + points[3]) / 2.0, points[7] - (points[1] + points[4]) / 2.0);
    if (deviation < tolerance || halving >= gridMaximumHalvings)
      return std::hypot(x1 - x0, y1 - y0) / 2.0;
    x1 = mx;
    y1 = my;
  }
}

}  // namespace

int SRSTransformationApproxGrid(const SpatialReferenceSystem& source, const SpatialReferenceSystem& target,
                                double xMin, double yMin, double xMax, double yMax, double tolerance, Grid2D& grid)
{
  if (!(tolerance > 0.0))  // never met: the halving would not end
    throwTransformationError(GeoFrameException::ConversionFailed);
  const double cx = (xMin + xMax) / 2.0;
  const double cy = (yMin + yMax) / 2.0;
  // Measured from the centre to the right and upper edges only; the step found there is used for
  // the entire box.
  const double stepX = gridHalvingStep(source, target, cx, cy, xMax, cy, tolerance);
  const double stepY = gridHalvingStep(source, target, cx, cy, cx, yMax, tolerance);
  Grid2D result;
  // A zero step (a box without width or height) gives one column or row.
  for (double y = yMin; y <= yMax + 1e-6; y += stepY) {
    int columns = 0;
    // The margin of 1e-6 keeps the last column when added-up steps land just past the edge. From 0
    // to 8 with a step of 4 this gives 0, 4 and 8, three columns.
    for (double x = xMin; x <= xMax + 1e-6; x += stepX) {
      result.sourcePoints.push_back(x);
      result.sourcePoints.push_back(y);
      ++columns;
      if (!(stepX > 0.0))
        break;
    }
    result.columns = columns;
    ++result.rows;
    if (!(stepY > 0.0))
      break;
  }
  std::vector<double> points;
  points.reserve(result.sourcePoints.size() / 2 * 3);
  for (std::size_t i = 0; i < result.sourcePoints.size(); i += 2)
    points.insert(points.end(), {result.sourcePoints[i], result.sourcePoints[i + 1], 0.0});
  if (source.transformPointsTo(target, points) != 0)
    throwTransformationError(GeoFrameException::ConversionFailed);
  // Results keep the row by row order of the source points: targetX[k] and targetY[k] belong to
  // sourcePoints[2k] and sourcePoints[2k + 1].
  for (std::size_t i = 0; i < points.size(); i += 3) {
    result.targetX.push_back(points[i]);
    result.targetY.push_back(points[i + 1]);
  }
  // Assigned last, so an exception leaves the caller's grid as it was.
  grid = result;
  return 0;
}

// Both systems are built for this call alone, so passing many points at once spares setting them
// up again for each point.
int datumTransformation(const Datum& from, const Datum& to, std::vector<double>& points)
{
  const SpatialReferenceSystem target(to);
  const SpatialReferenceSystem source(from);
  return source.transformPointsTo(target, points);
}

int datumTransformation(const Datum& from, const Datum& to, double x, double y, double z, double& xOut, double& yOut,
                        double& zOut)
{
  const SpatialReferenceSystem target(to);
  const SpatialReferenceSystem source(from);
  return SRSTransformation(source, target, x, y, z, xOut, yOut, zOut);
}

}  // namespace GeoFrame
}  // namespace QRN
