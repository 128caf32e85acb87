#pragma once
// Meshes one patch without an advancing front: the boundary chain of the
// patch's edge meshes and the placer's inner points, mapped into the
// placer's working plane, go through a constrained Delaunay triangulation;
// a ranked flipping of diagonals and an optional merging into
// quadrilaterals follow, and the result becomes elements of the patch mesh.

#include <SkinForge/PointPlacer.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>
#include <set>
#include <vector>

class QRNMesh2DSettings;
class QRNMeshVert;
class QRNSkin;

class SKINFORGE_EXPORT AdaptiveMesher : public AdaptiveMesherSettings
{
public:
  using Settings = AdaptiveMesherSettings;

  struct Statistics
  {
    std::int32_t num_vertices = 0;
    std::int32_t num_elements = 0;
    std::int32_t num_rejected = 0;
    std::int32_t num_flips = 0;
    double total_time = 0.0;  // processor clock ticks
    std::vector<double> step_times;
  };

  struct PatchMeshVert
  {
    QRNReal2D param;  // on the surface, not in the working plane
    QRNMeshVert* v = nullptr;
  };

  struct PatchMeshElem
  {
    std::int32_t corner[4] = {-1, -1, -1, -1};  // fourth -1: a triangle; first -1: deleted
    double deviation = 0.0;
  };

  // The edge record of the flipping.
  struct FlipEdge
  {
    std::int32_t end0 = -1, end1 = -1;
    std::int32_t tri0 = -1, tri1 = -1;
    std::int32_t opp0 = -1, opp1 = -1;
    std::int32_t nb0 = -1, nb1 = -1, nb2 = -1, nb3 = -1;
    double dev0 = 0.0, dev1 = 0.0;
    double flip_dev0 = 0.0, flip_dev1 = 0.0;
    double score = 0.0;
    double length2 = 0.0, diagonal2 = 0.0;
    double quad_score = 0.0;
    bool fixed = true;
  };

  AdaptiveMesher();
  AdaptiveMesher(QRNPatch& patch, const PointPlacer& placer);
  AdaptiveMesher(const AdaptiveMesher& other);
  AdaptiveMesher& operator=(const AdaptiveMesher& other);
  ~AdaptiveMesher();

  void set_patch(QRNPatch& patch);
  void set_placer(const PointPlacer& placer);
  void set_quad(bool on, double length);
  void copy_settings(const QRNMesh2DSettings& settings);
  // True when at least one element was inserted.
  bool mesh(QRNComputation& computation);
  const Statistics& get_stats() const { return stats; }
  void reset_stats();

  const PointPlacer* get_placer() const { return placer; }
  double get_quad_length() const { return quad_length; }
  const std::vector<PatchMeshVert>& get_verts() const { return verts; }
  const std::vector<PatchMeshElem>& get_elems() const { return elems; }
  const std::vector<std::int32_t>& get_segments() const { return segments; }

  // 0 for 0; in [lo, hi) for x > 0 and in (-hi, -lo] for x < 0, so that
  // scores of different bands never mix.
  static double band(double x, double lo, double hi);

private:
  struct ByVertex
  {
    const std::vector<PatchMeshVert>* verts;
    bool operator()(std::int32_t a, std::int32_t b) const;
  };
  struct ByCoordinate
  {
    const std::vector<PatchMeshVert>* verts;
    const PointPlacer* placer;
    bool operator()(std::int32_t a, std::int32_t b) const;
  };
  using VertexSet = std::set<std::int32_t, ByVertex>;
  using CoordinateSet = std::set<std::int32_t, ByCoordinate>;
  struct Flipper;

  bool close_to_boundary(QRNReal3D point, double distance) const;
  std::int32_t push_back_if_not_there(const PatchMeshVert& pv, VertexSet& byVertex, CoordinateSet& byCoordinate);
  void flipBadEdges(Statistics& statistics, AdaptivePointPlacer& placer, QRNComputation& computation);
  // The hole point of the chain segments[start, end), false when none.
  bool holePoint(std::size_t start, std::size_t end, const std::vector<QRNReal2D>& plane, QRNReal2D& point) const;
  double triangleDeviation(std::int32_t a, std::int32_t b, std::int32_t c) const;

  PointPlacer* placer = nullptr;
  double quad_length = -1.0;
  Statistics stats;
  std::vector<PatchMeshVert> verts;
  std::vector<PatchMeshElem> elems;
  std::vector<std::int32_t> segments;
};
