/*
 * Keeps a path as a chain of curves, each starting where the one before it ends, with running
 * lengths and a box index beside it. init builds all three together, and the queries rely on their
 * sharing one order: member i covers the arc lengths from entry i to entry i + 1. Points and
 * parameters are first turned into located records of point, distance, arc length and member
 * index. Splitting and cutting then work on those records, and their results are new paths that
 * pass through init again.
 */
#include <ShapeKernel/MultiCurve2D.h>

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace QRN {
namespace ShapeKernel {

namespace ex = QRN::EXCEPTION;

namespace {

// The point at arc length d from the member's start in its direction of travel:
// a planar arc's drift turns clockwise for positive lengths, so a counter-clockwise
// one drifts by -d (the ellipsoidic arc drifts along its own turning).
Point2D multiCurveDriftAlong(const Curve2D& member, double d)
{
  if (member.isEuclidean() && member.isArc() && !member.toArc().clockWise())
    d = -d;
  return member.driftTo(member.startPoint(), d);
}

// Point equality where the default point (an arc centre's candidate) equals nothing.
bool multiCurveSamePoint(const Point2D& a, const Point2D& b)
{
  return a.isValid() && b.isValid() && a == b;
}

}  // namespace

MultiCurve2D::MultiCurve2D()
{
  init(std::vector<Curve2D>());
}

MultiCurve2D::MultiCurve2D(const std::vector<Curve2D>& curves)
{
  init(curves);
}

MultiCurve2D::MultiCurve2D(const MultiCurve2D& other) = default;
MultiCurve2D& MultiCurve2D::operator=(const MultiCurve2D& other) = default;
MultiCurve2D::~MultiCurve2D() = default;

void swap(MultiCurve2D& a, MultiCurve2D& b)
{
  MultiCurve2D keep(a);
  a = b;
  b = keep;
}

// Returns true or throws; there is no false result. An empty list is accepted and gives a path of
// length 0.
bool MultiCurve2D::init(const std::vector<Curve2D>& curves)
{
  // Everything is gathered in locals, so a gap in the chain throws before a field has changed. The
  // running lengths start with 0 and hold one entry more than the members: lengths 3 and 2 give 0,
  // 3, 5.
  std::vector<Curve2D> members;
  std::vector<double> cumulative(1, 0.0);
  std::vector<Box2D> boxes;
  members.reserve(curves.size());
  boxes.reserve(curves.size());
  for (std::size_t i = 0; i < curves.size(); ++i) {
    if (i > 0 && !(curves[i - 1].endPoint() == curves[i].startPoint()))
      throw ex::InvalidGeometry();
    members.push_back(curves[i]);
    cumulative.push_back(cumulative.back() + curves[i].length());
    boxes.push_back(curves[i].getBoundingBox());
  }
  m_curves = std::move(members);
  m_cumulative_lengths = std::move(cumulative);
  // Assignment holds the target index's lock while it installs the new tree.
  m_box_index = Tree2D<Box2D, Point2D>(boxes);
  return true;
}

double MultiCurve2D::length() const
{
  return m_cumulative_lengths.empty() ? 0.0 : m_cumulative_lengths.back();
}

Box2D MultiCurve2D::getBoundingBox()
{
  return m_box_index.getBoundingBox();
}

Point2D MultiCurve2D::startPoint() const
{
  if (m_curves.empty())
    throw ex::InvalidGeometry();
  return m_curves.front().startPoint();
}

Point2D MultiCurve2D::endPoint() const
{
  if (m_curves.empty())
    throw ex::InvalidGeometry();
  return m_curves.back().endPoint();
}

int MultiCurve2D::getCurveIndex(double s) const
{
  if (m_curves.empty())
    throw ex::InvalidGeometry();
  // The first entry not below s is the end of the member wanted, hence the step back by one. With
  // entries 0, 3, 5, s = 4 gives member 1, and the junction s = 3 gives member 0, the earlier one.
  // The clamp covers s = 0, which would give -1, and s just above 5, which would give 2.
  const auto it = std::lower_bound(m_cumulative_lengths.begin(), m_cumulative_lengths.end(), s);
  const int position = static_cast<int>(it - m_cumulative_lengths.begin());
  const int last = static_cast<int>(m_curves.size()) - 1;
  return std::min(std::max(position - 1, 0), last);
}

Point2D MultiCurve2D::evaluateAt(double t) const
{
  const double total = length();
  const double s = t * total;
  // The slack is in length units, not in t. It lets rounding at either end through, and the
  // clamped index then drifts from the first or last member.
  if (s < -0.00001 || s > total + 0.00001)
    throw ex::GeometricException(L"MultiCurve2D::evaluateAt Failed");
  const int i = getCurveIndex(s);
  return multiCurveDriftAlong(m_curves[i], s - m_cumulative_lengths[i]);
}

MultiCurveNearestPoint MultiCurve2D::evaluateAtParameter(double t) const
{
  const Point2D p = evaluateAt(t);
  // The index comes from the same product as the point, so both name the same member even at a
  // junction.
  return MultiCurveNearestPoint(p, 0.0, t * length(), getCurveIndex(t * length()));
}

double MultiCurve2D::parameterAt(const Point2D& p) const
{
  // A point off the path gets the parameter of its nearest point; an ambiguous one makes
  // findNearest throw.
  return findNearest(p).arcLength / length();
}

MultiCurveNearestPoint MultiCurve2D::findNearest(const Point2D& p) const
{
  if (m_curves.empty())
    throw ex::InvalidGeometry();
  // The index measures planar items by planar distances; the haversine terms
  // would misrank points given in plane units far from (0, 0).
  const std::vector<int> candidates = m_box_index.nearestSearch(p, m_curves.front().isEuclidean());
  MultiCurveNearestPoint best(Point2D(), std::numeric_limits<double>::max(), 0.0, 0);
  std::set<int> ambiguous;
  const double eps = ellipsoid.tol;
  for (const int i : candidates) {
    const Curve2D& member = m_curves[i];
    Point2D q;
    double h = 0.0;
    double offset = 0.0;
    bool atCentre = false;
    try {
      double t = 0.0;
      q = member.nearestPoint(p, t);
      h = p.distance(q);
      offset = (m_cumulative_lengths[i + 1] - m_cumulative_lengths[i]) * t;
    } catch (const ex::DegenerateGeometry&) {
      if (!member.isArc() || !(member.toArc().centerPoint() == p))
        throw;
      // Every point of the arc is nearest to its centre.
      h = member.toArc().radius();
      q = Point2D();
      atCentre = true;
    }
    // Only a gain of more than eps replaces the best, and it also drops ambiguities found at the
    // larger distance. Distances 5, 5, 3 with different points first mark members 0 and 1 as
    // ambiguous, then 3 clears them and member 2 wins.
    if (h < best.distance - eps) {
      ambiguous.clear();
      best = MultiCurveNearestPoint(q, h, m_cumulative_lengths[i] + offset, i);
      if (atCentre)
        ambiguous.insert(i);
    } else if (std::fabs(h - best.distance) < eps && !multiCurveSamePoint(q, best.point)) {
      // A junction found through both of its members gives equal points and does not get here, so
      // the member visited first keeps it.
      ambiguous.insert(best.curveIndex);
      ambiguous.insert(i);
    }
  }
  // The exception carries the member indices in ascending order; projectPoint reads the first and
  // last of them to form a range.
  if (!ambiguous.empty()) {
    ex::MultiCurveNearestPointException error;
    error.m_indices = ambiguous;
    throw error;
  }
  return best;
}

MultiCurve2D MultiCurve2D::inverse() const
{
  std::vector<Curve2D> reversed;
  reversed.reserve(m_curves.size());
  // Both the order and each member are reversed; doing only one would break the chain that init
  // checks.
  for (auto it = m_curves.rbegin(); it != m_curves.rend(); ++it)
    reversed.push_back(it->inverse());
  return MultiCurve2D(reversed);
}

std::vector<MultiCurve2D> MultiCurve2D::split(const std::vector<Point2D>& points) const
{
  std::vector<MultiCurveNearestPoint> cuts;
  cuts.reserve(points.size());
  for (const Point2D& p : points) {
    const MultiCurveNearestPoint found = findNearest(p);
    // A cut must lie on the path: a point whose nearest point differs from it is rejected, not
    // snapped.
    if (!multiCurveSamePoint(found.point, p))
      throw ex::InvalidGeometry();
    cuts.push_back(found);
  }
  return split(cuts);
}

std::vector<MultiCurve2D> MultiCurve2D::split(const std::vector<double>& parameters) const
{
  std::vector<MultiCurveNearestPoint> cuts;
  cuts.reserve(parameters.size());
  for (const double t : parameters)
    cuts.push_back(evaluateAtParameter(t));
  return split(cuts);
}

// Collects the pieces of all members into groups, one per resulting path. While open is true, the
// next member's first piece continues the last group; each further piece starts a new one. If
// member 0 stays whole and member 1 falls into two pieces, the groups are member 0 with the first
// piece, then the second piece alone.
std::vector<MultiCurve2D> MultiCurve2D::split(const std::vector<MultiCurveNearestPoint>& cuts) const
{
  if (m_curves.empty())
    throw ex::InvalidGeometry();
  std::vector<std::vector<Curve2D>> groups;
  bool open = false;
  for (int i = 0; i < static_cast<int>(m_curves.size()); ++i) {
    std::vector<Point2D> points;
    for (const MultiCurveNearestPoint& cut : cuts)
      if (cut.curveIndex == i)
        points.push_back(cut.point);
    const std::vector<Curve2D> pieces = m_curves[i].split(points);
    // A member without pieces leaves open as it was, so the group before it can still be
    // continued.
    if (pieces.empty())
      continue;
    // A cut located at this member's start (the junction found through the later
    // member) closes the group before it, as a cut at the earlier member's end does.
    const Point2D start = m_curves[i].startPoint();
    for (const Point2D& p : points)
      if (p == start)
        open = false;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      if (k == 0 && open)
        groups.back().push_back(pieces[k]);
      else
        groups.push_back(std::vector<Curve2D>(1, pieces[k]));
    }
    open = true;
    const Point2D lastEnd = pieces.back().endPoint();
    for (const Point2D& p : points)
      if (p == lastEnd)
        open = false;
  }
  std::vector<MultiCurve2D> result;
  result.reserve(groups.size());
  for (const std::vector<Curve2D>& group : groups)
    result.push_back(MultiCurve2D(group));
  return result;
}

MultiCurve2D MultiCurve2D::subCurve(const Point2D& P, const Point2D& Q) const
{
  const MultiCurveNearestPoint a = findNearest(P);
  const MultiCurveNearestPoint b = findNearest(Q);
  if (!multiCurveSamePoint(a.point, P) || !multiCurveSamePoint(b.point, Q))
    throw ex::InvalidGeometry();
  return subCurve(a, b);
}

MultiCurve2D MultiCurve2D::subCurve(double t0, double t1) const
{
  return subCurve(evaluateAtParameter(t0), evaluateAtParameter(t1));
}

MultiCurve2D MultiCurve2D::subCurve(const MultiCurveNearestPoint& a, const MultiCurveNearestPoint& b) const
{
  // Cuts in reversed member order give an empty path, not an error.
  if (a.curveIndex > b.curveIndex)
    return MultiCurve2D();
  if (a.curveIndex == b.curveIndex) {
    const Curve2D piece = m_curves.at(a.curveIndex).subCurve(a.point, b.point);
    if (!piece.isValid())
      return MultiCurve2D();
    return MultiCurve2D(std::vector<Curve2D>(1, piece));
  }
  std::vector<Curve2D> members;
  // at() throws on an index outside the path, which also keeps the plain indexing in the loop
  // below within range.
  const Curve2D& first = m_curves.at(a.curveIndex);
  const Curve2D& last = m_curves.at(b.curveIndex);
  const Curve2D head = first.subCurve(a.point, first.endPoint());
  // A cut at the very end of the first member, or at the start of the last, can leave no valid
  // piece; such a piece is skipped so that the rest still chains.
  if (head.isValid())
    members.push_back(head);
  for (int i = a.curveIndex + 1; i < b.curveIndex; ++i)
    members.push_back(m_curves[i]);
  const Curve2D tail = last.subCurve(last.startPoint(), b.point);
  if (tail.isValid())
    members.push_back(tail);
  return MultiCurve2D(members);
}

Shape2D MultiCurve2D::bufferize(double r) const
{
  const Curve2D& first = m_curves.at(0);
  const double eps = first.isEuclidean() ? tolerance : ellipsoid.tol;
  if (eps > r)
    throw ex::DegenerateGeometry(L"MultiCurve2D::bufferize: buffer_radius must be positive");
  // An open path is closed by walking back over itself: members A, B become A, B, then B and A
  // reversed. A closed path is used as it stands.
  std::vector<Curve2D> chain = m_curves;
  if (!(startPoint() == endPoint())) {
    const std::vector<Curve2D> back = inverse().getCurves();
    chain.insert(chain.end(), back.begin(), back.end());
  } else if (isSimpleLoop(chain)) {
    // Grown outwards whichever way the loop runs.
    return bufferizeLoopToShape(chain, r);
  }
  return bufferizeToShape(chain, r);
}

}  // namespace ShapeKernel
}  // namespace QRN
