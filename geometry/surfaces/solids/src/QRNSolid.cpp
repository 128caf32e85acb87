#include <SurfKit/QRNSolid.h>

#include <SurfKit/QRNComplexSolid.h>
#include <SurfKit/QRNPrism.h>
#include <SurfKit/QRNPyramid.h>
#include <SurfKit/QRNSolidCone.h>
#include <SurfKit/QRNSolidCylinder.h>
#include <SurfKit/QRNSolidSphere.h>
#include <SurfKit/QRNTorus.h>

#include <cstring>
#include <memory>

QRNSolid::QRNSolid(QRNSkinParameters* parameters) : QRNGeometricalObject(parameters) {}

QRNSolid::QRNSolid(QRNSkinParameters* parameters, QRNGeometricalObject::Type type)
    : QRNGeometricalObject(parameters, type)
{
}

QRNSolid::QRNSolid(const QRNSolid& other) = default;

QRNSolid& QRNSolid::operator=(const QRNSolid& other)
{
  if (this != &other)
    QRNGeometricalObject::operator=(other);
  return *this;
}

QRNSolid::~QRNSolid() = default;

bool QRNSolid::transform(const QRNReal3D& fixedPoint, double factor, const QRNMatrix3D& matrix,
                         const QRNReal3D& translation)
{
  scale(factor);
  rotate(matrix);
  move(fixedPoint + translation - factor * (matrix * fixedPoint));
  return true;
}

QRNSolid* QRNSolid::copy_transform(const QRNReal3D& translation, const QRNMatrix3D& matrix,
                                   const QRNReal3D& fixedPoint, double factor) const
{
  QRNSolid* result = copy();
  result->transform(fixedPoint, factor, matrix, translation);
  result->computeBoundingBox();
  return result;
}

namespace {

using Reader = QRNSolid* (*)(std::FILE*, QRNSkinParameters*);

struct RecordKind
{
  const char* keyword;
  Reader read;
};

// In the order the keywords are compared.
const RecordKind kinds[] = {
    {"COMPLEX_SOLID", [](std::FILE* f, QRNSkinParameters* p) -> QRNSolid* { return QRNComplexSolid::readGeometry(f, p); }},
    {"SOLID_CONE", [](std::FILE* f, QRNSkinParameters* p) -> QRNSolid* { return QRNSolidCone::readGeometry(f, p); }},
    {"SOLID_CYLINDER",
     [](std::FILE* f, QRNSkinParameters* p) -> QRNSolid* { return QRNSolidCylinder::readGeometry(f, p); }},
    {"PYRAMID", [](std::FILE* f, QRNSkinParameters* p) -> QRNSolid* { return QRNPyramid::readGeometry(f, p); }},
    {"PRISM", [](std::FILE* f, QRNSkinParameters* p) -> QRNSolid* { return QRNPrism::readGeometry(f, p); }},
    {"TORUS", [](std::FILE* f, QRNSkinParameters* p) -> QRNSolid* { return QRNTorus::readGeometry(f, p); }},
    {"SOLID_SPHERE", [](std::FILE* f, QRNSkinParameters* p) -> QRNSolid* { return QRNSolidSphere::readGeometry(f, p); }},
};

}  // namespace

QRNSolid* QRNSolid::readGeometry(std::FILE* file, const char* keyword, QRNSkinParameters* parameters)
{
  if (!file || !keyword)
    return nullptr;
  for (const RecordKind& kind : kinds) {
    if (std::strcmp(keyword, kind.keyword) != 0)
      continue;
    QRNSolid* solid = kind.read(file, parameters);
    if (solid)
      solid->computeBoundingBox();
    return solid;
  }
  return nullptr;
}
