// The skin's settings, bounding box, validation categories and incidences.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>

namespace {

const char* const kCheckNames[] = {
    "Group Types",
    "Isolated Elements",
    "Duplicate Mesh Vertices",
    "Degenerate Elements",
    "Intersecting Elements",
    "Non-Convex and Non-Planar Elements",
    "Edges and Wedges material type",
    "Mesh Normals",
    "Wire Radius",
    "Wires and Attachments",
    "Mesh Element Connections",
    "Ground and Layer Definition",
    "Antenna Connections",
    "Volume Computation",
    "Mesh Object Types",
    "Harness",
    "Terminals",
    "Placement",
};

// Derived from the table, so a name added at its end widens the range of getCheckName and
// invalidateAllChecks without another edit.
constexpr int kCheckCount = static_cast<int>(sizeof(kCheckNames) / sizeof(kCheckNames[0]));

}  // namespace

// A refused value leaves the old maximum in force.
bool QRNSkin::setMaxNumTriPerPatch(int n)
{
  if (n <= 0) {
    Message("The maximum number of mesh triangles per surface has to be positive", Error);
    return false;
  }
  if (n > kMostTrianglesPerPatch) {
    Message("The maximum number of mesh triangles per surface has to be less than 10,000,000", Error);
    return false;
  }
  maxNumTriPerPatch = n;
  return true;
}

void QRNSkin::widenBox(const QRNReal3D& point)
{
  for (int axis = 0; axis < 3; ++axis) {
    box.min[axis] = std::min(box.min[axis], point[axis]);
    box.max[axis] = std::max(box.max[axis], point[axis]);
  }
}

// Gives a flat or thin box some thickness. One axis thinner than g is enough to widen all three,
// once. With both tolerances 0.001, g is 0.02: a box of 1 x 1 x 0 becomes 1.04 x 1.04 x 0.04. Each
// extent is then at least 2g, so a second call with no new point changes nothing.
void QRNSkin::inflateBox()
{
  const double g = 10.0 * (tolerance + meshTolerance);
  for (int axis = 0; axis < 3; ++axis) {
    if (box.max[axis] - box.min[axis] < g) {
      for (int side = 0; side < 3; ++side) {
        box.min[side] -= g;
        box.max[side] += g;
      }
      return;
    }
  }
}

void QRNSkin::updateBoundingBoxWith(const QRNReal3D& point)
{
  widenBox(point);
  inflateBox();
}

// Both corners go in before the box is inflated; inflating between them could add a margin that
// the second corner makes needless.
void QRNSkin::updateBoundingBoxWith(const QRNBox& other)
{
  widenBox(other.min);
  widenBox(other.max);
  inflateBox();
}

// A gap of up to 2t on an axis still counts as overlap. With t = 0.5, a ending at 1 and b starting
// at 2 overlap, since 2 is not greater than 1 + 1; b starting at 2.1 does not.
bool QRNSkin::boxesOverlap(const QRNBox& a, const QRNBox& b, double t)
{
  for (int axis = 0; axis < 3; ++axis) {
    if (a.min[axis] - 2.0 * t > b.max[axis] || b.min[axis] > a.max[axis] + 2.0 * t)
      return false;
  }
  return true;
}

// Categories count from 1: 1 gives "Group Types", 18 gives "Placement", and 0 or 19 gives null.
const char* QRNSkin::getCheckName(int category)
{
  return category >= 1 && category <= kCheckCount ? kCheckNames[category - 1] : nullptr;
}

// A category must not be both waiting and passed, so entering it in one set goes with removing it
// from the other; markCheckPassed does the reverse.
void QRNSkin::invalidateCheck(int category)
{
  checksToRun.insert(category);
  checksPassed.erase(category);
}

void QRNSkin::invalidateCheckBits(std::uint64_t bits)
{
  checksToRun.insertAll(bits);
  checksPassed.eraseAll(bits);
}

void QRNSkin::invalidateAllChecks()
{
  for (int category = 1; category <= kCheckCount; ++category)
    invalidateCheck(category);
}

void QRNSkin::markCheckPassed(int category)
{
  checksToRun.erase(category);
  checksPassed.insert(category);
}

// Records the incidence on both sides without any geometric test, unlike computePNIncidence. False
// also means that the node already belonged to the patch.
bool QRNSkin::join(QRNNode* node, QRNPatch* patch)
{
  if (!node || !patch)
    return false;
  if (node->belongsToTopologicalInteriorOf(patch) || node->belongsToTopologicalBoundaryOf(patch))
    return false;
  node->insIncPatch(patch);
  patch->insIncNode(node);
  return true;
}

bool QRNSkin::computePNIncidence(QRNPatch* patch, QRNNode* node)
{
  if (!patch || !node || !patch->surface)
    return false;
  // The box comparison rejects distant pairs before the surface itself is queried.
  if (!boxesOverlap(patch->getBox(), node->getBox(), tolerance))
    return false;
  if (node->belongsToTopologicalBoundaryOf(patch) || node->belongsToTopologicalInteriorOf(patch))
    return false;
  // Only an answer of exactly 1 counts as contained; other results leave the pair unrelated.
  if (patch->surface->contains(node->getCoord(), tolerance) != 1)
    return false;
  node->insIncPatch(patch);
  patch->insIncNode(node);
  return true;
}

bool QRNSkin::computePEIncidence(QRNPatch* patch, QRNEdge* edge)
{
  if (!patch || !edge || !patch->surface || !edge->curve)
    return false;
  if (!boxesOverlap(patch->getBox(), edge->getBox(), tolerance))
    return false;
  if (edge->belongsToTopologicalBoundaryOf(patch))
    return false;
  // The whole curve has to lie on the surface within the tolerance, not just its ends.
  if (patch->surface->contains(edge->curve, tolerance) != 1)
    return false;
  edge->addToTopologicalBoundaryOf(patch);
  return true;
}

QRNEdge* QRNSkin::copyEdge(QRNEdge* edge, const QRNReal3D& translation, const QRNMatrix3D& rotation,
                           const QRNReal3D& centre, double scale)
{
  if (!edge || !edge->curve)
    return nullptr;
  QRNLine* curve = edge->curve->copy(translation, rotation, centre, scale);
  if (!curve)
    return nullptr;
  // No edge has taken the curve yet, so a failed init must delete it here.
  if (!curve->init(true)) {
    delete curve;
    return nullptr;
  }
  // Only the curve, group and suppression are carried over here; the end nodes of the source edge
  // are not assigned.
  auto* copy = new QRNEdge(this);
  copy->curve = curve;
  copy->group = edge->group;
  copy->suppressed = edge->suppressed;
  return copy;
}
