#pragma once
// What the whole-skin moves, copies, clones and mirrors share: the placement
// p -> s M (p - c) + c + t, the surface rule (a sphere goes over as the
// ellipsoid it is, never as a sphere), loops rebuilt on a copied surface by
// the position of their trimming loops, and patch copies joining the mesh
// of their owner's copy.

#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>

#include <cmath>
#include <map>

struct QRNBox;
class QRNComputation;
class QRNMesh2D;
class QRNNode;
class QRNObject;
class QRNSkin;
class QRNSkinSolid;
class QRNSkinParameters;
class QRNBoundaryLoop;
class QRNEdge;
class QRNFSS;
class QRNMesh;
class QRNSurface;

namespace SkinPlacement {

// Below this distance from 1 a scale counts as none: FSS layouts are moved
// rather than laid out again.
constexpr double kUnitScale = 1e-8;

struct Placement
{
  QRNReal3D t;
  QRNMatrix3D M;
  QRNReal3D c;
  double s = 1.0;

  QRNReal3D apply(const QRNReal3D& p) const { return s * (M * (p - c)) + c + t; }
  // Directions turn by M alone.
  QRNReal3D turn(const QRNReal3D& v) const { return M * v; }
  // Every entry a number and finite.
  bool finite() const;
  bool rescales() const { return std::fabs(s - 1.0) >= kUnitScale; }
};

// The box of the eight placed corners of `box`; the empty box stays empty.
QRNBox placedBox(const QRNBox& box, const Placement& p);
// Grows `box` by the eight placed corners of `source` (strict comparisons).
void growByPlacedCorners(QRNBox& box, const QRNBox& source, const Placement& p);

// The placed copy of a surface: an ellipsoid built from a sphere, then
// transformed in place and initialised without check; any other surface
// through copy_transform. The caller's.
QRNSurface* placedSurface(const QRNSurface& source, const Placement& p);

// The trimming loop of `to` at the position `loop` has among `from`'s
// trimming loops; null when `to` has fewer or `loop` is not `from`'s.
QRNBoundaryLoop* pairedTrimLoop(const QRNSurface& from, const QRNBoundaryLoop* loop, QRNSurface& to);

// The patch's loops point at `fresh`'s trimming loops by position; the old
// surface is deleted and `fresh` installed.
void replaceSurface(QRNPatch& patch, QRNSurface* fresh);

// The cached NURBS representation of the surface marked as not built.
void dropNurbsRep(QRNSurface& surface);

// Loops of `copy` (whose surface is already set) like those of `source`:
// same outer flags, trimming loops paired by position, rings of tracts with
// the same senses over edgeOf(source edge).
template <typename EdgeOf>
void copyLoops(const QRNPatch& source, QRNPatch& copy, EdgeOf edgeOf)
{
  source.loops.forEach([&](QRNLoop* from) {
    auto* loop = new QRNLoop();
    loop->outer = from->outer;
    if (source.surface && copy.surface)
      loop->boundaryLoop = pairedTrimLoop(*source.surface, from->boundaryLoop, *copy.surface);
    copy.insLoop(loop);
    QRNTract* last = nullptr;
    QRNTract* t = from->head;
    if (!t)
      return;
    do {
      auto* tract = new QRNTract(edgeOf(t->edge), t->sense);
      if (last)
        last->next = tract;
      else
        loop->head = tract;
      last = tract;
      t = t->next;
    } while (t && t != from->head);
    last->next = loop->head;
  });
}

// The patch owns its mesh: it is the first of the mesh's patches (or the
// only user of a mesh that lists nobody).
bool ownsMesh(const QRNPatch& patch);
bool ownsMesh(const QRNEdge& edge);
// The copy leaves its own mesh (deleted when nobody else uses it) and joins
// `mesh`, appended to its patch list.
void joinMesh(QRNPatch& copy, QRNMesh2D* mesh);

// Every vertex of the mesh placed; nothing for null.
void placeVertices(QRNMesh* mesh, const Placement& p);

// The FSS of a placed surface: moved for no scale, else its cells dropped,
// its orientation turned and laid out again under `progress`.
void placeFss(QRNFSS& fss, const Placement& p, QRNComputation& progress);

// A surface-kit object copied for another skin takes that skin's
// tolerance record.
void reown(QRNObject& object, QRNSkinParameters* record);

// Old-to-new tables of one copy of topology.
struct CopyTables
{
  std::map<const QRNNode*, QRNNode*> nodes;
  std::map<const QRNEdge*, QRNEdge*> edges;
  std::map<const QRNPatch*, QRNPatch*> patches;
};

// After all copies exist: each copy's incidences become the copies of its
// source's (those without a copy left out), and a patch copy whose source
// does not own its mesh joins the mesh of the owner's copy.
void relink(const CopyTables& tables);

// Which free-edge copies take the group of the source's patches (the first
// of them, 127 without any): the copies of edges of a group below 1, or
// only those of patch boundary edges (group -1).
enum class Regroup
{
  BelowOne,
  BoundaryOnly,
};
// The copy of the edge in the table; else a placed copy of its own, in the
// new edge list and the table, between the nodes found or made at its
// placed ends (entered in the node table). Null when the placed curve fails
// its check.
QRNEdge* edgeCopy(QRNSkin& skin, QRNEdge& edge, const Placement& p, std::map<const QRNEdge*, QRNEdge*>& table,
                  std::map<const QRNNode*, QRNNode*>& nodes, Regroup regroup);

// An entry that is not a finite number is refused with the scale message.
bool refusedAsUnplaceable(const Placement& p);

// The source's solid placed and inserted as a new skin solid of its group;
// null (nothing kept) when the skin does not insert that kind.
QRNSkinSolid* insertPlacedSolid(QRNSkin& skin, const QRNSkinSolid& source, const Placement& p);

}  // namespace SkinPlacement
