// Coincident mesh vertices of the whole skin or of chosen elements: the
// vertex-list search and merge of the skin, with results as flat midpoint
// lists and the gathering of the element form under the caller's progress.

#include "SkinCoincidentVertices.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <Basics/QRNComputation.h>

#include <algorithm>
#include <vector>

namespace {

// Finds or merges coincident mesh vertices by gathering candidates and handing them to the QRNSkin
// overloads that take a vertex or element list. Search results arrive as consecutive pairs of
// positions, and two of the three search forms reduce each pair to its midpoint, stored as three
// doubles: (0, 0, 0) and (2, 0, 0) become 1, 0, 0. An unpaired last position is ignored. The
// QRNSkin members at the end are thin entries into this class.
std::vector<double> pairMidpoints(const std::vector<QRNReal3D>& pairs)
{
  std::vector<double> out;
  out.reserve(pairs.size() * 3 / 2);
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const QRNReal3D m = (pairs[i] + pairs[i + 1]) * 0.5;
    out.insert(out.end(), {m.x, m.y, m.z});
  }
  return out;
}

}  // namespace

SkinCoincidentVertices::SkinCoincidentVertices(QRNSkin& skin) : skin(skin) {}

std::vector<double> SkinCoincidentVertices::getMeshVerticesToBeCollapsed(double tol, QRNComputation& progress)
{
  std::vector<QRNMeshVert*> pairs;
  // This overload returns the vertices themselves, two consecutive entries to a pair, so their
  // positions are read out before the midpoints are formed.
  skin.getMeshVerticesToBeCollapsed(skin.getMeshVertices(0), pairs, tol, progress);
  std::vector<QRNReal3D> positions;
  positions.reserve(pairs.size());
  for (const QRNMeshVert* v : pairs)
    positions.push_back(v->position);
  return pairMidpoints(positions);
}

void SkinCoincidentVertices::getMeshVerticesToBeCollapsed(double tol, std::vector<QRNReal3D>& points,
                                                          QRNComputation& progress)
{
  // The points are passed on as the skin delivers them, without being reduced to midpoints.
  skin.getMeshVerticesToBeCollapsed(skin.getMeshVertices(0), tol, points, progress);
}

std::vector<double> SkinCoincidentVertices::getMeshVerticesToBeCollapsed(const std::vector<int>& elements,
                                                                         double tol, QRNComputation& progress)
{
  std::vector<QRNReal3D> positions;
  skin.getMeshVerticesToBeCollapsed(skin.getMeshElements(elements), tol, positions, progress);
  return pairMidpoints(positions);
}

int SkinCoincidentVertices::collapseMeshVertices(double tol, QRNComputation& progress, bool flag)
{
  return skin.collapseMeshVertices(skin.getMeshVertices(0), tol, progress, flag);
}

int SkinCoincidentVertices::collapseMeshVertices(const std::vector<int>& elements, double tol,
                                                 QRNComputation& progress, bool flag)
{
  if (elements.empty())
    return 0;
  progress.setTotal(static_cast<double>(elements.size()));
  std::vector<QRNMeshVert*> vertices;
  for (int number : elements) {
    // Cancelling while vertices are gathered returns 0 before any merge has begun, the same value
    // as for an empty element list.
    if (progress.addProgress(1.0))
      return 0;
    QRNMeshElem* e = nullptr;
    // A number that yields no element is skipped, though it has already counted as a progress
    // step.
    if (!skin.getMeshElement(number, e))
      continue;
    // Corners shared by elements are listed once, in the order met: triangles 1-2-3 and 2-3-4 give
    // four vertices. The search is linear, so the cost grows with the square of the number of
    // vertices.
    for (int k = 0; k < e->numVerts && k < 4; ++k)
      if (e->verts[k] && std::find(vertices.begin(), vertices.end(), e->verts[k]) == vertices.end())
        vertices.push_back(e->verts[k]);
  }
  return skin.collapseMeshVertices(vertices, tol, progress, flag);
}

std::vector<double> QRNSkin::getMeshVerticesToBeCollapsed(double tol, QRNComputation& progress)
{
  // The helper calls back into QRNSkin, but into an overload that takes a vertex list. Calling
  // this overload from there would recurse without end.
  return SkinCoincidentVertices(*this).getMeshVerticesToBeCollapsed(tol, progress);
}

void QRNSkin::getMeshVerticesToBeCollapsed(double tol, std::vector<QRNReal3D>& points, QRNComputation& progress)
{
  SkinCoincidentVertices(*this).getMeshVerticesToBeCollapsed(tol, points, progress);
}

std::vector<double> QRNSkin::getMeshVerticesToBeCollapsed(const std::vector<int>& elements, double tol,
                                                          QRNComputation& progress)
{
  return SkinCoincidentVertices(*this).getMeshVerticesToBeCollapsed(elements, tol, progress);
}

int QRNSkin::collapseMeshVertices(double tol, QRNComputation& progress, bool flag)
{
  return SkinCoincidentVertices(*this).collapseMeshVertices(tol, progress, flag);
}

int QRNSkin::collapseMeshVertices(const std::vector<int>& elements, double tol, QRNComputation& progress, bool flag)
{
  return SkinCoincidentVertices(*this).collapseMeshVertices(elements, tol, progress, flag);
}
