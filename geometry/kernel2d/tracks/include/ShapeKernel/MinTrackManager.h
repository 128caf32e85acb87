#pragma once
// The minimal track manager: a corridor polygon partitioned once into labelled
// triangles and rectangles, then queried for the length of the shortest path
// inside the corridor from a point to a reference track, and for that path.
// Planar only. A manager is built by one thread; its queries only read it.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/QRNReal2D.h>

#include <cstdint>
#include <limits>
#include <list>
#include <vector>

namespace QRN {
namespace ShapeKernel {

struct Triangolo;
struct Rettangolo;

// A labelled corridor vertex. `D()` is the length of the shortest path to the
// track (+infinity while unknown); `parent` the next vertex on it.
class SHAPEKERNEL_EXPORT Vertex
{
public:
  Vertex() = default;
  Vertex(double px, double py) : x(px), y(py) {}
  explicit Vertex(const QRNReal2D& p) : x(p.x), y(p.y) {}

  double D() const { return m_d; }
  void D(double d) { m_d = d; }

  // Strict counter-clockwise test of v against this vertex, seen from the origin.
  bool operator%(Vertex v) const { return x * v.y - y * v.x > 0.0; }

  bool belongsToTriangle(const Triangolo& t) const;
  bool belongsToRectangle(const Rettangolo& r) const;

  QRNReal2D coord() const { return QRNReal2D(x, y); }

  double x = 0.0;
  double y = 0.0;

private:
  double m_d = std::numeric_limits<double>::infinity();

public:
  std::int32_t status = 0;  // 0 untouched, 1/2 pocket entry forward/backward, -1 extension hit
  Vertex* parent = nullptr;
  std::int32_t leg = -1;
  std::int32_t depth = 0;
};

// a.x * b.y - a.y * b.x > 0, strictly.
SHAPEKERNEL_EXPORT bool crossPositive(const QRNReal2D& a, const QRNReal2D& b);

struct SHAPEKERNEL_EXPORT Triangolo
{
  Vertex* apex = nullptr;  // into the building manager's boundary or extraVertices
  Vertex cornerB;
  Vertex cornerC;
};

// Counter-clockwise footA -> cornerA -> cornerB -> footB; footA-footB on the leg.
struct SHAPEKERNEL_EXPORT Rettangolo
{
  Vertex footA;
  Vertex cornerA;
  Vertex cornerB;
  Vertex footB;
  std::int32_t leg = -1;
};

struct MinTrackManagerProbe;

class SHAPEKERNEL_EXPORT MinTrackManager
{
public:
  using Ring = std::list<Vertex*>;
  using RingPos = Ring::iterator;

  // Every factory reports any failure as MinTrackManagerFail "Error in minimum
  // track computation"; the caller owns the result (delete).
  // Boundary-track mode: the track is the closing chain of `legCount` edges.
  static MinTrackManager* Init(const std::vector<Point2D>& corridor, int legCount, bool keepOrder);
  // Two-point mode: one leg from `from` to `to`.
  static MinTrackManager* Init(const std::vector<Point2D>& corridor, const Point2D& from, const Point2D& to,
                               bool keepOrder);
  // Multi-leg mode: a leg between each pair of consecutive waypoints (at least two).
  static MinTrackManager* Init(const std::vector<Point2D>& corridor, const std::vector<Point2D>& waypoints,
                               bool keepOrder);
  // Chooses the boundary-track or the multi-leg mode from where the track lies;
  // fewer than two track points fail.
  static MinTrackManager* Init(const std::vector<QRNReal2D>& corridor, const std::vector<QRNReal2D>& track,
                               double width, bool keepOrder);

  MinTrackManager(const MinTrackManager& other);
  MinTrackManager& operator=(const MinTrackManager& other);
  ~MinTrackManager();

  // -1 when q is not covered and useBoundary is false. With useBoundary an
  // uncovered q answers its nearest boundary point's distance, without |q - p|.
  double ComputeMinDist(const QRNReal2D& q, bool useBoundary) const;
  std::vector<double> GetMinDistance(const std::vector<QRNReal2D>& points, bool useBoundary) const;
  // From q (or, through the boundary fallback, from q's boundary point) to the track.
  std::vector<QRNReal2D> RetrieveTrack(const QRNReal2D& q, bool useBoundary) const;
  std::vector<std::vector<QRNReal2D>> RetrieveTrack(const std::vector<QRNReal2D>& points, bool useBoundary) const;
  // The track of the obstacle point nearest to the track; empty when none.
  std::vector<QRNReal2D> RetrieveExtendedObstacleTrack(const std::vector<QRNReal2D>& obstacle) const;

  // Exported ring helpers that nothing inside the library calls.
  RingPos insertVertexInBoundary(Ring& ring, Vertex* v) const;
  void MakeTempBoundary(RingPos entry, Ring& pocket, Ring& ring, int leg) const;

protected:
  MinTrackManager(int count, const Point2D* points, int legCount, bool keepOrder);
  MinTrackManager(const std::vector<Point2D>& corridor, const Point2D& from, const Point2D& to, bool keepOrder);
  MinTrackManager(const std::vector<Point2D>& corridor, const std::vector<Point2D>& waypoints, bool keepOrder);

  static Vertex projectOnSegment(const Vertex& a, const Vertex& b, const Vertex& p);

  double ComputeMinDist(const Point2D& q, bool useBoundary) const;
  std::vector<double> GetMinDistance(const std::vector<Point2D>& points, bool useBoundary) const;
  int GetMinDistanceMany(int count, const Point2D* points, double* distances, bool useBoundary) const;
  std::vector<Point2D> RetrieveTrack(const Point2D& q, bool useBoundary) const;
  int CalcMinTrackMany(const Point2D* q) const;
  int RetrieveTrackMany(const Point2D* q, Point2D* track, bool useBoundary) const;

private:
  friend struct MinTrackManagerProbe;

  MinTrackManager(const std::vector<Point2D>& corridor, int legCount, bool keepOrder);

  void buildRing(const std::vector<Point2D>& corridor, bool keepOrder);
  void InitCorridor();
  bool Check() const;
  void copyFrom(const MinTrackManager& other);
  void release();

  // Ring predicates.
  static bool Intersect(const Vertex* a, const Vertex* b, const Vertex* c, const Vertex* d);
  static bool IntersectPoint(const Vertex* a, const Vertex* b, const Vertex* c, const Vertex* d, Vertex* out);
  bool IntersectBoundary(const Vertex* a, const Vertex* b, double tol) const;
  bool IntersectBoundary(const Vertex* a, const Vertex* b, Ring& ring, double tol) const;
  static bool CheckIfOnBoundary(const Vertex* v, double tol, const std::list<Vertex>& ring);
  static bool CheckIfOnBoundary(const Vertex* v, const Ring& ring, double tol);
  static bool CheckIfInside(const Vertex* v, const std::list<Vertex>& ring);
  static bool CheckIfInside(const Vertex* v, const Ring& ring);
  static bool IsAutoIntersecting(std::list<Vertex>& ring);
  static bool IsAutoIntersecting(Ring& ring);
  static bool IsAutoIntersecting(Ring& ring, RingPos a, RingPos b);
  static bool HasLessIntersections(Ring& ring, RingPos a, RingPos b);
  static bool IntersectBoundaryInAnyWay(const Vertex* a, const Vertex* b, Ring& ring);
  static bool IntersectPrevBoundary(RingPos& a, RingPos& b, Ring& ring);
  static bool IsLocallyInside(RingPos a, RingPos b);
  bool IntersectLineWithBoundary(const Vertex& from, const Vertex& to, Vertex& out, Ring& ring, int leg) const;
  bool ThrowLine(const Vertex& origin, const Vertex& direction, Vertex& out, Ring& ring, int leg) const;
  bool IntersectLineWithBoundary(const Vertex& from, const Vertex& to, Vertex& hit) const;
  bool ThrowLine(const Vertex& from, const Vertex& direction, Vertex& hit) const;
  QRNReal2D ProjectOnBoundary(const QRNReal2D& p) const;
  void RefreshChildren(Vertex* v);
  static void ResetStatus(Ring& ring);
  static bool IteratorMin(RingPos a, RingPos b, Ring& ring);
  static int IteratorDifference(RingPos a, RingPos b, Ring& ring);
  static bool IsBetterPair(RingPos a, RingPos b, RingPos a0, RingPos b0, Ring& ring);

  // Partitions.
  int PartitionCorridor();
  int PartitionCorridor(Ring& ring);
  bool MakeTriangles(Ring& ring, int leg);
  void relax(Vertex* apex, Vertex* v, bool refresh);
  RingPos addVertex(const Vertex& v, Ring& working);

  // Splitting.
  bool SplitBoundary(Ring& ring, Ring& cutOff, bool withTrack);
  bool FindFirstAndLastIntersection(RingPos& p, RingPos& q, Ring& ring, bool withTrack);
  bool FindLessIntersections(RingPos& p, RingPos& q, Ring& ring, bool withTrack);
  bool IsGood(Ring& ring, RingPos a, RingPos b) const;
  bool candidateScan(RingPos& p, RingPos& q, Ring& ring, bool withTrack, bool fewer) const;

  // Queries.
  const Rettangolo* FindRectangle(Vertex& q, Vertex& foot, double& distance) const;
  const Vertex* FindTriangle(Vertex& q, double& distance) const;

  std::list<Vertex> boundary;
  std::list<Vertex> extraVertices;
  std::list<Triangolo> triangles;
  std::list<Rettangolo> rectangles;
  bool partitionAfterSplit = false;
  bool wasSplit = false;
  bool lastCutReducesIntersections = false;
  bool waypointMode = false;
  Vertex* lastCutFirst = nullptr;
  Vertex* lastCutSecond = nullptr;
  Vertex start;
  Vertex end;
  std::int32_t legCount = 0;
  Vertex** legPoints = nullptr;
  std::list<MinTrackManager*> subManagers;

  // Splits made by this manager; a ring's vertex count caps them.
  int m_splits = 0;
  // Entries of the `legPoints` array (a split can leave fewer than legCount + 1).
  int m_legSlots = 0;
};

}  // namespace ShapeKernel
}  // namespace QRN
