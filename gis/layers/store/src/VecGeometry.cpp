#include <LayerStore/VecGeometry.h>

#include <LayerStore/VecCurve.h>
#include <LayerStore/VecGeometryCollection.h>
#include <LayerStore/VecPoint.h>
#include <LayerStore/VecShape.h>

#include <ogr_feature.h>
#include <ogr_geometry.h>

namespace QRN {
namespace LayerStore {

VecGeometry::VecGeometry() : srsAttribute(std::make_shared<SRSAttribute>()) {}

VecGeometry::VecGeometry(std::shared_ptr<SRSAttribute> attribute)
  : srsAttribute(attribute ? std::move(attribute) : std::make_shared<SRSAttribute>())
{
}

VecGeometry::VecGeometry(const VecGeometry& other) = default;

VecGeometry& VecGeometry::operator=(const VecGeometry& other) = default;

VecGeometry::~VecGeometry() = default;

int VecGeometry::saveOnFile(OGRFeature* feature, double tolerance) const
{
  // The feature takes the new geometry itself rather than a copy of it.
  feature->SetGeometryDirectly(getOGRGeometry(tolerance).release());
  return 0;
}

void VecGeometry::setAttribute(std::shared_ptr<SRSAttribute> attribute)
{
  srsAttribute = attribute ? std::move(attribute) : std::make_shared<SRSAttribute>();
}

bool VecGeometry::isPoint() const { return toPoint() != nullptr; }
bool VecGeometry::isCurve() const { return toCurve() != nullptr; }
bool VecGeometry::isShape() const { return toShape() != nullptr; }
bool VecGeometry::isCollection() const { return toCollection() != nullptr; }

VecPoint* VecGeometry::toPoint() { return dynamic_cast<VecPoint*>(this); }
VecCurve* VecGeometry::toCurve() { return dynamic_cast<VecCurve*>(this); }
VecShape* VecGeometry::toShape() { return dynamic_cast<VecShape*>(this); }
VecGeometryCollection* VecGeometry::toCollection() { return dynamic_cast<VecGeometryCollection*>(this); }
const VecPoint* VecGeometry::toPoint() const { return dynamic_cast<const VecPoint*>(this); }
const VecCurve* VecGeometry::toCurve() const { return dynamic_cast<const VecCurve*>(this); }
const VecShape* VecGeometry::toShape() const { return dynamic_cast<const VecShape*>(this); }
const VecGeometryCollection* VecGeometry::toCollection() const
{
  return dynamic_cast<const VecGeometryCollection*>(this);
}

}  // namespace LayerStore
}  // namespace QRN
