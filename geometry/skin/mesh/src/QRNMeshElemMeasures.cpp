/*
 * Measures a mesh element from its corner positions and compares it with points, height levels,
 * patches and other elements. Many of the measures first load the corners through one helper,
 * which accepts three or four vertices with none missing; each caller has its own answer for a
 * refusal, such as zero, true or -1. Containment and overlap use the vertices' positions in space,
 * the other measures their stored coordinates. Nothing here changes the element, and results go
 * back by value or through the caller's references.
 */
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kDegrees = 180.0 / M_PI;

// The vertex positions, stored or in space; false when a vertex is missing.
bool corners(const QRNMeshElem& e, QRNReal3D c[4], bool inSpace)
{
  if (e.numVerts < 3 || e.numVerts > 4)
    return false;
  for (int i = 0; i < e.numVerts; ++i) {
    if (!e.verts[i])
      return false;
    c[i] = inSpace ? e.verts[i]->getPosition() : e.verts[i]->coord();
  }
  return true;
}

// Twice the area, along the normal, for both shapes. For a triangle c[n - 1] is c[2], so two sides
// take the place of the diagonals. A unit square gives (1,1,0) x (-1,1,0) = (0,0,2), hence area 1.
QRNReal3D crossOfDiagonals(const QRNReal3D c[4], int n)
{
  return (c[2] - c[0]).cross(c[n - 1] - c[1]);
}

double innerAngle(const QRNReal3D c[4], int n, int i)
{
  return angleBetween(c[(i + n - 1) % n] - c[i], c[(i + 1) % n] - c[i]) * kDegrees;
}

// Zero below 1e-16, as every normal of the planarity test.
QRNReal3D unit(const QRNReal3D& v)
{
  return v.versor();
}

double triangleDistance(const QRNReal3D& p, const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c,
                        QRNReal3D* foot)
{
  const QRNReal3D t[3] = {a, b, c};
  return QRNMath::pointTriangleDistance(p, t, foot);
}

}  // namespace

// The mean of the corners, which for a quadrilateral need not be the centroid of its area.
QRNReal3D QRNMeshElem::getCentroid() const
{
  QRNReal3D c[4];
  if (!corners(*this, c, false))
    return QRNReal3D();
  QRNReal3D sum;
  for (int i = 0; i < numVerts; ++i)
    sum += c[i];
  return sum * (1.0 / numVerts);
}

QRNReal3D QRNMeshElem::getNormal() const
{
  QRNReal3D normal;
  double area = 0.0;
  getNormalAndArea(normal, area);
  return normal;
}

double QRNMeshElem::getArea() const
{
  QRNReal3D c[4];
  if (!corners(*this, c, false))
    return 0.0;
  return 0.5 * crossOfDiagonals(c, numVerts).norm();
}

void QRNMeshElem::getNormalAndArea(QRNReal3D& normal, double& area) const
{
  normal = QRNReal3D();
  area = 0.0;
  QRNReal3D c[4];
  if (!corners(*this, c, false))
    return;
  const QRNReal3D n = crossOfDiagonals(c, numVerts);
  const double length = n.norm();
  area = 0.5 * length;
  // Written as a negation so that a NaN length also leaves the default normal. The area has been
  // stored by then.
  if (!(length > 0.0))
    return;
  const QRNReal3D u = n * (1.0 / length);
  // A length so tiny that 1 / length overflows would give an infinite or NaN normal; the default
  // is kept instead.
  if (u.isFinite())
    normal = u;
}

QRNBox QRNMeshElem::getBoundingBox() const
{
  QRNBox box;
  for (int i = 0; i < numVerts && i < 4; ++i) {
    // Missing vertices are skipped here rather than refusing the element. With none set, the box
    // comes back as QRNBox constructs it.
    if (!verts[i])
      continue;
    const QRNReal3D& p = verts[i]->coord();
    for (int axis = 0; axis < 3; ++axis) {
      box.min[axis] = std::min(box.min[axis], p[axis]);
      box.max[axis] = std::max(box.max[axis], p[axis]);
    }
  }
  return box;
}

std::vector<double> QRNMeshElem::getAngles() const
{
  std::vector<double> angles;
  QRNReal3D c[4];
  if (!corners(*this, c, false))
    return angles;
  for (int i = 0; i < numVerts; ++i)
    angles.push_back(innerAngle(c, numVerts, i));
  // In ascending order, so an angle's place no longer tells its corner.
  std::sort(angles.begin(), angles.end());
  return angles;
}

double QRNMeshElem::getTriangleQuality(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c)
{
  const double la = (b - c).norm();
  const double lb = (c - a).norm();
  const double lc = (a - b).norm();
  const double area = 0.5 * (b - a).cross(c - a).norm();
  // Twice the inradius over the circumradius: 1 for an equilateral triangle, falling to 0 as it
  // flattens. Sides 3, 4, 5 have area 6 and give 16 * 36 / (12 * 60) = 0.8. Coincident points make
  // this 0/0, which the next test turns into 0.
  const double q = 16.0 * area * area / ((la + lb + lc) * la * lb * lc);
  if (!std::isfinite(q) || q < 0.0)
    return 0.0;
  return std::min(q, 1.0);
}

void QRNMeshElem::getQualityPameters(double& minSide, double& maxSide, double& perimeter, double& quality,
                                     double& area, double& minAngle, double& maxAngle) const
{
  QRNReal3D c[4];
  if (!corners(*this, c, false)) {
    minSide = maxSide = perimeter = quality = area = minAngle = maxAngle = -1.0;
    return;
  }
  const int n = numVerts;
  double sides[4];
  for (int i = 0; i < n; ++i)
    sides[i] = (c[i] - c[(i + 1) % n]).norm();
  minSide = *std::min_element(sides, sides + n);
  maxSide = *std::max_element(sides, sides + n);
  perimeter = 0.0;
  for (int i = 0; i < n; ++i)
    perimeter += sides[i];
  // A triangle with a vanishing side gets fixed answers, as the quality below divides by the
  // product of the sides and the angles need side directions. The side lengths and perimeter are
  // already set.
  if (n == 3 && minSide < 1e-8) {
    area = 0.0;
    minAngle = 0.0;
    quality = 0.0;
    maxAngle = 180.0;
    return;
  }
  minAngle = std::numeric_limits<double>::max();
  maxAngle = -std::numeric_limits<double>::max();
  for (int i = 0; i < n; ++i) {
    const double a = innerAngle(c, n, i);
    minAngle = std::min(minAngle, a);
    maxAngle = std::max(maxAngle, a);
  }
  if (n == 3) {
    area = 0.5 * (c[0] - c[1]).cross(c[1] - c[2]).norm();
    quality = 16.0 * area * area / (sides[0] * perimeter * sides[1] * sides[2]);
  } else {
    QRNReal3D sum;
    for (int i = 0; i < 4; ++i)
      sum += c[i].cross(c[(i + 1) % 4]);
    area = 0.5 * sum.norm();
    // A square scores 1, because its perimeter squared is 16 times its area; a 1 by 3 rectangle
    // scores 16 * 3 / 64 = 0.75.
    quality = 16.0 * area / (perimeter * perimeter);
  }
}

// Looks along the element's normal from the centroid first, and falls back to a point on the
// surface only when that line meets nothing. A 0 also stands for no mesh, no patches or a failed
// projection, so it does not prove that the element touches the surface.
double QRNMeshElem::getPatchDistance(QRNMesh2D* m) const
{
  if (!m || m->patches.empty())
    return 0.0;
  const QRNReal3D c = getCentroid();
  const QRNReal3D n = getNormal();
  const double tol = m->meshTolerance();
  if (m->patches.size() == 1) {
    QRNSurface* surface = m->patches.front() ? m->patches.front()->surface : nullptr;
    if (!surface)
      return 0.0;
    double u = 0.0, v = 0.0, t = 0.0;
    if (surface->intersectsStraightLine(c, n, u, v, t, tol))
      return std::fabs(t);
    surface->parametersAt(c, u, v);
    return (surface->evaluateAt(u, v) - c).norm();
  }
  double best = std::numeric_limits<double>::max();
  bool met = false;
  for (QRNPatch* patch : m->patches) {
    QRNSurface* surface = patch ? patch->surface : nullptr;
    double u = 0.0, v = 0.0, t = 0.0;
    if (surface && surface->intersectsStraightLine(c, n, u, v, t, tol)) {
      best = std::min(best, std::fabs(t));
      met = true;
    }
  }
  if (met)
    return best;
  QRNReal2D uv;
  QRNReal3D q;
  QRNPatch* patch = nullptr;
  return m->projectPointOnSurface(c, uv, q, patch, tol) ? (q - c).norm() : 0.0;
}

// Gives -1 as soon as one vertex is not below level + tol, otherwise how many vertices lie within
// tol of the level. For level 10 and tol 0.1, heights 9, 9.95 and 10.05 give 2, while a height of
// 10.2 gives -1. A missing vertex counts as height 0.
int QRNMeshElem::checkIfLowerThan(double level, double tol) const
{
  int count = 0;
  for (int i = 0; i < numVerts && i < 4; ++i) {
    const double z = verts[i] ? verts[i]->coord().z : 0.0;
    if (!(z < level + tol))
      return -1;
    if (z > level - tol)
      ++count;
  }
  return count;
}

// The mirror of checkIfLowerThan: for level 10 and tol 0.1, heights 11, 12 and 9.95 give 1.
int QRNMeshElem::checkIfUpperThan(double level, double tol) const
{
  int count = 0;
  for (int i = 0; i < numVerts && i < 4; ++i) {
    const double z = verts[i] ? verts[i]->coord().z : 0.0;
    if (!(z > level - tol))
      return -1;
    if (z < level + tol)
      ++count;
  }
  return count;
}

// Returns -1 for a flat quadrilateral, otherwise the corner that spoils it. A corner where two
// sides run straight on is reported first, even if all four points share a plane: (0,0), (1,0),
// (2,0), (1,1) gives 1.
int QRNMeshElem::inner_isPlanar(const QRNReal3D& p0, const QRNReal3D& p1, const QRNReal3D& p2, const QRNReal3D& p3)
{
  const QRNReal3D p[4] = {p0, p1, p2, p3};
  QRNReal3D e[4];
  for (int k = 0; k < 4; ++k)
    e[k] = unit(p[k] - p[(k + 1) % 4]);
  if (e[3].dot(e[0]) > 0.99999)
    return 0;
  if (e[1].dot(e[0]) > 0.99999)
    return 1;
  if (e[2].dot(e[1]) > 0.99999)
    return 2;
  if (e[3].dot(e[2]) > 0.99999)
    return 3;
  QRNReal3D normals[4];
  QRNReal3D sum;
  for (int k = 0; k < 4; ++k) {
    normals[k] = unit((p[k] - p[(k + 3) % 4]).cross(p[(k + 1) % 4] - p[k]));
    sum += normals[k];
  }
  const QRNReal3D mean = unit(sum);
  // Only a corner whose normal strays from the mean by more than this cosine counts, and the one
  // that strays furthest wins. A flat but concave shape is reported too, since the normal at its
  // inward corner points the other way.
  double best = 0.99999;
  int result = -1;
  for (int k = 0; k < 4; ++k) {
    const double d = mean.dot(normals[k]);
    if (d < best) {
      best = d;
      result = k;
    }
  }
  return result;
}

bool QRNMeshElem::isPlanar(int& detail) const
{
  if (numVerts != 4)
    return true;
  QRNReal3D c[4];
  if (!corners(*this, c, false))
    return true;
  const int r = inner_isPlanar(c[0], c[1], c[2], c[3]);
  if (r == -1)
    return true;
  if (!mesh || mesh->patches.empty()) {
    detail = r;
    return false;
  }
  // The answer is already false; the patches only choose detail. For each corner the centroid of
  // the other three is projected on the surface, and the corner left out of the worst-fitting
  // triangle is named. If no projection succeeds, detail stays 0.
  const QRNReal3D sum = c[0] + c[1] + c[2] + c[3];
  detail = 0;
  double largest = 0.0;
  for (int k = 0; k < 4; ++k) {
    const QRNReal3D centre = (sum - c[k]) * (1.0 / 3.0);
    QRNReal2D uv;
    QRNReal3D q;
    QRNPatch* patch = nullptr;
    if (!mesh->projectPointOnSurface(centre, uv, q, patch, mesh->meshTolerance()))
      continue;
    const double d = (centre - q).squaredNorm();
    if (d > largest) {
      largest = d;
      detail = k;
    }
  }
  return false;
}

bool QRNMeshElem::isDegenerate(double tol) const
{
  QRNReal3D c[4];
  if (!corners(*this, c, false))
    return true;
  const int n = numVerts;
  if (tol * tol > getArea())
    return true;
  for (int i = 0; i < n; ++i) {
    const QRNReal3D d = c[(i + 1) % n] - c[i];
    if (std::fabs(d.x) < tol && std::fabs(d.y) < tol && std::fabs(d.z) < tol && d.squaredNorm() < tol * tol)
      return true;
  }
  // Catches slivers that pass the area and side tests. With tol 0.01, a triangle of base 1 and
  // height 0.005 has area 0.0025, well over 0.0001, but its apex is only 0.005 from the base.
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < n; ++k) {
      if (k == i || k == (i + 1) % n)
        continue;
      if (pointSegmentDistance(c[k], c[i], c[(i + 1) % n], nullptr) < tol)
        return true;
    }
  }
  return false;
}

// Returns 0 for outside, 1 for the interior, 10 + i on side i and 20 + k at corner k. On a unit
// square starting at the origin, (0.5,0) gives 10 and (1,0) gives 21.
int QRNMeshElem::contains(const QRNReal3D& p, double tol) const
{
  QRNReal3D c[4];
  if (!corners(*this, c, true))
    return 0;
  const int n = numVerts;
  const double d1 = triangleDistance(p, c[0], c[1], c[2], nullptr);
  const double d2 = n == 4 ? triangleDistance(p, c[2], c[3], c[0], nullptr) : std::numeric_limits<double>::max();
  if (tol < d1 && tol < d2)
    return 0;
  // Corners come before sides, because a point at a corner is also within tol of the two sides
  // that meet there.
  for (int k = 0; k < n; ++k)
    if ((p - c[k]).squaredNorm() < tol * tol)
      return 20 + k;
  for (int i = 0; i < n; ++i)
    if (pointSegmentDistance(p, c[i], c[(i + 1) % n], nullptr) < tol)
      return 10 + i;
  return 1;
}

// Appends contact points to both lists and returns their total length, including whatever the
// caller had in them. The lists do not pair up by index, and one contact can appear several times,
// for example where corners coincide.
int QRNMeshElem::overlaps(QRNMeshElem* other, double tol, std::vector<QRNReal3D>& onThis,
                          std::vector<QRNReal3D>& onOther) const
{
  QRNReal3D a[4], b[4];
  if (!other || !corners(*this, a, true) || !corners(*other, b, true))
    return static_cast<int>(onThis.size() + onOther.size());
  const int n = numVerts;
  const int m = other->numVerts;
  // Foot of p on an element's triangle (c0, c1, c2) or, for a quadrilateral, (c0, c2, c3).
  auto near = [tol](const QRNReal3D& p, const QRNReal3D* c, int count, std::vector<QRNReal3D>& out) {
    QRNReal3D foot;
    if (triangleDistance(p, c[0], c[1], c[2], &foot) < tol) {
      out.push_back(foot);
      return;
    }
    // Reached only if the first triangle is not near, so a point on the shared diagonal gives one
    // foot, not two.
    if (count == 4 && triangleDistance(p, c[0], c[2], c[3], &foot) < tol)
      out.push_back(foot);
  };
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      QRNReal3D p, q;
      if (QRNMath::segmentSegmentDistance(a[i], a[(i + 1) % n], b[j], b[(j + 1) % m], &p, &q) < tol) {
        onThis.push_back(p);
        onOther.push_back(q);
      }
      // The other element's corners need one pass, not one for each side of this element. These
      // corner checks find a small element lying inside a larger one, where no sides meet.
      if (i == 0)
        near(b[j], a, n, onThis);
    }
    near(a[i], b, m, onOther);
  }
  return static_cast<int>(onThis.size() + onOther.size());
}

// Each vertex looks for a match at any index, so the starting corner and the direction do not
// matter. tol must be positive: the last comparison is strict, and with 0 even identical positions
// fail.
bool QRNMeshElem::equals(const QRNMeshElem* other, double tol) const
{
  if (!other || other->numVerts != numVerts)
    return false;
  for (int i = 0; i < numVerts && i < 4; ++i) {
    if (!verts[i])
      return false;
    bool found = false;
    for (int j = 0; j < other->numVerts && j < 4 && !found; ++j) {
      if (!other->verts[j])
        continue;
      const QRNReal3D d = verts[i]->coord() - other->verts[j]->coord();
      found = std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol && d.squaredNorm() < tol * tol;
    }
    if (!found)
      return false;
  }
  return true;
}
