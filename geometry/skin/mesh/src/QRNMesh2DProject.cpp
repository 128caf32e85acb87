// The nearest point of a patch mesh's surfaces: the patch with the nearest
// box first, then every patch whose box holds the point.

#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNSurface.h>

#include <limits>
#include <vector>

// Finds the surface point closest to p among a few patches picked by their boxes, so that not
// every surface has to be evaluated. The loop ranks the boxes that do not hold p and collects
// those that do; attempt then projects p on each chosen patch and keeps the closest accepted
// result in uv, q and patch.
bool QRNMesh2D::projectPointOnSurface(const QRNReal3D& p, QRNReal2D& uv, QRNReal3D& q, QRNPatch*& patch,
                                      double tolerance) const
{
  if (patches.empty())
    return false;
  QRNPatch* nearest = nullptr;
  double nearestDistance = std::numeric_limits<double>::max();
  std::vector<QRNPatch*> candidates;
  for (QRNPatch* candidate : patches) {
    if (!candidate)
      continue;
    const QRNBox box = candidate->getBox();
    // Squared distance from p to the box: for a box from 0 to 1 on each axis and p = (3, 0.5, -4)
    // the gaps are 2, 0 and 4, giving 20.
    double outside = 0.0;
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis) {
      double d = 0.0;
      if (p[axis] < box.min[axis])
        d = box.min[axis] - p[axis];
      else if (p[axis] > box.max[axis])
        d = p[axis] - box.max[axis];
      inside = inside && !(d > 0.0) && box.min[axis] <= box.max[axis];
      outside += d * d;
    }
    if (inside) {
      candidates.push_back(candidate);
      continue;
    }
    if (outside < nearestDistance) {
      nearestDistance = outside;
      nearest = candidate;
    }
  }
  // No box was left outside p, so the first patch leads; it is not tried again below.
  if (!nearest)
    nearest = patches.front();
  bool found = false;
  double best = std::numeric_limits<double>::max();
  auto attempt = [&](QRNPatch* candidate) {
    QRNSurface* surface = candidate ? candidate->surface : nullptr;
    if (!surface)
      return;
    double u = 0.0, v = 0.0;
    surface->parametersAt(p, u, v);
    const QRNReal3D onSurface = surface->evaluateAt(u, v);
    if (surface->contains(onSurface, tolerance) == 0)
      return;
    const double d = (onSurface - p).squaredNorm();
    if (!found || d < best) {
      found = true;
      best = d;
      q = onSurface;
      uv = QRNReal2D(u, v);
      patch = candidate;
    }
  };
  attempt(nearest);
  for (QRNPatch* candidate : candidates)
    if (candidate != nearest)
      attempt(candidate);
  // best is a squared distance, so the limit of 1e10 means 100000 in length.
  return found && best < 1e10;
}
