/*
 * Files the edges of a front in two cell grids, one over positions in space and one over surface
 * parameters, so that a box search reads a few cells instead of the whole front. A search gathers
 * candidates from the cells, tests their boxes and sorts them into the order a walk of the loops
 * would meet them. When it returns false it has no answer, and the front has to be walked. An edge
 * whose ends have moved must be filed again. While the index is marked dirty, the next search
 * first checks the rings and sets unreached edges aside for freeStrays().
 */
#include "PaverFrontIndex.h"

#include <SkinForge/QRNMeshVert.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// A box over more cells goes in the list every search reads; a search over
// more cells walks the whole front instead.
constexpr std::int64_t kMostCellsOfAnEdge = 64;
constexpr std::int64_t kMostCellsOfASearch = 512;

// The edge's box in space (which 0) or in the plane (which 1).
void edgeBox(const QRNMeshEdge* e, int which, double* low, double* high)
{
  for (int d = 0; d < 3; ++d) {
    // In the plane the third coordinate stays 0.
    double s = 0.0, t = 0.0;
    if (which == 0) {
      s = e->start->position[d];
      t = e->end->position[d];
    } else if (d < 2) {
      s = d == 0 ? e->start->surfaceParameters.x : e->start->surfaceParameters.y;
      t = d == 0 ? e->end->surfaceParameters.x : e->end->surfaceParameters.y;
    }
    low[d] = std::min(s, t);
    high[d] = std::max(s, t);
  }
}

// Whether the edge's box meets [low, high]; an end that is not a number
// meets everything, as the walk's own tests let it through.
bool meets(const QRNMeshEdge* e, int which, const double* low, const double* high)
{
  const int dimension = which == 0 ? 3 : 2;
  for (int d = 0; d < dimension; ++d) {
    double s, t;
    if (which == 0) {
      s = e->start->position[d];
      t = e->end->position[d];
    } else {
      s = d == 0 ? e->start->surfaceParameters.x : e->start->surfaceParameters.y;
      t = d == 0 ? e->end->surfaceParameters.x : e->end->surfaceParameters.y;
    }
    // Only an edge with both ends beyond the same side is refused, so boxes that merely touch
    // still meet.
    if ((s > high[d] && t > high[d]) || (s < low[d] && t < low[d]))
      return false;
  }
  return true;
}

std::int64_t cellCount(const PaverFrontIndex::Cell& a, const PaverFrontIndex::Cell& b)
{
  // Both end cells count: from (0, 0, 0) to (1, 2, 0) there are 2 * 3 * 1 = 6.
  std::int64_t n = 1;
  for (int d = 0; d < 3; ++d)
    n *= static_cast<std::int64_t>(b.c[d]) - a.c[d] + 1;
  return n;
}

template <typename Visit>
void forEachCell(const PaverFrontIndex::Cell& a, const PaverFrontIndex::Cell& b, Visit visit)
{
  PaverFrontIndex::Cell k;
  for (k.c[0] = a.c[0]; k.c[0] <= b.c[0]; ++k.c[0])
    for (k.c[1] = a.c[1]; k.c[1] <= b.c[1]; ++k.c[1])
      for (k.c[2] = a.c[2]; k.c[2] <= b.c[2]; ++k.c[2])
        visit(k);
}

template <typename T>
void dropFrom(std::vector<T*>& list, T* r)
{
  // The last entry moves into the gap, which changes the list's order. Nothing relies on that
  // order, as order() sorts the hits and freeStrays() sorts what it deletes.
  auto at = std::find(list.begin(), list.end(), r);
  if (at != list.end()) {
    *at = list.back();
    list.pop_back();
  }
}

}  // namespace

bool PaverFrontIndex::Grid::range(const double* low, const double* high, Cell& a, Cell& b) const
{
  // An inverse of 0 marks a grid that could not be given a cell size; nothing is filed in it or
  // searched through it.
  if (!(inverse > 0.0))
    return false;
  for (int d = 0; d < 3; ++d) {
    if (d >= dimension) {
      a.c[d] = b.c[d] = 0;
      continue;
    }
    const double x = (low[d] - origin[d]) * axis[d], y = (high[d] - origin[d]) * axis[d];
    // Written as negations so that a coordinate that is not a number fails too. The limit also
    // keeps the floors within 32 bits.
    if (!(std::fabs(x) < 1e9) || !(std::fabs(y) < 1e9) || !(x <= y))
      return false;
    // Floor, not truncation, keeps cells equally wide on both sides of the origin: with origin 10
    // and axis 0.5, the range 9 to 15 becomes -0.5 to 2.5, cells -1 to 2.
    a.c[d] = static_cast<std::int32_t>(std::floor(x));
    b.c[d] = static_cast<std::int32_t>(std::floor(y));
  }
  return true;
}

PaverFrontIndex::PaverFrontIndex(const QRNMeshLoop* front, double length)
{
  grids[0].dimension = 3;
  grids[1].dimension = 2;
  double along = 0.0, across = 0.0;
  std::size_t count = 0;
  double lowest[2][3], highest[2][3];
  for (int which = 0; which < 2; ++which)
    for (int d = 0; d < 3; ++d) {
      lowest[which][d] = INFINITY;
      highest[which][d] = -INFINITY;
    }
  // The first start point that is finite in both spaces becomes the origin of both grids, which
  // keeps cell numbers small near the front.
  bool origin = false;
  std::unordered_set<const QRNMeshEdge*> seen;
  for (const QRNMeshLoop* l = front; l; l = l->next) {
    // The walk of a ring ends at a null link or at an edge already seen, so a ring shared by two
    // loops is measured and inserted once.
    for (const QRNMeshEdge* e = l->current; e && seen.insert(e).second; e = e->next) {
      const QRNReal3D& p = e->start->position;
      const QRNReal2D& uv = e->start->surfaceParameters;
      if (!origin && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(uv.x) &&
          std::isfinite(uv.y)) {
        origin = true;
        grids[0].origin[0] = p.x;
        grids[0].origin[1] = p.y;
        grids[0].origin[2] = p.z;
        grids[1].origin[0] = uv.x;
        grids[1].origin[1] = uv.y;
      }
      for (int d = 0; d < 3; ++d) {
        const double x[2] = {p[d], d == 0 ? uv.x : d == 1 ? uv.y : 0.0};
        for (int which = 0; which < 2; ++which) {
          if (std::isfinite(x[which])) {
            lowest[which][d] = std::min(lowest[which][d], x[which]);
            highest[which][d] = std::max(highest[which][d], x[which]);
          }
        }
      }
      const double l3 = (e->end->position - p).norm();
      const QRNReal2D d = e->end->surfaceParameters - uv;
      const double l2 = std::sqrt(d.x * d.x + d.y * d.y);
      if (std::isfinite(l3) && std::isfinite(l2)) {
        along += l3;
        across += l2;
        ++count;
      }
    }
  }
  if (length > 0.0 && std::isfinite(length))
    grids[0].inverse = 1.0 / length;
  // The plane's cell is the given length scaled by the ratio of the front's plane length to its
  // space length: length 2 with sums 100 in space and 50 in the plane gives 1. Without a usable
  // ratio the mean plane length of an edge is taken.
  double cell = along > 0.0 ? length * across / along : 0.0;
  if (!(cell > 0.0) || !std::isfinite(cell))
    cell = count ? across / static_cast<double>(count) : 0.0;
  if (cell > 0.0 && std::isfinite(cell) && std::isfinite(1.0 / cell))
    grids[1].inverse = 1.0 / cell;
  // The inverse of a tiny length can overflow to infinity; 0 turns the grid off instead.
  if (!std::isfinite(grids[0].inverse))
    grids[0].inverse = 0.0;
  // A flat front (a plane patch) keeps one layer of cells across its plane.
  for (int which = 0; which < 2; ++which) {
    Grid& g = grids[which];
    // A zero factor sends every finite coordinate of that axis to cell 0. With cells of 2 and
    // extents 10, 10 and 0.5, the factors are 0.5, 0.5 and 0.
    for (int d = 0; d < g.dimension; ++d)
      g.axis[d] = highest[which][d] - lowest[which][d] < 1.0 / g.inverse ? 0.0 : g.inverse;
  }
  for (const QRNMeshEdge* e : seen)
    insert(const_cast<QRNMeshEdge*>(e));
}

PaverFrontIndex::~PaverFrontIndex() = default;

// Saves the cell range in the record, because unfile() must find the same cells after the edge has
// moved. The grids keep pointers to the record, so it has to stay at its address until it is
// unfiled.
void PaverFrontIndex::file(Record& r)
{
  for (int which = 0; which < 2; ++which) {
    Grid& g = grids[which];
    r.filed[which] = g.inverse > 0.0;
    if (!r.filed[which])
      continue;
    double low[3], high[3];
    edgeBox(r.edge, which, low, high);
    // An edge without a valid range, such as one with an infinite end, goes to the wide list too,
    // so no search misses it.
    r.wide[which] = !g.range(low, high, r.low[which], r.high[which]) ||
                    cellCount(r.low[which], r.high[which]) > kMostCellsOfAnEdge;
    if (r.wide[which])
      g.wide.push_back(&r);
    else
      forEachCell(r.low[which], r.high[which], [&](const Cell& k) { g.cells[k].push_back(&r); });
  }
}

// Works from the saved range and never from the edge's present ends, which may already lie in
// other cells.
void PaverFrontIndex::unfile(Record& r)
{
  for (int which = 0; which < 2; ++which) {
    if (!r.filed[which])
      continue;
    Grid& g = grids[which];
    if (r.wide[which]) {
      dropFrom(g.wide, &r);
      continue;
    }
    forEachCell(r.low[which], r.high[which], [&](const Cell& k) {
      auto at = g.cells.find(k);
      if (at == g.cells.end())
        return;
      dropFrom(at->second, &r);
      // Emptied cells are removed, so the map does not keep every place the front has passed
      // through.
      if (at->second.empty())
        g.cells.erase(at);
    });
    r.filed[which] = false;
  }
}

void PaverFrontIndex::insert(QRNMeshEdge* edge)
{
  // An edge that comes back to the front must leave the strays, or freeStrays() could delete it
  // while it is in use.
  if (!strays.empty())
    dropFrom(strays, edge);
  auto [at, made] = records.try_emplace(edge);
  // An edge already recorded is taken out of its old cells first, so inserting it twice leaves no
  // double entry.
  if (!made)
    unfile(at->second);
  at->second.edge = edge;
  file(at->second);
}

void PaverFrontIndex::erase(QRNMeshEdge* edge)
{
  // Once erased, the edge is no longer freeStrays()'s to delete.
  if (!strays.empty())
    dropFrom(strays, edge);
  auto at = records.find(edge);
  if (at == records.end())
    return;
  unfile(at->second);
  records.erase(at);
}

// To be called after the edge's ends have changed; an edge without a record is ignored.
void PaverFrontIndex::update(QRNMeshEdge* edge)
{
  auto at = records.find(edge);
  if (at == records.end())
    return;
  unfile(at->second);
  file(at->second);
}

// Serves a vertex whose surface parameters changed while its position did not: its edges are found
// through the space grid and then filed anew in both grids.
void PaverFrontIndex::refile(const QRNMeshVert* vertex)
{
  // Its place is unchanged: the space cells still hold its edges.
  std::vector<QRNMeshEdge*> at;
  const Grid& g = grids[0];
  const double p[3] = {vertex->position.x, vertex->position.y, vertex->position.z};
  Cell a, b;
  auto take = [&](const Record* r) {
    if (r->edge->start == vertex || r->edge->end == vertex)
      at.push_back(r->edge);
  };
  // A single point covers one cell, so a equals b. Each edge at the vertex has the point in its
  // box and is therefore listed in that cell or among the wide ones.
  if (g.inverse > 0.0 && g.range(p, p, a, b)) {
    auto cell = g.cells.find(a);
    if (cell != g.cells.end())
      for (const Record* r : cell->second)
        take(r);
    for (const Record* r : g.wide)
      take(r);
  } else {
    for (const auto& [e, r] : records)
      take(&r);
  }
  // The updates wait until the gathering is over, since they alter the very lists it reads.
  for (QRNMeshEdge* e : at)
    update(e);
}

// Origins and cell sizes stay, so edges can be inserted again afterwards.
void PaverFrontIndex::clear()
{
  records.clear();
  for (Grid& g : grids) {
    g.cells.clear();
    g.wide.clear();
  }
  found.clear();
  candidates.clear();
  strays.clear();
}

// Compares the whole index with the front without changing either: each edge must be recorded
// under exactly the cells its present ends give.
bool PaverFrontIndex::matches(const QRNMeshLoop* front) const
{
  std::unordered_set<const QRNMeshEdge*> seen;
  for (const QRNMeshLoop* l = front; l; l = l->next) {
    const QRNMeshEdge* e = l->current;
    if (!e || seen.count(e))
      continue;  // a ring shared with a loop before
    do {
      if (!e->next || e->next->previous != e || !seen.insert(e).second)
        return false;
      auto at = records.find(e);
      if (at == records.end())
        return false;
      const Record& r = at->second;
      for (int which = 0; which < 2; ++which) {
        const Grid& g = grids[which];
        if (r.filed[which] != (g.inverse > 0.0))
          return false;
        if (!r.filed[which])
          continue;
        double low[3], high[3];
        edgeBox(e, which, low, high);
        Cell a, b;
        const bool wide = !g.range(low, high, a, b) || cellCount(a, b) > kMostCellsOfAnEdge;
        if (wide != r.wide[which])
          return false;
        if (wide) {
          if (std::find(g.wide.begin(), g.wide.end(), &r) == g.wide.end())
            return false;
          continue;
        }
        if (!(a == r.low[which]) || !(b == r.high[which]))
          return false;
        bool everywhere = true;
        forEachCell(a, b, [&](const Cell& k) {
          auto cell = g.cells.find(k);
          everywhere = everywhere && cell != g.cells.end() &&
                       std::find(cell->second.begin(), cell->second.end(), &r) != cell->second.end();
        });
        if (!everywhere)
          return false;
      }
      e = e->next;
    } while (e != l->current);
  }
  // While dirty, records may still hold edges that have left the loops, because recheck() has not
  // yet removed them; then only too few records count as a mismatch.
  if (dirty ? seen.size() > records.size() : seen.size() != records.size())
    return false;
  // No entry anywhere but under its own cells.
  for (const Grid& g : grids) {
    std::size_t entries = g.wide.size();
    for (const auto& [k, list] : g.cells)
      entries += list.size();
    std::size_t expected = 0;
    for (const auto& [e, r] : records) {
      const int which = &g == &grids[0] ? 0 : 1;
      if (r.filed[which])
        expected += r.wide[which] ? 1 : static_cast<std::size_t>(cellCount(r.low[which], r.high[which]));
    }
    // When every record was met in the walk above and found in its own cells, equal totals rule
    // out a leftover or doubled entry.
    if (entries != expected)
      return false;
  }
  return true;
}

bool PaverFrontIndex::near(const QRNMeshLoop* front, const QRNReal3D& low, const QRNReal3D& high)
{
  const double a[3] = {low.x, low.y, low.z}, b[3] = {high.x, high.y, high.z};
  return gather(0, front, a, b);
}

bool PaverFrontIndex::near(const QRNMeshLoop* front, const QRNReal2D& low, const QRNReal2D& high)
{
  const double a[3] = {low.x, low.y, 0.0}, b[3] = {high.x, high.y, 0.0};
  return gather(1, front, a, b);
}

bool PaverFrontIndex::gather(int which, const QRNMeshLoop* front, const double* low, const double* high)
{
  found.clear();
  candidates.clear();
  const Grid& g = grids[which];
  Cell a, b;
  // The rings are checked once after a change, not at every search. If they turn out unsound,
  // shared makes each search return false until the next check.
  if (dirty) {
    dirty = false;
    shared = !recheck(front);
  }
  if (shared || !g.range(low, high, a, b) || cellCount(a, b) > kMostCellsOfASearch)
    return false;
  nextStamp();
  auto take = [&](Record* r) {
    // An edge is listed in every cell its box covers; the stamp lets it through once per search.
    if (r->stamp != stamp) {
      r->stamp = stamp;
      if (meets(r->edge, which, low, high))
        candidates.push_back(r);
    }
  };
  forEachCell(a, b, [&](const Cell& k) {
    auto cell = g.cells.find(k);
    if (cell != g.cells.end())
      for (Record* r : cell->second)
        take(r);
  });
  for (Record* r : g.wide)
    take(r);
  return order(front);
}

std::uint32_t PaverFrontIndex::nextStamp()
{
  // When the counter wraps to 0, old stamps could equal new ones, so all are cleared and counting
  // restarts at 1.
  if (++stamp == 0) {
    for (auto& [e, r] : records)
      r.stamp = 0;
    stamp = 1;
  }
  return stamp;
}

bool PaverFrontIndex::recheck(const QRNMeshLoop* front)
{
  const std::uint32_t mark = nextStamp();
  // Sound: every ring closed, filed, and met from one loop only.
  bool alone = true;
  for (const QRNMeshLoop* l = front; l && alone; l = l->next) {
    const QRNMeshEdge* e = l->current;
    if (!e)
      continue;
    do {
      auto at = records.find(e);
      // A record that already carries this mark was reached before, from another loop or in a ring
      // that does not lead back to its current edge.
      if (at == records.end() || at->second.stamp == mark || !e->next || e->next->previous != e) {
        alone = false;
        break;
      }
      at->second.stamp = mark;
      e = e->next;
    } while (e != l->current);
  }
  // After a broken-off walk an unmarked record may still belong to a loop not yet visited, so
  // nothing is removed.
  if (!alone)
    return false;
  for (auto at = records.begin(); at != records.end();) {
    if (at->second.stamp != mark) {
      // The edge leaves the index but is not deleted here; freeStrays() decides that against the
      // loops as they are then.
      strays.push_back(at->second.edge);
      unfile(at->second);
      at = records.erase(at);
    } else {
      ++at;
    }
  }
  return alone;
}

void PaverFrontIndex::freeStrays(const QRNMeshLoop* front, bool ending)
{
  if (strays.empty() && !ending)
    return;
  // What the loops free (QRNMesh2D::delLoop): each loop's edges from its
  // current edge on, each once.
  std::unordered_set<const QRNMeshEdge*> reached;
  std::unordered_set<const QRNMeshLoop*> loops;
  for (const QRNMeshLoop* l = front; l && loops.insert(l).second; l = l->next)
    for (const QRNMeshEdge* e = l->current; e && reached.insert(e).second; e = e->next) {
    }
  std::vector<QRNMeshEdge*> lost;
  // A stray that a loop reaches again is left for that loop to free; deleting it here would free
  // it twice.
  for (QRNMeshEdge* e : strays)
    if (!reached.count(e))
      lost.push_back(e);
  strays.clear();
  // At the end, recorded edges that no loop reaches are freed as well. Each is unfiled before its
  // record goes, so no cell keeps a pointer to it.
  if (ending) {
    for (auto at = records.begin(); at != records.end();) {
      if (!reached.count(at->first)) {
        lost.push_back(at->second.edge);
        unfile(at->second);
        at = records.erase(at);
      } else {
        ++at;
      }
    }
  }
  // An edge may have been gathered from both sources; sorting brings equal pointers together so
  // that each is deleted once.
  std::sort(lost.begin(), lost.end());
  lost.erase(std::unique(lost.begin(), lost.end()), lost.end());
  for (QRNMeshEdge* e : lost)
    delete e;
}

const PaverFrontIndex::Current* PaverFrontIndex::currentOf(const QRNMeshEdge* edge) const
{
  if (currents.size() <= 8) {
    for (const Current& c : currents)
      if (c.edge == edge)
        return &c;
    return nullptr;
  }
  // The binary search depends on the sorting done by listCurrents(); up to eight entries are
  // simply scanned.
  auto at = std::lower_bound(currents.begin(), currents.end(), Current{edge, nullptr, 0});
  return at != currents.end() && at->edge == edge ? &*at : nullptr;
}

void PaverFrontIndex::listCurrents(const QRNMeshLoop* front)
{
  listed = true;
  currents.clear();
  std::uint64_t ordinal = 0;
  // Loops without a current edge are counted too, so the ordinal is the loop's place in the list.
  for (const QRNMeshLoop* l = front; l; l = l->next, ++ordinal)
    if (l->current)
      currents.push_back({l->current, const_cast<QRNMeshLoop*>(l), ordinal});
  std::sort(currents.begin(), currents.end());
}

bool PaverFrontIndex::walkKey(const QRNMeshEdge* edge, const QRNMeshLoop* front, std::uint64_t& key,
                              QRNMeshLoop*& loop)
{
  // An edge at offset k after its loop's current edge is reached k steps
  // back; one at offset n - k, k steps on. Stepping both ways at once finds
  // the nearer: the first kind (k <= n / 2) comes before the second. Each
  // ring holds one current edge, so near the first loop's (where the paver
  // works) that one is looked for alone before the list of all is made.
  const QRNMeshEdge* head = front->current;
  const std::uint64_t limit = listed ? 0 : 16;
  const QRNMeshEdge* back = edge;
  const QRNMeshEdge* on = edge;
  for (std::uint64_t k = 0; k <= limit && head && (back || on); ++k) {
    if (back == head || (k > 0 && on == head)) {
      // In a ring of 6, offset 2 gets key 2, and offset 3, met both ways at once, gets 3. Offsets
      // 4 and 5 are met 2 and 1 steps on, and get 2^32 + 0xFFFFFFFD and 2^32 + 0xFFFFFFFE, so the
      // keys rise with the offset. The first loop's ordinal is 0 and adds nothing.
      key = back == head ? k : std::uint64_t{1} << 32 | (0xFFFFFFFFull - k);
      loop = const_cast<QRNMeshLoop*>(front);
      return true;
    }
    back = back ? back->previous : nullptr;
    on = on ? on->next : nullptr;
  }
  if (!listed)
    listCurrents(front);
  back = on = edge;
  // No ring of recorded edges is longer than this, so the walk ends even when it meets no current
  // edge.
  const std::uint64_t most = records.size();
  for (std::uint64_t k = 0; k <= most && (back || on); ++k) {
    const Current* c = back ? currentOf(back) : nullptr;
    const bool ahead = !c && k > 0 && on && (c = currentOf(on));
    if (c) {
      // The ordinal sits above bit 32, so every edge of an earlier loop sorts before those of a
      // later one: offset 3 in the second loop gives 2^33 + 3.
      key = c->ordinal << 33 | (ahead ? std::uint64_t{1} << 32 | (0xFFFFFFFFull - k) : k);
      loop = c->loop;
      return true;
    }
    back = back ? back->previous : nullptr;
    on = on ? on->next : nullptr;
  }
  return false;
}

bool PaverFrontIndex::order(const QRNMeshLoop* front)
{
  // Current edges can change between searches, so their list is made anew for each search, and
  // only if walkKey() needs it.
  listed = false;
  if (!front)
    return true;
  keyed.clear();
  for (Record* r : candidates) {
    std::uint64_t key;
    QRNMeshLoop* loop;
    // An edge that reaches no current edge is on no ring of the front: the
    // walk would not meet it either.
    if (walkKey(r->edge, front, key, loop))
      keyed.push_back({key, {loop, r->edge}});
  }
  // The keys restore the walk's order, whatever order the cells gave the candidates in.
  std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [key, hit] : keyed)
    found.push_back(hit);
  return true;
}

void FrontEdits::eraseRing(QRNMeshLoop* loop)
{
  if (index) {
    index->loopsChanged();
    // The edges leave the index before delEdge() runs, while the ring's links can still be
    // followed. The set ends the walk when the ring closes.
    std::unordered_set<QRNMeshEdge*> ring;
    for (QRNMeshEdge* e = loop->current; e && ring.insert(e).second; e = e->next)
      index->erase(e);
  }
  loop->delEdge();
}
