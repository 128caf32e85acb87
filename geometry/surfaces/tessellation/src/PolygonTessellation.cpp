// A planar polygon needs no refinement: its outline alone, drawn as interior
// edges, gives the ear-clipping triangles of the polygon.

#include "TessellationDrawing.h"

#include <SurfKit/QRNPolygon.h>

void QRNPolygon::tessellateInterior(Tessellation<PainterVertex>& tessellation, double, const QRNReal2D& min,
                                    const QRNReal2D& max)
{
  if (!tessellation::usableBox(min, max))
    return;
  const std::size_t n = vertices.size();
  for (std::size_t k = 0; k < n; ++k)
    tessellation.addEdge(tessellation::latticePoint(parametricPointAt(vertices[k]), min, max),
                         tessellation::latticePoint(parametricPointAt(vertices[(k + 1) % n]), min, max), false,
                         false, false);
}
