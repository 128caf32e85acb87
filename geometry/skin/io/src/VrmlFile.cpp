// The skin's geometry as a VRML 2.0 scene for viewers: every patch surface
// faceted from its tessellation (each triangle both ways, so that it shows
// from both sides) and every free edge as a polyline.

#include "ExchangeFiles.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/Tessellation.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Writes one text scene: a header, then a shape for each patch surface of the solids, each surface
// of the patch list, and each selected edge. A shape is built by three helpers that must run in
// the order start, points, end, because each leaves brackets open for the next to close. Surfaces
// and edges differ only in the geometry line and in the indices printed between the last two
// helpers.
const char* const kWrlError = "Error: Unable to correctly write the .wrl file !";

double boxDiagonal(const QRNBox& box)
{
  // An empty or non-finite box counts as size 0, so no infinity or NaN reaches the sampling steps
  // derived from it.
  if (box.isEmpty() || !box.isFinite())
    return 0.0;
  return (box.max - box.min).norm();
}

// The geometry text must end with its own open brace, which writeWrlNodeEnd closes. On return the
// Transform, Shape, geometry and Coordinate braces and the point list are all open.
void writeWrlNodeStart(std::FILE* file, const char* geometry)
{
  std::fputs("Transform {\n", file);
  std::fputs("translation 0.0 0.0 0.0\n", file);
  std::fputs("children Shape {\n", file);
  std::fputs("appearance\nAppearance\n{\nmaterial\nDEF Default-00R00GffB Material\n{\ndiffuseColor 0.000 0.000 "
             "0.600\nambientIntensity 0.300\nspecularColor 1 1 1\n}\n}",
             file);
  std::fputs(geometry, file);
  std::fputs("coord Coordinate {\n", file);
  std::fputs("point [\n", file);
}

// Nine significant digits keep a millimetre model and a kilometre model
// alike to well below their tolerances.
void writeWrlPoints(std::FILE* file, const std::vector<QRNReal3D>& points)
{
  // The test is written as i + 1 < size, since size - 1 would wrap round for an empty list.
  for (std::size_t i = 0; i < points.size(); ++i)
    std::fprintf(file, i + 1 < points.size() ? "%.9g %.9g %.9g,\n" : "%.9g %.9g %.9g\n", points[i].x, points[i].y,
                 points[i].z);
  std::fputs("]\n}\n", file);
  std::fputs("coordIndex[\n", file);
}

void writeWrlNodeEnd(std::FILE* file)
{
  std::fputs("]\n", file);
  std::fputs("colorPerVertex TRUE\n}\n", file);
  std::fputs("}\n", file);
  std::fputs("}\n", file);
}

void writeWrlFreeEdge(std::FILE* file, QRNLine* curve)
{
  std::vector<QRNReal3D> points;
  if (curve) {
    // The step is 1/256 of the box diagonal, so sampling follows the curve's size: a diagonal of
    // 512 gives a step of 2.
    const double step = boxDiagonal(curve->getBoundingBox()) * 0.00390625;
    points = curve->minSample(step);
  }
  writeWrlNodeStart(file, "geometry IndexedLineSet {\n");
  writeWrlPoints(file, points);
  // The -1 ends the polyline after its last index: three points print 0, 1 and 2,-1. A null curve
  // prints no index, but its node is still closed properly.
  for (std::size_t i = 0; i < points.size(); ++i)
    std::fprintf(file, i + 1 < points.size() ? "%d,\n" : "%d,-1\n", static_cast<int>(i));
  writeWrlNodeEnd(file);
}

}  // namespace

void QRNSkinReader::writeWRLSurface(std::FILE* file, QRNSurface* surface)
{
  std::vector<QRNReal3D> corners;
  if (surface) {
    Tessellation<PainterVertex> tessellation;
    PainterVertexList triangles;
    // The size passed is 1/64 of the box diagonal, for example 2 for a diagonal of 128. The points
    // are copied out before the tessellation goes out of scope.
    surface->tessellateSurface(tessellation, boxDiagonal(surface->getBoundingBox()) * 0.015625, false, triangles);
    for (const PainterVertex* v : triangles)
      corners.push_back(v->point);
  }
  // Cuts the list to whole triangles, 8 corners to 6, so that a + 2 below stays within it.
  corners.resize(corners.size() - corners.size() % 3);
  writeWrlNodeStart(file, "geometry IndexedFaceSet {\n");
  writeWrlPoints(file, corners);
  for (std::size_t i = 0; i < corners.size(); i += 3) {
    const int a = static_cast<int>(i);
    const char* form = i + 3 < corners.size() ? "%d %d %d -1,\n" : "%d %d %d -1\n";
    // Triangles share no points, so six corners give 0 1 2, 0 2 1, 3 4 5 and 3 5 4. Commas are
    // mere whitespace in VRML, so the last pair does without them.
    std::fprintf(file, form, a, a + 1, a + 2);
    std::fprintf(file, form, a, a + 2, a + 1);
  }
  writeWrlNodeEnd(file);
}

bool QRNSkinReader::saveWRLFile(const char* path)
{
  if (!skin)
    return ExchangeFiles::failWith(kWrlError);
  ExchangeFiles::OutputFile out(path, "wt");
  if (!out)
    return ExchangeFiles::failWith(kWrlError);
  std::FILE* file = out.get();
  std::fputs("#VRML V2.0 utf8\n", file);
  std::fputs("Viewpoint { description \"Initial view\" position 0.0 0.0 0.9 }\n", file);
  std::fputs("NavigationInfo { type \"EXAMINE\" }\n", file);
  // The solid list holds general objects; the cast passes over those that are not QRNSkinSolid.
  skin->getSolidList().forEach([&](QRN::CompGeom::Utility::Object* object) {
    if (auto* solid = dynamic_cast<QRNSkinSolid*>(object))
      for (QRNPatch* patch : solid->getPatches())
        if (patch)
          writeWRLSurface(file, patch->surface);
  });
  skin->getPatchList().forEach([&](QRNPatch* patch) {
    if (patch)
      writeWRLSurface(file, patch->surface);
  });
  skin->getEdgeList().forEach([&](QRNEdge* edge) {
    if (edge && edge->getTopologicalType() == 0)
      writeWrlFreeEdge(file, edge->curve);
  });
  // Success is reported only once the commit has succeeded.
  if (!out.commit())
    return ExchangeFiles::failWith(kWrlError);
  return true;
}
