// The surface record dispatcher: the keyword of a surface record names the
// kind whose reader takes the body; what it reads is initialised here.
#include <SurfKit/QRNSurface.h>

#include <SurfKit/QRNComplexShape.h>
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNDisk.h>
#include <SurfKit/QRNEllipsoid.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSphere.h>

#include <cstring>

namespace
{

// A function returning a derived pointer does not convert to the table's Reader type, so wrappers
// like this one convert the result to QRNSurface* instead.
QRNSurface* readNubs(std::FILE* file, QRNSkinParameters* parameters)
{
  return QRNNUBSSurface::readGeometry(file, parameters);
}

QRNSurface* readNurbs(std::FILE* file, QRNSkinParameters* parameters)
{
  return QRNNURBSSurface::readGeometry(file, parameters);
}

QRNSurface* readCone(std::FILE* file, QRNSkinParameters* parameters) { return QRNCone::readGeometry(file, parameters); }

QRNSurface* readCylinder(std::FILE* file, QRNSkinParameters* parameters)
{
  return QRNCylinder::readGeometry(file, parameters);
}

QRNSurface* readDisk(std::FILE* file, QRNSkinParameters* parameters) { return QRNDisk::readGeometry(file, parameters); }

QRNSurface* readEllipsoid(std::FILE* file, QRNSkinParameters* parameters)
{
  return QRNEllipsoid::readGeometry(file, parameters);
}

QRNSurface* readSphere(std::FILE* file, QRNSkinParameters* parameters)
{
  return QRNSphere::readGeometry(file, parameters);
}

}  // namespace

// Returns a new, initialised surface that the caller owns, or null for a null or unknown keyword,
// a failed read or a failed init; the null does not tell these apart.
QRNSurface* QRNSurface::readGeometry(std::FILE* file, const char* keyword, QRNSkinParameters* parameters)
{
  using Reader = QRNSurface* (*)(std::FILE*, QRNSkinParameters*);
  // A new kind needs one row here, plus a wrapper if its reader does not return exactly
  // QRNSurface*. The keywords are distinct, so row order does not affect the result.
  static const struct
  {
    const char* keyword;
    Reader reader;
  } readers[] = {{"COMPLEX_SHAPE", &QRNComplexShape::readGeometry}, {"CONE", readCone},  {"CYLINDER", readCylinder},
                 {"DISK", readDisk},          {"NUBS", readNubs}, {"NURBS", readNurbs},
                 {"POLYGON", &QRNPolygon::readGeometry}, {"SPHERE", readSphere}, {"ELLIPSOID", readEllipsoid}};
  if (!keyword)
    return nullptr;
  for (const auto& entry : readers)
  {
    // The match is exact and case-sensitive: "NUBS" never selects the "NURBS" row, and "cone"
    // selects none.
    if (std::strcmp(keyword, entry.keyword) != 0)
      continue;
    // The first match decides: if its reader fails, no other row is tried.
    QRNSurface* surface = entry.reader(file, parameters);
    if (!surface)
      return nullptr;
    if (!surface->init(true))
    {
      // The caller receives only null and could not release the surface, so it is destroyed here.
      delete surface;
      return nullptr;
    }
    return surface;
  }
  // An unknown keyword leaves the file position unchanged, since no reader has run.
  return nullptr;
}
