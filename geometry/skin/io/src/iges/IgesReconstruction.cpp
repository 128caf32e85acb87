// Joins the IGES reader's records: loops become (u, v) polygons trimming
// their surfaces; ruled, revolution and extrusion surfaces are built and
// inserted; curves, arcs and copious data used by another entity are marked
// so that they are not inserted again as free edges.

#include <SkinForge/QRNIgesReader.h>

#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNQuaternion.h>
#include <SurfKit/QRNTensor.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

bool contains(const std::vector<int32_t>& list, int value)
{
  return std::find(list.begin(), list.end(), value) != list.end();
}

constexpr double kPi = 3.14159265358979323846;
constexpr double kTurn = 2.0 * kPi;
// Angles are written with ten digits or fewer: a span this close to a whole
// turn is one, not a turn with a sliver cut out at the seam.
constexpr double kAngleSnap = 1e-6;

// The swept span of a revolution from its start and end angles in radians,
// wherever the start lies (writers give 2π to 4π as readily as 0 to 2π);
// at most a turn, and 0 (nothing to build) for an end not after the start.
double sweepOf(double from, double to)
{
  if (!std::isfinite(from) || !std::isfinite(to) || !(to > from))
    return 0.0;
  const double span = to - from;
  // 2π to 4π gives one whole turn, and 0 to 6.2831853 is snapped to one as well, because it falls
  // short by less than 1e-6.
  return span >= kTurn - kAngleSnap ? kTurn : span;
}

} // namespace

// The index serves curves and curveItems alike. A slot whose curve has been reset is not found, so
// lookups work only before insertFreeCurvesInTheSkin empties the list.
int QRNIgesReader::curveIndex(int sequence) const
{
  for (size_t i = 0; i < curveItems.size() && i < curves.size(); ++i)
    if (curveItems[i].sequence == sequence && curves[i])
      return static_cast<int>(i);
  return -1;
}

int QRNIgesReader::surfaceIndex(int sequence) const
{
  for (size_t i = 0; i < surfaceItems.size() && i < surfaces.size(); ++i)
    if (surfaceItems[i].sequence == sequence && surfaces[i])
      return static_cast<int>(i);
  return -1;
}

bool QRNIgesReader::reconstructAllLoops()
{
  for (const IgesCurveOnSurface& c : parCurves)
    for (dictItem& item : loopItems)
      if (c.sequence != 0 && item.sequence == c.parameterCurve)
        item.isUsable = true;
  for (size_t l = 0; l < loops.size() && l < loopItems.size(); ++l) {
    IgesCurveLoop& loop = loops[l];
    std::vector<QRNNURBSCurve*> found;
    const bool consumed = loopConsumed(l);
    for (int32_t member : loop.curves) {
      const int c = curveIndex(member);
      if (c < 0)
        continue;
      found.push_back(curves[c].get());
      if (consumed)
        curveItems[c].isFree = false;
    }
    loop.points.clear();
    // A loop gets points only when all its members resolve to curves: with three of four found the
    // polygon would have a gap, so points stays empty and attachLoop refuses it.
    if (!found.empty() && found.size() == loop.curves.size() && loopItems[l].isUsable)
      reconstructLoop(static_cast<int>(found.size()), found.data(), loop.points);
  }
  return true;
}

// A loop counts as consumed when it is usable or when a boundary list, a plane, a curve on
// surface, an edge collector or another loop names it. The members of a loop that nothing names
// are not cleared on its account and can still go in as edges of their own.
bool QRNIgesReader::loopConsumed(size_t l) const
{
  if (l >= loops.size() || l >= loopItems.size())
    return false;
  const int sequence = loops[l].sequence;
  if (sequence == 0)
    return false;
  if (loopItems[l].isUsable || contains(boundaryCurves, sequence))
    return true;
  for (const IgesPlanarEntity& plane : planes)
    if (plane.sequence != 0 && plane.boundary == sequence)
      return true;
  for (const IgesCurveOnSurface& c : parCurves)
    if (c.sequence != 0 && (c.modelCurve == sequence || c.parameterCurve == sequence))
      return true;
  for (const IgesEdgeCollector& collector : collectors)
    if (contains(collector.curves, sequence))
      return true;
  for (size_t other = 0; other < loops.size(); ++other)
    if (other != l && contains(loops[other].curves, sequence))
      return true;
  return false;
}

// Appends u, v pairs member by member in the order given, taking x and y of each point and
// ignoring z. The result is the number of doubles, so 12 points return 24.
int QRNIgesReader::reconstructLoop(int count, QRNNURBSCurve** members, std::vector<double>& values)
{
  values.clear();
  for (int i = 0; i < count; ++i) {
    QRNNURBSCurve* curve = members[i];
    if (!curve)
      continue;
    // The step count is held to 1 to 10000, so that a curve reporting 0 is still sampled and a
    // huge count stays bounded; 4 steps ask for sample(12).
    const int n = std::clamp(curve->computeOptimalNumSteps(), 1, 10000);
    const std::vector<QRNReal3D> samples = curve->sample(3 * n);
    std::unique_ptr<QRNNUBSCurve> polygon(QRNNUBSCurve::interpolate(samples, 1, skin));
    if (!polygon)
      continue;
    for (const QRNReal3D& p : polygon->getControlPoints()) {
      values.push_back(p.x);
      values.push_back(p.y);
    }
  }
  return static_cast<int>(values.size());
}

std::unique_ptr<IgesCurveLoop> QRNIgesReader::reconstructLoopFromCurve(QRNNURBSCurve* curve, int sequence)
{
  auto loop = std::make_unique<IgesCurveLoop>();
  loop->curves.push_back(sequence);
  if (curve)
    for (const QRNReal3D& p : curve->getControlPoints()) {
      loop->points.push_back(p.x);
      loop->points.push_back(p.y);
    }
  return loop;
}

// Maps the file's parameter range onto 0 to 1: with uMin 2 and uMax 6, u = 3 becomes 0.25 and u =
// 7, past the end, is clamped to 1. A range of zero width gives 0 instead of a division by zero,
// and without extrema the values stay as they are.
bool QRNIgesReader::rescaleBoundary(const SurfParamExtrema* extrema, std::vector<double>& values)
{
  if (!extrema)
    return true;
  const double du = extrema->uMax - extrema->uMin;
  const double dv = extrema->vMax - extrema->vMin;
  for (size_t i = 0; i + 1 < values.size(); i += 2) {
    const double u = du != 0.0 ? (values[i] - extrema->uMin) / du : 0.0;
    const double v = dv != 0.0 ? (values[i + 1] - extrema->vMin) / dv : 0.0;
    values[i] = std::clamp(u, 0.0, 1.0);
    values[i + 1] = std::clamp(v, 0.0, 1.0);
  }
  return true;
}

// An empty result means that there is nothing to trim. The points (0, 0), (1, 0), (1, 1), (0, 1)
// in any order give that; with (0.5, 0.5) added the list is kept whole.
std::vector<QRNReal2D> QRNIgesReader::createLoopFromBoundary(const std::vector<double>& values)
{
  static const QRNReal2D corners[4] = {{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}};
  std::vector<QRNReal2D> result;
  bool seen[4] = {false, false, false, false};
  bool inner = false;
  for (size_t i = 0; i + 1 < values.size(); i += 2) {
    const QRNReal2D p(values[i], values[i + 1]);
    result.push_back(p);
    bool corner = false;
    for (int c = 0; c < 4 && !corner; ++c)
      if (std::hypot(p.x - corners[c].x, p.y - corners[c].y) <= 1e-5)
        corner = seen[c] = true;
    inner = inner || !corner;
  }
  // Only the four corners: the whole domain, no trimming needed.
  if (!inner && seen[0] && seen[1] && seen[2] && seen[3])
    result.clear();
  return result;
}

bool QRNIgesReader::attachLoop(const IgesCurveLoop& loop, int surfaceSequence, bool external)
{
  const int s = surfaceIndex(surfaceSequence);
  if (s < 0 || loop.points.empty())
    return false;
  // A copy: a loop that trims two surfaces is normalised for each from the file's values.
  std::vector<double> values = loop.points;
  rescaleBoundary(surfaceExtrema[s].get(), values);
  return attachPolygon(s, values, external);
}

// Expects values already in 0 to 1: attachLoop rescales them first, attachModelCurve passes on
// what parametersAt gave. False also stands for a polygon of just the domain's corners, which
// leaves the surface untrimmed and its isFree as it was.
bool QRNIgesReader::attachPolygon(int s, const std::vector<double>& values, bool external)
{
  const std::vector<QRNReal2D> polygon = createLoopFromBoundary(values);
  if (polygon.empty() || !surfaceItems[s].isUsable)
    return false;
  surfaces[s]->insBoundaryLoop(polygon, external);
  surfaceItems[s].isFree = false;
  return true;
}

// Samples the curve, or each member of the loop, with that sequence into one chain of points in
// file units, each placed by its own matrix. The shapes are copied first because place changes
// them and the originals are still needed.
std::vector<QRNReal3D> QRNIgesReader::modelCurvePath(int sequence) const
{
  std::vector<int32_t> members{sequence};
  for (const IgesCurveLoop& loop : loops)
    if (loop.sequence != 0 && loop.sequence == sequence) {
      members = loop.curves;
      break;
    }
  std::vector<QRNReal3D> path;
  auto append = [&](QRNLine& curve, const dictItem& item) {
    place(curve, item, false);
    const std::vector<QRNReal3D> samples = curve.sample(3 * std::clamp(curve.computeOptimalNumSteps(), 1, 1000));
    path.insert(path.end(), samples.begin(), samples.end());
  };
  for (int32_t member : members) {
    bool found = false;
    for (size_t a = 0; a < arcs.size() && a < arcItems.size() && !found; ++a)
      if (arcs[a] && arcItems[a].sequence == member) {
        QRNArc arc(*arcs[a]);
        append(arc, arcItems[a]);
        found = true;
      }
    const int c = found ? -1 : curveIndex(member);
    if (c >= 0) {
      QRNNURBSCurve curve(*curves[c]);
      append(curve, curveItems[c]);
      found = true;
    }
    // A member that is neither leaves a gap the polygon would cut across.
    if (!found)
      return {};
  }
  return path;
}

bool QRNIgesReader::attachModelCurve(const IgesCurveOnSurface& record, int surfaceSequence, bool external)
{
  const int s = surfaceIndex(surfaceSequence);
  if (s < 0 || !surfaceItems[s].isUsable)
    return false;
  const std::vector<QRNReal3D> path = modelCurvePath(record.modelCurve);
  if (path.size() < 3)
    return false;
  // The surface's own matrix is applied when it is inserted: the path goes
  // back into the surface's definition space.
  QRNMatrix3D rotation;
  QRNReal3D translation;
  placement(surfaceItems[s], rotation, translation);
  // Undoes p' = R p + T as the inverse of R times (p' - T): with no rotation and T = (0, 0, 5),
  // the path point (1, 2, 5) goes back to (1, 2, 0). The unit scale is not involved because
  // modelCurvePath leaves it out.
  const QRNMatrix3D back = rotation.inverse();
  QRNNURBSSurface& surface = *surfaces[s];
  std::vector<double> values;
  for (const QRNReal3D& p : path) {
    double u = 0.0, v = 0.0;
    // A curve off the surface trims nothing.
    if (!surface.parametersAt(back * (p - translation), u, v))
      return false;
    values.push_back(u);
    values.push_back(v);
  }
  return attachPolygon(s, values, external);
}

// The record's parameter curve is tried as a loop first and as a single curve second; the
// model-space curve is used only when no parameter curve is named.
bool QRNIgesReader::attachCurveOnSurface(int curveOnSurface, int surfaceSequence, bool external)
{
  const IgesCurveOnSurface* record = nullptr;
  for (const IgesCurveOnSurface& c : parCurves)
    if (c.sequence == curveOnSurface && c.sequence != 0) {
      record = &c;
      break;
    }
  if (!record)
    return false;
  // No parameter-space curve (the file prefers or only has the model-space
  // one): the model-space curve, inverted onto the surface, trims it.
  if (record->parameterCurve == 0)
    return attachModelCurve(*record, surfaceSequence, external);
  for (const IgesCurveLoop& loop : loops)
    if (loop.sequence != 0 && loop.sequence == record->parameterCurve)
      return attachLoop(loop, surfaceSequence, external);
  const int c = curveIndex(record->parameterCurve);
  if (c < 0)
    return false;
  // Cleared before the surface is looked up, so a trimming curve in parameter space is not
  // inserted as an edge even if its surface is missing.
  curveItems[c].isFree = false;
  if (surfaceIndex(surfaceSequence) < 0)
    return false;
  const std::unique_ptr<IgesCurveLoop> loop = reconstructLoopFromCurve(curves[c].get(), record->parameterCurve);
  return attachLoop(*loop, surfaceSequence, external);
}

// Runs after reconstructAllLoops, which fills the points attachLoop needs, and before the surfaces
// are inserted and reset. The outer boundary may name a loop or a curve on surface, inner ones
// only the latter. A loop that cannot be attached is passed over and the others still go on.
bool QRNIgesReader::linkLoopsToSurfaces()
{
  for (const IgesTrimmedSurface& t : trimmedSurfaces) {
    if (t.sequence == 0)
      continue;
    if (t.outer != 0) {
      const IgesCurveLoop* boundary = nullptr;
      for (const IgesCurveLoop& loop : loops)
        if (loop.sequence == t.outer) {
          boundary = &loop;
          break;
        }
      if (boundary)
        attachLoop(*boundary, t.surface, true);
      else
        attachCurveOnSurface(t.outer, t.surface, true);
    }
    for (int32_t inner : t.inner)
      attachCurveOnSurface(inner, t.surface, false);
  }
  return true;
}

// Both rails must agree in knot and point counts, because each row of the net pairs one point of
// each. The surface is linear from rail to rail, and the caller owns it; null means that the rails
// do not fit.
QRNNURBSSurface* QRNIgesReader::createSurfaceFromRuled(const IgesRuledSurface& ruled, QRNNURBSCurve* first,
                                                       QRNNURBSCurve* second)
{
  if (!first || !second || first->getKnots().size() != second->getKnots().size() ||
      first->getControlPoints().size() != second->getControlPoints().size())
    return nullptr;
  const std::vector<QRNReal3D>& a = first->getControlPoints();
  const std::vector<QRNReal3D>& b = second->getControlPoints();
  const std::vector<double>& wa = first->getWeights();
  const std::vector<double>& wb = second->getWeights();
  const int n = static_cast<int>(a.size());
  if (n < 2)
    return nullptr;
  QRNTensor<QRNReal3D, 2> net(n, 2);
  QRNMatrix weights(n, 2);
  for (int i = 0; i < n; ++i) {
    // A direction other than 0 runs the second rail backwards: with n = 4, row 0 pairs with point
    // 3 and row 3 with point 0.
    const int j = ruled.direction == 0 ? i : n - 1 - i;
    net(i, 0) = a[i];
    net(i, 1) = b[j];
    // The second rail's own weights follow its points, reversed or not.
    weights(i, 0) = i < static_cast<int>(wa.size()) ? wa[i] : 1.0;
    weights(i, 1) = j < static_cast<int>(wb.size()) ? wb[j] : 1.0;
  }
  auto* surface = new QRNNURBSSurface(skin, first->getKnots(), {0.0, 0.0, 1.0, 1.0}, net, weights);
  surface->init(true);
  return surface;
}

// With placed false the surface is still in file units and is scaled here, in place, so the
// caller's object changes too.
void QRNIgesReader::insertSurface(QRNSkin* target, QRNNURBSSurface& surface, int level, bool placed) const
{
  if (!placed && scale != 1.0) {
    surface.scale(scale);
    surface.init(true);
  }
  // A trimmed surface is bounded by its loops: it goes in whole. The skin
  // splits closed untrimmed surfaces, and its halves would lose the loops.
  hand(surface.getBoundingBox());
  if (!surface.boundaryLoops.empty()) {
    // The skin takes over a copy, since the caller keeps and frees its own surface. If the
    // insertion fails, the copy is freed here.
    std::unique_ptr<QRNNURBSSurface> copy(surface.copy());
    if (copy && copy->init(true) && target->insSurface(copy.get(), level, true))
      copy.release();
    else
      ++dropped;
    return;
  }
  std::vector<QRNPatch*> made;
  target->insNURBSSurface(surface, level, made);
  if (made.empty())
    ++dropped;
}

int QRNIgesReader::reconstructRuledSurfaces(QRNSkin* target)
{
  int count = 0;
  for (size_t r = 0; r < ruledSurfaces.size() && r < ruledItems.size(); ++r) {
    const IgesRuledSurface& ruled = ruledSurfaces[r];
    if (ruled.sequence == 0)
      continue;
    for (size_t i = 0; i < curves.size(); ++i) {
      if (!curves[i] || curveItems[i].sequence != ruled.curve1)
        continue;
      for (size_t j = 0; j < curves.size(); ++j) {
        if (!curves[j] || curveItems[j].sequence != ruled.curve2)
          continue;
        std::unique_ptr<QRNNURBSSurface> surface(createSurfaceFromRuled(ruled, curves[i].get(), curves[j].get()));
        if (!surface)
          continue;
        // The rails lose isFree only once a surface exists, so those of a failed one can still
        // appear as edges.
        curveItems[i].isFree = false;
        curveItems[j].isFree = false;
        insertSurface(target, *surface, ruledItems[r].level, false);
        ++count;
      }
    }
  }
  return count;
}

// The profile and axis are placed in file units, the surface is built from angle 0, turned onto
// its start angle, placed by its own matrix and scaled last in insertSurface. Scaling one part
// earlier would mix units.
int QRNIgesReader::reconstructRevolutionSurfaces(QRNSkin* target)
{
  int count = 0;
  for (size_t r = 0; r < revolutions.size() && r < revolutionItems.size(); ++r) {
    const IgesSurfaceOfRevolution& v = revolutions[r];
    if (v.sequence == 0)
      continue;
    const int g = curveIndex(v.generatrix);
    const int a = v.axis >= 0 ? curveIndex(v.axis) : -1;
    if (g < 0 || (v.axis >= 0 && a < 0))
      continue;
    // The generatrix and the axis line are placed by their own matrices
    // within the surface's definition space.
    QRNNURBSCurve generatrix(*curves[g]);
    place(generatrix, curveItems[g], false);
    QRNReal3D point = v.axisPoint;
    QRNReal3D direction = v.axisDirection;
    if (a >= 0) {
      QRNNURBSCurve axis(*curves[a]);
      place(axis, curveItems[a], false);
      point = axis.evaluateAt(0.0);
      direction = axis.evaluateAt(1.0) - point;
    }
    const double sweep = sweepOf(v.startAngle, v.endAngle);
    std::unique_ptr<QRNNURBSSurface> surface(
        QRNNURBSSurface::createRevolutionSurface(&generatrix, point, direction, 0.0, sweep, skin));
    if (!surface)
      continue;
    // The surface kit counts the angles from the profile's mirror image
    // across the axis, IGES from the generatrix itself: a half turn about the
    // axis brings the two together, and the start angle more turns the swept
    // span onto its place (the kit takes no span that crosses angle 0).
    QRNQuaternion rotation;
    // For angles π/2 to π the sweep is π/2 and the turn is 3π/2.
    rotation.setAxisAngle(kPi + v.startAngle, direction.x, direction.y, direction.z);
    const QRNMatrix3D turn = rotation.toMatrix3D();
    surface->rotate(turn);
    // The rotation is about the origin, so this move brings the axis back: for a half turn about z
    // through (1, 0, 0), that point goes to (-1, 0, 0) and the move is (2, 0, 0).
    surface->move(point - turn * point);
    place(*surface, revolutionItems[r], false);
    surface->init(true);
    curveItems[g].isFree = false;
    if (a >= 0)
      curveItems[a].isFree = false;
    insertSurface(target, *surface, revolutionItems[r].level, false);
    ++count;
  }
  return count;
}

int QRNIgesReader::reconstructExtrusionSurfaces(QRNSkin* target)
{
  int count = 0;
  for (size_t e = 0; e < extrusions.size() && e < extrusionItems.size(); ++e) {
    const IgesSurfaceOfExtrusion& extrusion = extrusions[e];
    if (extrusion.sequence == 0)
      continue;
    for (size_t i = 0; i < curves.size(); ++i) {
      if (!curves[i] || curveItems[i].sequence != extrusion.curve)
        continue;
      // An extrusion is a ruled surface between the curve and a shifted copy, whose counts match
      // by construction: with vector (0, 0, 5), the point (1, 2, 0) is copied to (1, 2, 5).
      QRNNURBSCurve moved(*curves[i]);
      moved.move(extrusion.vector);
      moved.init(true);
      std::unique_ptr<QRNNURBSSurface> surface(createSurfaceFromRuled({}, curves[i].get(), &moved));
      if (!surface)
        continue;
      insertSurface(target, *surface, extrusionItems[e].level, false);
      ++count;
    }
  }
  return count;
}

// Clears isFree on curves that serve as model curves, boundary curves or collected edges; members
// of loops are handled in reconstructAllLoops. It has to run before insertFreeCurvesInTheSkin,
// which reads the flag.
bool QRNIgesReader::recognizeFreeCurves()
{
  for (const IgesCurveOnSurface& c : parCurves) {
    if (c.sequence == 0)
      continue;
    for (dictItem& item : curveItems)
      if (item.sequence == c.modelCurve) {
        item.isFree = false;
        break;
      }
  }
  for (dictItem& item : curveItems) {
    if (contains(boundaryCurves, item.sequence))
      item.isFree = false;
    for (const IgesEdgeCollector& collector : collectors)
      if (contains(collector.curves, item.sequence))
        item.isFree = false;
  }
  return true;
}

// An arc is used only if a loop that holds it is itself consumed; an arc in a loop that nothing
// refers to stays free and is inserted as an edge.
bool QRNIgesReader::recognizeFreeArcs()
{
  for (dictItem& item : arcItems)
    for (size_t l = 0; l < loops.size(); ++l)
      if (contains(loops[l].curves, item.sequence) && loopConsumed(l))
        item.isFree = false;
  return true;
}

// A path is taken either directly as a model curve or as a member of a consumed loop. The flag is
// only ever cleared here, so neither pass can undo the other.
bool QRNIgesReader::recognizeFreeCopious()
{
  for (const IgesCurveOnSurface& c : parCurves) {
    if (c.sequence == 0)
      continue;
    for (dictItem& item : copiousItems)
      if (item.sequence == c.modelCurve) {
        item.isFree = false;
        break;
      }
  }
  for (dictItem& item : copiousItems)
    for (size_t l = 0; l < loops.size(); ++l)
      if (contains(loops[l].curves, item.sequence) && loopConsumed(l))
        item.isFree = false;
  return true;
}
