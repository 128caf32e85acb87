// The skin geometry of each DXF kind. Object-system points (ARC, CIRCLE,
// SOLID, LWPOLYLINE, 2D POLYLINE, INSERT) go to world coordinates by the
// arbitrary axis rule; ELLIPSE parameters are eccentric anomalies; INSERT
// applies its scale and base point and rotates its array offsets.

#include "DxfRecords.h"
#include "../iges/IgesKnotClamping.h"

#include <SkinForge/DxfFrame.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNLine.h>

#include <cmath>
#include <cstdlib>
#include <memory>

// Turns one parsed DXF record into skin entities. build picks the branch by the record's kind,
// works out the object frame from the extrusion direction, and for most kinds lets a thickness
// below the tolerance choose the flat form over the extruded one. Splines and block inserts have
// their own methods, and what these refuse is reported through skip. An insert clones a block
// already found in the block table, places the clone and merges it into the target, so blocks must
// be filled before the inserts that use them.
void DXFReader::extrudeOutline(const std::vector<QRNReal3D>& outline, double height, const QRNReal3D& direction,
                               QRNSkin* target, int group)
{
  const std::size_t n = outline.size();
  if (n == 0)
    return;
  std::vector<QRNReal3D> top;
  for (const QRNReal3D& p : outline)
    top.push_back(p + direction * height);
  target->insPolygon(outline, group);
  target->insPolygon(top, group);
  // The modulo closes the ring: the last wall joins point n - 1 to point 0. Four points give four
  // walls besides the two caps.
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t j = (k + 1) % n;
    target->insPolygon({outline[k], top[k], top[j], outline[j]}, group);
  }
}

// A SPLINE as the curve of its domain [t_p, t_(m-p)]: its knots are made
// clamped there by knot insertion (the curve does not move) and scaled to
// [0, 1], the parameter range the skin's curves run over; DXF writers use
// any range (ezdxf 0 to the span count).
bool DXFReader::spline(Fields& f, QRNSkin* target, int group)
{
  const long long n = static_cast<long long>(f.points.size()), m = static_cast<long long>(f.knots.size());
  // The stated degree counts only if it fits the counts; otherwise they decide. With 4 points and
  // 8 knots a stated 2 fails, as that needs 7 knots, and 8 - 4 - 1 gives 3.
  const long long degree = f.degree >= 1 && m == n + f.degree + 1 ? f.degree : m - n - 1;
  // Degrees past what CAD programs write would only buy work.
  if (degree < 1 || degree > 25 || degree >= n)
    return false;
  std::vector<std::vector<IgesKnotClamping::Homogeneous>> lines(1);
  for (long long i = 0; i < n; ++i) {
    const double w = f.weights.empty() ? 1.0 : f.weights[static_cast<std::size_t>(i)];
    // Written as a negation so that NaN is refused too; the weight is divided by further down.
    if (!(w > 0.0))
      return false;
    const QRNReal3D& p = f.points[static_cast<std::size_t>(i)];
    // Coordinates are multiplied by their weight because knot insertion is linear only in
    // homogeneous form.
    lines[0].push_back({w * p.x, w * p.y, w * p.z, w});
  }
  std::vector<double> knots = f.knots;
  // Clamping works on both the knots and the points in place, so from here on the control points
  // come from lines[0], not from f.points.
  if (!IgesKnotClamping::clamp(knots, static_cast<int>(degree), lines))
    return false;
  const double first = knots.front(), span = knots.back() - knots.front();
  if (!(span > 0.0))
    return false;
  // Knots from 2 to 6 have a span of 4, so a knot at 3 becomes 0.25.
  for (double& k : knots)
    k = (k - first) / span;
  std::vector<QRNReal3D> points;
  std::vector<double> weights;
  for (const IgesKnotClamping::Homogeneous& h : lines[0]) {
    points.emplace_back(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
    weights.push_back(h[3]);
  }
  // Without weights in the file each one was set to 1, and knot insertion keeps them at 1, so the
  // plain overload loses nothing.
  const QRNEdge* edge = f.weights.empty() ? target->insNURBSCurve(knots, points, group)
                                          : target->insNURBSCurve(knots, weights, points, group);
  return edge != nullptr;
}

void DXFReader::build(const DxfRecord& record, Fields& f, QRNSkin* target, int group)
{
  const std::string& kind = record.name;
  const double tol = target->getTolerance();
  const QRNReal3D n = f.extrusion.versor();
  const QRNMatrix3D F = arbitraryAxisFrame(f.extrusion);
  const double h = f.thickness;
  if (kind == "3DFACE") {
    std::vector<QRNReal3D> corners(f.p, f.p + 4);
    // A triangle is stored with its fourth corner on the third; dropping it avoids an edge of no
    // length.
    if (QRNSkin::coincide(corners[2], corners[3], tol))
      corners.pop_back();
    target->insPolygon(corners, group);
  } else if (kind == "SOLID") {
    // SOLID stores its corners in zigzag order, so the last two are swapped. (0,0), (1,0), (0,1),
    // (1,1) would cross itself as stored, but runs round the square as 0, 1, 3, 2.
    const std::vector<QRNReal3D> outline = {F * f.p[0], F * f.p[1], F * f.p[3], F * f.p[2]};
    if (std::fabs(h) < tol)
      target->insPolygon(outline, group);
    else
      extrudeOutline(outline, h, n, target, group);
  } else if (kind == "LINE") {
    if (std::fabs(h) < tol)
      target->insSegment(f.p[0], f.p[1], group);
    else
      target->insPolygon({f.p[0], f.p[0] + n * h, f.p[1] + n * h, f.p[1]}, group);
  } else if (kind == "POINT") {
    if (std::fabs(h) < tol)
      target->insNode(f.p[0], true);
    else
      target->insSegment(f.p[0], f.p[0] + n * h, group);
  } else if (kind == "CIRCLE") {
    const QRNReal3D centre = F * f.p[0];
    if (h > tol)
      target->insCylinder(f.radius, h, centre, F, group);
    else
      target->insDisk(f.radius, f.radius, centre, F, group);
  } else if (kind == "ARC") {
    const double start = f.start * (kDxfPi / 180.0);
    double end = f.end * (kDxfPi / 180.0);
    // An arc through the zero direction has its end below its start: 350 to 10 degrees becomes 350
    // to 370, a sweep of 20.
    if (start > end)
      end += kDxfTurn;
    const double sweep = end - start;
    const QRNReal3D centre = F * f.p[0];
    if (std::fabs(h) < tol) {
      target->insArc(f.radius, f.radius, start, sweep, centre, F, group);
      return;
    }
    QRNEdge* bottom = target->insArc(f.radius, f.radius, start, sweep, centre, F, group);
    QRNEdge* top = target->insArc(f.radius, f.radius, start, sweep, centre + n * h, F, group);
    if (!bottom || !top || !bottom->getLine() || !top->getLine())
      return;
    // Parameter 1 is an arc's end and 0 its start. The sides join the two ends and the two starts,
    // so the loop runs along the bottom, up, back along the top and down.
    const QRNReal3D p0 = bottom->getLine()->evaluateAt(1.0), p1 = top->getLine()->evaluateAt(1.0);
    const QRNReal3D p2 = top->getLine()->evaluateAt(0.0), p3 = bottom->getLine()->evaluateAt(0.0);
    QRNEdge* side1 = target->insSegment(p0, p1, group);
    QRNEdge* side2 = target->insSegment(p2, p3, group);
    if (!side1 || !side2)
      return;
    std::vector<QRNEdge*> loop = {bottom, side1, top, side2};
    target->insSurfaceFittingLoop(loop, group, nullptr);
  } else if (kind == "ELLIPSE") {
    // The second point is the major axis as a vector from the centre: its length is one radius,
    // and the ratio gives the other.
    const double a = f.p[1].norm(), b = a * f.ratio;
    if (!(a > 0.0) || !(b > 0.0))
      return;
    const QRNReal3D x = f.p[1].versor();
    const QRNReal3D normal = n.norm() > 0.0 ? n : QRNReal3D(0, 0, 1);
    const QRNMatrix3D frame(x, normal.cross(x).versor(), normal);
    double end = f.end;
    if (end < f.start)
      end += kDxfTurn;
    // Equal start and end parameters count as a full ellipse, just as a difference of one turn
    // does.
    if (std::fabs(end - f.start - kDxfTurn) < 1e-8 || std::fabs(end - f.start) < 1e-12) {
      target->insDisk(a, b, f.p[0], frame, group);
      return;
    }
    // The arc is given polar angles, not the file's parameters: with a = 2 and b = 1, a parameter
    // of 0.785 becomes about 0.464. The conversion keeps whole turns, so the difference remains
    // the true sweep.
    const double t0 = polarFromEccentric(f.start, a, b);
    const double t1 = polarFromEccentric(end, a, b);
    target->insArc(a, b, t0, t1 - t0, f.p[0], frame, group);
  } else if (kind == "LWPOLYLINE") {
    std::vector<QRNReal3D> outline;
    for (const QRNReal3D& v : f.points)
      outline.push_back(F * QRNReal3D(v.x, v.y, f.elevation));
    if (std::fabs(h) < tol)
      target->insPolygon(outline, group);
    else
      extrudeOutline(outline, h, n, target, group);
  } else if (kind == "POLYLINE") {
    // 2D polylines live in the object system; 3D ones and meshes in the world.
    const bool planar = !(f.flags & (8 | 16 | 64));
    for (const auto& face : f.faces) {
      std::vector<QRNReal3D> corners;
      for (long long index : face) {
        // Face indices count from 1, and a negative sign only marks a hidden edge: -3 means point
        // 2 here. A 0 becomes -1 and is left out by the range test.
        const long long i = std::llabs(index) - 1;
        if (i >= 0 && i < static_cast<long long>(f.points.size())) {
          const QRNReal3D& v = f.points[static_cast<std::size_t>(i)];
          corners.push_back(planar ? F * QRNReal3D(v.x, v.y, f.elevation) : v);
        }
      }
      if (corners.size() < 3)
        continue;
      if (std::fabs(h) < tol)
        target->insPolygon(corners, group);
      else
        extrudeOutline(corners, h, n, target, group);
    }
  } else if (kind == "SPLINE") {
    if (!spline(f, target, group))
      skip(record, "its knots and control points make no curve");
  } else if (kind == "INSERT") {
    insert(record, f, target);
  }
}

void DXFReader::insert(const DxfRecord& record, Fields& f, QRNSkin* target)
{
  const auto found = blocks.find(f.block);
  if (found == blocks.end()) {
    QRNSkin::Message("Error loading a INSERT from DXF File", QRNSkin::ImportTrace);
    skip(record, "no block \"" + f.block + "\" defined before it");
    return;
  }
  // A block copied into itself (directly or through the blocks being
  // defined around it) would grow with every copy.
  for (const std::string& open : defining)
    if (open == f.block) {
      skip(record, "block \"" + f.block + "\" inserts itself");
      return;
    }
  QRNSkin& block = *found->second;
  // The added 1 makes copies of an empty block cost something too. A block of 9 entities in a 2 by
  // 3 array costs 10 * 6 = 60, charged before the first clone is made.
  const long long each = 1LL + block.getNNodes() + block.getNEdges() + block.getNPatches();
  if (!budget.spend(each * f.rows * f.columns)) {
    skip(record, std::to_string(f.rows * f.columns) + " copies of block \"" + f.block + "\" (" +
                     std::to_string(each - 1) + " entities each) exceed what the file's size allows");
    return;
  }
  const QRNMatrix3D F = arbitraryAxisFrame(f.extrusion);
  // For an INSERT the start field holds the rotation, in degrees.
  const double angle = f.start * (kDxfPi / 180.0);
  const QRNMatrix3D R(std::cos(angle), -std::sin(angle), 0, std::sin(angle), std::cos(angle), 0, 0, 0, 1);
  const QRNMatrix3D FR = F * R;
  // A uniform positive scale keeps circles circles; any other goes into
  // the matrix.
  const bool uniform = f.scale.x > 0 && f.scale.x == f.scale.y && f.scale.y == f.scale.z;
  const QRNMatrix3D S(uniform ? 1.0 : f.scale.x, 0, 0, 0, uniform ? 1.0 : f.scale.y, 0, 0, 0,
                      uniform ? 1.0 : f.scale.z);
  const QRNMatrix3D M = FR * S;
  // A scale of (2, 2, 2) leaves S as the identity and s at 2; (2, 2, 1) goes into S and leaves s
  // at 1. The scale is thus applied once, never in both places.
  const double s = uniform ? f.scale.x : 1.0;
  const QRNReal3D base = blockBase[f.block];
  for (long long i = 0; i < f.rows; ++i)
    for (long long j = 0; j < f.columns; ++j) {
      const QRNReal3D offset(static_cast<double>(j) * f.columnSpacing, static_cast<double>(i) * f.rowSpacing, 0.0);
      // Array offsets are turned by FR but not scaled. With a column spacing of 5 and a rotation
      // of 90 degrees in the world plane, column 2 lies at (0, 10, 0) from the insertion point.
      const QRNReal3D t = F * f.p[0] + FR * offset - base;
      // Each cell moves a fresh clone, so the stored block stays as defined for later inserts; the
      // clone is freed once it has been copied into the target.
      std::unique_ptr<QRNSkin> copy(block.clone(false));
      if (!copy)
        continue;
      copy->moveSkin(t, M, base, s);
      target->copySkinInThis(copy.get());
    }
  // The copies keep their group numbers; the target gets those groups.
  block.getGroupList().forEach([&](QRNGroup* g) {
    if (g)
      target->insGroup(g->getId());
  });
}
