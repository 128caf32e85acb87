#pragma once
// The paver's index of its front edges by place, and the edits of the front
// that keep it current. Each edge is filed under the cells its box covers
// in space and in the (u, v) plane (a hash of cell coordinates; a box over
// too many cells, or not finite, goes in a list that every search reads).
// A search hands out the edges whose box meets a box in the order the
// whole-front walk meets them: loop by loop, each ring from its loop's
// current edge (found by stepping both ways from the edge to the nearest
// current edge, so no edge carries a key that splicing would have to renew).
//
// The order holds while each ring of the front carries one loop's current
// edge. A ring can come to carry two (a break whose two rings stayed one):
// after every change of the loops (loopsChanged) the next search walks the
// front once, drops edges left on no loop's ring, and answers nothing (the
// whole front is walked) while a ring is shared. Nothing but the index
// knows the dropped edges: freeStrays frees them.
//
// The index lives for one run of the paver. An entry that outlived its edge
// would be a dangling pointer: the paver makes, deletes and re-ends front
// edges only through FrontEdits, and matches() (used by the tests after
// every step) checks that the index holds exactly the front.

#include <SkinForge/QRNMeshLoop.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class QRNMeshVert;

class SKINFORGE_EXPORT PaverFrontIndex
{
public:
  struct Hit
  {
    QRNMeshLoop* loop;
    QRNMeshEdge* edge;
  };

  // Files every edge of the front's rings. Space cells are `length` wide;
  // plane cells as wide as `length` measures in (u, v) along the front.
  PaverFrontIndex(const QRNMeshLoop* front, double length);
  PaverFrontIndex(const PaverFrontIndex&) = delete;
  PaverFrontIndex& operator=(const PaverFrontIndex&) = delete;
  ~PaverFrontIndex();

  void insert(QRNMeshEdge* edge);
  void erase(QRNMeshEdge* edge);
  // The edge's ends changed: filed again under its new box.
  void update(QRNMeshEdge* edge);
  // The vertex's (u, v) changed (its place did not): the edges at it filed again.
  void refile(const QRNMeshVert* vertex);
  void clear();
  // A loop was made, dropped or given a current edge on another ring.
  void loopsChanged() { dirty = true; }
  std::size_t size() const { return records.size(); }
  // Frees the edges left on no loop's ring: those the index dropped since
  // the last call and, when the paving is over (`ending`), those it still
  // holds that no loop reaches (a ring still shared). Call it between steps,
  // never while the paver holds an edge; what a loop reaches its loop frees.
  void freeStrays(const QRNMeshLoop* front, bool ending);

  // Every edge of the front's rings is filed once under its present boxes,
  // and no other edge is (but those left behind since the last change of
  // the loops).
  bool matches(const QRNMeshLoop* front) const;

  // The front edges whose box meets [low, high], in walk order, in hits().
  // False (hits() empty) when the box is not finite or spans too many
  // cells, or the front is not as the index expects: walk the whole front.
  bool near(const QRNMeshLoop* front, const QRNReal3D& low, const QRNReal3D& high);
  bool near(const QRNMeshLoop* front, const QRNReal2D& low, const QRNReal2D& high);
  const std::vector<Hit>& hits() const { return found; }

  struct Cell
  {
    std::int32_t c[3];
    bool operator==(const Cell& o) const { return c[0] == o.c[0] && c[1] == o.c[1] && c[2] == o.c[2]; }
  };
  struct CellHash
  {
    std::size_t operator()(const Cell& k) const
    {
      std::uint64_t h = static_cast<std::uint32_t>(k.c[0]) * 0x9E3779B97F4A7C15ull;
      h ^= static_cast<std::uint32_t>(k.c[1]) * 0xC2B2AE3D27D4EB4Full + (h >> 29);
      h ^= static_cast<std::uint32_t>(k.c[2]) * 0x165667B19E3779F9ull + (h >> 32);
      return static_cast<std::size_t>(h ^ (h >> 31));
    }
  };
  struct Record;
  // One space (dimension 3) or the plane (dimension 2).
  struct Grid
  {
    int dimension = 3;
    double origin[3] = {0.0, 0.0, 0.0};
    // Cells per unit length; 0 when the grid is not used.
    double inverse = 0.0;
    // Per axis: the inverse, or 0 along an axis the front spans less than a cell of.
    double axis[3] = {0.0, 0.0, 0.0};
    std::unordered_map<Cell, std::vector<Record*>, CellHash> cells;
    std::vector<Record*> wide;
    // The cells of the box; false when not finite or out of range.
    bool range(const double* low, const double* high, Cell& a, Cell& b) const;
  };

  // An edge's cells in space [0] and in the plane [1].
  struct Record
  {
    QRNMeshEdge* edge = nullptr;
    Cell low[2] = {}, high[2] = {};
    bool wide[2] = {false, false};
    bool filed[2] = {false, false};
    std::uint32_t stamp = 0;
  };

private:
  struct Current
  {
    const QRNMeshEdge* edge;
    QRNMeshLoop* loop;
    std::uint64_t ordinal;
    bool operator<(const Current& o) const { return edge < o.edge; }
  };
  void file(Record& record);
  void unfile(Record& record);
  bool gather(int which, const QRNMeshLoop* front, const double* low, const double* high);
  const Current* currentOf(const QRNMeshEdge* edge) const;
  bool order(const QRNMeshLoop* front);
  // The key of the edge in walk order; false when it reaches no current edge.
  bool walkKey(const QRNMeshEdge* edge, const QRNMeshLoop* front, std::uint64_t& key, QRNMeshLoop*& loop);
  void listCurrents(const QRNMeshLoop* front);
  // Drops the edges on no loop's ring (to strays); whether no ring is shared.
  bool recheck(const QRNMeshLoop* front);
  std::uint32_t nextStamp();

  Grid grids[2];
  std::unordered_map<const QRNMeshEdge*, Record> records;
  // Dropped edges to be freed by freeStrays.
  std::vector<QRNMeshEdge*> strays;
  std::vector<Record*> candidates;
  std::vector<Current> currents;
  bool listed = false;
  std::vector<std::pair<std::uint64_t, Hit>> keyed;
  std::vector<Hit> found;
  std::uint32_t stamp = 0;
  // The loaded front is checked at the first search.
  bool dirty = true;
  bool shared = false;
};

// The paver's edits of front edges; each keeps the index (when there is
// one) current.
struct FrontEdits
{
  PaverFrontIndex* index;

  QRNMeshEdge* make(QRNMeshVert* s, QRNMeshVert* t)
  {
    auto* e = new QRNMeshEdge(s, t);
    if (index)
      index->insert(e);
    return e;
  }
  void erase(QRNMeshEdge* e)
  {
    if (index)
      index->erase(e);
    delete e;
  }
  void setStart(QRNMeshEdge* e, QRNMeshVert* v)
  {
    e->start = v;
    if (index)
      index->update(e);
  }
  void setEnd(QRNMeshEdge* e, QRNMeshVert* v)
  {
    e->end = v;
    if (index)
      index->update(e);
  }
  // Deletes the loop's ring (QRNMeshLoop::delEdge).
  void eraseRing(QRNMeshLoop* loop);
  void loopsChanged()
  {
    if (index)
      index->loopsChanged();
  }
};
