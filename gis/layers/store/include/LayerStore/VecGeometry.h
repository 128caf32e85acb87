#pragma once
// The geometry of a feature: points, curves and shapes carry a ShapeKernel 2D
// geometry in the metric of their reference system and an optional single
// height; 3D curves and surfaces also carry a surface-kit object when their
// heights vary. Each kind turns into a new OGR geometry with an approximation
// tolerance (the chord error of curves, in the geometry's units).
//
// Ownership: a geometry's reference-system holder and its 3D objects are
// shared by copies of the geometry; collections share their members.

#include <LayerStore/LayerStoreExport.h>

#include <cstdint>
#include <memory>

class OGRFeature;
class OGRGeometry;

namespace QRN {
namespace GeoFrame {
class SpatialReferenceSystem;
}

namespace LayerStore {

class VecPoint;
class VecCurve;
class VecShape;
class VecGeometryCollection;

enum VecGeometryType : std::int32_t
{
  VecNone = -1,  // an empty collection
  VecFlat = 1,   // a 2D geometry placed at one height
  Vec2D = 2,     // a 2D geometry without height
  Vec3D = 3      // varying heights (a point with a height counts here)
};

// The reference system of one geometry; none when unknown.
struct LAYERSTORE_EXPORT SRSAttribute
{
  std::shared_ptr<GeoFrame::SpatialReferenceSystem> srs;
};

class LAYERSTORE_EXPORT VecGeometry
{
public:
  VecGeometry();
  VecGeometry(const VecGeometry& other);
  VecGeometry& operator=(const VecGeometry& other);
  virtual ~VecGeometry();

  virtual bool is3D() const = 0;
  virtual VecGeometryType getGeometryType() const = 0;
  // Sets the feature's geometry to a copy of getOGRGeometry(tolerance); 0.
  virtual int saveOnFile(OGRFeature* feature, double tolerance) const;
  virtual std::unique_ptr<OGRGeometry> getOGRGeometry(double tolerance) const = 0;

  // Takes `attribute` in place of the current holder (copies that shared the
  // old one keep it; null gives an empty holder).
  void setAttribute(std::shared_ptr<SRSAttribute> attribute);

  // Class tests (derived classes included) and casts (null for another class).
  bool isPoint() const;
  bool isCurve() const;
  bool isShape() const;
  bool isCollection() const;
  VecPoint* toPoint();
  VecCurve* toCurve();
  VecShape* toShape();
  VecGeometryCollection* toCollection();
  const VecPoint* toPoint() const;
  const VecCurve* toCurve() const;
  const VecShape* toShape() const;
  const VecGeometryCollection* toCollection() const;

  // Never null.
  std::shared_ptr<SRSAttribute> srsAttribute;

protected:
  // Starts with `attribute` as its holder (null gives an empty one).
  explicit VecGeometry(std::shared_ptr<SRSAttribute> attribute);

private:
  // The casts above, answered by each kind of its own (null here): a reader
  // asks them of every geometry, where a dynamic_cast searches the classes.
  virtual const VecPoint* pointOrNull() const;
  virtual const VecCurve* curveOrNull() const;
  virtual const VecShape* shapeOrNull() const;
  virtual const VecGeometryCollection* collectionOrNull() const;
};

}  // namespace LayerStore
}  // namespace QRN
