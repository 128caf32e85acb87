/*
 * Builds flat-faced shapes as separate polygons: prisms, rectangular frustums and single
 * rectangles. Each shape is first written as corner outlines in a local frame, with the base at z
 * = 0 and the local z axis through its middle, and each outline then becomes a polygon that is
 * turned and moved into place. The shapes with several faces come back complete or as an empty
 * list, and a refused rectangle comes back null. The caller owns the surfaces returned.
 */
#include <SurfKit/QRNFastModeler.h>

#include <SurfKit/QRNPolygon.h>

#include <cmath>
#include <memory>

namespace {

using OwnedFaces = std::vector<std::unique_ptr<QRNSurface>>;

// Built in the local frame, checked, then placed and refreshed; null when the
// first init refuses it.
std::unique_ptr<QRNPolygon> placedPolygon(const std::vector<QRNReal3D>& vertices, const QRNReal3D& center,
                                       const QRNMatrix3D& orientation, QRNSkinParameters* parameters)
{
  std::unique_ptr<QRNPolygon> face(new QRNPolygon(parameters, vertices));
  if (!face->init(true))
    return nullptr;
  // Turn first, then move, because rotation acts about the global origin. With center (5, 0, 0)
  // and a quarter turn about z, moving first would carry the face's middle round to (0, 5, 0).
  face->rotate(orientation);
  face->move(center);
  face->init(true);
  return face;
}

// All faces or none.
std::vector<QRNSurface*> buildAllFaces(const std::vector<std::vector<QRNReal3D>>& outlines, const QRNReal3D& center,
                                  const QRNMatrix3D& orientation, QRNSkinParameters* parameters)
{
  // The faces stay in owning pointers until every outline has succeeded, so the early return below
  // frees those already built.
  OwnedFaces faces;
  for (const std::vector<QRNReal3D>& outline : outlines) {
    std::unique_ptr<QRNPolygon> face = placedPolygon(outline, center, orientation, parameters);
    if (!face)
      return {};
    faces.push_back(std::move(face));
  }
  std::vector<QRNSurface*> result;
  for (std::unique_ptr<QRNSurface>& face : faces)
    result.push_back(face.release());
  return result;
}

}  // namespace

std::vector<QRNSurface*> QRNFastModeler::createPrism(double sideLength, int n, double height, int upperClosed,
                                                     int lowerClosed, const QRNReal3D& lowerBaseCenter,
                                                     const QRNMatrix3D& orientation, QRNSkinParameters* parameters)
{
  // This also keeps n = 0 away from the division below.
  if (n < 3)
    return {};
  const double step = 6.283185307179586 / n;
  // A side is a chord of the circle through the corners, so side = 2 R sin(step / 2). For a
  // hexagon of side 2, step / 2 is 30 degrees and R = 2 / (2 * 0.5) = 2.
  const double circumradius = sideLength / (2.0 * std::sin(step / 2.0));
  // Each corner from its own angle k a, the closing one from n a.
  const auto corner = [&](int k, double z) {
    return QRNReal3D(circumradius * std::cos(k * step), circumradius * std::sin(k * step), z);
  };
  std::vector<std::vector<QRNReal3D>> outlines;
  // Each side runs along its lower edge and back along the upper one, so for a positive height its
  // normal points out of the prism.
  for (int i = 0; i < n; ++i)
    outlines.push_back({corner(i, 0.0), corner(i + 1, 0.0), corner(i + 1, height), corner(i, height)});
  // The list order is sides, upper base, lower base. A closed hexagonal prism has its sides at 0
  // to 5, the upper base at 6 and the lower at 7; with the upper base left open, the lower one is
  // at 6.
  if (upperClosed) {
    std::vector<QRNReal3D> upper;
    for (int k = 0; k < n; ++k)
      upper.push_back(corner(k, height));
    outlines.push_back(upper);
  }
  if (lowerClosed) {
    // Counter-clockwise like the upper base: its normal is +z, into the
    // prism (the skin orients the faces when it inserts them).
    std::vector<QRNReal3D> lower;
    for (int k = 0; k < n; ++k)
      lower.push_back(corner(k, 0.0));
    outlines.push_back(lower);
  }
  return buildAllFaces(outlines, lowerBaseCenter, orientation, parameters);
}

std::vector<QRNSurface*> QRNFastModeler::createPyramidFrustum(double upperLength, double upperWidth,
                                                              double lowerLength, double lowerWidth, double height,
                                                              int upperClosed, int lowerClosed,
                                                              const QRNReal3D& lowerBaseCenter,
                                                              const QRNMatrix3D& orientation,
                                                              QRNSkinParameters* parameters)
{
  // Lengths run along local x and widths along local y, halved to centre them on the axis: a lower
  // base of 4 by 2 has its corners at (±2, ±1, 0).
  const double lx = 0.5 * lowerLength, ly = 0.5 * lowerWidth, ux = 0.5 * upperLength, uy = 0.5 * upperWidth;
  // The sides come in the order +y, -x, -y, +x, with normals outwards for a positive height. An
  // upper length and width of 0 make the two top vertices of each side coincide; should the
  // polygon's init refuse one such side, the whole result is empty.
  std::vector<std::vector<QRNReal3D>> outlines = {
      {{lx, ly, 0.0}, {-lx, ly, 0.0}, {-ux, uy, height}, {ux, uy, height}},
      {{-lx, ly, 0.0}, {-lx, -ly, 0.0}, {-ux, -uy, height}, {-ux, uy, height}},
      {{-lx, -ly, 0.0}, {lx, -ly, 0.0}, {ux, -uy, height}, {-ux, -uy, height}},
      {{lx, -ly, 0.0}, {lx, ly, 0.0}, {ux, uy, height}, {ux, -uy, height}},
  };
  // Both bases point into the frustum (the skin orients the faces when it
  // inserts them).
  if (upperClosed)
    outlines.push_back({{ux, uy, height}, {ux, -uy, height}, {-ux, -uy, height}, {-ux, uy, height}});
  if (lowerClosed)
    outlines.push_back({{lx, ly, 0.0}, {-lx, ly, 0.0}, {-lx, -ly, 0.0}, {lx, -ly, 0.0}});
  return buildAllFaces(outlines, lowerBaseCenter, orientation, parameters);
}

QRNSurface* QRNFastModeler::createRectangle(double length, double width, const QRNReal3D& center,
                                            const QRNMatrix3D& orientation, QRNSkinParameters* parameters)
{
  const double x = 0.5 * length, y = 0.5 * width;
  // The corners run clockwise seen from local +z, so the normal is along local -z, opposite to the
  // prism's bases.
  return placedPolygon({{x, y, 0.0}, {x, -y, 0.0}, {-x, -y, 0.0}, {-x, y, 0.0}}, center, orientation, parameters)
      .release();
}
