// Where the finished mesh is not a clean surface: crossing elements and
// wires, and too small ones. Pairs come from the vertex grid's cells only.

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinDetails.h>

#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <Basics/QRNComputation.h>

#include <algorithm>
#include <cmath>

namespace {

using Triangle = QRNSkin::details::Triangle;
using Segment = QRNSkin::details::Segment;

// The element's triangles: (0, 1, 2), and (0, 2, 3) for a quadrilateral.
std::vector<Triangle> trianglesOf(const QRNMeshElem* e)
{
  std::vector<Triangle> out;
  // A missing vertex is replaced by a default-constructed point, so a null pointer is not
  // followed.
  auto at = [e](int i) { return e->verts[i] ? e->verts[i]->coord() : QRNReal3D(); };
  out.push_back({at(0), at(1), at(2)});
  if (e->numVerts == 4)
    out.push_back({at(0), at(2), at(3)});
  return out;
}

Segment segmentOf(const QRNMeshWire* w)
{
  auto at = [w](int i) { return w->verts[i] ? w->verts[i]->coord() : QRNReal3D(); };
  return {at(0), at(1)};
}

// Compares axis by axis with a strict limit, so the accepted region is a cube and not a ball. With
// d = 1e-8, points 0.9e-8 apart on all three axes pass, although their distance is about 1.56e-8.
bool within(const QRNReal3D& a, const QRNReal3D& b, double d)
{
  return std::fabs(a.x - b.x) < d && std::fabs(a.y - b.y) < d && std::fabs(a.z - b.z) < d;
}

// Group 0 is reported for an element that has no mesh.
int meshGroup(const QRNMeshElem* e)
{
  return e->mesh ? e->mesh->getGroup() : 0;
}

int meshGroup(const QRNMeshWire* w)
{
  return w->mesh ? w->mesh->getGroup() : 0;
}

}  // namespace

// Tests each element of group g against the elements sharing its grid cells and returns the
// crossing segments, six numbers each: x, y, z of one end, then of the other. Segment k starts at
// index 6k, and its two groups and two meshes are appended at 2k and 2k + 1. The optional lists
// should come in empty, since they are not cleared here. On cancellation the segments found so far
// are returned.
std::vector<double> QRNSkin::getMeshTriangleIntersections(int g, QRNComputation& progress, std::vector<int>* groups,
                                                          std::vector<QRNMesh2D*>* meshes)
{
  std::vector<double> out;
  const double t = meshTolerance;
  const std::vector<QRNMeshElem*> elements = getMeshElements(g);
  progress.setTotal(static_cast<double>(elements.size()));
  // Looks for a segment already in the result, in either direction, because the same crossing can
  // turn up again when the other element has its turn. Writing the bound as k + 5 < size keeps an
  // empty list from wrapping around. Each lookup scans the whole result, so the cost grows with
  // the number of crossings.
  auto known = [&out](const QRNReal3D& p, const QRNReal3D& q) {
    for (std::size_t k = 0; k + 5 < out.size(); k += 6) {
      const QRNReal3D a(out[k], out[k + 1], out[k + 2]), b(out[k + 3], out[k + 4], out[k + 5]);
      if ((within(a, p, 1e-8) && within(b, q, 1e-8)) || (within(a, q, 1e-8) && within(b, p, 1e-8)))
        return true;
    }
    return false;
  };
  for (std::size_t k = 0; k < elements.size(); ++k) {
    if (progress.setProgress(static_cast<double>(k)))
      return out;
    QRNMeshElem* e = elements[k];
    const std::vector<QRNMeshElem*> candidates = e->getElemsOfCell(g);
    for (const Triangle& t1 : trianglesOf(e)) {
      for (QRNMeshElem* other : candidates) {
        if (progress.isCancelled())
          return out;
        if (!other)
          continue;
        for (const Triangle& t2 : trianglesOf(other)) {
          // Counts the corners of t1 that coincide with some corner of t2. Two or more mean a
          // common edge or the same triangle, which is how neighbours in a sound mesh meet, so
          // such pairs are skipped. Triangles sharing a single corner are still tested.
          int shared = 0;
          for (const QRNReal3D& a : t1)
            shared += std::any_of(t2.begin(), t2.end(), [&](const QRNReal3D& b) { return coincide(a, b, t); });
          if (shared >= 2)
            continue;
          // A contact whose two ends coincide is only a point and is not reported.
          QRNReal3D p, q;
          if (!details::intersectTriangles(t1, t2, p, q) || coincide(p, q, t) || known(p, q))
            continue;
          out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z});
          if (groups)
            groups->insert(groups->end(), {meshGroup(e), meshGroup(other)});
          if (meshes)
            meshes->insert(meshes->end(), {e->mesh, other->mesh});
        }
      }
    }
  }
  return out;
}

// Inserts both ends of each crossing segment into both meshes involved, so that each side gets
// vertices along the crossing. The lists may come from an earlier getMeshTriangleIntersections()
// call; if they don't fit together, they are computed again and handed back to the caller. The
// result is 0 in each case.
int QRNSkin::splitMeshTriangleIntersections(int g, std::vector<double>& segments, std::vector<QRNMesh2D*>& meshes,
                                            QRNComputation& progress, bool flag)
{
  // One segment has six numbers and two meshes, hence the factor 3: three segments give 18 numbers
  // and 6 meshes, and 18 = 3 * 6.
  if (segments.empty() || meshes.empty() || segments.size() != 3 * meshes.size()) {
    segments.clear();
    meshes.clear();
    segments = getMeshTriangleIntersections(g, progress, nullptr, &meshes);
  }
  for (std::size_t k = 0; 6 * k + 5 < segments.size() && 2 * k + 1 < meshes.size(); ++k) {
    for (int end = 0; end < 2; ++end) {
      for (int m = 0; m < 2; ++m) {
        // For segment k = 1 and its second end, the coordinates are at 9, 10 and 11, and the two
        // meshes at 2 and 3.
        QRNReal3D point(segments[6 * k + 3 * end], segments[6 * k + 3 * end + 1], segments[6 * k + 3 * end + 2]);
        if (QRNMesh2D* mesh = meshes[2 * k + m])
          mesh->insMeshVert(point, globalMesh, flag);
      }
    }
  }
  return 0;
}

// Returns the points where wires pass through elements, three numbers per point. For point i, the
// element's group goes to 2i and the wire's group to 2i + 1 of the optional list. Cancelling
// returns the points found so far.
std::vector<double> QRNSkin::getMeshTriangleWireIntersections(QRNComputation& progress, std::vector<int>* groups)
{
  std::vector<double> out;
  const double t = meshTolerance;
  const std::vector<QRNMeshElem*> elements = getMeshElements(0);
  progress.setTotal(static_cast<double>(elements.size()));
  for (std::size_t k = 0; k < elements.size(); ++k) {
    if (progress.setProgress(static_cast<double>(k)))
      return out;
    QRNMeshElem* e = elements[k];
    const Triangle tri = trianglesOf(e).front();
    for (QRNMeshWire* w : e->getWiresOfCell()) {
      if (progress.isCancelled())
        return out;
      if (!w)
        continue;
      const Segment s = segmentOf(w);
      // A wire that starts or ends at a corner of the triangle is connected to the mesh there, so
      // it isn't a crossing.
      const bool attached = std::any_of(tri.begin(), tri.end(), [&](const QRNReal3D& v) {
        return coincide(s[0], v, t) || coincide(s[1], v, t);
      });
      QRNReal3D x;
      if (attached || !details::intersectTriangleSegment(tri, s, x, t))
        continue;
      // A wire through an edge shared by two triangles meets both at the same point; only the
      // first hit is kept, along with its groups.
      bool seen = false;
      for (std::size_t i = 0; i + 2 < out.size() && !seen; i += 3)
        seen = within(QRNReal3D(out[i], out[i + 1], out[i + 2]), x, 1e-8);
      if (seen)
        continue;
      out.insert(out.end(), {x.x, x.y, x.z});
      if (groups)
        groups->insert(groups->end(), {meshGroup(e), meshGroup(w)});
    }
  }
  return out;
}

std::vector<double> QRNSkin::getMeshWireWireIntersections(QRNComputation& progress, std::vector<int>* groups)
{
  std::vector<double> out;
  const double t = meshTolerance;
  const std::vector<QRNMeshWire*> wires = getMeshWires(0);
  progress.setTotal(static_cast<double>(wires.size()));
  for (std::size_t k = 0; k < wires.size(); ++k) {
    if (progress.setProgress(static_cast<double>(k)))
      return out;
    QRNMeshWire* w = wires[k];
    const Segment a = segmentOf(w);
    for (QRNMeshWire* v : w->getWiresOfCell()) {
      if (progress.isCancelled())
        return out;
      if (!v)
        continue;
      const Segment b = segmentOf(v);
      // Wires with a common end are joined, not crossing, so one coinciding pair among the four
      // combinations of ends is enough to skip them.
      bool touching = false;
      for (const QRNReal3D& p : a)
        for (const QRNReal3D& q : b)
          touching = touching || coincide(p, q, t);
      QRNReal3D x;
      if (touching || !details::intersectWires(a, b, x, t))
        continue;
      // The point is written twice, as a segment of no length, which gives the same six-number
      // layout as getMeshTriangleIntersections().
      out.insert(out.end(), {x.x, x.y, x.z, x.x, x.y, x.z});
      if (groups)
        groups->insert(groups->end(), {meshGroup(w), meshGroup(v)});
    }
  }
  return out;
}

// Returns positions in getMeshElements(0), not pointers, for the elements that overlap another.
// Each is listed once with the first partner found, and partners grows in step, so entry i of both
// lists belongs together if partners came in empty.
std::vector<int> QRNSkin::getMeshOverlappingElements(QRNComputation& progress, bool coplanar,
                                                     std::vector<QRNMeshElem*>* partners)
{
  std::vector<int> out;
  const double t = meshTolerance;
  const std::vector<QRNMeshElem*> elements = getMeshElements(0);
  progress.setTotal(static_cast<double>(elements.size()));
  for (std::size_t k = 0; k < elements.size(); ++k) {
    if (progress.setProgress(static_cast<double>(k)))
      return out;
    QRNMeshElem* e = elements[k];
    const std::vector<QRNMeshElem*> candidates = e->getElemsOfCell();
    QRNMeshElem* partner = nullptr;
    for (const Triangle& tri : trianglesOf(e)) {
      for (QRNMeshElem* other : candidates) {
        if (progress.isCancelled())
          return out;
        // Once a partner is known, the remaining candidates are passed over without any geometric
        // test.
        if (!other || partner)
          continue;
        for (const Triangle& u : trianglesOf(other))
          if (!partner && details::trianglesOverlap(tri, u, t, coplanar))
            partner = other;
      }
    }
    if (partner) {
      out.push_back(static_cast<int>(k));
      if (partners)
        partners->push_back(partner);
    }
  }
  return out;
}

// Adds vertices to the meshes of overlapping pairs at the points that overlaps() finds on each
// side. Numbers are positions in getMeshElements(0), so lists kept from an earlier search fit only
// while the mesh is unchanged. Empty lists, or lists of different lengths, are replaced by a new
// search.
int QRNSkin::splitMeshOverlappingElements(QRNComputation& progress, std::vector<int>& numbers,
                                          std::vector<QRNMeshElem*>& partners, bool coplanar, bool flag)
{
  if (numbers.empty() || partners.empty() || numbers.size() != partners.size()) {
    numbers.clear();
    partners.clear();
    numbers = getMeshOverlappingElements(progress, coplanar, &partners);
  }
  const std::vector<QRNMeshElem*> elements = getMeshElements(0);
  // All points are gathered before the first one is inserted, because insertion changes the meshes
  // while the numbers and partner pointers still refer to their present elements.
  std::vector<std::pair<QRNReal3D, QRNMesh2D*>> queue;
  for (std::size_t k = 0; k < numbers.size() && k < partners.size(); ++k) {
    // Numbers naming no element any more are skipped.
    if (numbers[k] < 0 || static_cast<std::size_t>(numbers[k]) >= elements.size() || !partners[k])
      continue;
    QRNMeshElem* a = elements[numbers[k]];
    QRNMeshElem* b = partners[k];
    std::vector<QRNReal3D> onA, onB;
    a->overlaps(b, meshTolerance, onA, onB);
    for (const QRNReal3D& p : onA)
      queue.emplace_back(p, a->mesh);
    for (const QRNReal3D& p : onB)
      queue.emplace_back(p, b->mesh);
  }
  for (auto& [point, mesh] : queue)
    if (mesh)
      mesh->insMeshVert(point, globalMesh, flag);
  return 0;
}

// Returns positions in getMeshWires(0) of wires that run along another wire or overlap a triangle,
// each at most once.
std::vector<int> QRNSkin::getMeshOverlappingWires(QRNComputation& progress)
{
  std::vector<int> out;
  const double t = meshTolerance;
  const std::vector<QRNMeshWire*> wires = getMeshWires(0);
  progress.setTotal(static_cast<double>(wires.size()));
  // True if the vector is no longer than t. The tests per axis reject long vectors before the
  // squared length is needed.
  auto small = [t](const QRNReal3D& v) {
    return std::fabs(v.x) <= t && std::fabs(v.y) <= t && std::fabs(v.z) <= t && v.dot(v) <= t * t;
  };
  for (std::size_t k = 0; k < wires.size(); ++k) {
    if (progress.setProgress(static_cast<double>(k)))
      return out;
    QRNMeshWire* w = wires[k];
    const Segment ab = segmentOf(w);
    const double length = (ab[1] - ab[0]).norm();
    // A wire of no length has no direction, and dividing by its length would spoil d; the negated
    // form also skips a NaN length.
    if (!(length > 0.0))
      continue;
    const QRNReal3D d = (ab[1] - ab[0]) / length;
    bool found = false;
    for (QRNMeshWire* v : w->getWiresOfCell()) {
      if (progress.isCancelled())
        return out;
      if (!v || v == w || found)
        continue;
      const Segment c = segmentOf(v);
      // As d has length 1, the cross product is as long as the distance from the line through this
      // wire. Both ends of the other wire must be within t of that line.
      if (!small((c[0] - ab[0]).cross(d)) || !small((c[1] - ab[0]).cross(d)))
        continue;
      // Positions of the other wire's ends along this one, from 0 to length. With length 10 and t
      // = 0.1, ends at 4 and 12 overlap, since 4 lies between 0.1 and 9.9; ends at 10 and 15 only
      // touch. The last two cases catch wires with the same ends, in the same or the opposite
      // direction.
      const double s0 = (c[0] - ab[0]).dot(d), s1 = (c[1] - ab[0]).dot(d);
      found = (t < s0 && s0 < length - t) || (t < s1 && s1 < length - t) ||
              (std::fabs(s0) < t && std::fabs(s1 - length) < t) || (std::fabs(s0 - length) < t && std::fabs(s1) < t);
    }
    if (!found) {
      // Elements are searched only if no wire has matched, since one match is enough to report the
      // wire.
      for (QRNMeshElem* e : w->getElemsOfCell()) {
        if (progress.isCancelled())
          return out;
        if (!e || found)
          continue;
        for (const Triangle& tri : trianglesOf(e))
          found = found || details::wireOverlapsTriangle(tri, ab, t);
      }
    }
    if (found)
      out.push_back(static_cast<int>(k));
  }
  return out;
}

std::vector<int> QRNSkin::getMeshDegenerateElements()
{
  std::vector<int> out;
  const std::vector<QRNMeshElem*> elements = getMeshElements(0);
  for (std::size_t k = 0; k < elements.size(); ++k)
    if (elements[k]->isDegenerate(meshTolerance))
      out.push_back(static_cast<int>(k));
  return out;
}

// Compares squared lengths, so no root is needed, and includes the limit: a wire of length 0 is
// reported even with a tolerance of 0.
std::vector<int> QRNSkin::getMeshDegenerateWires()
{
  std::vector<int> out;
  const std::vector<QRNMeshWire*> wires = getMeshWires(0);
  const double t = meshTolerance;
  for (std::size_t k = 0; k < wires.size(); ++k) {
    const Segment s = segmentOf(wires[k]);
    if ((s[1] - s[0]).dot(s[1] - s[0]) <= t * t)
      out.push_back(static_cast<int>(k));
  }
  return out;
}

// Returns the elements themselves instead of their positions. The tolerance comes from the skin of
// each element's mesh, with 1e-5 when there is no mesh or no skin.
std::vector<QRNMeshElem*> QRNSkin::getMeshDegenerateElements_for3D()
{
  std::vector<QRNMeshElem*> elements = getMeshElements(0);
  // The degenerate elements are moved to the front and the rest cut off. std::partition doesn't
  // preserve order, so the result can't be matched with the positions from
  // getMeshDegenerateElements().
  auto end = std::partition(elements.begin(), elements.end(), [](const QRNMeshElem* e) {
    const QRNSkin* skin = e->mesh ? e->mesh->getSkin() : nullptr;
    return e->isDegenerate(skin ? skin->getMeshTolerance() : 1e-5);
  });
  elements.erase(end, elements.end());
  return elements;
}

std::vector<QRNMeshWire*> QRNSkin::getMeshDegenerateWires_for3D()
{
  std::vector<QRNMeshWire*> wires = getMeshWires(0);
  const double t = meshTolerance;
  auto end = std::partition(wires.begin(), wires.end(), [t](const QRNMeshWire* w) {
    const Segment s = segmentOf(w);
    const QRNReal3D d = s[1] - s[0];
    // The limit is strict here, so with a tolerance of 0 nothing is returned, unlike in
    // getMeshDegenerateWires().
    return std::fabs(d.x) < t && std::fabs(d.y) < t && std::fabs(d.z) < t && d.dot(d) < t * t;
  });
  wires.erase(end, wires.end());
  return wires;
}
