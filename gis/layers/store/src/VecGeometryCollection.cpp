#include <LayerStore/VecGeometryCollection.h>

#include <LayerStore/VecCurve.h>
#include <LayerStore/VecPoint.h>
#include <LayerStore/VecShape.h>

#include <ogr_geometry.h>

namespace QRN {
namespace LayerStore {

VecGeometryCollection::VecGeometryCollection() = default;

bool VecGeometryCollection::is3D() const { return members.empty() ? false : members.back()->is3D(); }

VecGeometryType VecGeometryCollection::getGeometryType() const
{
  return members.empty() ? VecNone : members.back()->getGeometryType();
}

bool VecGeometryCollection::empty() const { return members.empty(); }

bool VecGeometryCollection::push_back(std::shared_ptr<VecGeometry> member)
{
  if (!member)
    return false;
  if (!members.empty() && member->getGeometryType() != getGeometryType())
    return false;
  members.push_back(std::move(member));
  return true;
}

std::unique_ptr<OGRGeometry> VecGeometryCollection::makeOGRCollection() const
{
  return std::make_unique<OGRGeometryCollection>();
}

std::unique_ptr<OGRGeometry> VecGeometryCollection::getOGRGeometry(double tolerance) const
{
  std::unique_ptr<OGRGeometry> result = makeOGRCollection();
  auto* collection = static_cast<OGRGeometryCollection*>(result.get());
  for (const std::shared_ptr<VecGeometry>& member : members) {
    std::unique_ptr<OGRGeometry> geometry = member->getOGRGeometry(tolerance);
    // Raised to 3D, never lowered: lowering would flatten the members held.
    if (geometry->Is3D())
      collection->set3D(TRUE);
    if (collection->addGeometryDirectly(geometry.get()) == OGRERR_NONE)
      geometry.release();
  }
  return result;
}

bool VecGeometryCollection::isMultiPoint() const { return dynamic_cast<const VecMultiPoint*>(this) != nullptr; }
bool VecGeometryCollection::isMultiCurve() const { return dynamic_cast<const VecMultiCurve*>(this) != nullptr; }
bool VecGeometryCollection::isMultiShape() const { return dynamic_cast<const VecMultiShape*>(this) != nullptr; }
VecMultiPoint* VecGeometryCollection::toMultiPoint() { return dynamic_cast<VecMultiPoint*>(this); }
VecMultiCurve* VecGeometryCollection::toMultiCurve() { return dynamic_cast<VecMultiCurve*>(this); }
VecMultiShape* VecGeometryCollection::toMultiShape() { return dynamic_cast<VecMultiShape*>(this); }

bool VecMultiPoint::push_back(std::shared_ptr<VecPoint> member)
{
  return VecGeometryCollection::push_back(std::move(member));
}

std::unique_ptr<OGRGeometry> VecMultiPoint::makeOGRCollection() const { return std::make_unique<OGRMultiPoint>(); }

bool VecMultiCurve::push_back(std::shared_ptr<VecCurve> member)
{
  return VecGeometryCollection::push_back(std::move(member));
}

std::unique_ptr<OGRGeometry> VecMultiCurve::makeOGRCollection() const
{
  return std::make_unique<OGRMultiLineString>();
}

bool VecMultiShape::push_back(std::shared_ptr<VecShape> member)
{
  return VecGeometryCollection::push_back(std::move(member));
}

std::unique_ptr<OGRGeometry> VecMultiShape::makeOGRCollection() const { return std::make_unique<OGRMultiPolygon>(); }

}  // namespace LayerStore
}  // namespace QRN
