#pragma once
// Collections of geometries, sharing their members. A collection holds
// members of one VecGeometryType: push_back refuses (returns false) a member
// of another kind than those already held.

#include <LayerStore/VecGeometry.h>

#include <vector>

namespace QRN {
namespace LayerStore {

class VecMultiPoint;
class VecMultiCurve;
class VecMultiShape;

class LAYERSTORE_EXPORT VecGeometryCollection : public VecGeometry
{
public:
  VecGeometryCollection();

  // The last member's; false when empty.
  bool is3D() const override;
  // The last member's; VecNone when empty.
  VecGeometryType getGeometryType() const override;
  // An OGR collection of the matching kind with each member's geometry.
  std::unique_ptr<OGRGeometry> getOGRGeometry(double tolerance) const override;
  virtual bool empty() const;

  bool push_back(std::shared_ptr<VecGeometry> member);

  bool isMultiPoint() const;
  bool isMultiCurve() const;
  bool isMultiShape() const;
  VecMultiPoint* toMultiPoint();
  VecMultiCurve* toMultiCurve();
  VecMultiShape* toMultiShape();

  std::vector<std::shared_ptr<VecGeometry>> members;

protected:
  virtual std::unique_ptr<OGRGeometry> makeOGRCollection() const;

private:
  const VecGeometryCollection* collectionOrNull() const override;
};

class LAYERSTORE_EXPORT VecMultiPoint : public VecGeometryCollection
{
public:
  bool push_back(std::shared_ptr<VecPoint> member);

protected:
  std::unique_ptr<OGRGeometry> makeOGRCollection() const override;
};

class LAYERSTORE_EXPORT VecMultiCurve : public VecGeometryCollection
{
public:
  bool push_back(std::shared_ptr<VecCurve> member);

protected:
  std::unique_ptr<OGRGeometry> makeOGRCollection() const override;
};

class LAYERSTORE_EXPORT VecMultiShape : public VecGeometryCollection
{
public:
  bool push_back(std::shared_ptr<VecShape> member);

protected:
  std::unique_ptr<OGRGeometry> makeOGRCollection() const override;
};

}  // namespace LayerStore
}  // namespace QRN
