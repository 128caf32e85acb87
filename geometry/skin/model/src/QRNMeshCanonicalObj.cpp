#include <SkinForge/QRNMeshCanonicalObj.h>

#include <SkinForge/QRNMeshCanonicalCone.h>
#include <SkinForge/QRNMeshCanonicalEllipse.h>
#include <SkinForge/QRNMeshCanonicalNURBSSurface.h>
#include <SkinForge/QRNMeshCanonicalSphere.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNIOException.h>
#include <SurfKit/QRNPainter.h>

#include <algorithm>
#include <cstring>
#include <memory>

QRNMeshCanonicalObj::QRNMeshCanonicalObj(QRNSkinParameters* parameters, Type type) : QRNMeshObject(parameters, type)
{
}

QRNMeshCanonicalObj::QRNMeshCanonicalObj(const QRNMeshCanonicalObj& other)
    : QRN::CompGeom::Utility::Object(other), QRNMeshObject(other), group(other.group), valueSet(other.valueSet),
      world(other.world), meshRef(other.meshRef), state(other.state)
{
}

QRNMeshCanonicalObj& QRNMeshCanonicalObj::operator=(const QRNMeshCanonicalObj& other)
{
  if (this != &other) {
    QRNMeshObject::operator=(other);
    group = other.group;
    valueSet = other.valueSet;
    world = other.world;
    meshRef = other.meshRef;
    state = other.state;
  }
  return *this;
}

QRNMeshCanonicalObj::~QRNMeshCanonicalObj() = default;

bool QRNMeshCanonicalObj::contains(const QRNReal3D&, double) const
{
  return false;
}

bool QRNMeshCanonicalObj::overlaps(const QRNMeshWire*, double) const
{
  return false;
}

bool QRNMeshCanonicalObj::overlaps(const QRNMeshElem*, double) const
{
  return false;
}

QRNMeshCanonicalObj* QRNMeshCanonicalObj::copy(const QRNReal3D& translation, const QRNMatrix3D& rotation,
                                               const QRNReal3D& center, double factor) const
{
  QRNMeshCanonicalObj* result = copy();
  result->move(translation, rotation, center, factor);
  return result;
}

void QRNMeshCanonicalObj::move(const QRNReal3D& translation, const QRNMatrix3D& rotation, const QRNReal3D& center,
                               double factor)
{
  scale(factor);
  rotate(rotation);
  move(translation + center - factor * (rotation * center));
}

QRNMeshCanonicalObj* QRNMeshCanonicalObj::readGeometry(std::FILE* file, const char* keyword,
                                                       QRNSkinParameters* parameters)
{
  if (!file || !keyword)
    return nullptr;
  if (std::strcmp(keyword, "CAN_CONE") == 0)
    return QRNMeshCanonicalCone::readGeometry(file, parameters);
  if (std::strcmp(keyword, "CAN_SPHERE") == 0)
    return QRNMeshCanonicalSphere::readGeometry(file, parameters);
  if (std::strcmp(keyword, "CAN_ELLIPSE") == 0)
    return QRNMeshCanonicalEllipse::readGeometry(file, parameters);
  if (std::strcmp(keyword, "CAN_NURBS") == 0)
    return QRNMeshCanonicalNURBSSurface::readGeometry(file, parameters);
  return nullptr;
}

QRNMeshCanonicalObj* QRNMeshCanonicalObj::readGeometryAsBin(QRNBinaryStream& stream, QRNSkinParameters* parameters)
{
  switch (stream.readInt()) {
  case CANONICAL_CONE:
    return QRNMeshCanonicalCone::readGeometryAsBin(stream, parameters);
  case CANONICAL_SPHERE:
    return QRNMeshCanonicalSphere::readGeometryAsBin(stream, parameters);
  case CANONICAL_ELLIPSE:
    return QRNMeshCanonicalEllipse::readGeometryAsBin(stream, parameters);
  case CANONICAL_NURBS_SURFACE:
    return QRNMeshCanonicalNURBSSurface::readGeometryAsBin(stream, parameters);
  default:
    throw QRNIOException(3, "Invalid canonical object type.");
  }
}

void QRNMeshCanonicalObj::setMeshRef(QRNMeshRef* reference)
{
  meshRef = reference;
  world = reference == nullptr;
}

void QRNMeshCanonicalObj::drawWith(QRNPainter* painter, bool basic)
{
  if (!painter)
    return;
  if (basic)
    painter->basicDraw(this);
  else
    painter->draw(this);
}

namespace CanonicalMath {

bool sameWithin(const QRNReal3D& a, const QRNReal3D& b, double tol)
{
  return a.isEqual(b, tol);
}

QRNReal3D unitOrZero(const QRNReal3D& v)
{
  return v.versor();
}

QRNReal3D mirrorPoint(const QRNReal3D& p, const QRNReal3D& point, const QRNReal3D& n)
{
  return p + 2.0 * (point - p).dot(n) * n;
}

QRNMatrix3D mirrorFrame(const QRNMatrix3D& frame, const QRNReal3D& n)
{
  auto mirror = [&](const QRNReal3D& v) { return v - 2.0 * v.dot(n) * n; };
  return QRNMatrix3D(mirror(frame.column(0)), -mirror(frame.column(1)), mirror(frame.column(2)));
}

void widen(QRNBox& box, const QRNReal3D& p)
{
  for (int axis = 0; axis < 3; ++axis) {
    box.min[axis] = std::min(box.min[axis], p[axis]);
    box.max[axis] = std::max(box.max[axis], p[axis]);
  }
}

}  // namespace CanonicalMath
