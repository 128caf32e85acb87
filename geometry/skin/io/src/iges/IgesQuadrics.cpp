/*
 * Builds a cylinder or cone as one rational surface and inserts it into the skin, both public
 * calls ending in insFrustum, where a cylinder is a frustum with equal radii.
 */
#include "IgesQuadrics.h"

#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNNURBSSurface.h>

#include <cmath>
#include <memory>
#include <vector>

namespace IgesQuadrics {

namespace {

bool insFrustum(QRNSkin* skin, double baseRadius, double topRadius, double height, const QRNReal3D& centre,
                const QRNMatrix3D& frame, int group)
{
  // The negated comparisons also refuse NaN. One radius may be 0, which gives a pointed cone, but
  // not both.
  if (!skin || !(height > 0.0) || !(baseRadius >= 0.0) || !(topRadius >= 0.0) ||
      !(baseRadius > 0.0 || topRadius > 0.0))
    return false;
  std::unique_ptr<QRNNURBSSurface> surface(
      QRNNURBSSurface::createCone(centre, frame, height, baseRadius, topRadius, skin));
  if (!surface)
    return false;
  std::vector<QRNPatch*> patches;
  skin->insNURBSSurface(*surface, group, patches);
  for (QRNPatch* patch : patches)
    if (patch)
      return true;
  return false;
}

} // namespace

bool insCylinder(QRNSkin* skin, double radius, double height, const QRNReal3D& baseCentre, const QRNMatrix3D& frame,
                 int group)
{
  return insFrustum(skin, radius, radius, height, baseCentre, frame, group);
}

bool insCone(QRNSkin* skin, double firstRadius, double secondRadius, double height, const QRNReal3D& centre,
             const QRNMatrix3D& frame, int group)
{
  // At tolerance 0.001, radii 1.0 and 1.0005 make a cylinder of radius 1.0. A null skin falls
  // through and is refused by insFrustum.
  if (skin && std::fabs(firstRadius - secondRadius) <= skin->tolerance)
    return insCylinder(skin, firstRadius, height, centre, frame, group);
  return insFrustum(skin, firstRadius, secondRadius, height, centre, frame, group);
}

} // namespace IgesQuadrics
