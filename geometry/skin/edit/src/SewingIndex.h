#pragma once
// A box index under the sewing steps' walks: the steps examine their pairs
// in the order their lists give (Parts of the sewing fix it), and each pair
// starts with the box test, so the index only answers which items of the
// inner list can pass that test, in list order; the others would have been
// rejected by it unchanged. Items are boxes on a uniform grid (cells about
// as wide as the items); an item spanning many cells, or a box that is not
// finite, is a candidate for every query.

#include <SkinForge/ListImpl.h>
#include <SurfKit/QRNBox.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace SkinSewing {

template <typename T>
class BoxIndex
{
public:
  struct Item
  {
    T object;
    long long key;  // the item's place in its list: smaller is nearer the front
    bool alive;
  };

  // `tolerance`: the box test's (boxes overlap within twice it).
  BoxIndex(const std::vector<std::pair<T, QRNBox>>& items, double tolerance) : margin(2.0 * tolerance)
  {
    // Cells about as wide as a typical item, and no narrower than the test's
    // margin.
    std::vector<double> widths;
    for (const auto& [object, box] : items)
      if (finite(box))
        widths.push_back(std::max({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z}));
    double typical = 0.0;
    if (!widths.empty()) {
      std::nth_element(widths.begin(), widths.begin() + static_cast<long>(widths.size() / 2), widths.end());
      typical = widths[widths.size() / 2];
    }
    cell = std::max({typical, 2.0 * margin, 1e-9});
    long long key = 0;
    for (const auto& [object, box] : items)
      add(object, box, key++);
  }

  // An item at the given place, alive.
  int add(T object, const QRNBox& box, long long key)
  {
    const int id = static_cast<int>(all.size());
    all.push_back({object, key, true});
    seen.push_back(0);
    if (box.isEmpty())
      return id;  // overlaps nothing
    long long lo[3], hi[3];
    if (!cells(box, 0.0, lo, hi) || (hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1) > kMostCells) {
      everywhere.push_back(id);
      return id;
    }
    for (long long x = lo[0]; x <= hi[0]; ++x)
      for (long long y = lo[1]; y <= hi[1]; ++y)
        for (long long z = lo[2]; z <= hi[2]; ++z)
          grid[code(x, y, z)].push_back(id);
    return id;
  }

  Item& item(int id) { return all[static_cast<std::size_t>(id)]; }

  // The live items with keys in [from, to] whose boxes may overlap the query
  // box within the margin, in key order.
  std::vector<int> near(const QRNBox& box, long long from, long long to)
  {
    std::vector<int> out;
    ++stamp;
    const auto take = [&](int id) {
      Item& it = all[static_cast<std::size_t>(id)];
      if (seen[static_cast<std::size_t>(id)] == stamp || !it.alive || it.key < from || it.key > to)
        return;
      seen[static_cast<std::size_t>(id)] = stamp;
      out.push_back(id);
    };
    long long lo[3], hi[3];
    if (box.isEmpty()) {
      // Overlaps nothing, as the box test finds.
    } else if (!cells(box, margin, lo, hi) ||
               (hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1) > static_cast<long long>(grid.size())) {
      for (std::size_t id = 0; id < all.size(); ++id)
        take(static_cast<int>(id));
    } else {
      for (long long x = lo[0]; x <= hi[0]; ++x)
        for (long long y = lo[1]; y <= hi[1]; ++y)
          for (long long z = lo[2]; z <= hi[2]; ++z) {
            const auto found = grid.find(code(x, y, z));
            if (found != grid.end())
              for (int id : found->second)
                take(id);
          }
      for (int id : everywhere)
        take(id);
    }
    std::sort(out.begin(), out.end(), [&](int a, int b) { return all[a].key < all[b].key; });
    return out;
  }

private:
  static constexpr long long kMostCells = 64;

  static bool finite(const QRNBox& b) { return !b.isEmpty() && b.isFinite(); }

  // The cells the box grown by `grow` covers; false when it cannot be put
  // on the grid (not finite, or too far out).
  bool cells(const QRNBox& box, double grow, long long lo[3], long long hi[3]) const
  {
    if (!box.isFinite())
      return false;
    for (int axis = 0; axis < 3; ++axis) {
      const double a = std::floor((box.min[axis] - grow) / cell), b = std::floor((box.max[axis] + grow) / cell);
      if (!(std::fabs(a) < 1e15 && std::fabs(b) < 1e15))
        return false;
      lo[axis] = static_cast<long long>(a);
      hi[axis] = static_cast<long long>(b);
    }
    return true;
  }

  static std::uint64_t code(long long x, long long y, long long z)
  {
    const auto mix = [](long long v) { return static_cast<std::uint64_t>(v) * 0x9E3779B97F4A7C15ull; };
    return mix(x) ^ (mix(y) >> 1) ^ (mix(z) << 1) ^ static_cast<std::uint64_t>(z);
  }

  double margin;
  double cell = 1.0;
  std::vector<Item> all;
  std::vector<unsigned> seen;
  unsigned stamp = 0;
  std::unordered_map<std::uint64_t, std::vector<int>> grid;
  std::vector<int> everywhere;
};

// The list's elements with their boxes, front to back (the index's keys).
template <typename T>
std::vector<std::pair<T, QRNBox>> boxedItems(const ListImpl<T>& list)
{
  std::vector<std::pair<T, QRNBox>> items;
  list.forEach([&](T item) {
    if (item)
      items.emplace_back(item, item->getBox());
  });
  return items;
}

// Keys without an upper bound.
constexpr long long kAnyKey = std::numeric_limits<long long>::max();

}  // namespace SkinSewing
