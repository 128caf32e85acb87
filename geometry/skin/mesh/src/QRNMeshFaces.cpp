/*
 * Follows the sides of mesh elements from face to face, tests whether points lie within a closed
 * list of faces, and sorts shells into an external one and those inside it. A face here is an
 * element plus a flag for which side is meant, so volume ids set through it land in the element.
 * Point tests shoot a vertical ray, count the triangles it crosses and take the parity; a ray too
 * close to call is reported as undecided and may be retried from shifted points. A face list keeps
 * its box, centroid sum and search tree in step with its faces, and adding faces drops the tree.
 */
#include "FaceBoxTree.h"

#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshFaces.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNMesh1D.h>
#include <SurfKit/QRNSkinParameters.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Vertex k of the element, k already in range; a missing vertex at the origin.
inline QRNReal3D vertexAt(const QRNMeshElem* e, int k)
{
  const QRNMeshVert* v = e->verts[k];
  return v ? v->coord() : QRNReal3D();
}

// An index more than one turn past either end taken modulo the count; kept
// out of the callers' loops.
[[gnu::noinline]] int wrapIndex(int i, int n) { return ((i % n) + n) % n; }

// Vertex i of the element, the index taken modulo its count.
inline QRNReal3D at(const QRNMeshElem* e, int i)
{
  const int n = e->numVerts;
  // Without a division for the indices one turn past the end.
  return vertexAt(e, i >= 0 && i < n ? i : (i >= n && i - n < n ? i - n : wrapIndex(i, n)));
}

double meshTolerance(const QRNMeshElem* e)
{
  return e->getParameters() ? e->getParameters()->meshTolerance : 1e-5;
}

// Brings atan2's result from -pi..pi to a full turn counted from 0, so that angles can be compared
// for the first face met. For y = -1, x = 0 the result is 3*pi/2 instead of -pi/2.
double polarAngle(double y, double x)
{
  const double a = std::atan2(y, x);
  return a < 0.0 ? a + 2.0 * M_PI : a;
}

// The shortest distance between segments p0-p1 and q0-q1.
double segmentSegmentDistance(const QRNReal3D& p0, const QRNReal3D& p1, const QRNReal3D& q0, const QRNReal3D& q1)
{
  const QRNReal3D d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const double a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  double s = 0.0, t = 0.0;
  // These are squared lengths: a segment shorter than about 1e-16 is treated as a point, which
  // keeps the divisions by a and e below away from zero.
  if (a <= 1e-32 && e <= 1e-32)
    return r.norm();
  if (a <= 1e-32) {
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    const double c = d1.dot(r);
    if (e <= 1e-32) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      const double b = d1.dot(d2), denom = a * e - b * b;
      // Parallel segments have no single closest pair, so s starts at 0 and t follows from it.
      s = denom > 1e-32 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      // When t falls off its segment it is pinned to that end and s is solved again for it. For p
      // from (0,0,0) to (1,0,0) and q from (3,1,0) to (2,1,0), t comes out as 3 and becomes 1, s
      // becomes 2 clamped to 1, and the distance is sqrt(2).
      if (t < 0.0) {
        t = 0.0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1.0) {
        t = 1.0;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  return ((p0 + s * d1) - (q0 + t * d2)).norm();
}

// True when every side's line passes at least 2e-8 from p in plan view:
// then the vertical ray from p keeps farther than 1e-8 from the sides, as
// the distances would find. Only for a small spread of coordinates, where
// rounding stays far below the margin.
bool raySurelyClearOfSides(const QRNReal3D& p, const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c,
                           double spread)
{
  // Written as a negation so that a NaN spread also goes to the full distance test.
  if (!(spread < 1e5))
    return false;
  const QRNReal3D* ends[3][2] = {{&a, &b}, {&a, &c}, {&b, &c}};
  for (const auto& side : ends) {
    const QRNReal3D& s = *side[0];
    const double dx = side[1]->x - s.x, dy = side[1]->y - s.y;
    // cross divided by the side's length is the distance in plan from p to the side's line.
    // Comparing squares, with 4e-16 = (2e-8)^2, avoids the root and the division. A side that is
    // vertical has no length in plan and is left to the distances.
    const double cross = dx * (p.y - s.y) - dy * (p.x - s.x);
    const double length2 = dx * dx + dy * dy;
    if (!(length2 > 0.0) || !(cross * cross >= 4e-16 * length2))
      return false;
  }
  return true;
}

} // namespace

QRNReal3D QRNMeshElemFace::getNormal() const
{
  if (!element)
    return QRNReal3D();
  const QRNReal3D n = element->getNormal();
  return side ? n : -n;
}

int QRNMeshElemFace::getVolumeId() const
{
  return side ? element->frontVolume : element->backVolume;
}

// Const because the face itself does not change: the id is stored in the element, so other face
// objects on the same element and side see it too. The element must not be null here.
void QRNMeshElemFace::setVolumeId(int id) const
{
  (side ? element->frontVolume : element->backVolume) = id;
}

// Orders faces by how far they reach in x, then by the x component of their normals. Two faces
// reaching x = 5 with normal x of 0.9 and 0.2 put the first ahead. Faces equal in both compare
// false either way round.
bool QRNMeshElemFace::compare(const QRNMeshElemFace& other) const
{
  auto maxX = [](const QRNMeshElem* e) {
    double m = -std::numeric_limits<double>::max();
    for (int i = 0; i < e->numVerts; ++i)
      m = std::max(m, at(e, i).x);
    return m;
  };
  const double a = maxX(element), b = maxX(other.element);
  if (a != b)
    return a > b;
  return getNormal().x > other.getNormal().x;
}

namespace {

// The tolerance and this side's normal of one face, read only where a rule
// needs them: ground sides and sides of several neighbours.
class SideRules
{
public:
  SideRules(const QRNMeshElemFace& f, bool ground, double groundHeight)
      : face(f), ground(ground), groundTop(ground ? groundHeight + meshTolerance(f.getElement()) : 0.0)
  {
  }

  bool onGround(int i) const
  {
    // Both ends must lie below the ground height plus the tolerance. With height 0 and tolerance
    // 1e-5, ends at z = 0 and z = 5e-6 are on the ground, while an end at 2e-5 takes the side off
    // it.
    const QRNMeshElem* e = face.getElement();
    return ground && at(e, i).z < groundTop && at(e, i + 1).z < groundTop;
  }

  const QRNReal3D& normal()
  {
    if (!haveNormal) {
      cachedNormal = face.getNormal();
      haveNormal = true;
    }
    return cachedNormal;
  }

  // The faces that continue the face's boundary across side i.
  void across(int i, bool grounded, std::vector<QRNMeshElemFace>& out)
  {
    QRNMeshElem* element = face.getElement();
    const bool side = face.getSide();
    const QRNMeshAdjElem* list = element->adjacent[i];
    // At a free side the boundary turns round the edge onto the element's other side. On the
    // ground nothing is added.
    if (!list) {
      if (!grounded)
        out.push_back(face.getOppositeFace());
      return;
    }
    const QRNMeshVert* vr = element->verts[i];
    const QRNMeshVert* vs = element->verts[i + 1 < element->numVerts ? i + 1 : 0];
    if (!list->next) {
      QRNMeshElem* q = list->elem;
      if (!q)
        return;
      // Finds the shared side in the neighbour as prev to cur. Consistently oriented neighbours
      // run along it in opposite directions and keep the same side flag; running the same way
      // means the neighbour is flipped, so the flag flips too.
      for (int j = 0; j < q->numVerts; ++j) {
        const QRNMeshVert* prev = q->verts[j > 0 ? j - 1 : q->numVerts - 1];
        const QRNMeshVert* cur = q->verts[j];
        QRNMeshElemFace candidate;
        if (prev == vs && cur == vr)
          candidate = QRNMeshElemFace(q, side);
        else if (prev == vr && cur == vs)
          candidate = QRNMeshElemFace(q, !side);
        else
          continue;
        // On the ground a neighbour counts only when its corner past the side lies, relative to
        // this element's own next corner, towards this side's normal.
        if (!grounded || normal().dot(at(q, j + 1) - at(element, i + 2)) > 0.0)
          out.push_back(candidate);
      }
      return;
    }
    const QRNReal3D r = at(element, i), s = at(element, i + 1);
    QRNReal3D d = s - r;
    const double length = d.norm();
    d = length > 1e-16 ? d / length : QRNReal3D();
    // The normal and d both change sign for the back side, so b stays the same for both sides. The
    // two sides thus measure from the same zero direction but turn opposite ways.
    if (!side)
      d = -d;
    const QRNReal3D& n = normal();
    const QRNReal3D b = n.cross(d);
    // The face's own other side stands at a full turn, so it is taken when no neighbour gives a
    // smaller angle.
    QRNMeshElemFace best = face.getOppositeFace();
    double bestAngle = 2.0 * M_PI;
    for (const QRNMeshAdjElem* a = list; a; a = a->next) {
      QRNMeshElem* q = a->elem;
      if (!q)
        continue;
      // A degenerate neighbour has no vertex off the side: it cannot close anything.
      int k = 0;
      while (k < q->numVerts && (q->verts[k] == vr || q->verts[k] == vs))
        ++k;
      if (k == q->numVerts)
        continue;
      const QRNReal3D v = at(q, k) - r;
      // On the side's line the angle is atan2(0, 0): no direction to turn to.
      if (std::fabs(v.dot(n)) <= 1e-16 && std::fabs(v.dot(b)) <= 1e-16)
        continue;
      const double angle = polarAngle(v.dot(n), v.dot(b));
      if (angle < bestAngle) {
        bestAngle = angle;
        // Picks the side of the neighbour that looks back into the angle just swept. With n =
        // (0,0,1), d = (1,0,0) and v = (0,0,1), b is (0,1,0) and the angle pi/2; a neighbour
        // normal of (0,1,0) gives v x normal = (-1,0,0), whose product with d is -1, so the front
        // is taken.
        best = QRNMeshElemFace(q, v.cross(q->getNormal()).dot(d) < 0.0);
      }
    }
    // On the ground only a neighbour less than half a turn away, on the side the normal points to,
    // continues the boundary; the starting value of 2*pi is therefore not added there.
    if (!grounded || bestAngle < M_PI)
      out.push_back(best);
  }

private:
  QRNMeshElemFace face;
  bool ground;
  double groundTop;
  QRNReal3D cachedNormal;
  bool haveNormal = false;
};

} // namespace

// Appends to out without clearing it, going round the sides in order. The element must not be
// null.
void QRNMeshElemFace::getAdjacentFaces(std::vector<QRNMeshElemFace>& out, bool ground, double groundHeight) const
{
  SideRules rules(*this, ground, groundHeight);
  for (int i = 0; i < element->numVerts; ++i)
    rules.across(i, rules.onGround(i), out);
}

void QRNMeshElemFace::getAdjacentFacesOfBoth(QRNMeshElem* element, std::vector<QRNMeshElemFace>& front,
                                            std::vector<QRNMeshElemFace>& back, bool ground, double groundHeight)
{
  SideRules frontRules(QRNMeshElemFace(element, true), ground, groundHeight);
  SideRules backRules(QRNMeshElemFace(element, false), ground, groundHeight);
  for (int i = 0; i < element->numVerts; ++i) {
    // Depends on the vertices and not on the side flag, so one answer serves both faces.
    const bool grounded = frontRules.onGround(i);
    const QRNMeshAdjElem* list = element->adjacent[i];
    // One neighbour off the ground: the back face meets the same sides of it
    // as the front face, from the other side.
    if (!grounded && list && !list->next) {
      const std::size_t from = front.size();
      frontRules.across(i, false, front);
      for (std::size_t k = from; k < front.size(); ++k)
        back.push_back(front[k].getOppositeFace());
      continue;
    }
    frontRules.across(i, grounded, front);
    backRules.across(i, grounded, back);
  }
}

// Returns 1 when the upward ray from p crosses the triangle and 0 when it misses. Negative values
// mean undecided: -2 when the ray runs within 1e-8 of a side or the triangle is edge-on, -1 when p
// is within 1e-8 in height of the triangle's plane.
int verticalHitTest(const QRNReal3D& p, const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c)
{
  const double e = 1e-8;
  const double minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
  const double minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
  const double maxZ = std::max({a.z, b.z, c.z});
  if (p.x < minX - e || p.x > maxX + e || p.y < minY - e || p.y > maxY + e || p.z > maxZ + e)
    return 0;
  // The ray is cut just above the highest corner, so the distance to a side can be measured
  // between two finite segments.
  const QRNReal3D top(p.x, p.y, maxZ + e);
  if (!raySurelyClearOfSides(p, a, b, c, maxX - minX + maxY - minY + (maxZ + e - p.z)) &&
      (segmentSegmentDistance(p, top, a, b) < e || segmentSegmentDistance(p, top, a, c) < e ||
       segmentSegmentDistance(p, top, b, c) < e))
    return -2;
  const double g = (b.y - c.y) * (a.x - c.x) - (b.x - c.x) * (a.y - c.y);
  // Seen edge-on from above the weights are undefined: let perturbation decide.
  if (g == 0.0)
    return -2;
  const double wB = ((a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x)) / g;
  const double wA = ((b.y - c.y) * (p.x - c.x) - (b.x - c.x) * (p.y - c.y)) / g;
  // The height of the triangle's plane over p. For a = (0,0,2), b = (1,0,2), c = (0,1,2) and p =
  // (0.25,0.25,0), g is 1, wA 0.5, wB 0.25 and h 2, so the ray hits.
  const double h = wA * a.z + wB * b.z + (1.0 - wA - wB) * c.z;
  if (std::fabs(h - p.z) < e)
    return -1;
  if (wA < 0.0 || wB < 0.0 || 1.0 - wA - wB < 0.0)
    return 0;
  return p.z <= h ? 1 : 0;
}

QRNFaceList::Share QRNFaceList::shareOf(const QRNMeshElem* e)
{
  Share share;
  for (int i = 0; i < e->numVerts; ++i) {
    const QRNReal3D v = vertexAt(e, i);
    for (int axis = 0; axis < 3; ++axis) {
      share.box.min[axis] = std::min(share.box.min[axis], v[axis]);
      share.box.max[axis] = std::max(share.box.max[axis], v[axis]);
    }
    share.mean += v;
  }
  if (e->numVerts > 0) {
    share.mean = share.mean / e->numVerts;
    share.hasVertices = true;
  }
  return share;
}

void QRNFaceList::addFace(QRNMeshElemFace face) { addFace(face, shareOf(face.getElement())); }

void QRNFaceList::addFace(QRNMeshElemFace face, const Share& share)
{
  // The tree was built from the old faces and would miss the new one; the next large query builds
  // it again.
  tree.reset();
  faces.push_back(face);
  // The first of equal bounds stays, as it would vertex by vertex.
  for (int axis = 0; axis < 3; ++axis) {
    box.min[axis] = std::min(box.min[axis], share.box.min[axis]);
    box.max[axis] = std::max(box.max[axis], share.box.max[axis]);
  }
  if (share.hasVertices)
    centroidSum += share.mean;
}

void QRNFaceList::merge(const QRNFaceList& other)
{
  tree.reset();
  faces.insert(faces.end(), other.faces.begin(), other.faces.end());
  for (int axis = 0; axis < 3; ++axis) {
    box.min[axis] = std::min(box.min[axis], other.box.min[axis]);
    box.max[axis] = std::max(box.max[axis], other.box.max[axis]);
  }
  centroidSum += other.centroidSum;
}

// The mean of the faces' own vertex means, not weighted by area: a large quadrilateral counts as
// much as a small triangle.
QRNReal3D QRNFaceList::getCenter() const
{
  return faces.empty() ? QRNReal3D() : centroidSum / static_cast<double>(faces.size());
}

// Returns 1 for inside, 0 for outside and -1 for undecided. An odd number of crossings means
// inside, which presumes that the faces close.
int QRNFaceList::containsPointNoRandomMove(const QRNReal3D& p) const
{
  const double e = 1e-8;
  for (int axis = 0; axis < 3; ++axis) {
    if (p[axis] < box.min[axis] - e || p[axis] > box.max[axis] + e)
      return 0;
  }
  int hits = 0;
  // False when the face makes the answer undecided.
  auto count = [&](const QRNMeshElemFace& face) {
    const QRNMeshElem* el = face.getElement();
    int r[2] = {0, 0};
    if (el->numVerts == 4) {
      // A quadrilateral is split along the diagonal from corner 0 to corner 2. A ray near that
      // diagonal is undecided in the halves, so it is not counted as two hits.
      r[0] = verticalHitTest(p, at(el, 1), at(el, 0), at(el, 2));
      r[1] = verticalHitTest(p, at(el, 0), at(el, 2), at(el, 3));
    } else {
      r[0] = verticalHitTest(p, at(el, 0), at(el, 1), at(el, 2));
    }
    for (int k = 0; k < (el->numVerts == 4 ? 2 : 1); ++k) {
      if (r[k] < 0)
        return false;
      hits += r[k];
    }
    return true;
  };
  // Any undecided face decides the answer and the count is a parity: the
  // faces may be met in any order, and the tree leaves out only faces the
  // test would pass over. A point that is not finite slips past every range
  // comparison, so it meets every face.
  constexpr std::size_t kFacesWorthATree = 32;
  if (faces.size() < kFacesWorthATree || !p.isFinite()) {
    for (const QRNMeshElemFace& face : faces)
      if (!count(face))
        return -1;
    return hits % 2;
  }
  // Queries are const and may overlap, so the shared tree is loaded and stored atomically. Two
  // threads may both build one from the same faces; the later store stays, and each goes on with
  // its own pointer.
  std::shared_ptr<const FaceBoxTree> index = std::atomic_load(&tree);
  if (!index) {
    index = std::make_shared<const FaceBoxTree>(faces);
    std::atomic_store(&tree, index);
  }
  if (!index->visitUnder(p, [&](int f) { return count(faces[static_cast<std::size_t>(f)]); }))
    return -1;
  return hits % 2;
}

int QRNFaceList::containsPoint(const QRNReal3D& p, double step) const
{
  const int first = containsPointNoRandomMove(p);
  if (first >= 0)
    return first;
  // One direction for each octant, with uneven components so that the shifted points avoid lining
  // up with axis-parallel sides.
  static const QRNReal3D directions[8] = {{1.0, 0.85, 1.08},    {-0.9, 1.05, 0.95},   {0.95, -1.2, 1.0},
                                          {-1.04, -0.96, 0.94}, {1.05, 1.05, -0.9},   {-0.96, 1.03, -1.07},
                                          {0.9, -0.95, -1.07},  {-1.07, -1.02, -0.95}};
  // Widens the shift from one step to seven and stops at the first round with a decided point.
  // With step 1e-5 and k = 3 the first shift is (3e-5, 2.55e-5, 3.24e-5). A round with both
  // answers straddles the boundary and returns -1.
  for (int k = 1; k <= 7; ++k) {
    int inside = 0, outside = 0;
    for (const QRNReal3D& w : directions) {
      const int r = containsPointNoRandomMove(p + (k * step) * w);
      inside += r == 1;
      outside += r == 0;
    }
    if (inside)
      return outside ? -1 : 1;
    if (outside)
      return 0;
  }
  return -1;
}

int QRNFaceList::containsWire(const QRNMeshWire* wire) const
{
  if (!wire || !wire->verts[0] || !wire->verts[1])
    return -1;
  const double step = wire->mesh && wire->mesh->getParameters() ? wire->mesh->getParameters()->meshTolerance : 1e-5;
  return containsPoint(0.5 * (wire->verts[0]->coord() + wire->verts[1]->coord()), step);
}

// The first face whose sample point is decided answers for the whole list, so the result holds
// only if the other list does not cross this one. An empty list gives -1.
int QRNFaceList::containsFaces(const QRNFaceList& other) const
{
  for (const QRNMeshElemFace& face : other.faces) {
    const QRNMeshElem* el = face.getElement();
    const int r = containsPointNoRandomMove((at(el, 0) + at(el, 1) + at(el, 2)) / 3.0);
    if (r != -1)
      return r;
  }
  return -1;
}

std::vector<QRNMeshShell*> QRNMeshBlockList::blockOf(const QRNMeshShell* shell) const
{
  for (const auto& block : blocks) {
    if (std::find(block.begin(), block.end(), shell) != block.end())
      return block;
  }
  return {};
}

void QRNMeshBlockList::mergeShells(QRNMeshShell* a, QRNMeshShell* b)
{
  auto holding = [&](const QRNMeshShell* s) {
    return std::find_if(blocks.begin(), blocks.end(),
                        [&](const auto& block) { return std::find(block.begin(), block.end(), s) != block.end(); });
  };
  auto ia = holding(a), ib = holding(b);
  if (ia == blocks.end() || ib == blocks.end() || ia == ib)
    return;
  // Appending touches only the inner vector and leaves ib valid; the erase must come last, since
  // it moves the blocks behind it.
  ia->insert(ia->end(), ib->begin(), ib->end());
  blocks.erase(ib);
}

unsigned QRNMeshBlockList::markExternal()
{
  for (auto& block : blocks) {
    if (block.empty())
      continue;
    std::size_t best = 0;
    for (std::size_t k = 1; k < block.size(); ++k) {
      // A shell without an extreme face loses to one that has it, and both elements are checked
      // first because compare reads them.
      if (block[k]->extremeFace.getElement() && (!block[best]->extremeFace.getElement() ||
                                                 block[k]->extremeFace.compare(block[best]->extremeFace)))
        best = k;
    }
    // The winner must be in front before the links are set, as the loop below points the remaining
    // shells at block[0].
    std::swap(block[0], block[best]);
    block[0]->external = true;
    block[0]->outer = nullptr;
    for (std::size_t k = 1; k < block.size(); ++k) {
      block[k]->external = false;
      block[k]->outer = block[0];
    }
  }
  return static_cast<unsigned>(blocks.size());
}
