// The adaptive mesher's main pass: boundary chains, placed points,
// triangulation and insertion. Whatever happens, the vertices it leaves
// without connections are removed again, so a failed call leaves the patch
// mesh as it was.

#include <SkinForge/AdaptiveMesher.h>

#include <SkinForge/ListImpl.h>
#include <SkinForge/PslgTriangulation.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshSettings.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNTract.h>

#include <Basics/QRNComputation.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNSubComputation.h>
#include <SurfKit/QRNSurface.h>

#include "PatchTracts.h"

#include <cmath>
#include <ctime>
#include <utility>

namespace AdaptiveMeshing {

// Processor time in clock ticks, not seconds; the step and total times in the statistics use this
// unit.
double clockTicks() { return static_cast<double>(std::clock()); }

// Maps surface parameters into the placer's deformed plane, where points are compared and
// triangulated.
QRNReal2D workingPoint(const PointPlacer& placer, const QRNReal2D& p)
{
  double u = p.x, v = p.y;
  placer.deform_param(&u, &v);
  return QRNReal2D(u, v);
}

bool isolated(const QRNMeshVert* v)
{
  return !v->nearVertices && !v->incidentElements && !v->incidentWires;
}

}  // namespace AdaptiveMeshing

// std::less orders unrelated pointers consistently, which the built-in comparison does not
// promise. The arguments are indices, so a candidate must be in `verts` before it can be looked
// up.
bool AdaptiveMesher::ByVertex::operator()(std::int32_t a, std::int32_t b) const
{
  return std::less<const QRNMeshVert*>()((*verts)[a].v, (*verts)[b].v);
}

// Orders by x and then y in the deformed plane without a tolerance, so two points count as one
// only when both coordinates are equal.
bool AdaptiveMesher::ByCoordinate::operator()(std::int32_t a, std::int32_t b) const
{
  const QRNReal2D pa = AdaptiveMeshing::workingPoint(*placer, (*verts)[a].param);
  const QRNReal2D pb = AdaptiveMeshing::workingPoint(*placer, (*verts)[b].param);
  if (pa.x != pb.x)
    return pa.x < pb.x;
  return pa.y < pb.y;
}

AdaptiveMesher::AdaptiveMesher() = default;

AdaptiveMesher::AdaptiveMesher(QRNPatch& patch, const PointPlacer& placer) : placer(placer.copy())
{
  set_patch(patch);
}

// Copies settings and statistics only; the vertices, elements and segments of a mesh run are not
// carried over. Each mesher owns its own placer.
AdaptiveMesher::AdaptiveMesher(const AdaptiveMesher& other)
    : AdaptiveMesherSettings(other), placer(other.placer ? other.placer->copy() : nullptr),
      quad_length(other.quad_length), stats(other.stats)
{
}

AdaptiveMesher& AdaptiveMesher::operator=(const AdaptiveMesher& other)
{
  if (this == &other)
    return *this;
  PointPlacer* copy = other.placer ? other.placer->copy() : nullptr;
  delete placer;
  placer = copy;
  skin = other.skin;
  patch = other.patch;
  surface = other.surface;
  quad_length = other.quad_length;
  stats = other.stats;
  return *this;
}

AdaptiveMesher::~AdaptiveMesher() { delete placer; }

void AdaptiveMesher::set_patch(QRNPatch& p)
{
  patch = &p;
  skin = p.getParameters();
  surface = p.surface;
}

// The copy is made before the old placer is deleted, so `p` may be the very placer held here.
void AdaptiveMesher::set_placer(const PointPlacer& p)
{
  PointPlacer* copy = p.copy();
  delete placer;
  placer = copy;
}

// A negative length switches quadrilaterals off.
void AdaptiveMesher::set_quad(bool on, double length) { quad_length = on ? length : -1.0; }

void AdaptiveMesher::copy_settings(const QRNMesh2DSettings& settings)
{
  // The paver uses one length as both distance and longest edge, the adaptive kind keeps them
  // apart. A quadrilateral paver of length 2 gets quad_length 0.2, and so does an adaptive one
  // with approximation 0.4.
  switch (settings.kind) {
  case QRNMesh2DSettings::PAVER: {
    AdaptivePointPlacer p;
    p.distance(settings.length).max_edge_length(settings.length);
    set_placer(p);
    quad_length = settings.quadrilaterals ? settings.length / 10.0 : -1.0;
    break;
  }
  case QRNMesh2DSettings::ADAPTIVE: {
    AdaptivePointPlacer p;
    p.distance(settings.approximation).max_edge_length(settings.length);
    set_placer(p);
    quad_length = settings.quadrilaterals ? settings.approximation * 0.5 : -1.0;
    break;
  }
  case QRNMesh2DSettings::ISOPARAM:
    set_placer(IsoparametricPointPlacer(settings.stepsU, settings.stepsV));
    quad_length = -1.0;
    break;
  // Any other kind takes over the state of a default-constructed mesher, including its patch and
  // statistics, so set_patch has to be called after this.
  default:
    *this = AdaptiveMesher();
    break;
  }
}

void AdaptiveMesher::reset_stats() { stats = Statistics(); }

// Squeezes any x into the range from lo to hi while keeping its sign, with 0 staying 0. For lo = 1
// and hi = 3, x = 1 gives 3 - 2/2 = 2 and x = -1 gives 2/2 - 3 = -2; large values approach 3 or
// -3.
double AdaptiveMesher::band(double x, double lo, double hi)
{
  if (x == 0.0)
    return 0.0;
  if (x > 0.0)
    return hi - (hi - lo) / (x + 1.0);
  return (hi - lo) / (1.0 - x) - hi;
}

// Measures in space, not in parameters, against each pair of entries in `segments`. Before A or
// past B the distance to that end counts, otherwise the distance to the line. The comparison is
// strict, so d = 0 finds nothing close.
bool AdaptiveMesher::close_to_boundary(QRNReal3D P, double d) const
{
  for (std::size_t k = 0; k + 1 < segments.size(); k += 2) {
    const QRNReal3D A = verts[segments[k]].v->getPosition();
    const QRNReal3D B = verts[segments[k + 1]].v->getPosition();
    const QRNReal3D AB = B - A;
    if (AB.squaredNorm() == 0.0)
      continue;
    if ((P - A).dot(AB) < 0.0) {
      if ((P - A).squaredNorm() < d * d)
        return true;
    } else if ((P - B).dot(AB) > 0.0) {
      if ((P - B).squaredNorm() < d * d)
        return true;
    } else if ((P - A).cross(AB).squaredNorm() < d * d * AB.squaredNorm()) {
      return true;
    }
  }
  return false;
}

std::int32_t AdaptiveMesher::push_back_if_not_there(const PatchMeshVert& pv, VertexSet& byVertex,
                                                    CoordinateSet& byCoordinate)
{
  // The sets compare by index into `verts`, so the candidate is appended for the lookup and taken
  // off again if it is known. The returned index may therefore belong to a different vertex at the
  // same point.
  verts.push_back(pv);
  const auto index = static_cast<std::int32_t>(verts.size() - 1);
  const auto sameVertex = byVertex.find(index);
  if (sameVertex != byVertex.end()) {
    verts.pop_back();
    return *sameVertex;
  }
  const auto samePoint = byCoordinate.find(index);
  if (samePoint != byCoordinate.end()) {
    verts.pop_back();
    return *samePoint;
  }
  byVertex.insert(index);
  byCoordinate.insert(index);
  return index;
}

// Looks for a point inside the closed chain in segments[s, e) by trying the centroid of three
// successive corners and summing the angles its edges span there. Inside, the sum is near 2 pi or
// -2 pi depending on direction; outside it is near 0. A chain of fewer than three segments yields
// no point.
bool AdaptiveMesher::holePoint(std::size_t s, std::size_t e, const std::vector<QRNReal2D>& W, QRNReal2D& point) const
{
  const double pi = std::acos(-1.0);
  for (std::size_t k = s + 4; k < e; k += 2) {
    const QRNReal2D &p = W[segments[k - 4]], &q = W[segments[k - 2]], &r = W[segments[k]];
    const QRNReal2D M((p.x + q.x + r.x) / 3.0, (p.y + q.y + r.y) / 3.0);
    double sum = 0.0;
    bool rejected = false;
    for (std::size_t i = s; i + 1 < e && !rejected; i += 2) {
      const auto unit = [&](const QRNReal2D& x) {
        const double dx = x.x - M.x, dy = x.y - M.y;
        const double length = std::hypot(dx, dy);
        return length <= 1e-16 ? QRNReal2D() : QRNReal2D(dx / length, dy / length);
      };
      const QRNReal2D a = unit(W[segments[i]]);
      const QRNReal2D b = unit(W[segments[i + 1]]);
      // A zero vector from `unit` means the centroid coincides with a corner, where no angle is
      // defined.
      if (a.x * a.x + a.y * a.y < 0.5 || b.x * b.x + b.y * b.y < 0.5) {
        rejected = true;
        break;
      }
      double alpha = std::asin(std::clamp(a.x * b.y - b.x * a.y, -1.0, 1.0));
      // The arcsine covers only -pi/2 to pi/2, so a negative dot product means an obtuse angle
      // that must be unfolded: pi/6 becomes 5 pi/6, and -pi/6 becomes -5 pi/6. An angle near zero
      // here means the ends lie in opposite directions, so the centroid is on the edge.
      if (a.x * b.x + a.y * b.y < 0.0) {
        if (std::fabs(alpha) < 1e-8) {
          rejected = true;
          break;
        }
        alpha = alpha >= 0.0 ? pi - alpha : -(alpha + pi);
      }
      sum += alpha;
    }
    if (rejected)
      continue;
    if ((sum > pi && sum < 3.0 * pi) || (sum < -pi && sum > -3.0 * pi)) {
      point = M;
      return true;
    }
  }
  return false;
}

// Returns true if at least one element was inserted. Patch, placer, surface and an existing patch
// mesh are required.
bool AdaptiveMesher::mesh(QRNComputation& computation)
{
  if (!patch || !placer || !surface || !patch->mesh)
    return false;
  QRNMesh2D* patchMesh = patch->mesh;

  verts.clear();
  elems.clear();
  segments.clear();
  // Both sets keep a pointer to `verts`, and the second one the placer too, so neither may be
  // replaced while they are in use.
  VertexSet byVertex(ByVertex{&verts});
  CoordinateSet byCoordinate(ByCoordinate{&verts, placer});
  Statistics local;
  local.step_times.push_back(AdaptiveMeshing::clockTicks());
  std::vector<QRNMeshVert*> merged;  // placed vertices whose point was already there

  // The steps below weigh 3, 3, 1, 1, 3 and 1, which add up to 12.
  computation.setTotal(12.0);
  QRNSubComputation sub(computation, 3.0);
  if (!placer->run(*this, sub))
    return false;

  // Every exit from here on goes through this, cancellation included. Vertices attached to an
  // element, a wire or a neighbour stay; the others are removed from their mesh.
  const auto finish = [&]() {
    for (PatchMeshVert& pv : verts)
      if (pv.v && AdaptiveMeshing::isolated(pv.v) && pv.v->mesh)
        pv.v->mesh->elimVert(pv.v);
    for (QRNMeshVert* v : merged)
      if (AdaptiveMeshing::isolated(v) && v->mesh)
        v->mesh->elimVert(v);
    local.num_vertices = static_cast<std::int32_t>(verts.size());
    local.total_time = local.step_times.back() - local.step_times.front();
    // Runs backwards so that each predecessor is still an absolute reading. Readings 100, 130, 170
    // become 100, 30, 40; the total of 70 has to be taken before this.
    for (std::size_t i = local.step_times.size() - 1; i > 0; --i)
      local.step_times[i] -= local.step_times[i - 1];
    stats.num_vertices += local.num_vertices;
    stats.num_elements += local.num_elements;
    stats.num_rejected += local.num_rejected;
    stats.num_flips += local.num_flips;
    stats.total_time += local.total_time;
    if (stats.step_times.size() < local.step_times.size())
      stats.step_times.resize(local.step_times.size(), 0.0);
    for (std::size_t i = 0; i < local.step_times.size(); ++i)
      stats.step_times[i] += local.step_times[i];
    return local.num_elements > 0;
  };

  local.step_times.push_back(AdaptiveMeshing::clockTicks());
  sub.nextStep(3.0);

  // Entered first, so a boundary or placed vertex at the same point resolves to the constraint's
  // index.
  for (QRNMeshVert* v : patchMesh->constraints)
    if (v)
      push_back_if_not_there({v->surfaceParameters, v}, byVertex, byCoordinate);
  patchMesh->removeConstraints();

  // Boundary chains, one per loop; inner loops are hole candidates.
  std::vector<std::pair<std::size_t, std::size_t>> holeCandidates;
  // Decides whether the cast to QRNNUBSSurface below is permitted.
  const std::int32_t type = surface->getType();
  const bool nubs = type == QRNGeometricalObject::NUBS_SURFACE || type == QRNGeometricalObject::NURBS_SURFACE;
  sub.setTotal(static_cast<double>(patch->loops.size()));
  ListIteratorImpl<QRNLoop*> loops;
  for (loops.first(patch->loops); !loops.isEnd(); loops.advance()) {
    QRNLoop* loop = loops.current();
    if (sub.addProgress(1.0))
      return finish();
    if (!loop)
      continue;
    const std::size_t start = segments.size();
    bool first = true;
    QRNReal2D seed(0.0, 0.0);
    QRNTract* tract = loop->head;
    while (tract) {
      if (sub.isCancelled())
        return finish();
      const std::vector<QRNMeshVert*> chain = SkinTracts::tractVertices(tract);
      for (QRNMeshVert* v : chain) {
        if (!v)
          continue;
        // Starts from the parameters of the previous vertex in the loop. The first vertex has
        // none, so it takes the general search.
        QRNReal2D uv = seed;
        if (first || !nubs)
          surface->parametersAt(v->getPosition(), uv.x, uv.y);
        else
          static_cast<QRNNUBSSurface*>(surface)->parametersAtNew(v->getPosition(), uv.x, uv.y);
        seed = uv;
        const std::int32_t i = push_back_if_not_there({uv, v}, byVertex, byCoordinate);
        // Every index after the first is stored twice, as the end of one segment and the start of
        // the next: 4, 7, 9 becomes 4, 7, 7, 9, 9. Repeats in a row are dropped, as where two
        // tracts share a vertex.
        if (first) {
          segments.push_back(i);
          first = false;
        } else if (i != segments.back()) {
          segments.push_back(i);
          segments.push_back(i);
        }
      }
      tract = tract->next;
      // Tracts may form a ring or end in null; both stop the walk.
      if (tract == loop->head)
        break;
    }
    // Restores complete pairs. An open chain gets its start appended, giving (4,7), (7,9), (9,4);
    // one that already came back has a surplus copy of the start removed. A single vertex leaves
    // no segment at all.
    if (segments.size() > start) {
      if (segments[start] != segments.back())
        segments.push_back(segments[start]);
      else
        segments.pop_back();
    }
    if (!loop->outer)
      holeCandidates.emplace_back(start, segments.size());
  }

  // Placed points, dropped near the boundary.
  sub.nextStep(1.0);
  const std::vector<QRNReal2D>& placed = placer->get_points();
  sub.setTotal(static_cast<double>(placed.size()));
  // The test runs against the segments of all loops, so the chains have to be complete before
  // points are placed.
  const double clearance = placer->min_boundary_distance();
  for (const QRNReal2D& p : placed) {
    if (sub.addProgress(1.0))
      return finish();
    const QRNReal3D P = surface->evaluateAt(p);
    if (close_to_boundary(P, clearance)) {
      ++local.num_rejected;
      continue;
    }
    QRNMeshVert* v = patchMesh->insVert(p, P, false, false);
    if (!v)
      continue;
    const std::int32_t i = push_back_if_not_there({p, v}, byVertex, byCoordinate);
    // When the point was already known, the new vertex is in the mesh but not in `verts`, so it is
    // remembered for removal in `finish`.
    if (verts[i].v != v)
      merged.push_back(v);
  }

  local.step_times.push_back(AdaptiveMeshing::clockTicks());
  sub.nextStep(1.0);
  if (verts.size() <= 2)
    return finish();

  // Kept in the order of `verts`, so the indices in `segments` and in the resulting triangles fit
  // both.
  std::vector<QRNReal2D> plane;
  plane.reserve(verts.size());
  for (const PatchMeshVert& pv : verts)
    plane.push_back(AdaptiveMeshing::workingPoint(*placer, pv.param));
  std::vector<QRNReal2D> holes;
  for (const auto& [s, e] : holeCandidates) {
    QRNReal2D point;
    if (holePoint(s, e, plane, point))
      holes.push_back(point);
  }
  const SkinForge::PslgTriangulation triangulation = SkinForge::triangulatePslg(plane, segments, holes);
  if (!triangulation.ok)
    return finish();

  for (const auto& t : triangulation.triangles) {
    PatchMeshElem e;
    e.corner[0] = t[0];
    e.corner[1] = t[1];
    e.corner[2] = t[2];
    elems.push_back(e);
  }
  local.step_times.push_back(AdaptiveMeshing::clockTicks());
  sub.nextStep(3.0);
  if (auto* adaptive = dynamic_cast<AdaptivePointPlacer*>(placer))
    flipBadEdges(local, *adaptive, sub);
  sub.nextStep(1.0);

  const bool coOriented = surface->isCoOriented();
  for (const PatchMeshElem& e : elems) {
    // A first corner of -1 marks an entry to skip, and a fourth corner of -1 marks a triangle.
    if (e.corner[0] == -1)
      continue;
    auto* element = new QRNMeshElem(skin);
    const int n = e.corner[3] == -1 ? 3 : 4;
    element->numVerts = n;
    element->verts[0] = verts[e.corner[0]].v;
    // On a surface that is not co-oriented the winding is reversed with the first corner fixed: 0,
    // 1, 2 becomes 0, 2, 1, and a quadrilateral becomes 0, 3, 2, 1.
    for (int k = 1; k < n; ++k)
      element->verts[k] = verts[e.corner[coOriented ? k : n - k]].v;
    // A refused element still belongs to this function and is deleted; only accepted ones count
    // towards the result.
    if (patchMesh->insElem(element, false))
      ++local.num_elements;
    else
      delete element;
  }
  local.step_times.push_back(AdaptiveMeshing::clockTicks());
  return finish();
}
