// Whether a mesh wire or element lies on one of the cone's bases: members
// of the canonical cone (model/) kept in the mesh area, the one they read.

#include <SkinForge/QRNMeshCanonicalCone.h>

#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Both ends must lie within tol of the same base plane; a wire that runs from one base to the
// other doesn't match.
bool QRNMeshCanonicalCone::overlaps(const QRNMeshWire* wire, double tol) const
{
  if (!wire || !wire->verts[0] || !wire->verts[1])
    return false;
  const QRNReal3D p = wire->verts[0]->coord(), q = wire->verts[1]->coord();
  const QRNReal3D n1 = planeNormal(t1), n2 = planeNormal(t2);
  if (std::fabs((p - center).dot(n1)) <= tol && std::fabs((q - center).dot(n1)) <= tol)
    return true;
  const QRNReal3D upper = top();
  return std::fabs((p - upper).dot(n2)) <= tol && std::fabs((q - upper).dot(n2)) <= tol;
}

// Looks at the corners only. They must all lie in the cone's widened bounding box, which rules out
// distant elements early, and then all on the same base.
bool QRNMeshCanonicalCone::overlaps(const QRNMeshElem* element, double tol) const
{
  if (!element)
    return false;
  const int count = std::clamp<int>(element->numVerts, 0, 4);
  std::vector<QRNReal3D> points;
  for (int i = 0; i < count; ++i)
    if (element->verts[i])
      points.push_back(element->verts[i]->coord());
  const QRNBox own = bounds(false);
  for (const QRNReal3D& p : points)
    if (!insideWidenedBox(p, own, tol))
      return false;
  // A corner is on a base if it is within tol of the plane and inside the ellipse with half-axes a
  // and b. One corner that fails rules out that base.
  auto onBase = [&](const QRNReal3D& axisPoint, const QRNReal3D& n, double a, double b) {
    for (const QRNReal3D& p : points)
      if (std::fabs((p - axisPoint).dot(n)) > tol || !insideEllipse(p, axisPoint, a, b, tol))
        return false;
    return true;
  };
  return onBase(center, planeNormal(t1), a1, b1) || onBase(top(), planeNormal(t2), a2, b2);
}
