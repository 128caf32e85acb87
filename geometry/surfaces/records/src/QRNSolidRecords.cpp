// The solid record dispatcher: the keyword of a solid record names the kind
// whose reader takes the body; what it reads gets its bounding box here.
#include <SurfKit/QRNSolid.h>

#include <SurfKit/QRNComplexSolid.h>
#include <SurfKit/QRNPrism.h>
#include <SurfKit/QRNPyramid.h>
#include <SurfKit/QRNSolidCone.h>
#include <SurfKit/QRNSolidCylinder.h>
#include <SurfKit/QRNSolidSphere.h>
#include <SurfKit/QRNTorus.h>

#include <cstring>

namespace {

using SolidReader = QRNSolid* (*)(std::FILE*, QRNSkinParameters*);

template <class Kind>
QRNSolid* readAs(std::FILE* file, QRNSkinParameters* parameters)
{
  return Kind::readGeometry(file, parameters);
}

struct SolidRecordKind
{
  const char* keyword;
  SolidReader read;
};

// In the order the keywords are compared.
const SolidRecordKind solidRecordKinds[] = {
    {"COMPLEX_SOLID", &readAs<QRNComplexSolid>}, {"SOLID_CONE", &readAs<QRNSolidCone>},
    {"SOLID_CYLINDER", &readAs<QRNSolidCylinder>}, {"PYRAMID", &readAs<QRNPyramid>},
    {"PRISM", &readAs<QRNPrism>}, {"TORUS", &readAs<QRNTorus>},
    {"SOLID_SPHERE", &readAs<QRNSolidSphere>},
};

}  // namespace

QRNSolid* QRNSolid::readGeometry(std::FILE* file, const char* keyword, QRNSkinParameters* parameters)
{
  if (!file || !keyword)
    return nullptr;
  for (const SolidRecordKind& kind : solidRecordKinds) {
    if (std::strcmp(keyword, kind.keyword) != 0)
      continue;
    QRNSolid* solid = kind.read(file, parameters);
    if (solid)
      solid->computeBoundingBox();
    return solid;
  }
  return nullptr;
}
