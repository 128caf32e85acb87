// Patch Booleans: both surfaces are copied into a scratch skin and sewn
// there, so that they are cut along their meeting and a region covered by
// both exists as two patches with equal first loops. The wanted pieces come
// back as copies in the first patch's group, and this skin is sewn again.

#include "SkinBooleans.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTagManager.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSurface.h>
#include <Basics/QRNComputation.h>

#include "SewingWalk.h"
#include "SkinScratch.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using SkinSewing::itemsOf;

// Only the first loops are compared, so patches that differ in later loops still match. A null
// first loop on either side gives no match, even when both are null.
bool sameFirstLoop(QRNPatch* a, QRNPatch* b)
{
  QRNLoop* la = a->loops.front();
  QRNLoop* lb = b->loops.front();
  return la && lb && la->equals(lb);
}

// Goes by the surface's type code alone. A surface whose code is neither here nor in isSplineKind
// is passed over by the merge walk in patchesUnion and stays as it was sewn.
bool isPlanarKind(const QRNSurface* s)
{
  const std::int32_t t = const_cast<QRNSurface*>(s)->getType();
  return t == 100000008 || t == 100000009 || t == 100000016;
}

bool isSplineKind(const QRNSurface* s)
{
  const std::int32_t t = const_cast<QRNSurface*>(s)->getType();
  return t == 100000012 || t == 100000013;
}

// Edges are compared by address, so both patches must belong to the same sewn skin. Two edges of
// equal shape that are separate objects do not make neighbours.
bool shareBoundaryEdge(const QRNPatch* x, const QRNPatch* y)
{
  const std::vector<QRNEdge*> ex = x->getBoundary();
  const std::vector<QRNEdge*> ey = y->getBoundary();
  for (QRNEdge* e : ex)
    if (std::find(ey.begin(), ey.end(), e) != ey.end())
      return true;
  return false;
}

// The joined spline of two current surfaces (copies; the originals stay).
QRNNUBSSurface* stickSplines(QRNSurface* a, QRNSurface* b, double tolerance)
{
  // Both surfaces must pass the same cast. A mixed pair falls through to the casts further down,
  // and a pair that fails those too gives null, which the union takes as "not joined".
  auto* ra = dynamic_cast<QRNNURBSSurface*>(a);
  auto* rb = dynamic_cast<QRNNURBSSurface*>(b);
  if (ra && rb) {
    // The copies are held by unique_ptr, so each return frees them, including the one where init
    // fails on the second after the first has succeeded.
    std::unique_ptr<QRNNURBSSurface> ca(ra->copy()), cb(rb->copy());
    if (!ca->init(true) || !cb->init(true))
      return nullptr;
    return QRNNURBSSurface::stickSurfaces(ca.get(), cb.get(), tolerance);
  }
  auto* na = dynamic_cast<QRNNUBSSurface*>(a);
  auto* nb = dynamic_cast<QRNNUBSSurface*>(b);
  if (!na || !nb)
    return nullptr;
  std::unique_ptr<QRNNUBSSurface> ca(na->copy()), cb(nb->copy());
  if (!ca->init(true) || !cb->init(true))
    return nullptr;
  return QRNNUBSSurface::stickSurfaces(ca.get(), cb.get(), tolerance);
}

}  // namespace

SkinBooleans::SkinBooleans(QRNSkin& skin) : skin(skin) {}

// secondCopy points into the returned scratch skin, or is null when the second surface could not
// be copied, set up or inserted. The caller must keep the scratch skin alive for as long as it
// reads patches from it.
std::unique_ptr<QRNSkin> SkinBooleans::sewnScratch(QRNPatch* first, QRNPatch* second, bool markOldPatch,
                                                 QRNPatch*& secondCopy)
{
  secondCopy = nullptr;
  auto scratch = std::make_unique<QRNSkin>();
  SkinScratch::takeTolerance(*scratch, skin);
  QRNPatch* made[2] = {nullptr, nullptr};
  QRNPatch* sources[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    QRNSurface* copy = sources[i]->surface->copy();
    if (!copy)
      continue;
    // The copy must refer to the scratch skin before init runs. Until insSurface answers with a
    // patch the copy still belongs to this function, hence the delete on both failing paths.
    copy->setParameters(scratch.get());
    if (!copy->init(true)) {
      delete copy;
      continue;
    }
    made[i] = scratch->insSurface(copy, 1, true);
    if (!made[i])
      delete copy;
  }
  secondCopy = made[1];
  QRNComputation computation;
  // With markOldPatch set, the sewn patches can be traced back through their "oldPatch" attribute.
  // Only patchesDifference asks for this, as it must tell the second surface's pieces from the
  // first's.
  scratch->glueAll(computation, nullptr, nullptr, markOldPatch);
  return scratch;
}

bool SkinBooleans::takeResult(QRNPatch* first, QRNPatch* second, const std::vector<QRNPatch*>& selected,
                            const char* typeWord)
{
  // Read before the patch is extracted, because first is not touched again once it has left the
  // skin.
  const int group = first->group;
  skin.extractFromSkin(first, true);
  skin.extractFromSkin(second, true);
  // The selected pieces belong to the caller's scratch skin, so they are copied rather than moved.
  // That skin is destroyed when the calling operation returns.
  for (QRNPatch* piece : selected) {
    if (!piece || !piece->surface)
      continue;
    QRNSurface* copy = piece->surface->copy();
    if (!copy)
      continue;
    copy->setParameters(&skin);
    if (!copy->init(true)) {
      delete copy;
      continue;
    }
    QRNPatch* patch = skin.insSurface(copy, group, true);
    if (!patch) {
      delete copy;
      continue;
    }
    QRNTagManager::setAutomaticNameOfType(patch, std::string(typeWord));
  }
  QRNComputation computation;
  skin.glueAll(computation, nullptr, nullptr, false);
  return true;
}

bool SkinBooleans::patchesIntersection(QRNPatch* first, QRNPatch* second)
{
  if (!first || !second || first == second || !first->surface || !second->surface)
    return false;
  QRNPatch* secondCopy = nullptr;
  std::unique_ptr<QRNSkin> scratch = sewnScratch(first, second, false, secondCopy);
  const std::vector<QRNPatch*> all = itemsOf(scratch->getPatchList());
  // Equal surfaces leave one patch: the overlap is that surface.
  if (all.size() == 1)
    return takeResult(first, second, all, "Intersection");
  // Two patches mean that neither surface was cut. The answer comes before takeResult, so the skin
  // still holds both patches untouched.
  if (all.size() == 2)
    return false;
  std::vector<QRNPatch*> selected;
  // One patch of each equal pair is taken. For a sewn list A, O1, O2, B with O1 and O2 covering
  // the same region, O1 meets O2 and is selected; O2 then finds only B after it and adds nothing.
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j)
      if (sameFirstLoop(all[i], all[j])) {
        selected.push_back(all[i]);
        break;
      }
  return takeResult(first, second, selected, "Intersection");
}

bool SkinBooleans::patchesUnion(QRNPatch* first, QRNPatch* second)
{
  if (!first || !second || first == second || !first->surface || !second->surface)
    return false;
  QRNPatch* secondCopy = nullptr;
  std::unique_ptr<QRNSkin> scratch = sewnScratch(first, second, false, secondCopy);
  QRNSkin& s = *scratch;
  {
    const std::vector<QRNPatch*> all = itemsOf(s.getPatchList());
    // The earlier patch of an equal pair goes into duplicates, the later into kept. With A, O1,
    // O2, B, O1 is the duplicate and O2 is kept; the turn of O2 is skipped, so a kept patch cannot
    // become a duplicate itself.
    std::set<QRNPatch*> duplicates, kept;
    std::vector<QRNPatch*> moved;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (kept.count(all[i]))
        continue;
      for (std::size_t j = i + 1; j < all.size(); ++j)
        if (!kept.count(all[j]) && sameFirstLoop(all[i], all[j])) {
          duplicates.insert(all[i]);
          kept.insert(all[j]);
          moved.push_back(all[j]);
          break;
        }
    }
    // Kept patches go to the front and therefore lead the merge walk below. From A, O1, O2, B this
    // makes O2, A, O1, B, and O2, A, B once O1 is extracted.
    for (QRNPatch* b : moved)
      if (s.getPatchList().remove(b))
        s.getPatchList().pushFront(b);
    // Goes through the snapshot and not the set, so patches leave in list order; the set is
    // ordered by address.
    for (QRNPatch* d : all)
      if (duplicates.count(d))
        s.extractFromSkin(d, true);
  }
  // Neighbours merge, planar with planar, spline with spline, in one walk:
  // a merged pair is done with, and the region made goes in behind the walk.
  // The scratch skin is sewn once the walk is over, so the walk's patches
  // stay as they are while it runs.
  {
    // A fresh snapshot, taken after the duplicates have left. Regions made during the walk are not
    // in it, so they are not merged further: with O2, A, B, if O2 joins A, B remains a patch of
    // its own.
    const std::vector<QRNPatch*> all = itemsOf(s.getPatchList());
    std::set<QRNPatch*> merged;
    bool any = false;
    for (std::size_t i = 0; i < all.size(); ++i)
      for (std::size_t j = i + 1; j < all.size() && !merged.count(all[i]); ++j) {
        QRNPatch* x = all[i];
        QRNPatch* y = all[j];
        // y may already have been used by an earlier x, so it is tested here; x is tested in the
        // loop condition, which ends its turn after one merge.
        if (merged.count(y) || !x->surface || !y->surface || !shareBoundaryEdge(x, y))
          continue;
        if (isPlanarKind(x->surface) && isPlanarKind(y->surface)) {
          std::vector<QRNLine*> curves;
          QRNPatch::stickComplexShape(x, y, curves);
          // No outline means the two could not be joined; x then tries the next neighbour.
          if (curves.empty())
            continue;
          QRNPatch* region = s.insComplexShape(curves, 1);
          // The curves belong to this function and are freed whether or not the region turns out
          // to be new.
          for (QRNLine* c : curves)
            delete c;
          // An equal surface already there is one of the pair: nothing joined.
          if (region == x || region == y)
            continue;
        } else if (isSplineKind(x->surface) && isSplineKind(y->surface)) {
          std::unique_ptr<QRNNUBSSurface> joined(stickSplines(x->surface, y->surface, skin.getTolerance()));
          if (!joined)
            continue;
          std::vector<QRNPatch*> made;
          s.insNURBSSurface(*joined, 1, made);
        } else {
          continue;
        }
        merged.insert(x);
        merged.insert(y);
        any = true;
      }
    for (QRNPatch* p : all)
      if (merged.count(p))
        s.extractFromSkin(p, true);
    // Without a merge the scratch skin is still as sewnScratch sewed it, less the duplicates, and
    // is not sewn again.
    if (any) {
      QRNComputation computation;
      s.glueAll(computation, nullptr, nullptr, false);
    }
  }
  return takeResult(first, second, itemsOf(s.getPatchList()), "Union");
}

bool SkinBooleans::patchesDifference(QRNPatch* first, QRNPatch* second)
{
  if (!first || !second || first == second || !first->surface || !second->surface)
    return false;
  QRNPatch* secondCopy = nullptr;
  std::unique_ptr<QRNSkin> scratch = sewnScratch(first, second, true, secondCopy);
  const std::vector<QRNPatch*> all = itemsOf(scratch->getPatchList());
  // Equal surfaces leave nothing to keep: refused, the skin unchanged.
  if (all.size() <= 2)
    return false;
  // Only the address of secondCopy is used from here on. Sewing may have replaced that patch by
  // its pieces, so it must not be dereferenced.
  const std::string secondIdentity = SkinSewing::patchIdentity(secondCopy);
  std::set<QRNPatch*> excluded;
  for (std::size_t i = 0; i < all.size(); ++i) {
    QRNPatch* a = all[i];
    char origin[64] = {0};
    if (secondCopy && a->attributeSet().getAttribute("oldPatch", origin, sizeof origin) && secondIdentity == origin)
      excluded.insert(a);
    // Both patches of an equal pair are excluded, since the overlap belongs to the second surface
    // too. With A, O1, O2, B, the mark excludes B, the pair test excludes O1 and O2, and A alone
    // is selected.
    for (std::size_t j = i + 1; j < all.size(); ++j)
      if (sameFirstLoop(a, all[j])) {
        excluded.insert(a);
        excluded.insert(all[j]);
        break;
      }
  }
  std::vector<QRNPatch*> selected;
  for (QRNPatch* p : all)
    if (!excluded.count(p))
      selected.push_back(p);
  return takeResult(first, second, selected, "Difference");
}

bool QRNSkin::patchesIntersection(QRNPatch* first, QRNPatch* second)
{
  return SkinBooleans(*this).patchesIntersection(first, second);
}

bool QRNSkin::patchesUnion(QRNPatch* first, QRNPatch* second)
{
  return SkinBooleans(*this).patchesUnion(first, second);
}

bool QRNSkin::patchesDifference(QRNPatch* first, QRNPatch* second)
{
  return SkinBooleans(*this).patchesDifference(first, second);
}
