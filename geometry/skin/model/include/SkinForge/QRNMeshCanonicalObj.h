#pragma once
// The base of the canonical objects: analytic shapes (sphere, tilted
// elliptic cone, elliptic disk, trimmed NURBS patch) that a skin's mesh keeps
// exactly instead of as elements. Lengths are metres, angles radians.
//
// Every object belongs to a skin group by number and is in world
// coordinates unless it sits in a mesh reference (world flag clear), whose
// placement M·p + T then applies to its bounding box only. Objects are made
// by their constructors, the static readers and copy(); the receiver owns
// them until it hands them to the skin. The skin parameters, the mesh
// reference and the painters are borrowed.
//
// Records: the skin-file text record (reals as "%.30g", which read back bit
// for bit) and a binary record led by the mesh-object type code. Files are
// untrusted: a text record that falls short gives null from readGeometry,
// and an unknown binary code throws QRNIOException code 3. One thread at a
// time.

#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <set>

class QRNBinaryStream;
class QRNMeshElem;
class QRNMeshRef;
class QRNMeshWire;
class QRNPainter;

class SKINFORGE_EXPORT QRNMeshCanonicalObj : public QRNMeshObject
{
public:
  QRNMeshCanonicalObj(QRNSkinParameters* parameters, Type type);
  QRNMeshCanonicalObj(const QRNMeshCanonicalObj& other);
  QRNMeshCanonicalObj& operator=(const QRNMeshCanonicalObj& other);
  ~QRNMeshCanonicalObj() override;

  // After the slots of the object base (getHTMLInfo, getColor, draw,
  // basicDraw), in this order.
  virtual QRNMeshCanonicalObj* copy() const = 0;
  // Within tol: every compared value differs by at most tol and centres
  // have a squared distance strictly below tol² (so tol = 0 is never equal).
  virtual bool equals(const QRNMeshCanonicalObj* other, double tol) const = 0;
  virtual void move(const QRNReal3D& translation) = 0;
  // About the origin.
  virtual void rotate(const QRNMatrix3D& rotation) = 0;
  virtual void scale(double factor) = 0;
  // Mirror in the plane through `point` with that normal; a normal not
  // longer than 1e-16 changes nothing.
  virtual void symmetrize(const QRNReal3D& point, const QRNReal3D& normal) = 0;
  virtual QRNBox box() const = 0;
  virtual bool contains(const QRNReal3D& point, double tol) const;
  virtual bool overlaps(const QRNMeshWire* wire, double tol) const;
  virtual bool overlaps(const QRNMeshElem* element, double tol) const;
  virtual void saveGeometry(std::FILE* file) const = 0;
  virtual void saveGeometryAsBin(QRNBinaryStream& stream) const = 0;
  // Whether the object may stand for a patch of a group of that type letter.
  virtual bool isValid(char letter) const = 0;

  // Scaled by `factor` and rotated about `center`, then translated: every
  // point p goes to factor·R·(p − center) + center + translation.
  QRNMeshCanonicalObj* copy(const QRNReal3D& translation, const QRNMatrix3D& rotation, const QRNReal3D& center,
                            double factor) const;
  void move(const QRNReal3D& translation, const QRNMatrix3D& rotation, const QRNReal3D& center, double factor);

  // The body of a skin-file record whose keyword ("CAN_CONE", "CAN_SPHERE",
  // "CAN_ELLIPSE", "CAN_NURBS", with case) the caller read; null for another
  // keyword or a record that falls short.
  static QRNMeshCanonicalObj* readGeometry(std::FILE* file, const char* keyword, QRNSkinParameters* parameters);
  // One binary record; QRNIOException code 3 for an unknown type code, the
  // stream's own exceptions for a short stream.
  static QRNMeshCanonicalObj* readGeometryAsBin(QRNBinaryStream& stream, QRNSkinParameters* parameters);

  int getGroup() const { return group; }
  void setGroup(int number) { group = number; }
  // Scratch mark of walks over the canonical objects (group renumbering).
  bool visited = false;
  bool isInWorld() const { return world; }
  QRNMeshRef* getMeshRef() const { return meshRef; }
  // A null reference puts the object back into world coordinates.
  void setMeshRef(QRNMeshRef* reference);

protected:
  // The point as the box sees it: placed by the mesh reference when the
  // object is local to one.
  QRNReal3D placed(const QRNReal3D& point) const;
  void drawWith(QRNPainter* painter, bool basic);

  std::int32_t group = 0;
  // Kept and copied for the skin's management of the object.
  std::set<std::int32_t> valueSet;
  bool world = true;
  QRNMeshRef* meshRef = nullptr;
  std::uint8_t state = 0;
};

namespace CanonicalMath {

// Equal within tol: each coordinate within tol and squared distance below tol².
SKINFORGE_EXPORT bool sameWithin(const QRNReal3D& a, const QRNReal3D& b, double tol);
// The unit normal, or zero when it is not longer than 1e-16.
SKINFORGE_EXPORT QRNReal3D unitOrZero(const QRNReal3D& v);
// p mirrored in the plane through `point` with the unit normal n.
SKINFORGE_EXPORT QRNReal3D mirrorPoint(const QRNReal3D& p, const QRNReal3D& point, const QRNReal3D& n);
// The frame mirrored, its second column negated so that it stays right-handed.
SKINFORGE_EXPORT QRNMatrix3D mirrorFrame(const QRNMatrix3D& frame, const QRNReal3D& n);
SKINFORGE_EXPORT void widen(QRNBox& box, const QRNReal3D& p);

}  // namespace CanonicalMath
