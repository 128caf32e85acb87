#include "ArrangementPieces.h"

#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "SideTests.h"

#include <algorithm>

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

// Where c meets d: their intersection, or on an overlap the vertices of a
// polyline d lying on c; then d's ends lying on c.
std::vector<Point2D> meetingPoints(const Curve2D& c, const Curve2D& d)
{
  std::vector<Point2D> points;
  try {
    points = intersectNoEx(c, d);
  } catch (const QRN::EXCEPTION::Superposition&) {
    if (d.isPolyLine())
      for (const Point2D& v : d.toPolyLine().getPoints())
        if (c.contains(v))
          points.push_back(v);
  } catch (const QRN::EXCEPTION::Exception&) {
    // No meeting points for this pair; the others still count.
  }
  const Point2D s = d.startPoint(), e = d.endPoint();
  if (c.contains(s))
    points.push_back(s);
  if (c.contains(e))
    points.push_back(e);
  return points;
}

std::vector<Point2D> splitPointsOf(const std::vector<CurveMeetings>& records, int shape, int curve)
{
  const std::pair<int, int> key(shape, curve);
  std::vector<Point2D> points;
  for (const CurveMeetings& r : records) {
    if (r.shape == shape && r.curve == curve) {
      points.insert(points.end(), r.points.begin(), r.points.end());
      break;
    }
    const auto at = std::find(r.partners.begin(), r.partners.end(), key);
    if (at != r.partners.end()) {
      const std::vector<Point2D>& found = r.partnerPoints[static_cast<std::size_t>(at - r.partners.begin())];
      points.insert(points.end(), found.begin(), found.end());
    }
  }
  return points;
}

bool sameObject(const Curve2D& a, const Curve2D& b)
{
  return a.implementation() == b.implementation() && a.isValid();
}

bool lengthsClose(const Curve2D& existing, const Curve2D& piece)
{
  const double ratio = existing.length() / piece.length();
  return ratio > 0.95 && ratio < 1.05;
}

// A curve's plane box as min x, min y, max x, max y; none for an ellipsoidic one.
struct PlaneBox
{
  bool plane;
  double x0, y0, x1, y1;
};

PlaneBox planeBoxOf(const Curve2D& c)
{
  const Box2D box = c.getBoundingBox();
  if (!box.isEuclidean())
    return {false, 0.0, 0.0, 0.0, 0.0};
  const QRNReal2D lo = box.toEuclidean().minCoord().coord(), hi = box.toEuclidean().maxCoord().coord();
  return {true, lo.x, lo.y, hi.x, hi.y};
}

// Boxes far enough apart that their curves can neither meet, touch an end of
// the other, nor be (quasi) equal: a margin far wider than any tolerance those
// tests apply. Plane boxes only; ellipsoidic ones answer false.
bool planarBoxesApart(const PlaneBox& a, const PlaneBox& b)
{
  const double e = 2000.0 * tolerance;
  return a.plane && b.plane && !(a.x0 - e <= b.x1 && b.x0 <= a.x1 + e && a.y0 - e <= b.y1 && b.y0 <= a.y1 + e);
}

std::vector<int> ascending(std::vector<int> v)
{
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

}  // namespace

std::vector<CurveMeetings> boundaryMeetings(const std::vector<const IShape2D*>& shapes)
{
  std::vector<std::vector<Curve2D>> boundaries;
  std::vector<std::vector<PlaneBox>> boxes;
  for (const IShape2D* s : shapes) {
    boundaries.push_back(s->getBoundary());
    boxes.emplace_back();
    for (const Curve2D& c : boundaries.back())
      boxes.back().push_back(planeBoxOf(c));
  }
  std::vector<CurveMeetings> records;
  for (std::size_t r = 0; r < boundaries.size(); ++r)
    for (std::size_t ci = 0; ci < boundaries[r].size(); ++ci) {
      CurveMeetings record{static_cast<int>(r), static_cast<int>(ci), {}, {}, {}};
      for (std::size_t p = r + 1; p < boundaries.size(); ++p)
        for (std::size_t di = 0; di < boundaries[p].size(); ++di) {
          if (planarBoxesApart(boxes[r][ci], boxes[p][di]))
            continue;
          const std::vector<Point2D> points = meetingPoints(boundaries[r][ci], boundaries[p][di]);
          if (points.empty())
            continue;
          record.partners.emplace_back(static_cast<int>(p), static_cast<int>(di));
          record.partnerPoints.push_back(points);
          record.points.insert(record.points.end(), points.begin(), points.end());
        }
      records.push_back(std::move(record));
    }
  return records;
}

void classifyBoundaryPieces(const IShape2D& a, const IShape2D& b, std::vector<Curve2D>& pieces, PieceLabels& labels)
{
  const std::vector<CurveMeetings> records = boundaryMeetings({&a, &b});
  const double quasi = 10.0 * tolerance;
  // The boxes of pieces, which the caller may hand in already holding some.
  std::vector<PlaneBox> pieceBoxes;
  for (const Curve2D& existing : pieces)
    pieceBoxes.push_back(planeBoxOf(existing));
  for (const bool second : {false, true}) {
    const IShape2D& current = second ? b : a;
    const IShape2D& other = second ? a : b;
    const std::vector<Curve2D> boundary = current.getBoundary();
    for (std::size_t ci = 0; ci < boundary.size(); ++ci) {
      const std::vector<Point2D> cuts = splitPointsOf(records, second ? 1 : 0, static_cast<int>(ci));
      for (const Curve2D& piece : boundary[ci].split(cuts)) {
        bool dropped = false;
        const PlaneBox pieceBox = planeBoxOf(piece);
        for (std::size_t i = 0; second && !dropped && i < pieces.size(); ++i) {
          const Curve2D& existing = pieces[i];
          if (planarBoxesApart(pieceBoxes[i], pieceBox))
            continue;
          if (sameObject(existing, piece) || existing.equals(piece)) {
            dropped = true;
          } else if (lengthsClose(existing, piece)) {
            const bool startsMeet = piece.startPoint().equals(existing.startPoint());
            const bool endsMeet = piece.endPoint().equals(existing.endPoint());
            if (startsMeet && endsMeet) {
              if (existing.quasiEquals(piece, quasi)) {
                labels[static_cast<int>(i)] = {3, 0};
                dropped = true;
              }
            } else if (piece.endPoint().equals(existing.startPoint()) &&
                       piece.startPoint().equals(existing.endPoint()) && existing.quasiEquals(piece, quasi)) {
              labels[static_cast<int>(i)] = {1, 2};
              dropped = true;
            }
          }
        }
        if (dropped)
          continue;
        labels[static_cast<int>(pieces.size())] = pieceSideLabels(other, piece, second);
        pieces.push_back(piece);
        pieceBoxes.push_back(pieceBox);
      }
    }
  }
}

std::pair<std::vector<int>, std::vector<int>> pieceSideShapes(const Curve2D& piece, const IShape2DList& shapes,
                                                              int ownIndex, bool outer)
{
  const double tol = metricTolerance(piece);
  const Box2D pieceBox = piece.getBoundingBox();
  std::vector<int> left, right;
  for (std::uint32_t k = 0; k < shapes.size(); ++k) {
    if (static_cast<int>(k) == ownIndex)
      continue;
    const IShape2D& shape = shapes.at(k);
    // Neither side of a piece away from the shape's box lies inside the shape.
    if (!shape.isValid() || !shape.getBoundingBox().overlaps(pieceBox, -1.0))
      continue;
    const std::pair<Point2D, bool> test = sideTestPoint(piece, shape, tol);
    const Line2D T = piece.tangent(test.first);
    const Line2D N = T.rotate(90.0);
    const std::vector<Curve2D> boundary = shape.getBoundary();
    if (isSideInside(boundary, N, T, piece, test.second, tol))
      right.push_back(static_cast<int>(k));
    if (isSideInside(boundary, N.rotate(180.0), T, piece, test.second, tol))
      left.push_back(static_cast<int>(k));
  }
  (outer ? left : right).push_back(ownIndex);
  return {ascending(left), ascending(right)};
}

std::vector<ArrangementPiece> boundaryArrangement(const IShape2DList& shapes)
{
  struct ArrangementCurve
  {
    Curve2D curve;
    bool outer;
    std::vector<Point2D> points;
    Box2D box;
  };
  std::vector<std::vector<ArrangementCurve>> curves(shapes.size());
  for (std::uint32_t i = 0; i < shapes.size(); ++i)
    for (const BoundaryComponent2D& component : getBoundaryLoops(shapes.at(i))) {
      for (const Curve2D& c : component.external)
        curves[i].push_back({c, true, {}, c.getBoundingBox()});
      for (const std::vector<Curve2D>& hole : component.internals)
        for (const Curve2D& c : hole)
          curves[i].push_back({c, false, {}, c.getBoundingBox()});
    }
  for (std::size_t i = 0; i < curves.size(); ++i)
    for (std::size_t j = i + 1; j < curves.size(); ++j)
      for (ArrangementCurve& a : curves[i])
        for (ArrangementCurve& b : curves[j]) {
          // Curves whose boxes are apart (beyond the tolerance) cannot meet.
          if (!a.box.overlaps(b.box, -1.0))
            continue;
          std::vector<Point2D> points = curveIntersectionPoints(a.curve, b.curve);
          for (const Point2D& p : {b.curve.startPoint(), b.curve.endPoint()})
            if (a.curve.contains(p))
              points.push_back(p);
          for (const Point2D& p : {a.curve.startPoint(), a.curve.endPoint()})
            if (b.curve.contains(p))
              points.push_back(p);
          a.points.insert(a.points.end(), points.begin(), points.end());
          b.points.insert(b.points.end(), points.begin(), points.end());
        }
  const double quasi = 10.0 * tolerance;
  std::vector<ArrangementPiece> result;
  std::vector<Box2D> boxes;
  for (std::size_t i = 0; i < curves.size(); ++i)
    for (const ArrangementCurve& a : curves[i])
      for (const Curve2D& piece : a.curve.split(a.points)) {
        const Box2D box = piece.getBoundingBox();
        std::size_t k = 0;
        const bool known = std::any_of(result.begin(), result.end(), [&](const ArrangementPiece& e) {
          if (!boxes[k++].overlaps(box, -1.0))
            return false;
          if (sameObject(e.piece, piece) || e.piece.equals(piece))
            return true;
          const bool sameWay = e.piece.startPoint().equals(piece.startPoint()) &&
                               e.piece.endPoint().equals(piece.endPoint());
          const bool otherWay = e.piece.startPoint().equals(piece.endPoint()) &&
                                e.piece.endPoint().equals(piece.startPoint());
          return lengthsClose(e.piece, piece) && (sameWay || otherWay) && e.piece.quasiEquals(piece, quasi);
        });
        if (known)
          continue;
        std::pair<std::vector<int>, std::vector<int>> sides =
          pieceSideShapes(piece, shapes, static_cast<int>(i), a.outer);
        result.push_back({piece, std::move(sides.first), std::move(sides.second)});
        boxes.push_back(box);
      }
  return result;
}

void unionPieces(const std::vector<Shape2D>& shapes, std::vector<Curve2D>& pieces, PieceLabels& labels)
{
  std::vector<std::vector<Curve2D>> boundaries;
  for (const Shape2D& s : shapes)
    boundaries.push_back(s.getBoundary());
  for (std::size_t i = 0; i < boundaries.size(); ++i)
    for (const Curve2D& c : boundaries[i]) {
      std::vector<Point2D> cuts;
      for (std::size_t j = 0; j < boundaries.size(); ++j) {
        if (j == i)
          continue;
        for (const Curve2D& d : boundaries[j]) {
          const std::vector<Point2D> points = meetingPoints(c, d);
          cuts.insert(cuts.end(), points.begin(), points.end());
        }
      }
      for (const Curve2D& piece : c.split(cuts)) {
        if (std::any_of(pieces.begin(), pieces.end(),
                        [&](const Curve2D& e) { return sameObject(e, piece) || e.equals(piece); }))
          continue;
        labels[static_cast<int>(pieces.size())] = {-1, rightSideCount(piece, shapes)};
        pieces.push_back(piece);
      }
    }
}

int rightSideCount(const Curve2D& piece, const std::vector<Shape2D>& shapes)
{
  const double tol = metricTolerance(piece);
  const Point2D middle = piece.midPoint();
  Point2D p = middle;
  int count = 0;
  for (const Shape2D& shape : shapes) {
    const std::vector<Curve2D> boundary = shape.getBoundary();
    if (piece.length() < 100.0 * tol) {
      // Off the other boundaries if possible: the end, else the start, else the middle.
      int stage = 0;
      for (std::size_t k = 0; k < boundary.size();) {
        if (!boundary[k].contains(p)) {
          ++k;
          continue;
        }
        ++stage;
        if (stage == 3) {
          p = middle;
          break;
        }
        p = stage == 1 ? piece.endPoint() : piece.startPoint();
        k = 0;
      }
    }
    const Line2D T = piece.tangent(p);
    const Line2D N = T.rotate(90.0);
    if (isSideInside(boundary, N, T, piece, false, tol))
      ++count;
  }
  return count;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
