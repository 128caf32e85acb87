// Adaptive placement: the parameter box is halved, worst quadrilateral
// first, until every quadrilateral is short and flat enough; each final one
// gives its area centroid. A cone is refined on a rational half cone, whose
// quadrilaterals come back in the cone's own parameters.

#include <SkinForge/PointPlacer.h>

#include <Basics/QRNComputation.h>
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNGeometricalObject.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace PlacerSplits {

// Stands in for a limit that was not set, large enough that ordinary sizes stay below it.
constexpr double kUnset = 1e16;

bool coincide(const QRNReal3D& a, const QRNReal3D& b, double t)
{
  const QRNReal3D d = a - b;
  // The comparisons per axis reject distant points early, but the norm decides: an offset of 0.6 t
  // on all three axes passes them and fails at 1.08 t squared. With t = 0 even identical points do
  // not coincide.
  return std::fabs(d.x) <= t && std::fabs(d.y) <= t && std::fabs(d.z) <= t && d.squaredNorm() < t * t;
}

// Every control point of the row (fixed i) or column (fixed j) within t of its first.
bool collapsedSide(const QRNTensor<QRNReal3D, 2>& net, bool fixedU, int index, double t)
{
  const int count = net.size(fixedU ? 1 : 0);
  if (count == 0)
    return false;
  const QRNReal3D& first = fixedU ? net(index, 0) : net(0, index);
  for (int k = 1; k < count; ++k)
    if (!coincide(fixedU ? net(index, k) : net(k, index), first, t))
      return false;
  return true;
}

// The rectangle spans the whole box in u or in v.
bool spansBox(const PlacerRectangle& r, const QRNReal2D& lo, const QRNReal2D& hi)
{
  double minU = r.corners[0].x, maxU = minU, minV = r.corners[0].y, maxV = minV;
  for (const QRNReal2D& c : r.corners) {
    minU = std::min(minU, c.x);
    maxU = std::max(maxU, c.x);
    minV = std::min(minV, c.y);
    maxV = std::max(maxV, c.y);
  }
  // Both margins are added, so the rectangle must reach the two opposite sides of the box to
  // within 1e-8 in total.
  return (minU - lo.x) + (hi.x - maxU) < 1e-8 || (minV - lo.y) + (hi.y - maxV) < 1e-8;
}

// Here t is the weight of a, so t = 1 returns a and t = 0 returns b.
QRNReal2D lerp(const QRNReal2D& a, const QRNReal2D& b, double t)
{
  return QRNReal2D(t * a.x + (1.0 - t) * b.x, t * a.y + (1.0 - t) * b.y);
}

// The weight t of `a` on the side a-b where the projections cross s: clamped
// so that each half keeps a quarter, the midpoint for a side across the cut.
double cutWeight(double pa, double pb, double s)
{
  const double denominator = pb - pa;
  if (std::fabs(denominator) < 1e-16)
    return 0.5;
  // For projections 0 and 10 with the cut at 2 the exact weight is 0.8; it is clamped to 0.75,
  // which moves the cut to 2.5 and avoids a thin strip.
  return std::clamp((pb - s) / denominator, 0.25, 0.75);
}

}  // namespace PlacerSplits

AdaptivePointPlacer::AdaptivePointPlacer() { reset_internals(); }

AdaptivePointPlacer::~AdaptivePointPlacer() = default;

// The caller owns the returned object.
PointPlacer* AdaptivePointPlacer::copy() const { return new AdaptivePointPlacer(*this); }

AdaptivePointPlacer& AdaptivePointPlacer::distance(double value)
{
  distanceSetting = value;
  return *this;
}

// A setting of zero or less means no limit. The setter stores the value unchecked and the
// interpretation happens here.
double AdaptivePointPlacer::distance() const { return distanceSetting > 0.0 ? distanceSetting : PlacerSplits::kUnset; }

AdaptivePointPlacer& AdaptivePointPlacer::max_edge_length(double value)
{
  maxEdgeLengthSetting = value;
  return *this;
}

double AdaptivePointPlacer::max_edge_length() const
{
  // The setting describes a grid step, and the edge limit is the diagonal of a square cell of that
  // size: a setting of 10 allows edges of about 14.14, while max_grid_step() returns 10 again.
  return maxEdgeLengthSetting > 0.0 ? std::sqrt(2.0) * maxEdgeLengthSetting : PlacerSplits::kUnset;
}

double AdaptivePointPlacer::max_grid_step() const { return max_edge_length() / std::sqrt(2.0); }

AdaptivePointPlacer& AdaptivePointPlacer::point_boost(double value)
{
  pointBoostSetting = value;
  return *this;
}

double AdaptivePointPlacer::point_boost() const { return pointBoostSetting > 0.0 ? pointBoostSetting : 1.0; }

AdaptivePointPlacer& AdaptivePointPlacer::pretty_cone(bool value)
{
  prettyCone = value;
  return *this;
}

double AdaptivePointPlacer::min_boundary_distance() const
{
  // With a distance of 0.1 and a grid step of 2 this is min(0.2, 0.5) = 0.2.
  return std::min(2.0 * distance(), max_grid_step() / 4.0);
}

void AdaptivePointPlacer::deform_param(double* u, double* v) const
{
  // The collapsed side shrinks to one point in the deformed plane. For COLLAPSED_U0, u = 0 maps
  // each v to 0.5, u = 0.5 leaves v unchanged, and u = 1 stretches 0..1 to -0.5..1.5. Scaling
  // comes last because these formulas use the unscaled parameters.
  switch (shape) {
  case Shape::COLLAPSED_U0:
    *v = *u * (2.0 * *v - 1.0) + 0.5;
    break;
  case Shape::COLLAPSED_U1:
    *v = (1.0 - *u) * (2.0 * *v - 1.0) + 0.5;
    break;
  case Shape::COLLAPSED_V0:
    *u = *v * (2.0 * *u - 1.0) + 0.5;
    break;
  case Shape::COLLAPSED_V1:
    *u = (1.0 - *v) * (2.0 * *u - 1.0) + 0.5;
    break;
  case Shape::IDENTITY:
    break;
  }
  *u *= u_scale;
  *v *= v_scale;
}

// Clears the results of a run but keeps the user's settings, so a placer can be used again.
void AdaptivePointPlacer::reset_internals()
{
  points.clear();
  u_scale = 1.0;
  v_scale = 1.0;
  shape = Shape::IDENTITY;
  surface = nullptr;
}

void AdaptivePointPlacer::compute_shape()
{
  shape = Shape::IDENTITY;
  if (!surface)
    return;
  const std::int32_t type = surface->getType();
  if (type != QRNGeometricalObject::NUBS_SURFACE && type != QRNGeometricalObject::NURBS_SURFACE)
    return;
  const auto* nubs = static_cast<const QRNNUBSSurface*>(surface);
  const QRNTensor<QRNReal3D, 2>& net = nubs->getControlPoints();
  const int nu = net.size(0);
  const int nv = net.size(1);
  // An empty net has no last row or column, and the index nu - 1 or nv - 1 below would be
  // negative.
  if (nu == 0 || nv == 0)
    return;
  const QRNSkinParameters* parameters = surface->getParameters();
  const double t = parameters ? parameters->tolerance : QRNSkinParameters().tolerance;
  // The first collapsed side found wins, so a surface with two of them is deformed for one only.
  if (PlacerSplits::collapsedSide(net, true, 0, t))
    shape = Shape::COLLAPSED_U0;
  else if (PlacerSplits::collapsedSide(net, true, nu - 1, t))
    shape = Shape::COLLAPSED_U1;
  else if (PlacerSplits::collapsedSide(net, false, 0, t))
    shape = Shape::COLLAPSED_V0;
  else if (PlacerSplits::collapsedSide(net, false, nv - 1, t))
    shape = Shape::COLLAPSED_V1;
}

void AdaptivePointPlacer::split(const PlacerRectangle& r, PlacerRectangle& first, PlacerRectangle& second)
{
  // The cut runs along the direction belonging to the smaller size and so divides the larger one.
  const QRNReal2D d = r.size1 > r.size2 ? r.dir2 : r.dir1;
  const QRNReal2D* c = r.corners;
  double p[4];
  for (int i = 0; i < 4; ++i)
    p[i] = d.y * c[i].x - d.x * c[i].y;
  // Projections across the cut direction; dropping the extremes leaves the mean of the middle two.
  // For 0, 10, 8 and 2 the cut lies at (20 - 10 - 0) / 2 = 5.
  const double s = (p[0] + p[1] + p[2] + p[3] - *std::max_element(p, p + 4) - *std::min_element(p, p + 4)) / 2.0;
  // The cut crosses either c0-c1 and c2-c3, or the other two sides. Both halves keep the parent's
  // corner order, so the orientation is preserved.
  if ((p[0] - s) * (p[1] - s) < 0.0) {
    const QRNReal2D X = PlacerSplits::lerp(c[0], c[1], PlacerSplits::cutWeight(p[0], p[1], s));
    const QRNReal2D Y = PlacerSplits::lerp(c[2], c[3], PlacerSplits::cutWeight(p[2], p[3], s));
    first.corners[0] = c[0], first.corners[1] = X, first.corners[2] = Y, first.corners[3] = c[3];
    second.corners[0] = X, second.corners[1] = c[1], second.corners[2] = c[2], second.corners[3] = Y;
  } else {
    const QRNReal2D X = PlacerSplits::lerp(c[2], c[1], PlacerSplits::cutWeight(p[2], p[1], s));
    const QRNReal2D Y = PlacerSplits::lerp(c[0], c[3], PlacerSplits::cutWeight(p[0], p[3], s));
    first.corners[0] = c[0], first.corners[1] = c[1], first.corners[2] = X, first.corners[3] = Y;
    second.corners[0] = Y, second.corners[1] = X, second.corners[2] = c[2], second.corners[3] = c[3];
  }
}

void AdaptivePointPlacer::refine(Queue& queue, QRNComputation& computation) const
{
  while (!queue.empty()) {
    if (computation.isCancelled())
      throw RectangleException();
    const auto top = queue.begin();
    if (max_grid_step() >= top->edge_key && point_boost() * distance() >= top->error_key)
      break;  // every other rectangle meets both targets as well
    PlacerRectangle first, second;
    // Marks halves made when length was already acceptable and only the error called for a split.
    // run() later drops such rectangles if they span the box.
    first.curvature_split = second.curvature_split = max_grid_step() >= top->edge_key;
    split(*top, first, second);
    // Analysis precedes insertion because the queue is ordered by the keys it computes. The parent
    // is erased only after split() has read it.
    first.analyse(*this, *surface);
    second.analyse(*this, *surface);
    queue.erase(top);
    queue.insert(first);
    queue.insert(second);
  }
}

// Returns false without a surface, for a parameter box that is not finite, or on cancellation.
// Cancelling in the final loop leaves the points gathered so far.
bool AdaptivePointPlacer::run(const AdaptiveMesherSettings& settings, QRNComputation& computation)
{
  reset_internals();
  if (!settings.surface)
    return false;

  QRNCone* cone = nullptr;
  std::unique_ptr<QRNSurface> halfCone;
  // The type code alone does not make a surface a QRNCone.
  if (prettyCone && settings.surface->getType() == QRNGeometricalObject::CONE_SURFACE)
    cone = dynamic_cast<QRNCone*>(settings.surface);
  if (cone) {
    // A quarter turn about the cone's axis.
    const QRNMatrix3D turn(0.0, -1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0);
    QRNSkinParameters* parameters = settings.skin ? settings.skin : cone->getParameters();
    halfCone.reset(QRNNURBSSurface::createHalfCone(cone->baseCenter, cone->orientation * turn, cone->height,
                                                   cone->lowerBaseRadius, cone->upperBaseRadius, true, parameters));
  }
  // The half cone is local to this call, so surface must be moved off it before returning, on the
  // failure path too.
  surface = halfCone ? halfCone.get() : settings.surface;

  std::vector<PlacerRectangle> rectangles;
  QRNReal2D lo, hi;
  try {
    surface->getExternalBoundaryBox(lo, hi);
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y))
      throw RectangleException();
    Queue queue;
    PlacerRectangle first;
    first.corners[0] = QRNReal2D(lo.x, lo.y);
    first.corners[1] = QRNReal2D(hi.x, lo.y);
    first.corners[2] = QRNReal2D(hi.x, hi.y);
    first.corners[3] = QRNReal2D(lo.x, hi.y);
    // If the whole box is accepted undivided, this flag makes it count as spanning, and no
    // interior point is placed.
    first.curvature_split = true;
    first.analyse(*this, *surface);
    queue.insert(first);
    refine(queue, computation);
    rectangles.assign(queue.begin(), queue.end());
  } catch (const RectangleException&) {
    surface = halfCone ? nullptr : settings.surface;
    return false;
  }

  if (halfCone) {
    std::vector<PlacerRectangle> kept;
    for (PlacerRectangle r : rectangles) {
      // This test has to come before the corners are converted, while they and the box are still
      // in the half cone's parameters.
      if (r.curvature_split && PlacerSplits::spansBox(r, lo, hi))
        continue;
      for (QRNReal2D& c : r.corners)
        c = cone->parametricPointAt(halfCone->evaluateAt(c));
      // Unit values make the weighted means below equal 1, so a converted cone keeps its scales at
      // 1.
      r.du_norm = r.dv_norm = r.area = 1.0;
      kept.push_back(r);
    }
    rectangles.swap(kept);
    halfCone.reset();
    surface = cone;
    // The box is read again, now for the cone, because the spanning test below compares it with
    // converted corners.
    surface->getExternalBoundaryBox(lo, hi);
  }

  compute_shape();

  computation.setTotal(static_cast<double>(rectangles.size()));
  double W = 0.0, U = 0.0, V = 0.0;
  for (const PlacerRectangle& r : rectangles) {
    if (computation.addProgress(1.0))
      return false;
    // Rectangles that yield no point still contribute to the averages, so these sums come before
    // the test.
    W += r.area;
    U += r.du_norm * r.area;
    V += r.dv_norm * r.area;
    if (r.curvature_split && PlacerSplits::spansBox(r, lo, hi))
      continue;
    const QRNReal2D* c = r.corners;
    // The signed areas of (c0, c1, c3) and (c1, c2, c3) weight their centroids.
    const double a1 = ((c[1].x - c[0].x) * (c[3].y - c[0].y) - (c[3].x - c[0].x) * (c[1].y - c[0].y)) / 2.0;
    const double a2 = ((c[2].x - c[1].x) * (c[3].y - c[1].y) - (c[3].x - c[1].x) * (c[2].y - c[1].y)) / 2.0;
    const double sum = a1 + a2;
    const QRNReal2D g1((c[0].x + c[1].x + c[3].x) / 3.0, (c[0].y + c[1].y + c[3].y) / 3.0);
    const QRNReal2D g2((c[1].x + c[2].x + c[3].x) / 3.0, (c[1].y + c[2].y + c[3].y) / 3.0);
    // Opposite signed areas can cancel, in which case the plain mean of the centroids is used. For
    // (0,0), (4,0), (2,2), (0,2) the areas are 4 and 2 and the point is about (1.56, 0.89).
    if (std::fabs(sum) < 1e-300)
      points.emplace_back((g1.x + g2.x) / 2.0, (g1.y + g2.y) / 2.0);
    else
      points.emplace_back((a1 * g1.x + a2 * g2.x) / sum, (a1 * g1.y + a2 * g2.y) / sum);
  }
  // The scales become area-weighted means of the derivative norms: areas 1 and 3 with du_norm 2
  // and 4 give 14 / 4 = 3.5. Without any area they remain 1.
  if (W >= 1e-16) {
    u_scale *= U / W;
    v_scale *= V / W;
  }
  return true;
}
