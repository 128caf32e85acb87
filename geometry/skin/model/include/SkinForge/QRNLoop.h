#pragma once
// One closed boundary of a patch: a ring of tracts from `head` (each tract
// one use of an edge in one sense; the loop owns them), whether it is an
// outer loop or a hole, and the trimming loop of the patch's surface that
// carries its geometry (made and removed by the patch). A copy shares the
// source's ring and trimming loop and deletes nothing.

#include <SkinForge/QRNTract.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNObject.h>

#include <cstdint>
#include <vector>

class QRNBoundaryLoop;
class QRNEdge;
class QRNMeshVert;
class QRNPatch;

class SKINFORGE_EXPORT QRNLoop : public QRNObject
{
public:
  enum : std::int32_t { LOOP = 100000000 };

  QRNLoop();
  QRNLoop(const QRNLoop& other);
  QRNLoop& operator=(const QRNLoop& other);
  // Deletes the ring unless this loop is a copy.
  ~QRNLoop() override;

  // Deletes t and every tract after it up to the ring's last one; nulls t.
  void delTracts(QRNTract*& t);

  // The first pair of tracts on one edge (this loop outer, the other inner);
  // without one, mine and theirs are left at the two heads.
  bool isAdjacentTo(const QRNLoop* other, QRNTract*& mine, QRNTract*& theirs) const;
  // The rings of a and b run through the same edges in the same cyclic
  // order, in the same or in the opposite direction.
  bool coincide(QRNTract* a, QRNTract* b) const;
  // coincide on the first shared edge; false without one.
  bool equals(const QRNLoop* other) const;
  // The ring cancels out in back-and-forth pairs: it encloses no area.
  bool isTree() const;
  // The mesh vertices along the ring, one copy at each joint of two tracts.
  std::vector<QRNMeshVert*> reorderPoints(double tol) const;

  // Reverses successors and senses; head stays.
  void reverse();
  // Splices the other ring into this one after a and b; the other loop is
  // left empty, and an outer other makes this loop outer.
  void join(QRNLoop* other, QRNTract* a, QRNTract* b);
  // Cuts the ring after a and after b: this loop keeps a's ring, the new
  // loop (the caller's) gets b's.
  QRNLoop* splitSelfTouchingLoop(QRNTract* a, QRNTract* b);
  bool elimRingTract(QRNTract* t);
  bool elimConsecutiveTracts(QRNTract* t);
  bool elimSuperfluousTract(QRNTract* t);
  bool elimTract(QRNEdge* edge);

  // The tract before t in the ring (t itself for a ring of one); null when
  // t is not in the ring.
  QRNTract* predecessor(const QRNTract* t) const;
  // The first patch among the incident patches of the edge that lists this loop.
  QRNPatch* owningPatch(const QRNEdge* edge) const;

  std::int32_t outer = 1;
  QRNTract* head = nullptr;
  QRNBoundaryLoop* boundaryLoop = nullptr;

private:
  bool owner = true;
};
