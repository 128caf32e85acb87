/*
 * Answers overlap and nearest-candidate questions over a list of boxes with a binary tree stored
 * as an array, for planar, ellipsoidic and either-kind boxes through one traits template. The tree
 * is built from m_items at the first question that needs it, by halving the items along the longer
 * side of their box. Answers are indices into that list. Items with an edge that is not finite
 * cannot be sorted, so they stay out of the nodes and are tried one by one after the descent.
 * Queries may build, so they hold the recursive mutex, and replacing the list discards the nodes.
 */
#include <ShapeKernel/Tree2D.h>

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/WholeTurns.h>

#include "HandleSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace QRN {
namespace ShapeKernel {

namespace {

// How each kind of tree reads and builds its boxes.
template <class Box>
struct TreeBoxTraits;

// Planar boxes are read straight from their corners. unionStart may return the whole first box,
// since extending it by that same box again in the callers' loops changes nothing.
template <>
struct TreeBoxTraits<BoxEuclidean2D>
{
  static QRNReal2D low(const BoxEuclidean2D& b) { return b.m_min; }
  static QRNReal2D high(const BoxEuclidean2D& b) { return b.m_max; }
  static QRNReal2D corner(const BoxEuclidean2D& b, int k) { return b.corner(k).coord(); }
  static QRNReal2D size(const BoxEuclidean2D& b) { return b.size(); }
  static double key(const BoxEuclidean2D& b, int axis)
  {
    return axis == 0 ? (b.m_min.x + b.m_max.x) * 0.5 : (b.m_min.y + b.m_max.y) * 0.5;
  }
  static QRNReal2D sphericalCentre(const BoxEuclidean2D& b) { return b.center().coord(); }
  static QRNReal2D planarCentre(const BoxEuclidean2D& b) { return b.center().coord(); }
  static BoxEuclidean2D pointBox(const BoxEuclidean2D& item) { return BoxEuclidean2D(item.m_min); }
  static BoxEuclidean2D unionStart(const BoxEuclidean2D& first) { return first; }
  static void extend(BoxEuclidean2D& b, const BoxEuclidean2D& item) { b.extend(item); }
  static bool overlaps(const BoxEuclidean2D& a, const BoxEuclidean2D& b) { return a.overlaps(b, -1.0); }
  static bool contains(const BoxEuclidean2D& b, const QRNReal2D& p) { return b.contains(p, -1.0); }
  static BoxEuclidean2D defaultBox() { return BoxEuclidean2D(); }
  static BoxEuclidean2D copyOut(const BoxEuclidean2D& b) { return b; }
  static BoxEuclidean2D boxOf(const PointEuclidean2D& p) { return BoxEuclidean2D(p); }
  static QRNReal2D coordOf(const PointEuclidean2D& p) { return p.coord(); }
};

// A union starts here from one corner of the first box as a point, so callers must extend it by
// the first item too, as their loops from index 0 do. The spherical centre and the sorting key
// come from the stored m_center; the planar centre is the mean of the edges, which puts the low
// and high corners equally far from it.
template <>
struct TreeBoxTraits<BoxEllipsoidic2D>
{
  static QRNReal2D low(const BoxEllipsoidic2D& b) { return b.minCoord().coord(); }
  static QRNReal2D high(const BoxEllipsoidic2D& b) { return b.maxCoord().coord(); }
  static QRNReal2D corner(const BoxEllipsoidic2D& b, int k) { return b.corner(k).coord(); }
  static QRNReal2D size(const BoxEllipsoidic2D& b) { return b.size(); }
  static double key(const BoxEllipsoidic2D& b, int axis) { return axis == 0 ? b.m_center.x : b.m_center.y; }
  static QRNReal2D sphericalCentre(const BoxEllipsoidic2D& b) { return b.m_center; }
  static QRNReal2D planarCentre(const BoxEllipsoidic2D& b) { return (low(b) + high(b)) * 0.5; }
  static BoxEllipsoidic2D pointBox(const BoxEllipsoidic2D& item) { return BoxEllipsoidic2D(item.minCoord()); }
  static BoxEllipsoidic2D unionStart(const BoxEllipsoidic2D& first) { return pointBox(first); }
  static void extend(BoxEllipsoidic2D& b, const BoxEllipsoidic2D& item) { b.extend(item); }
  static bool overlaps(const BoxEllipsoidic2D& a, const BoxEllipsoidic2D& b) { return a.overlaps(b, -1.0); }
  static bool contains(const BoxEllipsoidic2D& b, const QRNReal2D& p) { return b.contains(p, -1.0); }
  static BoxEllipsoidic2D defaultBox() { return BoxEllipsoidic2D(); }
  static BoxEllipsoidic2D copyOut(const BoxEllipsoidic2D& b) { return b; }
  static BoxEllipsoidic2D boxOf(const PointEllipsoidic2D& p) { return BoxEllipsoidic2D(p); }
  static QRNReal2D coordOf(const PointEllipsoidic2D& p) { return p.coord(); }
};

// The kind of box is known only at run time here, so values are read through the handle's own
// methods, and keys and centres through the point that center() returns.
template <>
struct TreeBoxTraits<Box2D>
{
  static QRNReal2D low(const Box2D& b) { return b.minCoord().coord(); }
  static QRNReal2D high(const Box2D& b) { return b.maxCoord().coord(); }
  static QRNReal2D corner(const Box2D& b, int k) { return b.corner(k).coord(); }
  static QRNReal2D size(const Box2D& b) { return b.size(); }
  static double key(const Box2D& b, int axis) { return b.center().coord(axis); }
  static QRNReal2D sphericalCentre(const Box2D& b) { return b.center().coord(); }
  static QRNReal2D planarCentre(const Box2D& b) { return (low(b) + high(b)) * 0.5; }
  static Box2D pointBox(const Box2D& item) { return makeBoundingBox(item.minCoord()); }
  static Box2D unionStart(const Box2D& first) { return pointBox(first); }
  static void extend(Box2D& b, const Box2D& item) { b.extend(item); }
  static bool overlaps(const Box2D& a, const Box2D& b) { return a.overlaps(b, -1.0); }
  static bool contains(const Box2D& b, const QRNReal2D& p) { return b.contains(p, -1.0); }
  static Box2D defaultBox() { return Box2D(); }
  // A new handle on a copy, so that changing the result never changes the tree.
  static Box2D copyOut(const Box2D& b)
  {
    if (b.isEuclidean())
      return Box2D(b.toEuclidean());
    if (b.isEllipsoidic())
      return Box2D(b.toEllipsoidic());
    // A box of neither kind has nothing to copy and gives the default box.
    return Box2D();
  }
  static Box2D boxOf(const Point2D& p) { return makeBoundingBox(p); }
  static QRNReal2D coordOf(const Point2D& p) { return p.coord(); }
};

const double treeDegree = M_PI / 180.0;

// A box the tree can sort and merge: every edge finite.
template <class Box>
bool isSortable(const Box& b)
{
  const QRNReal2D lo = TreeBoxTraits<Box>::low(b);
  const QRNReal2D hi = TreeBoxTraits<Box>::high(b);
  // An infinite edge is refused as well as a NaN: the midpoint of -infinity and +infinity is NaN,
  // and a NaN key breaks the strict ordering that std::sort requires.
  return std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y);
}

// A box with a NaN edge holds no point to measure; an infinite one may.
template <class Box>
bool hasNaNEdge(const Box& b)
{
  const QRNReal2D lo = TreeBoxTraits<Box>::low(b);
  const QRNReal2D hi = TreeBoxTraits<Box>::high(b);
  return std::isnan(lo.x) || std::isnan(lo.y) || std::isnan(hi.x) || std::isnan(hi.y);
}

double treeSquare(double x)
{
  return x * x;
}

// Gives the squared sine of half the angle between two points in degrees, x being the longitude
// and y the latitude. It grows with the distance from 0 for equal points to 1 for opposite ones,
// so distances can be compared without an arcsine. Two points on the equator 90 degrees apart give
// 0.5.
double haversineTerm(const QRNReal2D& a, const QRNReal2D& b)
{
  const double k = M_PI / 180.0;
  return treeSquare(std::sin((b.y - a.y) * k / 2.0))
         + std::cos(b.y * k) * std::cos(a.y * k) * treeSquare(std::sin((b.x - a.x) * k / 2.0));
}

// Rounding can push a sine just past 1 or -1, where std::asin would return NaN; such values are
// taken as the pole.
double asinDeg(double x)
{
  if (x >= 1.0)
    return 90.0;
  if (x <= -1.0)
    return -90.0;
  return std::asin(x) * 180.0 / M_PI;
}

// Measures p against a whole meridian in the same unit as haversineTerm, and gives the latitude of
// the nearest point on it. s is the sine of the angular distance and f its cosine, and (1 - f) / 2
// is the squared sine of half the angle. For p on the equator and delta 60, f is 0.5, the result
// 0.25 and the foot latitude 0.
double meridianDistanceTerm(const QRNReal2D& p, double longitude, double& footLatitude)
{
  double delta = p.x - longitude;
  delta = dropWholeTurns(delta, 360.0);
  // Brings the difference into -180 to 180, the short way round: 350 becomes -10.
  while (delta > 180.0)
    delta -= 360.0;
  while (delta < -180.0)
    delta += 360.0;
  if (std::fabs(delta) >= 90.0) {
    // The nearest point would lie on the opposite half of the great circle. A latitude of 100 is
    // outside any edge, so the caller's test of the foot rejects it, and 1 is the largest term
    // there is.
    footLatitude = 100.0;
    return 1.0;
  }
  const double s = std::cos(p.y * treeDegree) * std::sin(delta * treeDegree);
  const double f = std::sqrt(1.0 - s * s);
  footLatitude = f > 0.0 ? asinDeg(std::sin(p.y * treeDegree) / f) : 100.0;
  return (1.0 - f) / 2.0;
}

// Gives a lower and an upper figure for the distance from p to a node: squared lengths when
// planar, haversine terms otherwise. The two units must not be mixed within one search, as both
// figures are compared with the same best.
template <class Box>
void pointBounds(const Box& node, const QRNReal2D& p, bool planar, double& lower, double& upper)
{
  using T = TreeBoxTraits<Box>;
  const QRNReal2D lo = T::low(node);
  const QRNReal2D hi = T::high(node);
  if (planar) {
    // Nearest and farthest distance along one axis. For an interval from 2 to 5, v 0 gives 2 and
    // 5, while v 3 lies inside and gives 0 and 2.
    auto axis = [](double v, double mn, double mx, double& nearPart, double& farPart) {
      if (v < mn) {
        nearPart = mn - v;
        farPart = mx - v;
      } else if (v > mx) {
        nearPart = v - mx;
        farPart = v - mn;
      } else {
        nearPart = 0.0;
        farPart = std::max(std::fabs(mn - v), std::fabs(mx - v));
      }
    };
    double nx, fx, ny, fy;
    axis(p.x, lo.x, hi.x, nx, fx);
    axis(p.y, lo.y, hi.y, ny, fy);
    lower = nx * nx + ny * ny;
    upper = fx * fx + fy * fy;
    return;
  }
  const double west = lo.x, east = hi.x, south = lo.y, north = hi.y;
  // A node across the 180th meridian has its west edge east of its east edge.
  const bool inverted = west > east;
  // A node from 170 to -170 spans -170 + 360 - 170 = 20 degrees, and a longitude is inside when it
  // is above 170 or below -170.
  const double span = inverted ? east + 360.0 - west : east - west;
  const bool insideLongitudes = inverted ? (p.x > west || p.x < east) : (west < p.x && p.x < east);
  const bool insideLatitudes = south < p.y && p.y < north;
  // Two points are never closer than their difference in latitude, so the nearer of the two
  // parallels bounds the distance from below whatever the longitude.
  auto latitudeBound = [&] {
    return insideLatitudes ? 0.0
                           : std::min(treeSquare(std::sin((p.y - south) * treeDegree / 2.0)),
                                      treeSquare(std::sin((p.y - north) * treeDegree / 2.0)));
  };
  if (span >= 180.0) {
    // Corners say nothing about a node this wide: bound by latitude alone.
    lower = latitudeBound();
    // The term for opposite points, which no distance exceeds.
    upper = 1.0;
    return;
  }
  upper = 0.0;
  double c = std::numeric_limits<double>::max();
  for (int k = 0; k < 4; ++k) {
    const double t = haversineTerm(p, T::corner(node, k));
    upper = std::max(upper, t);
    c = std::min(c, t);
  }
  // Between the two side meridians the shortest way to the node can run along p's own meridian to
  // the nearer parallel, so the latitude difference is enough.
  if (insideLongitudes) {
    lower = std::min(c, latitudeBound());
    return;
  }
  lower = c;
  double foot = 0.0;
  // Beyond the side meridians the nearest point is on a side edge or at a corner. The distance to
  // a meridian counts only when its foot falls strictly between south and north; otherwise the
  // corner minimum stands.
  double t = meridianDistanceTerm(p, west, foot);
  if (t < lower && south < foot && foot < north)
    lower = t;
  t = meridianDistanceTerm(p, east, foot);
  if (t < lower && south < foot && foot < north)
    lower = t;
}

// Centre and radius of a box for the box form of the nearest search.
template <class Box>
void centreAndRadius(const Box& b, bool planar, QRNReal2D& centre, double& radius)
{
  using T = TreeBoxTraits<Box>;
  // The radius is in the unit of centreDistance: the squared half diagonal when planar, else the
  // haversine term of the farthest corner. One corner is enough in the plane because the centre is
  // the mean of the edges.
  if (planar) {
    centre = T::planarCentre(b);
    const QRNReal2D d = centre - T::low(b);
    radius = d.x * d.x + d.y * d.y;
    return;
  }
  centre = T::sphericalCentre(b);
  const QRNReal2D lo = T::low(b), hi = T::high(b);
  const double span = lo.x > hi.x ? hi.x + 360.0 - lo.x : hi.x - lo.x;
  if (span >= 180.0) {
    // Corners say nothing about a box this wide.
    radius = 1.0;
    return;
  }
  radius = -std::numeric_limits<double>::max();
  for (int k = 0; k < 4; ++k)
    radius = std::max(radius, haversineTerm(centre, T::corner(b, k)));
}

double centreDistance(const QRNReal2D& a, const QRNReal2D& b, bool planar)
{
  if (planar)
    return treeSquare(a.x - b.x) + treeSquare(a.y - b.y);
  return haversineTerm(a, b);
}

// Bounds of a box against a query box given by its centre and radius.
template <class Box>
void boxBounds(const Box& b, const QRNReal2D& centre, double radius, bool planar, double& lower, double& upper)
{
  QRNReal2D boxCentre;
  double boxRadius = 0.0;
  centreAndRadius(b, planar, boxCentre, boxRadius);
  const double d = centreDistance(centre, boxCentre, planar);
  const double gap = d - (radius + boxRadius);
  lower = gap > 0.0 ? gap : 0.0;
  upper = d + radius + boxRadius;
}

}  // namespace

template <class Box, class Point>
Tree2D<Box, Point>::Tree2D()
  : m_bounding_box(TreeBoxTraits<Box>::defaultBox())
{
}

// Only stores the list. The nodes are built by the first query that needs them.
template <class Box, class Point>
Tree2D<Box, Point>::Tree2D(const std::vector<Box>& items)
  : m_items(items), m_bounding_box(TreeBoxTraits<Box>::defaultBox())
{
}

template <class Box, class Point>
Tree2D<Box, Point>::Tree2D(const Tree2D& other)
  : m_nodes(other.m_nodes),
    m_leaf_items(other.m_leaf_items),
    m_unsorted_items(other.m_unsorted_items),
    m_items(other.m_items),
    m_bounding_box(other.m_bounding_box),
    m_box_known(other.m_box_known),
    m_deferred(other.m_deferred.load())
{
}

// The deferred flag is handed over with the items, leaving the source without it. The source keeps
// its bounding box, but getBoundingBox looks at the item list first and so does not return it.
template <class Box, class Point>
Tree2D<Box, Point>::Tree2D(Tree2D&& other) noexcept
  : m_nodes(std::move(other.m_nodes)),
    m_leaf_items(std::move(other.m_leaf_items)),
    m_unsorted_items(std::move(other.m_unsorted_items)),
    m_items(std::move(other.m_items)),
    m_bounding_box(other.m_bounding_box),
    m_box_known(other.m_box_known),
    m_deferred(other.m_deferred.exchange(false))
{
}

template <class Box, class Point>
Tree2D<Box, Point>& Tree2D<Box, Point>::operator=(const Tree2D& other)
{
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (this != &other) {
    m_items = other.m_items;
    m_nodes = other.m_nodes;
    m_leaf_items = other.m_leaf_items;
    m_unsorted_items = other.m_unsorted_items;
    m_bounding_box = other.m_bounding_box;
    m_box_known = other.m_box_known;
    // The count of one-by-one scans belongs to the old list, so the new one starts afresh.
    m_scans = 0;
    m_deferred.store(other.m_deferred.load());
  }
  return *this;
}

// Nodes, leaves and unsorted entries describe the old list by index, so they are dropped together
// with it, and the known box and the scan count are reset.
template <class Box, class Point>
void Tree2D<Box, Point>::setItems(std::vector<Box>&& items)
{
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_items = std::move(items);
  m_deferred.store(false);
  m_nodes.clear();
  m_leaf_items.clear();
  m_unsorted_items.clear();
  m_bounding_box = TreeBoxTraits<Box>::defaultBox();
  m_box_known = false;
  m_scans = 0;
}

template <class Box, class Point>
void Tree2D<Box, Point>::deferItems()
{
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // setItems locks the same mutex again, which is why it must be recursive. It also clears the
  // deferred flag, so the flag can only be set afterwards.
  setItems({});
  m_deferred.store(true);
}

template <class Box, class Point>
Tree2D<Box, Point>::~Tree2D() = default;

// Drops the tree but keeps the items and their bounding box, so the next query can build again.
template <class Box, class Point>
void Tree2D<Box, Point>::clear()
{
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_nodes.clear();
  m_leaf_items.clear();
  m_unsorted_items.clear();
}

// With n leaves the array holds 2n - 1 nodes, the children of i being 2i + 1 and 2i + 2, and the
// last n nodes are the leaves. For 3 items there are 5 nodes: node 1 has child 3 and is inner,
// while node 2 would have child 5 and is a leaf.
template <class Box, class Point>
bool Tree2D<Box, Point>::isLeaf(int node) const
{
  return 2 * node + 1 >= static_cast<int>(m_nodes.size());
}

// Both lists count, since a list in which no item is sortable has no nodes once built.
template <class Box, class Point>
bool Tree2D<Box, Point>::isBuilt() const
{
  return !m_nodes.empty() || !m_unsorted_items.empty();
}

// Builds the nodes for the given list. The searches look up unsorted items in m_items by the
// indices kept here, so the list passed must match m_items.
template <class Box, class Point>
void Tree2D<Box, Point>::init(const std::vector<Box>& items)
{
  using T = TreeBoxTraits<Box>;
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  clear();
  const int n = static_cast<int>(items.size());
  if (n == 0)
    return;
  try {
    Box bound = T::unionStart(items[0]);
    for (const Box& item : items)
      T::extend(bound, item);
    // This box covers the whole list, unsortable items included, unlike the root's box.
    m_bounding_box = bound;
    m_box_known = true;
    std::vector<int> order;
    order.reserve(n);
    std::vector<int> unsorted;
    for (int i = 0; i < n; ++i)
      (isSortable(items[i]) ? order : unsorted).push_back(i);
    const int sortable = static_cast<int>(order.size());
    if (sortable > 0) {
      // The root holds the sortable items only.
      Box root = sortable == n ? m_bounding_box : T::unionStart(items[order[0]]);
      if (sortable < n)
        for (int i : order)
          T::extend(root, items[i]);
      // Sized in full before the build, because the recursion writes nodes and leaves by index and
      // not in array order.
      m_nodes.assign(2 * sortable - 1, T::defaultBox());
      m_leaf_items.assign(sortable, 0);
      doCreate(root, 0, items, order, 0, sortable);
    }
    m_unsorted_items.swap(unsorted);
  } catch (...) {
    // A failed build leaves the tree unbuilt.
    m_nodes.clear();
    m_leaf_items.clear();
    m_unsorted_items.clear();
    throw;
  }
}

// Forms the same union as init without building nodes, for callers who want only the box.
template <class Box, class Point>
void Tree2D<Box, Point>::computeBoundingBox()
{
  using T = TreeBoxTraits<Box>;
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_items.empty())
    return;
  Box bound = T::unionStart(m_items[0]);
  for (const Box& item : m_items)
    T::extend(bound, item);
  m_bounding_box = bound;
  m_box_known = true;
}

namespace {

// The nodes below `node` of the items order[start, start + count), whose box is
// `box`; keys[axis][i] is item i's sorting key along the axis, read once.
template <class Box>
void buildNodes(const Box& box, int node, const std::vector<Box>& items, const std::vector<double> (&keys)[2],
                std::vector<int>& order, int start, int count, std::vector<Box>& nodes, std::vector<int>& leaves)
{
  using T = TreeBoxTraits<Box>;
  nodes[node] = box;
  const int n = static_cast<int>(leaves.size());
  if (count == 1) {
    // Leaves take the last n places of the node array, so node n - 1 is leaf 0.
    leaves[node - (n - 1)] = order[start];
    return;
  }
  const QRNReal2D size = T::size(box);
  // Splitting across the longer side keeps the child boxes compact; equal sides split along y.
  const int axis = size.y >= size.x ? 1 : 0;
  const std::vector<double>& key = keys[axis];
  // Keys strictly rising are sorted already and strictly falling ones sorted
  // backwards (mostly so along a chain of sides): without ties the sorted order
  // is the only one, so the sort would give the same.
  int* const first = order.data() + start;
  bool rising = true;
  bool falling = true;
  for (int k = 1; k < count && (rising || falling); ++k) {
    const double a = key[first[k - 1]], b = key[first[k]];
    rising = rising && a < b;
    falling = falling && b < a;
  }
  if (falling)
    std::reverse(first, first + count);
  else if (!rising)
    std::sort(first, first + count, [&](int a, int b) { return key[a] < key[b]; });
  int m = 1;
  while (m * 2 <= count)
    m *= 2;
  // m is the largest power of two not above count. The split fills the lowest level from the left,
  // so that the nodes take exactly the array places 0 to 2n - 2: 5 items split into 3 and 2, 7
  // into 4 and 3. Another split would send children past the end of the array.
  const int left = std::min(m, count - m / 2);
  const int right = count - left;
  // Child boxes are formed anew from their items, so each fits its own items and not half of the
  // parent's box.
  Box leftBox = T::pointBox(items[first[0]]);
  for (int k = 0; k < left; ++k)
    T::extend(leftBox, items[first[k]]);
  Box rightBox = T::pointBox(items[first[left]]);
  for (int k = left; k < count; ++k)
    T::extend(rightBox, items[first[k]]);
  // A child of one item is its leaf, set here rather than by a call of its own
  // (half the nodes are leaves).
  const auto child = [&](const Box& childBox, int c, int from, int size) {
    if (size == 1) {
      nodes[c] = childBox;
      leaves[c - (n - 1)] = order[from];
    } else {
      buildNodes(childBox, c, items, keys, order, from, size, nodes, leaves);
    }
  };
  child(leftBox, 2 * node + 1, start, left);
  child(rightBox, 2 * node + 2, start + left, right);
}

}  // namespace

template <class Box, class Point>
void Tree2D<Box, Point>::doCreate(const Box& box, int node, const std::vector<Box>& items, std::vector<int>& order,
                                  int start, int count)
{
  using T = TreeBoxTraits<Box>;
  // The keys of the items built on, as the sorts compare them.
  std::vector<double> keys[2];
  // Keys are looked up by item number, not by position in order, so there is a place for each
  // item. Those of unsortable items stay 0 and are not read.
  for (std::vector<double>& k : keys)
    k.resize(items.size());
  for (int k = start; k < start + count; ++k) {
    const int i = order[k];
    keys[0][i] = T::key(items[i], 0);
    keys[1][i] = T::key(items[i], 1);
  }
  buildNodes(box, node, items, keys, order, start, count, m_nodes, m_leaf_items);
}

template <class Box, class Point>
std::vector<int> Tree2D<Box, Point>::search(const Box& query)
{
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::vector<int> result;
  if (m_items.empty())
    return result;
  // The short way is tried only while there is no tree; when it declines, the tree is built and
  // serves the later questions too.
  if (!isBuilt()) {
    if (answerOneByOne(query, result))
      return result;
    init(m_items);
  }
  if (!m_nodes.empty())
    doSearch(query, 0, result);
  // Unsorted items come after the tree's, and this also runs when there are no nodes at all.
  searchUnsorted(query, result);
  return result;
}

template <class Box, class Point>
bool Tree2D<Box, Point>::answerOneByOne(const Box& query, std::vector<int>& result)
{
  // A plane tree holds exactly the items whose box overlaps the query's: its
  // node boxes are their items' unions and the test keeps to them. So the
  // answer of one item or none is the tree's, in any order, and a few items
  // tried one by one give it without the build (most questions to a short
  // polyline's sides meet one side at most). Two or more are left to the tree,
  // whose leaf order they come in. The first questions to a long list are
  // scanned too (a result's merged outline asked by the few curves meeting
  // it): four scans cost about a tenth of its build, which a tree asked more
  // still gets; below kScannedFrom items the build costs little more.
  constexpr std::size_t kTriedOneByOne = 64;
  constexpr std::size_t kScannedFrom = 256;
  constexpr unsigned kScansBeforeBuild = 4;
  if constexpr (std::is_same<Box, BoxEuclidean2D>::value) {
    // Up to 64 items are scanned at each question while unbuilt. From 65 to 255 the tree is built
    // at once, and from 256 on only after four scans.
    if (m_items.size() > kTriedOneByOne) {
      if (m_items.size() < kScannedFrom || m_scans >= kScansBeforeBuild)
        return false;
      ++m_scans;
    }
    int found = -1;
    for (std::size_t i = 0; i < m_items.size(); ++i)
      if (TreeBoxTraits<Box>::overlaps(query, m_items[i])) {
        // A second hit gives the question up before anything is written to result, so the tree
        // search starts from an empty list.
        if (found >= 0)
          return false;
        found = static_cast<int>(i);
      }
    if (found >= 0)
      result.push_back(found);
    return true;
  }
  return false;
}

template <class Box, class Point>
void Tree2D<Box, Point>::searchUnsorted(const Box& query, std::vector<int>& result) const
{
  for (int i : m_unsorted_items)
    if (TreeBoxTraits<Box>::overlaps(query, m_items[i]))
      result.push_back(i);
}

template <class Box, class Point>
std::vector<int> Tree2D<Box, Point>::search(const Point& p)
{
  return search(TreeBoxTraits<Box>::boxOf(p));
}

// Recurses into the left child and loops on the right one, so hits come in leaf order from left to
// right. A leaf's own box is tested before its item is reported.
template <class Box, class Point>
void Tree2D<Box, Point>::doSearch(const Box& query, int node, std::vector<int>& result)
{
  const int n = static_cast<int>(m_leaf_items.size());
  while (TreeBoxTraits<Box>::overlaps(query, m_nodes[node])) {
    if (isLeaf(node)) {
      result.push_back(m_leaf_items[node - (n - 1)]);
      return;
    }
    doSearch(query, 2 * node + 1, result);
    node = 2 * node + 2;
  }
}

namespace {

// An item of the last leaf, measured like a leaf of the tree.
void keepUnsortedCandidate(int item, double lower, double upper, std::vector<int>& result, double& best,
                           std::vector<double>& distances)
{
  // The sine of an infinite edge is NaN. Such an item counts as possibly at distance 0 and remains
  // a candidate.
  if (std::isnan(lower))
    lower = 0.0;
  if (upper < best)
    best = upper;
  result.push_back(item);
  distances.push_back(lower);
}

// Room for the candidates a nearest search mostly keeps, taken once rather
// than grown a push at a time.
void reserveForCandidates(std::vector<int>& result, std::vector<double>& distances, std::size_t items)
{
  const std::size_t room = std::min<std::size_t>(items, 16);
  result.reserve(room);
  distances.reserve(room);
}

// Candidates kept early were judged against a larger best, so all are compared again with the
// final one. Ties stay, and the order is preserved.
void keepNearCandidates(std::vector<int>& result, const std::vector<double>& distances, double best)
{
  // In place, in order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < result.size(); ++i)
    if (!(distances[i] > best))
      result[kept++] = result[i];
  result.resize(kept);
}

}  // namespace

// Returns candidates and not the nearest item itself: those whose lower figure does not exceed the
// smallest upper figure met. The caller has to measure them exactly.
template <class Box, class Point>
std::vector<int> Tree2D<Box, Point>::nearestSearch(const Point& p, bool planar)
{
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::vector<int> result;
  std::vector<double> distances;
  double best = std::numeric_limits<double>::max();
  if (!m_items.empty()) {
    if (!isBuilt())
      init(m_items);
    reserveForCandidates(result, distances, m_items.size());
    const QRNReal2D q = TreeBoxTraits<Box>::coordOf(p);
    if (!m_nodes.empty())
      doNearestSearch(q, 0, planar, result, best, distances);
    // These run after the descent with the same best, so they can still rule out candidates from
    // the tree.
    for (int i : m_unsorted_items) {
      if (hasNaNEdge(m_items[i]))
        continue;
      double lower = 0.0, upper = 0.0;
      pointBounds(m_items[i], q, planar, lower, upper);
      keepUnsortedCandidate(i, lower, upper, result, best, distances);
    }
  }
  keepNearCandidates(result, distances, best);
  return result;
}

// Takes the same path as the point form, with the query reduced once to a centre and radius that
// serve every node and unsorted item.
template <class Box, class Point>
std::vector<int> Tree2D<Box, Point>::nearestSearch(const Box& query, bool planar)
{
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::vector<int> result;
  std::vector<double> distances;
  double best = std::numeric_limits<double>::max();
  if (!m_items.empty()) {
    if (!isBuilt())
      init(m_items);
    reserveForCandidates(result, distances, m_items.size());
    QRNReal2D centre;
    double radius = 0.0;
    centreAndRadius(query, planar, centre, radius);
    if (!m_nodes.empty())
      doNearestSearch(query, centre, radius, 0, planar, result, best, distances);
    for (int i : m_unsorted_items) {
      if (hasNaNEdge(m_items[i]))
        continue;
      double lower = 0.0, upper = 0.0;
      boxBounds(m_items[i], centre, radius, planar, lower, upper);
      keepUnsortedCandidate(i, lower, upper, result, best, distances);
    }
  }
  keepNearCandidates(result, distances, best);
  return result;
}

template <class Box, class Point>
void Tree2D<Box, Point>::doNearestSearch(const QRNReal2D& p, int node, bool planar, std::vector<int>& result,
                                         double& best, std::vector<double>& distances)
{
  const int n = static_cast<int>(m_leaf_items.size());
  for (;;) {
    double lower = 0.0, upper = 0.0;
    pointBounds(m_nodes[node], p, planar, lower, upper);
    // best is lowered before the node is tested, so a node can tighten the limit it is judged by.
    // With best at 9, a node whose lower figure is 10 is dropped with all below it.
    if (upper < best)
      best = upper;
    if (lower > best)
      return;
    if (isLeaf(node)) {
      result.push_back(m_leaf_items[node - (n - 1)]);
      distances.push_back(lower);
      return;
    }
    // The right child goes first when it contains p, as it is then likely to lower best soon and
    // spare the other side. An inner node has two children, so the index is within the array.
    const bool rightFirst = TreeBoxTraits<Box>::contains(m_nodes[2 * node + 2], p);
    const int first = rightFirst ? 2 * node + 2 : 2 * node + 1;
    const int second = rightFirst ? 2 * node + 1 : 2 * node + 2;
    doNearestSearch(p, first, planar, result, best, distances);
    // The second child is handled by the loop, and only after the first, so it is tested against
    // the best the first one left.
    node = second;
  }
}

template <class Box, class Point>
void Tree2D<Box, Point>::doNearestSearch(const Box& query, const QRNReal2D& centre, const double& radius, int node,
                                         bool planar, std::vector<int>& result, double& best,
                                         std::vector<double>& distances)
{
  const int n = static_cast<int>(m_leaf_items.size());
  for (;;) {
    double lower = 0.0, upper = 0.0;
    boxBounds(m_nodes[node], centre, radius, planar, lower, upper);
    if (upper < best)
      best = upper;
    if (lower > best)
      return;
    if (isLeaf(node)) {
      result.push_back(m_leaf_items[node - (n - 1)]);
      distances.push_back(lower);
      return;
    }
    // The query box itself only decides which child goes first; the pruning works on centre and
    // radius.
    const bool rightFirst = TreeBoxTraits<Box>::overlaps(m_nodes[2 * node + 2], query);
    const int first = rightFirst ? 2 * node + 2 : 2 * node + 1;
    const int second = rightFirst ? 2 * node + 1 : 2 * node + 2;
    doNearestSearch(query, centre, radius, first, planar, result, best, distances);
    node = second;
  }
}

template <class Box, class Point>
Box Tree2D<Box, Point>::getBoundingBox()
{
  using T = TreeBoxTraits<Box>;
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_items.empty())
    return T::defaultBox();
  // Asking for the box does not build the tree. The union is formed once and remembered in
  // m_box_known, unless init has already done so.
  if (!isBuilt() && !m_box_known)
    computeBoundingBox();
  return T::copyOut(m_bounding_box);
}

// The member templates are defined in this source file, so the pairs in use are instantiated here.
// A further kind of box needs its own TreeBoxTraits and a line here.
template class Tree2D<BoxEuclidean2D, PointEuclidean2D>;
template class Tree2D<BoxEllipsoidic2D, PointEllipsoidic2D>;
template class Tree2D<Box2D, Point2D>;

}  // namespace ShapeKernel
}  // namespace QRN
