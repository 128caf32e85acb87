#pragma once
// A static bounding-box tree over a list of item boxes: `search` gives the items
// whose box overlaps a box or point (within twice the metric's tolerance),
// `nearestSearch` the items that may hold the point nearest to a point or box
// (candidates for the caller to measure exactly). Returned indices are positions in
// the item list, in left-to-right leaf order.
//
// The tree is built lazily on the first query and every public operation holds the
// tree's own re-entrant lock for its whole run, so one tree can be queried from
// several threads. The lock lives in the tree, so making or copying one allocates
// none. Copying or moving reads the source without its lock and assignment locks
// only the target: do not copy, move or assign from a tree while another thread
// assigns to it or runs its first query.
//
// Instantiated for <BoxEuclidean2D, PointEuclidean2D>, <BoxEllipsoidic2D,
// PointEllipsoidic2D> and <Box2D, Point2D>. A handle tree whose items mix the
// metrics throws IncompatibleGeometry while building; an invalid item
// InvalidGeometry; an exception during a build leaves the tree unbuilt.
//
// Items whose box has a NaN or infinite edge (from a point holding one) stay out
// of the sort and the node boxes, where they would hide valid items: they form
// a last leaf that is never merged, tested one by one after the tree.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/QRNReal2D.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace QRN {
namespace ShapeKernel {

template <class Box, class Point>
class SHAPEKERNEL_EXPORT Tree2D
{
public:
  Tree2D();
  explicit Tree2D(const std::vector<Box>& items);
  Tree2D(const Tree2D& other);
  // The items and the built tree taken over; the source keeps no items.
  Tree2D(Tree2D&& other) noexcept;
  Tree2D& operator=(const Tree2D& other);
  ~Tree2D();

  // Drops the built tree; the items stay and the next query builds again.
  void clear();
  // The items replaced by these (moved in, not copied), the tree not built yet:
  // as assigning Tree2D(items).
  void setItems(std::vector<Box>&& items);
  // The items left to an owner that can make them from what it keeps anyway:
  // after deferItems the tree has none until makeDeferredItems has make(items)
  // fill them, once, under the lock. Copies keep the mark and make their own.
  void deferItems();
  template <class Make>
  void makeDeferredItems(const Make& make)
  {
    if (!m_deferred.load(std::memory_order_acquire))
      return;
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_deferred.load(std::memory_order_relaxed))
      return;
    make(m_items);
    m_deferred.store(false, std::memory_order_release);
  }
  std::vector<int> search(const Box& query);
  std::vector<int> search(const Point& p);
  // planar: squared planar distances; otherwise haversine terms on (longitude,
  // latitude) degrees.
  std::vector<int> nearestSearch(const Point& p, bool planar);
  std::vector<int> nearestSearch(const Box& query, bool planar);
  // The union of the items (a copy); the default box of the kind when there are none.
  Box getBoundingBox();

protected:
  void init(const std::vector<Box>& items);

private:
  void computeBoundingBox();
  void doCreate(const Box& box, int node, const std::vector<Box>& items, std::vector<int>& order, int start,
                int count);
  void doSearch(const Box& query, int node, std::vector<int>& result);
  void doNearestSearch(const QRNReal2D& p, int node, bool planar, std::vector<int>& result, double& best,
                       std::vector<double>& distances);
  void doNearestSearch(const Box& query, const QRNReal2D& centre, const double& radius, int node, bool planar,
                       std::vector<int>& result, double& best, std::vector<double>& distances);
  bool isLeaf(int node) const;
  bool isBuilt() const;
  // The answer of an unbuilt plane tree where at most one item overlaps the
  // query (result left empty or holding it), told item by item for a few items,
  // and for the first questions to more; false where the tree must answer.
  bool answerOneByOne(const Box& query, std::vector<int>& result);
  void searchUnsorted(const Box& query, std::vector<int>& result) const;

  std::vector<Box> m_nodes;
  std::vector<int> m_leaf_items;
  // The items with a non-finite edge, in item order (built state, like m_nodes).
  std::vector<int> m_unsorted_items;
  std::vector<Box> m_items;
  std::recursive_mutex m_mutex;
  Box m_bounding_box;
  // Whether m_bounding_box is the union of the items: an unbuilt tree's box is
  // asked for again and again (a short polyline's is never built).
  bool m_box_known = false;
  // Questions an unbuilt tree of many items answered item by item.
  unsigned m_scans = 0;
  std::atomic<bool> m_deferred{false};
};

}  // namespace ShapeKernel
}  // namespace QRN
