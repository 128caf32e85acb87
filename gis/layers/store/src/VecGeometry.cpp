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

VecPoint* VecGeometry::toPoint() { return const_cast<VecPoint*>(pointOrNull()); }
VecCurve* VecGeometry::toCurve() { return const_cast<VecCurve*>(curveOrNull()); }
VecShape* VecGeometry::toShape() { return const_cast<VecShape*>(shapeOrNull()); }
VecGeometryCollection* VecGeometry::toCollection() { return const_cast<VecGeometryCollection*>(collectionOrNull()); }
const VecPoint* VecGeometry::toPoint() const { return pointOrNull(); }
const VecCurve* VecGeometry::toCurve() const { return curveOrNull(); }
const VecShape* VecGeometry::toShape() const { return shapeOrNull(); }
const VecGeometryCollection* VecGeometry::toCollection() const { return collectionOrNull(); }

const VecPoint* VecGeometry::pointOrNull() const { return nullptr; }
const VecCurve* VecGeometry::curveOrNull() const { return nullptr; }
const VecShape* VecGeometry::shapeOrNull() const { return nullptr; }
const VecGeometryCollection* VecGeometry::collectionOrNull() const { return nullptr; }
const VecPoint* VecPoint::pointOrNull() const { return this; }
const VecCurve* VecCurve::curveOrNull() const { return this; }
const VecShape* VecShape::shapeOrNull() const { return this; }
const VecGeometryCollection* VecGeometryCollection::collectionOrNull() const { return this; }

}  // namespace LayerStore
}  // namespace QRN
