/*
 * Finds, for one side of a patch, the opposite side, the normal facing that way, and the side met
 * next when turning around an edge. The radial search compares directions at the middle of the
 * edge curve's parameter range, so curve and surfaces must be set before it can tell several
 * patches apart.
 */
#include <SkinForge/OrientedAngle.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNPatchUse.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>

QRNPatchUse* QRNPatchUse::GetOtherUse() const
{
  return patch ? patch->GetPatchUse(!orientation) : nullptr;
}

QRNReal3D QRNPatchUse::orientedNormalAt(double u, double v) const
{
  // A use without a patch or surface yields a default vector, so callers needing a real normal
  // must check first.
  if (!patch || !patch->surface)
    return QRNReal3D();
  const QRNReal3D n = patch->surface->normalAt(u, v);
  return orientation ? n : -n;
}

QRNPatchUse* QRNPatchUse::GetRadialNeighbor(QRNTract* tract) const
{
  if (!tract || !tract->edge || !patch)
    return nullptr;
  QRNEdge* edge = tract->edge;
  if (edge->incPatches.size() == 0 || !edge->incPatches.contains(patch))
    return nullptr;
  // On a free border no other patch is met, and turning around the edge leads to the back of this
  // same patch.
  if (edge->incPatches.size() == 1)
    return GetOtherUse();
  if (!edge->curve || !patch->surface)
    return nullptr;

  const QRNReal3D p = edge->curve->evaluateAt(0.5);
  const QRNReal3D tangent = edge->curve->derivativeAt(0.5);
  double u = 0.0, v = 0.0;
  patch->surface->parametersAt(p, u, v);
  QRNReal3D across = tangent.cross(patch->surface->normalAt(u, v));
  if (!tract->sense)
    across = -across;
  // The axis changes sign with orientation, so the two uses of one patch sweep around the edge in
  // opposite directions.
  const QRNReal3D axis = orientation != tract->sense ? tangent : -tangent;

  // 16 exceeds a full turn (about 6.28), and the test on result takes the first candidate whatever
  // its angle.
  double best = 16.0;
  QRNPatchUse* result = nullptr;
  edge->incPatches.forEach([&](QRNPatch* other) {
    // Returning from the lambda only skips this patch; the walk over the others goes on.
    if (other == patch || !other->surface)
      return;
    double ou = 0.0, ov = 0.0;
    other->surface->parametersAt(p, ou, ov);
    const QRNReal3D outward = other->surface->normalAt(ou, ov).cross(tangent);
    other->loops.forEach([&](QRNLoop* loop) {
      if (!loop || !loop->head)
        return;
      QRNTract* t = loop->head;
      do {
        if (t->edge == edge) {
          const QRNReal3D direction = t->sense ? outward : -outward;
          const double angle = orientedAngle(axis, across, direction);
          if (angle < best || !result) {
            best = angle;
            // Tracts running the same way along the edge need opposite orientations, and opposed
            // tracts need equal ones: with orientation true and both senses true, the other
            // patch's false side is taken.
            const bool side = t->sense == tract->sense ? !orientation : orientation;
            result = other->GetPatchUse(side);
          }
        }
        // The null test ends the walk on a chain of tracts that does not close back on its head.
        t = t->next;
      } while (t && t != loop->head);
    });
  });
  return result;
}
