/*
 * Groups patch uses into a shell, casts rays to find which way their normals face, and uses that
 * answer to test containment. The region belonging to a shell is the side its normals point to, so
 * for an EXTERNAL shell it is the space outside and for an INTERNAL one the enclosed space.
 * computeOrientation has to run before the containment and INTERNAL/EXTERNAL queries mean
 * anything. A patch with both uses in the shell is a sheet rather than a boundary, and the ray and
 * orientation code skips it.
 */
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNPatchUse.h>
#include <SkinForge/QRNShell.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A use without a patch has no other use, so the lookup of null finds nothing and the use counts
// as unpaired.
bool otherInShell(const QRNPatchUse* use, const std::set<QRNPatchUse*>& uses)
{
  return uses.count(use->GetOtherUse()) != 0;
}

// x - trunc(x): negative for a negative x, which keeps the ray sequence fixed.
double frac(double x) { return x - std::trunc(x); }

} // namespace

QRNShell::~QRNShell() { Invalidate(); }

// Points the use at this shell even when it is already in the set, and does not take it out of a
// former shell's set. newShells relies on this to see where the uses went.
bool QRNShell::AddPatchUse(QRNPatchUse* use)
{
  use->SetShell(this);
  return uses.insert(use).second;
}

// Clears the back pointers without asking whether they still name this shell, so it has to run
// before the uses are added to new shells. Once valid is false, a later call or the destructor
// leaves the uses alone. The set itself is kept for newShells.
void QRNShell::Invalidate()
{
  if (valid) {
    for (QRNPatchUse* use : uses)
      use->SetShell(nullptr);
  }
  valid = false;
}

bool QRNShell::encloseRegion() const
{
  // Paired uses come in twos, so an odd count proves that at least one is unpaired without
  // searching.
  if (uses.size() % 2 == 1)
    return true;
  return std::any_of(uses.begin(), uses.end(), [&](const QRNPatchUse* use) { return !otherInShell(use, uses); });
}

QRNBox QRNShell::computeBoundingBox(bool all) const
{
  QRNBox box;
  for (const QRNPatchUse* use : uses) {
    if (!all && otherInShell(use, uses))
      continue;
    const QRNPatch* patch = use->GetPatch();
    if (!patch || !patch->surface)
      continue;
    const QRNBox& b = patch->surface->getBoundingBox();
    for (int axis = 0; axis < 3; ++axis) {
      box.min[axis] = std::min(box.min[axis], b.min[axis]);
      box.max[axis] = std::max(box.max[axis], b.max[axis]);
    }
  }
  return box;
}

// Finds the nearest boundary hit strictly ahead of the origin. On a miss, hit is null and u, v and
// t keep the values they came with.
bool QRNShell::intersectStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, QRNPatchUse*& hit,
                                     double& u, double& v, double& t, double tolerance) const
{
  hit = nullptr;
  for (QRNPatchUse* use : uses) {
    if (otherInShell(use, uses) || !use->GetPatch() || !use->GetPatch()->surface)
      continue;
    double hu = 0.0, hv = 0.0, ht = 0.0;
    // Written as a negation so that a NaN distance is rejected too.
    if (!use->GetPatch()->surface->intersectsStraightLine(origin, direction, hu, hv, ht, tolerance) || !(ht > 0.0))
      continue;
    if (!hit || ht < t) {
      hit = use;
      u = hu;
      v = hv;
      t = ht;
    }
  }
  return hit != nullptr;
}

// Starts on the low x face of an enlarged box, outside the shell, so the first surface hit is seen
// from outside. A normal along the ray means INTERNAL, one against it EXTERNAL.
int QRNShell::computeOrientation()
{
  orientation = DEGENERATE;
  if (!encloseRegion())
    return orientation;
  QRNBox box = computeBoundingBox(false);
  for (int axis = 0; axis < 3; ++axis) {
    const double d = box.max[axis] - box.min[axis];
    // Each axis grows by a tenth of its length at both ends: 0 to 10 becomes -1 to 11.
    box.min[axis] -= 0.1 * d;
    box.max[axis] += 0.1 * d;
  }
  const double ymin = box.min.y, zmin = box.min.z;
  const double hy = box.max.y - ymin, hz = box.max.z - zmin;
  QRNReal3D origin(box.min.x, 0.5 * (box.min.y + box.max.y), 0.5 * (box.min.z + box.max.z));
  double yt = origin.y, zt = origin.z;
  QRNReal3D direction(1, 0, 0);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    QRNPatchUse* hit = nullptr;
    double u = 0.0, v = 0.0, t = 0.0;
    if (intersectStraightLine(origin, direction, hit, u, v, t, 1e-8)) {
      const double d = hit->orientedNormalAt(u, v).dot(direction);
      // A grazing hit, with the dot product within 1e-8 of zero, decides nothing and the next ray
      // is tried.
      if (d > 1e-8)
        return orientation = INTERNAL;
      if (-d > 1e-8)
        return orientation = EXTERNAL;
    }
    // Fixed offsets wrapped by the box size give a repeatable series of rays. With ymin -1 and hy
    // 12, a target y of 5 moves to about -0.63. The origin may slip below ymin, but its x stays on
    // the low face.
    yt = ymin + hy * frac((yt - ymin + 18.368616731087734) / hy);
    zt = zmin + hz * frac((zt - zmin + 13.841745532497105) / hz);
    origin.y = ymin + hy * frac((origin.y - ymin - 14.47436899414625) / hy);
    origin.z = zmin + hz * frac((origin.z - zmin + 17.87435711351031) / hz);
    const QRNReal3D toward = QRNReal3D(box.max.x, yt, zt) - origin;
    const double length = toward.norm();
    direction = length > 1e-16 ? toward / length : QRNReal3D();
  }
  return orientation = DEGENERATE;
}

bool QRNShell::fast_contains(const QRNReal3D& point) const
{
  if (orientation == DEGENERATE)
    return false;
  const QRNReal3D direction(0.253465132352, -0.45872312453, 0.8328521374);
  QRNPatchUse* hit = nullptr;
  double u = 0.0, v = 0.0, t = 0.0;
  // A ray that meets nothing starts outside the shell, and that side belongs to it only when it is
  // EXTERNAL. On a hit, the normal must not point along the ray: from inside an EXTERNAL shell it
  // does, giving false.
  if (!intersectStraightLine(point, direction, hit, u, v, t, 1e-8))
    return orientation == EXTERNAL;
  return !(hit->orientedNormalAt(u, v).dot(direction) > 0.0);
}

// Tests one point, the middle of an edge of the other shell's first patch, and lets it stand for
// the whole shell. This holds only for shells that do not cross each other.
bool QRNShell::contains(const QRNShell* other) const
{
  if (!other || other->uses.empty())
    return false;
  QRNPatch* patch = (*other->uses.begin())->GetPatch();
  if (!patch || patch->loops.size() == 0)
    return false;
  QRNLoop* loop = patch->loops.front();
  if (!loop || !loop->head || !loop->head->edge || !loop->head->edge->curve)
    return false;
  return fast_contains(loop->head->edge->curve->evaluateAt(0.5));
}

// Passing null asks whether some opposite use belongs to no shell.
bool QRNShell::isAdiacent(const QRNShell* other) const
{
  return std::any_of(uses.begin(), uses.end(), [&](const QRNPatchUse* use) {
    const QRNPatchUse* o = use->GetOtherUse();
    return o && o->GetShell() == other;
  });
}

int QRNShell::patches(std::vector<QRNPatch*>& out) const
{
  out.clear();
  for (const QRNPatchUse* use : uses) {
    // A patch with both uses here is listed once, through its positive use; a patch with one use
    // is listed whichever way that use faces.
    if (use->GetOrientation() || !otherInShell(use, uses))
      out.push_back(use->GetPatch());
  }
  return static_cast<int>(out.size());
}

// Collects the shells that the uses point to now, which differ from this one after they were added
// elsewhere. The set may hold null for unlinked uses, and the caller must delete it.
std::set<QRNShell*>* QRNShell::newShells() const
{
  auto* out = new std::set<QRNShell*>();
  for (const QRNPatchUse* use : uses)
    out->insert(use->GetShell());
  return out;
}

std::set<QRNShell*>* QRNShell::adiacentShells() const
{
  auto* out = new std::set<QRNShell*>();
  for (const QRNPatchUse* use : uses) {
    if (const QRNPatchUse* o = use->GetOtherUse())
      out->insert(o->GetShell());
  }
  // The set stores non-const pointers, so the cast is needed to look this shell up; a sheet inside
  // the shell would otherwise make it its own neighbour.
  out->erase(const_cast<QRNShell*>(this));
  return out;
}

QRNShell* QRNShell::newExtShell() const
{
  std::unique_ptr<std::set<QRNShell*>> shells(newShells());
  for (QRNShell* s : *shells) {
    if (s && s->orientation == EXTERNAL)
      return s;
  }
  return nullptr;
}

// True for a shell without uses; a null entry, from a use in no shell, makes it false.
bool QRNShell::allNewAreInternal() const
{
  std::unique_ptr<std::set<QRNShell*>> shells(newShells());
  return std::all_of(shells->begin(), shells->end(), [](const QRNShell* s) { return s && s->orientation == INTERNAL; });
}

bool QRNShell::allAdiacentAreInternal() const
{
  std::unique_ptr<std::set<QRNShell*>> shells(adiacentShells());
  return std::all_of(shells->begin(), shells->end(), [](const QRNShell* s) { return s && s->orientation == INTERNAL; });
}

// A line reads like "S2 : (EXT)  +P5 -P7", the sign giving the orientation of the use; a use
// without a patch prints as 0.
void QRNShell::print(std::FILE* file) const
{
  std::fprintf(file, "S%d :", index);
  if (orientation == INTERNAL)
    std::fputs(" (INT) ", file);
  else if (orientation == EXTERNAL)
    std::fputs(" (EXT) ", file);
  else if (orientation == DEGENERATE)
    std::fputs(" (DEG) ", file);
  for (const QRNPatchUse* use : uses)
    std::fprintf(file, " %cP%d", use->GetOrientation() ? '+' : '-', use->GetPatch() ? use->GetPatch()->fileIndex : 0);
  std::fputs("\n", file);
}
