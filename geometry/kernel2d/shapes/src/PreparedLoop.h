#pragma once
// A plane loop of curves prepared for many point questions: its chain of
// straight edges (segments, polyline sides, and the chords of the other kinds)
// with one vertex per joint, in horizontal bands of the loop's box. A point is
// answered from its band alone: within a distance of a straight edge or an arc,
// enclosed or not (winding of a ray to +x over the edges, arcs corrected by the
// region between arc and chord), or unknown inside the box of a curve of
// another kind, where the curve's own operations must decide.
//
// Built once and read-only afterwards; any number of threads may ask.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/QRNReal2D.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace QRN {
namespace ShapeKernel {
class ArcEuclidean2D;
class SegmentEuclidean2D;

namespace details {

class SHAPEKERNEL_EXPORT PreparedLoop
{
public:
  enum class Place
  {
    Near,      // within the asked distance of a segment, polyline or arc
    Enclosed,  // off the boundary, winding number not 0
    Outside,   // off the boundary, winding number 0
    Unknown    // within the asked distance of the box of a curve of another kind
  };

  // Null when a curve is not of the plane or the loop cannot be read.
  static std::unique_ptr<const PreparedLoop> prepare(const std::vector<Curve2D>& loop);
  // prepare of the handles of these plane segments, in their order, without
  // the handles: the same edges, area, box and bands.
  static std::unique_ptr<const PreparedLoop> prepare(const std::vector<SegmentEuclidean2D>& sides);

  // near: the distance that counts as on the boundary; with near equal to
  // `tolerance` the kernel's point equality decides. At most margin().
  Place locate(const QRNReal2D& p, double near) const;
  // locate of a point the caller has found within near of box(): the same
  // answer without that check asked again.
  Place locateInBox(const QRNReal2D& p, double near) const;
  // The widest near the bands were built for.
  double margin() const { return m_margin; }
  // Whether a straight edge passes within `within` (at most the margin) of both
  // a and b, so of every point between them: locate then finds each of those
  // points near the boundary for any near above within. False leaves it open.
  bool straightEdgeAlong(const QRNReal2D& a, const QRNReal2D& b, double within) const;
  // Exact for segments, polylines and arcs, the others by their chord
  // approximation; positive counter-clockwise.
  double signedArea() const { return m_area; }
  // The loop's box (min x, min y, max x, max y).
  const double* box() const { return m_box; }

  // The signed area of a closed plane loop (as signedArea); false when a curve
  // is not of the plane.
  static bool signedAreaOf(const std::vector<Curve2D>& loop, double& area);

  // What prepare(loop)'s locate(p, near) and signedArea() answer, for a loop
  // asked once: every edge asked, no bands built. False where prepare gives
  // no loop or near is beyond its margin.
  static bool locateOnce(const std::vector<Curve2D>& loop, const QRNReal2D& p, double near, Place& place,
                         double& area);

private:
  // locateOnce of a loop of segments and polylines; false for any other.
  static bool locateStraightOnce(const std::vector<Curve2D>& loop, const QRNReal2D& p, double near, Place& place,
                                 double& area);

  struct Edge
  {
    double ax, ay, bx, by;
    // -1 straight; otherwise the index of the round curve whose chord this is.
    std::int32_t round;
  };
  struct Round
  {
    Curve2D curve;           // keeps the concrete arc alive
    const ArcEuclidean2D* arcImpl;
    double x0, y0, x1, y1;  // its box
    bool arc;
    double cx, cy, r;       // arcs: centre, radius
    bool ccw, circle;
    double sideOfArc;       // arcs: the sign of the arc's middle against its chord
  };

  PreparedLoop() = default;
  // How far build goes: the area alone, the edges with the box and margin,
  // or all with the bands.
  enum class Build
  {
    Area,
    Edges,
    Bands
  };
  bool build(const std::vector<Curve2D>& loop, Build upTo);
  // The box, margin and (up to Bands) bands of the edges read; false where the
  // box is not finite.
  bool finish(Build upTo);
  // build, false where a curve cannot be read (throws).
  bool read(const std::vector<Curve2D>& loop, Build upTo);
  // locate over the edges of p's band, or over every edge (no bands built):
  // the same answer, the edges beyond the band being too far to count.
  // inBox: p is known within near of the box.
  Place placeOf(const QRNReal2D& p, double near, bool everyEdge, bool inBox = false) const;
  void bandsOf(double lo, double hi, std::int64_t& first, std::int64_t& last) const;
  static bool nearEdge(const Edge& e, const QRNReal2D& p, double near);
  // f(i) over the edges of band b, then over those of the tree's nodes above
  // it, until f returns true: whether it did.
  template <class F>
  bool anyInBand(std::int64_t band, const F& f) const
  {
    for (std::uint32_t k = m_offsets[static_cast<std::size_t>(band)]; k < m_offsets[static_cast<std::size_t>(band) + 1];
         ++k)
      if (f(m_entries[k]))
        return true;
    // Most loops have no edge long enough for a node: no walk up the tree.
    if (m_nodeEntries.empty())
      return false;
    for (std::int64_t node = band + m_treeSize; node >= 1; node /= 2)
      for (std::uint32_t k = m_nodeOffsets[static_cast<std::size_t>(node)];
           k < m_nodeOffsets[static_cast<std::size_t>(node) + 1]; ++k)
        if (f(m_nodeEntries[k]))
          return true;
    return false;
  }

  std::vector<Edge> m_edges;
  std::vector<Round> m_rounds;
  double m_box[4] = {0.0, 0.0, 0.0, 0.0};
  double m_area = 0.0;
  double m_margin = 0.0;
  double m_y0 = 0.0, m_bandHeight = 1.0;
  std::int64_t m_bands = 1;
  // No bands: placeOf asks every edge.
  bool m_everyEdge = false;
  // Band b holds the edges m_entries[m_offsets[b] .. m_offsets[b + 1]); edges
  // over many bands are in the nodes of a segment tree over the bands (node n's
  // in m_nodeEntries[m_nodeOffsets[n] .. m_nodeOffsets[n + 1]), leaves from
  // m_treeSize on.
  std::vector<std::uint32_t> m_offsets;
  std::vector<std::uint32_t> m_entries;
  std::int64_t m_treeSize = 1;
  std::vector<std::uint32_t> m_nodeOffsets;
  std::vector<std::uint32_t> m_nodeEntries;
};

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
