#pragma once
// The base of every curve, surface and solid of the kit: the paint settings,
// the axis-aligned bounding box (empty until computeBoundingBox runs) and the
// eight main-table operations. Type codes select the specialised routines of
// operations on two objects; run-time type information is never used.
// Constructors don't validate; the kinds' init does. Copies are deep and share
// only the borrowed tolerance record.

#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNObject.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>

class SURFKIT_EXPORT QRNGeometricalObject : public QRNPaintSetting
{
public:
  // The geometry kinds: fixed values, stored in model files and compared by callers.
  enum Type : std::int32_t {
    GEOMETRICAL_OBJECT = 100000000,
    SEGMENT = 100000001,
    ARC = 100000002,
    NUBS_CURVE = 100000003,
    NURBS_CURVE = 100000004,
    HELIX = 100000005,
    SPIRAL = 100000006,
    OLYGON = 100000007,
    POLYGON = 100000008,
    DISK = 100000009,
    CONE_SURFACE = 100000010,
    CYLINDER_SURFACE = 100000011,
    NUBS_SURFACE = 100000012,
    NURBS_SURFACE = 100000013,
    HELIX_SURFACE = 100000014,
    SPIRAL_SURFACE = 100000015,
    COMPLEX_SHAPE = 100000016,
    SPHERE_SURFACE = 100000017,
    ELLIPSOID = 100000018,
    SOLID_CONE = 100000019,
    SOLID_CYLINDER = 100000020,
    SOLID_SPHERE = 100000021,
    PRISM = 100000022,
    PYRAMID = 100000023,
    TORUS = 100000024,
    COMPLEX_SOLID = 100000025
  };

  explicit QRNGeometricalObject(QRNSkinParameters* parameters);
  QRNGeometricalObject(QRNSkinParameters* parameters, Type type);
  // Any kind code of the object model, stored unchanged.
  QRNGeometricalObject(QRNSkinParameters* parameters, QRNObject::Type type);
  QRNGeometricalObject(const QRNGeometricalObject& other);
  QRNGeometricalObject& operator=(const QRNGeometricalObject& other);
  ~QRNGeometricalObject() override;

  // A new object of the same class, owned by the caller (kinds narrow the result).
  virtual QRNGeometricalObject* copy() const = 0;
  // Writes the text geometry record at the file's position; always true.
  virtual bool saveGeometry(std::FILE* file) const = 0;
  // Fills the render-ready representation where the class has one.
  virtual bool buildNURBSRep();
  virtual void computeBoundingBox() = 0;

  const QRNBox& getBoundingBox() const { return boundingBox; }

protected:
  QRNBox boundingBox;
};
