#include <ShapeBridge/ShapeBridge.h>

#include <SurfKit/PainterVertexList.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/Tessellation.h>

#include <unordered_map>

namespace QRN {
namespace ShapeBridge {

Shape2DMesh ShapeBridge::getShapeMesh(QRNSurface* surface) const
{
  if (!surface)
    throw EXCEPTION::ShapeBridgeException(std::wstring(L"The surface to convert is NULL"));
  surface->init(false);
  const double step = effectiveStep(surface->getBoundingBox());
  Tessellation<PainterVertex> tessellation;
  PainterVertexList triangles;
  // The kit's node pools take their own lock; the surface is the caller's.
  surface->tessellateSurface(tessellation, step, false, triangles);
  // Numbered on first use, so each distinct vertex is converted once.
  std::unordered_map<const PainterVertex*, std::int32_t> numbers;
  Shape2DMesh mesh;
  for (const PainterVertex* vertex : triangles) {
    auto found = numbers.find(vertex);
    if (found == numbers.end()) {
      const auto number = static_cast<std::int32_t>(mesh.meshCoordinates.size() / 3);
      found = numbers.emplace(vertex, number).first;
      double height = 0.0;
      const ShapeKernel::Point2D p = toWorking(vertex->point, height);
      mesh.meshCoordinates.push_back(p.coord(0));
      mesh.meshCoordinates.push_back(p.coord(1));
      mesh.meshCoordinates.push_back(height);
    }
    mesh.meshIndices.push_back(found->second);
  }
  return mesh;
}

}  // namespace ShapeBridge
}  // namespace QRN
