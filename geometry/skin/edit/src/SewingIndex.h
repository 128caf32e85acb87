#pragma once
// A box index under the sewing steps' walks: the steps examine their pairs
// in the order their lists give (Parts of the sewing fix it), and each pair
// starts with the box test, so the index only answers which items of the
// inner list can pass that test, in list order; the others would have been
// rejected by it unchanged. Items are boxes on a uniform grid (cells about
// as wide as the items); an item too far out for that grid's cell numbers
// goes on a coarser one, of the first level (cells 2^20 times as wide a
// level) that numbers it, so that copies at 1e100 meet only their own
// neighbours. An item spanning many cells of the fine grid goes in the
// cells of its short axes alone (a long segment beside others in a row of
// its own); one long on every axis, or too far out, or a box that is not
// finite, is a candidate for every query. Those are asked the box test in
// either order before they are taken, as are the long ones.

#include <SkinForge/ListImpl.h>
#include <SurfKit/QRNBox.h>

#include "SewingCells.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QRNEdge;

namespace SkinSewing {

// What a pair of the walk came to: twins (items of one box and the same
// geometry) answer a pair test alike, so a test that failed on its geometry
// alone fails on the twins that follow, until a pair changes something.
enum class Pair
{
  Acted,             // the pair changed the skin
  NoneByGeometry,    // nothing, from the two geometries alone
  NoneOther,         // nothing, for a reason a twin may not share
  Stop,              // the walk ends (cancelled)
};

template <typename T>
class BoxIndex
{
public:
  struct Item
  {
    T object;
    long long key;  // the item's place in its list: smaller is nearer the front
    bool alive;
    int group;      // the item's twins, itself included
  };
  // The text that makes two items of one box twins; empty: no twins.
  using TwinText = std::function<std::string(T)>;

  // `tolerance`: the box test's (boxes overlap within twice it).
  BoxIndex(const std::vector<std::pair<T, QRNBox>>& items, double tolerance, TwinText twinText = {})
      : margin(2.0 * tolerance), twinText(std::move(twinText))
  {
    // Cells about as wide as a typical item, and no narrower than the test's
    // margin. Items the fine grid holds whatever its cells tell what is
    // typical: those far out go on coarser grids (copies at 1e89 that
    // round to points once made the cells too narrow for the rest).
    const double placeable = kMostCellNumber * std::max(2.0 * margin, 1e-9);
    std::vector<double> widths, farOut;
    for (const auto& [object, box] : items)
      if (finite(box))
        (farthest(box) < placeable ? widths : farOut)
            .push_back(std::max({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z}));
    if (widths.empty())
      widths.swap(farOut);
    double typical = 0.0;
    if (!widths.empty()) {
      std::nth_element(widths.begin(), widths.begin() + static_cast<long>(widths.size() / 2), widths.end());
      typical = widths[widths.size() / 2];
    }
    cell = std::max({typical, 2.0 * margin, 1e-9});
    // Room for what the items fill, so the table is not grown step by step;
    // where they fill their span densely, the span's cells as an array.
    std::size_t placements = 0;
    long long span[2][3] = {{std::numeric_limits<long long>::max(), std::numeric_limits<long long>::max(),
                             std::numeric_limits<long long>::max()},
                            {std::numeric_limits<long long>::min(), std::numeric_limits<long long>::min(),
                             std::numeric_limits<long long>::min()}};
    for (const auto& [object, box] : items) {
      long long lo[3], hi[3];
      if (!box.isEmpty() && cells(box, 0.0, cell, lo, hi)) {
        const long long n = (hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1);
        if (n <= kMostCells) {
          placements += static_cast<std::size_t>(n);
          for (int axis = 0; axis < 3; ++axis) {
            span[0][axis] = std::min(span[0][axis], lo[axis]);
            span[1][axis] = std::max(span[1][axis], hi[axis]);
          }
        }
      }
    }
    if (placements > 0) {
      double spanCells = 1.0;
      for (int axis = 0; axis < 3; ++axis)
        spanCells *= static_cast<double>(span[1][axis] - span[0][axis]) + 1.0;
      if (spanCells <= 4.0 * static_cast<double>(placements) + 1024.0)
        grid.window(span[0], span[1]);
    }
    grid.reserve(placements);
    all.reserve(items.size());
    heads.reserve(items.size());
    groupBoxes.reserve(items.size());
    groupTexts.reserve(items.size());
    groupTextKnown.reserve(items.size());
    seen.reserve(items.size());
    long long key = 0;
    for (const auto& [object, box] : items)
      add(object, box, key++);
    built = all.size();
  }

  // Twins have the very same box, bit for bit.
  static bool sameBits(const QRNBox& a, const QRNBox& b) { return std::memcmp(bits(a).data(), bits(b).data(), 48) == 0; }
  static std::array<double, 6> bits(const QRNBox& b) { return {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z}; }

  // Still as built: nothing added or put out of the walks since, and no
  // geometry text read in building (those read more than the boxes).
  bool asBuilt() const
  {
    if (textsRead || all.size() != built)
      return false;
    for (const Item& it : all)
      if (!it.alive)
        return false;
    return true;
  }
  // The visits' marks as a new index has them.
  void rewind()
  {
    std::fill(seen.begin(), seen.end(), 0u);
    std::fill(done.begin(), done.end(), 0u);
    std::fill(parked.begin(), parked.end(), 0u);
    stamp = 0;
  }

  // An item at the given place, alive.
  int add(T object, const QRNBox& box, long long key)
  {
    const int id = static_cast<int>(all.size());
    long long lo[3], hi[3];
    const int level = box.isEmpty() ? -1 : place(box, lo, hi);
    const bool placed = level >= 0;
    // Only items of the very same box can be twins, and they share their
    // first cell: their geometry records are written when a second item
    // comes with that box.
    if (twinText && placed) {
      const CellTable& table = tableAt(level);
      std::string text;
      for (int at = firstAt(level, lo[0], lo[1], lo[2]); at >= 0; at = table.entry(at).next) {
        const int group = table.entry(at).group;
        if (!sameBits(groupBoxes[static_cast<std::size_t>(group)], box))
          continue;
        if (text.empty()) {
          text = twinText(object);
          textsRead = true;
        }
        if (text.empty() || textOf(group) != text)
          continue;
        all.push_back({object, key, true, group});
        std::vector<int>& members = twinsOf[group];
        if (members.empty())
          members.push_back(heads[static_cast<std::size_t>(group)]);
        members.insert(std::upper_bound(members.begin(), members.end(), key, [&](long long k2, int other) {
                         return k2 < all[static_cast<std::size_t>(other)].key;
                       }),
                       id);
        heads[static_cast<std::size_t>(group)] = members.front();
        return id;
      }
      groupTexts.push_back(text);
    } else {
      groupTexts.emplace_back();
    }
    const int group = static_cast<int>(heads.size());
    heads.push_back(id);
    groupBoxes.push_back(box);
    groupTextKnown.push_back(!groupTexts.back().empty());
    seen.push_back(0);
    all.push_back({object, key, true, group});
    if (box.isEmpty())
      return id;  // overlaps nothing
    if (!placed) {
      if (!placeLong(group, box))
        everywhere.push_back(group);
      return id;
    }
    Span& cellsHeld = heldAt(level);
    for (int axis = 0; axis < 3; ++axis) {
      cellsHeld[0][axis] = std::min(cellsHeld[0][axis], lo[axis]);
      cellsHeld[1][axis] = std::max(cellsHeld[1][axis], hi[axis]);
    }
    for (long long x = lo[0]; x <= hi[0]; ++x)
      for (long long y = lo[1]; y <= hi[1]; ++y)
        for (long long z = lo[2]; z <= hi[2]; ++z) {
          if (level == 0)
            grid.add(x, y, z, code(x, y, z), group);
          else
            far->cells.add(coarseCode(level, x, y, z), group);
        }
    return id;
  }

  Item& item(int id) { return all[static_cast<std::size_t>(id)]; }
  // Items held, dead ones included (ids run from 0).
  int size() const { return static_cast<int>(all.size()); }

  // pair(id) for the live items with keys in [from, to] whose boxes may
  // overlap the query box within the margin, in key order, passing over the
  // twins of an item whose pair failed on geometry until a pair acts;
  // `always` names items visited in their turn all the same (those the
  // pair's other side is bound to, which their twins are not). Items the
  // pairs add are not visited. False when a pair stopped the walk.
  template <typename F>
  bool visit(const QRNBox& box, long long from, long long to, F pair, const std::vector<int>& always = {})
  {
    // Each candidate group's next member (a flow), and the items named
    // always, nearest the front first; the storage is kept for the next
    // visit (a visit from inside a pair takes its own).
    Scratch scratch(*this);
    std::vector<Next>& queue = scratch.queue;
    std::vector<int>& passed = scratch.passed;  // groups whose test failed on geometry, since the last pair that acted
    const auto enqueue = [&](const Next& next) {
      queue.push_back(next);
      std::push_heap(queue.begin(), queue.end(), std::greater<Next>());
    };
    const auto after = [&](int group, long long key) {
      const auto push = [&](int id) {
        const long long k = all[static_cast<std::size_t>(id)].key;
        if (k > key && k <= to)
          enqueue({k, id, true});
      };
      const auto found = twinsOf.empty() ? twinsOf.end() : twinsOf.find(group);
      if (found == twinsOf.end()) {
        push(heads[static_cast<std::size_t>(group)]);
        return;
      }
      std::vector<int>& members = found->second;
      auto it = std::upper_bound(members.begin(), members.end(), key, [&](long long k, int other) {
        return k < all[static_cast<std::size_t>(other)].key;
      });
      // Members put out of the walks (split edges) never come back: the run
      // passed over here leaves the group, so no later visit steps through
      // it again (each split would add one to every later visit's run).
      auto live = it;
      while (live != members.end() && !all[static_cast<std::size_t>(*live)].alive)
        ++live;
      if (live != it)
        it = members.erase(it, live);
      if (it != members.end())
        push(*it);
    };
    ++stamp;
    const auto take = [&](int group) {
      if (seen[static_cast<std::size_t>(group)] == stamp)
        return;
      seen[static_cast<std::size_t>(group)] = stamp;
      after(group, from - 1);
    };
    if (box.isEmpty()) {
      // Overlaps nothing, as the box test finds.
    } else {
      bool all = !box.isFinite();
      const int levels = far ? static_cast<int>(far->levels.size()) : 0;
      for (int level = 0; level <= levels && !all; ++level)
        all = !meet(level, box, take);
      if (all) {
        for (std::size_t group = 0; group < heads.size(); ++group)
          take(static_cast<int>(group));
      } else {
        // Those met by every query are many where long copies lie side by
        // side: one whose box the test refuses in either order is passed
        // over here.
        for (int group : everywhere)
          if (mayOverlap(groupBoxes[static_cast<std::size_t>(group)], box))
            take(group);
        if (longs)
          for (unsigned left = 1; left < 7; ++left)
            if (longs->kinds >> left & 1u)
              meetLong(left, box, take);
      }
    }
    for (int id : always) {
      const Item& it = all[static_cast<std::size_t>(id)];
      if (seen[static_cast<std::size_t>(it.group)] == stamp && it.key >= from && it.key <= to)
        enqueue({it.key, id, false});
    }
    done.resize(all.size(), 0);
    parked.resize(heads.size(), 0);
    while (!queue.empty()) {
      std::pop_heap(queue.begin(), queue.end(), std::greater<Next>());
      const Next next = queue.back();
      queue.pop_back();
      const int id = next.id;
      const int group = all[static_cast<std::size_t>(id)].group;
      const bool isParked = parked[static_cast<std::size_t>(group)] == stamp;
      if (id >= static_cast<int>(done.size()) || done[static_cast<std::size_t>(id)] == stamp ||
          !all[static_cast<std::size_t>(id)].alive || (next.flow && isParked)) {
        if (next.flow && !isParked)
          after(group, next.key);
        continue;
      }
      done[static_cast<std::size_t>(id)] = stamp;
      switch (pair(id)) {
        case Pair::Stop:
          return false;
        case Pair::NoneByGeometry:
          if (!isParked) {
            parked[static_cast<std::size_t>(group)] = stamp;
            passed.push_back(group);
          }
          break;
        case Pair::Acted:
          // What the twins answered may change with what this pair did.
          for (int other : passed) {
            parked[static_cast<std::size_t>(other)] = 0;
            after(other, next.key);
          }
          passed.clear();
          if (next.flow)
            after(group, next.key);
          break;
        case Pair::NoneOther:
          if (next.flow)
            after(group, next.key);
          break;
      }
    }
    return true;
  }

  // The item of an object the index holds, or -1.
  int idOf(T object)
  {
    for (; mapped < all.size(); ++mapped)
      ids[all[mapped].object] = static_cast<int>(mapped);
    const auto found = ids.find(object);
    return found == ids.end() ? -1 : found->second;
  }

private:
  static constexpr long long kMostCells = 64;
  // A coarser level's cells are 2^kLevelBits times as wide.
  static constexpr int kLevelBits = 20;
  // Cell numbers stay below this (exactly held in a double and a long long).
  static constexpr double kMostCellNumber = 1e15;

  // The cells items were placed in, per axis: lowest, highest.
  using Span = long long[2][3];
  // The coarser grids, made at the first item too far out for the fine one
  // (level 0); level k is levels[k - 1].
  struct Coarse
  {
    struct Level
    {
      int power;     // cells cell·2^(kLevelBits·power) wide
      double width;  // of a cell
      Span held = {{std::numeric_limits<long long>::max(), std::numeric_limits<long long>::max(),
                    std::numeric_limits<long long>::max()},
                   {std::numeric_limits<long long>::min(), std::numeric_limits<long long>::min(),
                    std::numeric_limits<long long>::min()}};
    };
    std::vector<Level> levels;
    CellTable cells;  // every level's, by codes mixed with the level's
  };
  // The fine grid's long items, made at the first: by the axes left out of
  // their cells (bit k: axis k), those axes' cell numbers 0 in the codes.
  struct Long
  {
    struct Kind
    {
      Span held = {{std::numeric_limits<long long>::max(), std::numeric_limits<long long>::max(),
                    std::numeric_limits<long long>::max()},
                   {std::numeric_limits<long long>::min(), std::numeric_limits<long long>::min(),
                    std::numeric_limits<long long>::min()}};
      std::vector<int> groups;
    };
    Kind byLeft[7];
    unsigned kinds = 0;  // bit k: byLeft[k] holds items
    CellTable cells;
  };

  struct Next
  {
    long long key;
    int id;
    bool flow;
    bool operator>(const Next& o) const { return key != o.key ? key > o.key : id != o.id ? id > o.id : flow > o.flow; }
  };
  // A visit's working lists, borrowed from the index and given back empty.
  struct Scratch
  {
    explicit Scratch(BoxIndex& index) : index(index)
    {
      if (!index.spare.empty()) {
        queue.swap(index.spare.back().first);
        passed.swap(index.spare.back().second);
        index.spare.pop_back();
      }
    }
    ~Scratch()
    {
      queue.clear();
      passed.clear();
      index.spare.emplace_back(std::move(queue), std::move(passed));
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    BoxIndex& index;
    std::vector<Next> queue;
    std::vector<int> passed;
  };

  static bool finite(const QRNBox& b) { return !b.isEmpty() && b.isFinite(); }

  // The geometry record of a group, from a member still alive (a dead
  // group twins nothing).
  const std::string& textOf(int group)
  {
    const std::size_t g = static_cast<std::size_t>(group);
    if (!groupTextKnown[g]) {
      groupTextKnown[g] = true;
      const auto found = twinsOf.find(group);
      const std::vector<int> single{heads[g]};
      for (int member : found == twinsOf.end() ? single : found->second)
        if (all[static_cast<std::size_t>(member)].alive) {
          groupTexts[g] = twinText(all[static_cast<std::size_t>(member)].object);
          break;
        }
    }
    return groupTexts[g];
  }


  // The cells of the given width the box grown by `grow` covers; false
  // when it cannot be put on that grid (not finite, or too far out).
  static bool cells(const QRNBox& box, double grow, double width, long long lo[3], long long hi[3])
  {
    if (!box.isFinite())
      return false;
    for (int axis = 0; axis < 3; ++axis) {
      const double a = std::floor((box.min[axis] - grow) / width), b = std::floor((box.max[axis] + grow) / width);
      if (!(std::fabs(a) < kMostCellNumber && std::fabs(b) < kMostCellNumber))
        return false;
      lo[axis] = static_cast<long long>(a);
      hi[axis] = static_cast<long long>(b);
    }
    return true;
  }

  // False only where the box test refuses the pair whichever box comes
  // first (a NaN refuses nothing).
  bool mayOverlap(const QRNBox& a, const QRNBox& b) const
  {
    for (int axis = 0; axis < 3; ++axis) {
      if ((a.min[axis] - margin > b.max[axis] || b.min[axis] > a.max[axis] + margin) &&
          (b.min[axis] - margin > a.max[axis] || a.min[axis] > b.max[axis] + margin))
        return false;
    }
    return true;
  }

  // The box's coordinate farthest from the origin, as a distance.
  static double farthest(const QRNBox& box)
  {
    double out = 0.0;
    for (int axis = 0; axis < 3; ++axis)
      out = std::max({out, std::fabs(box.min[axis]), std::fabs(box.max[axis])});
    return out;
  }

  // The level a finite box is placed on, and its cells there; -1 when it
  // spans too many of them (it is then met by every query).
  int place(const QRNBox& box, long long lo[3], long long hi[3])
  {
    int level = 0;
    if (!cells(box, 0.0, cell, lo, hi)) {
      if (!box.isFinite())
        return -1;
      // The first level whose cell numbers hold the box's farthest
      // coordinate: from its binary exponent, one up where rounding leaves
      // it short.
      int power = std::max(1, (std::ilogb(farthest(box)) - std::ilogb(cell) - 49) / kLevelBits);
      while (!cells(box, 0.0, widthOf(power), lo, hi))
        ++power;
      level = levelOf(power);
    }
    return (hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1) <= kMostCells ? level : -1;
  }

  // The cell width of a coarse level (the largest double past the range).
  double widthOf(int power) const
  {
    return std::min(std::ldexp(cell, kLevelBits * power), std::numeric_limits<double>::max());
  }

  // The number of the coarse level, made at its first item.
  int levelOf(int power)
  {
    if (!far)
      far = std::make_unique<Coarse>();
    for (std::size_t k = 0; k < far->levels.size(); ++k)
      if (far->levels[k].power == power)
        return static_cast<int>(k) + 1;
    far->levels.push_back({power, widthOf(power)});
    return static_cast<int>(far->levels.size());
  }
  const typename Coarse::Level& coarseAt(int level) const { return far->levels[static_cast<std::size_t>(level) - 1]; }
  double widthAt(int level) const { return level == 0 ? cell : coarseAt(level).width; }
  const Span& heldAt(int level) const { return level == 0 ? held : coarseAt(level).held; }
  Span& heldAt(int level) { return level == 0 ? held : far->levels[static_cast<std::size_t>(level) - 1].held; }
  const CellTable& tableAt(int level) const { return level == 0 ? grid : far->cells; }

  std::uint64_t coarseCode(int level, long long x, long long y, long long z) const
  {
    return code(x, y, z) ^ static_cast<std::uint64_t>(coarseAt(level).power) * 0xD6E8FEB86659FD93ull;
  }

  // The first entry of a level's cell.
  int firstAt(int level, long long x, long long y, long long z) const
  {
    return level == 0 ? grid.first(x, y, z, code(x, y, z)) : far->cells.first(coarseCode(level, x, y, z));
  }

  // take(group) for the groups placed in the level's cells that the box
  // grown by the margin covers, among the cells items were placed in (a
  // flat drawing's queries touch one layer, not two; a box far out meets
  // only the far cells); false, taking nothing, when those are more cells
  // than the level's table holds.
  template <typename F>
  bool meet(int level, const QRNBox& box, F& take) const
  {
    const double width = widthAt(level);
    const Span& cellsHeld = heldAt(level);
    long long lo[3], hi[3];
    double count = 1.0;
    for (int axis = 0; axis < 3; ++axis) {
      const double a = std::max(std::floor((box.min[axis] - margin) / width), static_cast<double>(cellsHeld[0][axis]));
      const double b = std::min(std::floor((box.max[axis] + margin) / width), static_cast<double>(cellsHeld[1][axis]));
      if (!(a <= b))
        return true;
      lo[axis] = static_cast<long long>(a);
      hi[axis] = static_cast<long long>(b);
      count *= b - a + 1.0;
    }
    const CellTable& table = tableAt(level);
    if (count > static_cast<double>(table.size()))
      return false;
    for (long long x = lo[0]; x <= hi[0]; ++x)
      for (long long y = lo[1]; y <= hi[1]; ++y)
        for (long long z = lo[2]; z <= hi[2]; ++z)
          for (int entry = firstAt(level, x, y, z); entry >= 0; entry = table.entry(entry).next)
            take(table.entry(entry).group);
    return true;
  }

  // A fine-grid item too long to place whole, in the cells of its short
  // axes: the longest axes are left out until the rest span few cells.
  // False when every axis would be (or it has no fine cells).
  bool placeLong(int group, const QRNBox& box)
  {
    long long lo[3], hi[3];
    if (!cells(box, 0.0, cell, lo, hi))
      return false;
    int axes[3] = {0, 1, 2};
    std::stable_sort(axes, axes + 3, [&](int a, int b) { return hi[a] - lo[a] > hi[b] - lo[b]; });
    unsigned left = 0;
    double count = 1.0;
    for (int axis = 0; axis < 3; ++axis)
      count *= static_cast<double>(hi[axis] - lo[axis]) + 1.0;
    for (int k = 0; k < 3 && count > static_cast<double>(kMostCells); ++k) {
      left |= 1u << axes[k];
      count /= static_cast<double>(hi[axes[k]] - lo[axes[k]]) + 1.0;
    }
    if (left == 7u)
      return false;
    if (!longs)
      longs = std::make_unique<Long>();
    typename Long::Kind& at = longs->byLeft[left];
    at.groups.push_back(group);
    longs->kinds |= 1u << left;
    for (int axis = 0; axis < 3; ++axis) {
      if (left >> axis & 1u) {
        lo[axis] = hi[axis] = 0;
        continue;
      }
      at.held[0][axis] = std::min(at.held[0][axis], lo[axis]);
      at.held[1][axis] = std::max(at.held[1][axis], hi[axis]);
    }
    for (long long x = lo[0]; x <= hi[0]; ++x)
      for (long long y = lo[1]; y <= hi[1]; ++y)
        for (long long z = lo[2]; z <= hi[2]; ++z)
          longs->cells.add(longCode(left, x, y, z), group);
    return true;
  }

  // take(group) for the long items placed with the axes `left` left out
  // whose boxes the box test may pass with the query's: those in the cells
  // the query grown by the margin and a cell more covers (rounding in the
  // cell numbers stays inside), or all of them where those cells are more
  // than the items.
  template <typename F>
  void meetLong(unsigned left, const QRNBox& box, F& take) const
  {
    const typename Long::Kind& at = longs->byLeft[left];
    const auto test = [&](int group) {
      if (seen[static_cast<std::size_t>(group)] != stamp && mayOverlap(groupBoxes[static_cast<std::size_t>(group)], box))
        take(group);
    };
    // A few are tested sooner than their cells are found.
    if (at.groups.size() <= static_cast<std::size_t>(kMostCells)) {
      for (int group : at.groups)
        test(group);
      return;
    }
    long long lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    double count = 1.0;
    for (int axis = 0; axis < 3 && count > 0.0; ++axis) {
      if (left >> axis & 1u)
        continue;
      const double a = std::max(std::floor((box.min[axis] - margin) / cell) - 1.0, static_cast<double>(at.held[0][axis]));
      const double b = std::min(std::floor((box.max[axis] + margin) / cell) + 1.0, static_cast<double>(at.held[1][axis]));
      if (!(a <= b)) {
        if (a > b)
          return;
        count = -1.0;  // a NaN: no cells tell
        break;
      }
      lo[axis] = static_cast<long long>(a);
      hi[axis] = static_cast<long long>(b);
      count *= b - a + 1.0;
    }
    if (count < 0.0 || count > static_cast<double>(at.groups.size())) {
      for (int group : at.groups)
        test(group);
      return;
    }
    for (long long x = lo[0]; x <= hi[0]; ++x)
      for (long long y = lo[1]; y <= hi[1]; ++y)
        for (long long z = lo[2]; z <= hi[2]; ++z)
          for (int entry = longs->cells.first(longCode(left, x, y, z)); entry >= 0;
               entry = longs->cells.entry(entry).next)
            test(longs->cells.entry(entry).group);
  }

  static std::uint64_t longCode(unsigned left, long long x, long long y, long long z)
  {
    return code(x, y, z) ^ (static_cast<std::uint64_t>(left) + 1) * 0xA24BAED4963EE407ull;
  }

  static std::uint64_t code(long long x, long long y, long long z)
  {
    const auto mix = [](long long v) { return static_cast<std::uint64_t>(v) * 0x9E3779B97F4A7C15ull; };
    return mix(x) ^ (mix(y) >> 1) ^ (mix(z) << 1) ^ static_cast<std::uint64_t>(z);
  }

  double margin;
  double cell = 1.0;
  TwinText twinText;
  std::vector<Item> all;
  std::vector<int> heads;  // each group's member nearest the front
  std::unordered_map<int, std::vector<int>> twinsOf;  // members in key order, of groups of more than one
  std::vector<unsigned> seen;            // per group
  CellTable grid;  // the fine level's cells
  Span held = {{std::numeric_limits<long long>::max(), std::numeric_limits<long long>::max(),
                std::numeric_limits<long long>::max()},
               {std::numeric_limits<long long>::min(), std::numeric_limits<long long>::min(),
                std::numeric_limits<long long>::min()}};
  std::unique_ptr<Coarse> far;
  std::unique_ptr<Long> longs;
  std::vector<int> everywhere;                               // groups
  std::vector<QRNBox> groupBoxes;
  std::vector<std::string> groupTexts;
  std::vector<bool> groupTextKnown;
  std::vector<unsigned> done;    // per item, the visit's stamp
  std::vector<unsigned> parked;  // per group
  std::vector<std::pair<std::vector<Next>, std::vector<int>>> spare;  // visits' working lists
  std::unordered_map<T, int> ids;  // made when first asked
  std::size_t mapped = 0;
  std::size_t built = 0;    // items the constructor put in
  bool textsRead = false;   // twin texts were read while building
  unsigned stamp = 0;       // of the visit
};

// The list's elements with their boxes, front to back (the index's keys).
template <typename T>
std::vector<std::pair<T, QRNBox>> boxedItems(const ListImpl<T>& list)
{
  std::vector<std::pair<T, QRNBox>> items;
  items.reserve(list.size());
  list.forEach([&](T item) {
    if (item)
      items.emplace_back(item, item->getBox());
  });
  return items;
}

// Keys without an upper bound.
constexpr long long kAnyKey = std::numeric_limits<long long>::max();

// An index over a list kept from one sewing step to the next that asks for
// one: taken again only where it equals the index built now (the same
// objects with the very same boxes in the same order, the same tolerance,
// and the index as built), otherwise built anew. Each step of a sewing
// over the new edges would otherwise build the same index. Every call
// gives the same twin texts.
template <typename T>
class KeptIndex
{
public:
  BoxIndex<T>& over(const ListImpl<T>& list, double tolerance, typename BoxIndex<T>::TwinText twinText)
  {
    std::vector<std::pair<T, QRNBox>> now = boxedItems(list);
    if (index && std::memcmp(&tolerance, &builtTolerance, sizeof tolerance) == 0 && index->asBuilt() &&
        sameItems(now)) {
      index->rewind();
      return *index;
    }
    index.reset();
    index = std::make_unique<BoxIndex<T>>(now, tolerance, std::move(twinText));
    items = std::move(now);
    builtTolerance = tolerance;
    return *index;
  }

private:
  bool sameItems(const std::vector<std::pair<T, QRNBox>>& now) const
  {
    if (now.size() != items.size())
      return false;
    for (std::size_t k = 0; k < now.size(); ++k)
      if (now[k].first != items[k].first || !BoxIndex<T>::sameBits(now[k].second, items[k].second))
        return false;
    return true;
  }

  std::unique_ptr<BoxIndex<T>> index;
  std::vector<std::pair<T, QRNBox>> items;
  double builtTolerance = 0.0;
};

// What a skin keeps for its sewing steps between them.
struct KeptIndexes
{
  KeptIndex<QRNEdge*> freshEdges;

  static KeptIndexes& of(std::shared_ptr<KeptIndexes>& slot)
  {
    if (!slot)
      slot = std::make_shared<KeptIndexes>();
    return *slot;
  }
};

}  // namespace SkinSewing
