// The skin's two tolerances and the bounding box rebuilt from scratch.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string formatted(const char* format, double value)
{
  // snprintf cuts a longer message at 511 characters and still terminates it.
  char text[512];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Every extent within t and the diagonal strictly below it.
bool boxSmallerThan(const QRNBox& b, double t)
{
  const double dx = b.max.x - b.min.x;
  const double dy = b.max.y - b.min.y;
  const double dz = b.max.z - b.min.z;
  // The diagonal is the stricter test. For t = 1, a cube of side 0.7 has every extent below 1, but
  // its squared diagonal is 1.47, so it is not smaller.
  return std::fabs(dx) < t && std::fabs(dy) < t && std::fabs(dz) < t && dx * dx + dy * dy + dz * dz < t * t;
}

// Below the lower limit, not a number or infinite: refused with the text
// of `format` (given the limit), reported as an error.
bool refusedAsTooSmall(double value, const char* format)
{
  // A NaN fails the comparison and infinity fails isfinite, so both are refused along with small
  // values. The limit itself is accepted.
  if (value >= QRNSkin::kLeastTolerance && std::isfinite(value))
    return false;
  QRNSkin::Message(formatted(format, QRNSkin::kLeastTolerance).c_str(), QRNSkin::Error);
  return true;
}

}  // namespace

// Raises or lowers the geometric tolerance. It is stored only after every test has passed, so a
// refusal leaves the old value in force.
bool QRNSkin::setTolerance(double t)
{
  if (refusedAsTooSmall(t, "The tolerance you are attempting to set is too small!\nYou cannot set a tolerance "
                           "smaller than %g m"))
    return false;
  // Lowering cannot make an existing curve or surface too small, so the scans are skipped.
  if (t <= tolerance) {
    tolerance = t;
    return true;
  }
  // forEach offers no early exit here; once the flag is set, the remaining edges return at once.
  bool shortCurve = false;
  edgeList.forEach([&](QRNEdge* edge) {
    if (shortCurve || !edge || !edge->curve)
      return;
    // Either test is enough. A long curve wound up in a tiny box is caught by the box, a short one
    // by its length.
    shortCurve = boxSmallerThan(edge->curve->getBoundingBox(), t) || edge->curve->getLength() < t;
  });
  if (shortCurve) {
    Message(formatted("The tolerance you are attempting to set is too large: the skin contains curves shorter than "
                      "%f m.\nDelete these curves before setting such a tolerance.",
                      t)
                .c_str(),
            Error);
    return false;
  }
  // Patches are scanned only after all the curves have passed, so at most one of the two messages
  // appears.
  bool smallSurface = false;
  patchList.forEach([&](QRNPatch* patch) {
    if (!smallSurface && patch && patch->surface)
      smallSurface = boxSmallerThan(patch->surface->getBoundingBox(), t);
  });
  if (smallSurface) {
    Message(formatted("The tolerance you are attempting to set is too large: the skin contains surfaces smaller than "
                      "%f m.\nDelete these surfaces before setting such a tolerance.",
                      t)
                .c_str(),
            Error);
    return false;
  }
  tolerance = t;
  return true;
}

bool QRNSkin::setMeshTolerance(double m)
{
  if (refusedAsTooSmall(m, "The mesh tolerance you are attempting to set is too small!\nYou cannot set a "
                           "tolerance smaller than %g m"))
    return false;
  meshTolerance = m;
  // The duplicate vertex, degenerate element, intersecting element and ground and layer checks
  // have to run again, as their earlier results were reached with the old value.
  for (int category : {3, 4, 5, 12})
    invalidateCheck(category);
  return true;
}

// Starts from an empty box, so it can shrink after deletions, which updateBoundingBoxWith cannot
// do. Nodes, curves and mesh vertices supply the extent.
void QRNSkin::refreshBoundingBox()
{
  box = QRNBox();
  // Lower and raise are kept apart because a curve's box gives its minimum to one and its maximum
  // to the other; a point goes to both.
  const auto lower = [&](const QRNReal3D& p) {
    for (int axis = 0; axis < 3; ++axis)
      box.min[axis] = std::min(box.min[axis], p[axis]);
  };
  const auto raise = [&](const QRNReal3D& p) {
    for (int axis = 0; axis < 3; ++axis)
      box.max[axis] = std::max(box.max[axis], p[axis]);
  };
  const auto vertices = [&](const QRNMesh* m) {
    if (!m)
      return;
    for (const QRNMeshVert* v = m->getFirstVertex(); v; v = v->next) {
      lower(v->coord());
      raise(v->coord());
    }
  };
  nodeList.forEach([&](QRN::CompGeom::Mesher::Node* node) {
    if (node) {
      lower(node->getCoord());
      raise(node->getCoord());
    }
  });
  edgeList.forEach([&](QRNEdge* edge) {
    if (edge && edge->curve) {
      lower(edge->curve->getBoundingBox().min);
      raise(edge->curve->getBoundingBox().max);
    }
  });
  vertices(globalMesh);
  groupList.forEach([&](QRNGroup* group) {
    if (group) {
      vertices(group->getWireMesh());
      vertices(group->getSurfaceMesh());
    }
  });
  // Nothing supplied an extent, so a small cube about the origin stands in. With both tolerances
  // 0.001 it runs from -0.002 to 0.002, and since that is thinner than 0.02, inflateBox widens it
  // to run from -0.022 to 0.022.
  if (box.isEmpty()) {
    const double s = tolerance + meshTolerance;
    box = QRNBox(QRNReal3D(-s, -s, -s), QRNReal3D(s, s, s));
  }
  inflateBox();
}
