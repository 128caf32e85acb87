// Ranked flipping of the triangulation's diagonals and the merging of good
// triangle pairs into quadrilaterals. Each score lives in its own band
// (folds, lengths, straight corners, boundary triangles, deviations, angles),
// so the first criterion that differs decides both sign and rank.

#include <SkinForge/AdaptiveMesher.h>

#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>

#include <Basics/QRNComputation.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <set>

namespace AdaptiveFlips {

QRNReal3D unitNormal(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c)
{
  // The cross product's length is twice the triangle's area, so collinear or coincident corners
  // fall under the limit and yield a default vector instead of a division by almost zero.
  const QRNReal3D n = (b - a).cross(c - a);
  const double length = n.norm();
  return length < 1e-16 ? QRNReal3D() : n / length;
}

QRNReal3D unit(const QRNReal3D& v)
{
  const double length = v.norm();
  return length < 1e-16 ? QRNReal3D() : v / length;
}

// The smallest squared sine of the three corner angles.
double triangleQuality(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c)
{
  const QRNReal3D* p[3] = {&a, &b, &c};
  double quality = 1.0;
  for (int i = 0; i < 3; ++i) {
    const QRNReal3D u = unit(*p[(i + 1) % 3] - *p[i]);
    const QRNReal3D w = unit(*p[(i + 2) % 3] - *p[i]);
    // The sine is small near a straight angle as well as near zero, so needles and flat caps both
    // rate low: an equilateral triangle gives 0.75, a right isosceles one 0.5, distinct collinear
    // corners 0.
    quality = std::min(quality, u.cross(w).squaredNorm());
  }
  return quality;
}

// The edge mesh a vertex lies on, for the boundary-triangle test.
bool onEdgeMesh(const QRNMeshVert* v, const QRNMesh* edgeMesh)
{
  if (v->mesh == edgeMesh)
    return true;
  // A vertex owned by a zero-dimensional mesh can still end an edge, so its incident wires are
  // searched. One owned by a different edge or by a face cannot match.
  if (!v->mesh || v->mesh->getDimension() != 0)
    return false;
  for (const QRNMeshIncidentWire* w = v->incidentWires; w; w = w->next)
    if (w->wire && static_cast<const QRNMesh*>(w->wire->mesh) == edgeMesh)
      return true;
  return false;
}

// True when the three vertices share one edge mesh. The first vertex owned by a one-dimensional
// mesh names the edge to compare with, so three vertices that all belong to zero-dimensional
// meshes give false.
bool alongBoundary(const QRNMeshVert* a, const QRNMeshVert* b, const QRNMeshVert* c)
{
  const QRNMeshVert* t[3] = {a, b, c};
  const QRNMesh* edgeMesh = nullptr;
  for (const QRNMeshVert* v : t) {
    if (!v->mesh || v->mesh->getDimension() == 2)
      return false;
    if (!edgeMesh && v->mesh->getDimension() == 1)
      edgeMesh = v->mesh;
  }
  if (!edgeMesh)
    return false;
  for (const QRNMeshVert* v : t)
    if (!onEdgeMesh(v, edgeMesh))
      return false;
  return true;
}

}  // namespace AdaptiveFlips

// Returns a squared length, the mean of two error estimates: the squared offset of the centroid
// from the surface, and the squared half spread of the corners' heights in a linearised surface.
// Callers must therefore compare it with a squared distance.
double AdaptiveMesher::triangleDeviation(std::int32_t a, std::int32_t b, std::int32_t c) const
{
  const std::int32_t id[3] = {a, b, c};
  QRNReal3D X[3];
  for (int i = 0; i < 3; ++i)
    X[i] = verts[id[i]].v->getPosition();
  const QRNReal3D G = (X[0] + X[1] + X[2]) / 3.0;
  const QRNReal3D n = AdaptiveFlips::unitNormal(X[0], X[1], X[2]);
  double u = 0.0, v = 0.0, t = 0.0;
  double h2;
  // The surface is first sought along the triangle's normal, where t measures distance because n
  // has unit length. If the line misses, the point at the parameters found for G takes its place.
  if (surface->intersectsStraightLine(G, n, u, v, t, 1e-8)) {
    h2 = t * t;
  } else {
    surface->parametersAt(G, u, v);
    h2 = (surface->evaluateAt(u, v) - G).squaredNorm();
  }
  double mu = 0.0, mv = 0.0;
  for (int i = 0; i < 3; ++i) {
    mu += verts[id[i]].param.x / 3.0;
    mv += verts[id[i]].param.y / 3.0;
  }
  QRNReal3D point, su, sv;
  surface->firstDerivativesAt(mu, mv, point, su, sv);
  double lo = 0.0, hi = 0.0;
  for (int i = 0; i < 3; ++i) {
    // This is the height of the corner along n when the surface is replaced by its tangent plane
    // at the mean parameters. The constant term is left out because the spread hi - lo cancels it.
    const double w = verts[id[i]].param.x * su.dot(n) + verts[id[i]].param.y * sv.dot(n);
    lo = i == 0 ? w : std::min(lo, w);
    hi = i == 0 ? w : std::max(hi, w);
  }
  // With a spread of 0.2 and an offset of 0.1 this gives (0.04 / 4 + 0.01) / 2 = 0.01.
  return ((hi - lo) * (hi - lo) / 4.0 + h2) / 2.0;
}

// The working state of one flipBadEdges call.
struct AdaptiveMesher::Flipper
{
  AdaptiveMesher& m;
  AdaptivePointPlacer& placer;
  std::vector<FlipEdge> edges;
  std::vector<QRNReal3D> position;

  struct Rank
  {
    const std::vector<FlipEdge>* edges;
    bool operator()(std::int32_t a, std::int32_t b) const
    {
      const double sa = (*edges)[a].score, sb = (*edges)[b].score;
      // Higher scores come first, and the index breaks ties so that edges with equal scores remain
      // distinct members of the set.
      return sa != sb ? sa > sb : a < b;
    }
  };
  // The comparator reads scores through a pointer to this object's edges. An edge must leave the
  // set before its score changes, and a copied Flipper would still rank by the source's table.
  std::set<std::int32_t, Rank> candidates{Rank{&edges}};

  Flipper(AdaptiveMesher& mesher, AdaptivePointPlacer& p) : m(mesher), placer(p)
  {
    position.reserve(m.verts.size());
    for (const PatchMeshVert& pv : m.verts)
      position.push_back(pv.v->getPosition());
  }

  // Bisection relies on the table being sorted by its ends, with end0 the smaller. flip() rewrites
  // the ends in place, so lookups belong to the building phase, before the first flip. An unknown
  // pair gives -1.
  std::int32_t find(std::int32_t a, std::int32_t b) const
  {
    FlipEdge key;
    key.end0 = std::min(a, b);
    key.end1 = std::max(a, b);
    const auto it = std::lower_bound(edges.begin(), edges.end(), key, [](const FlipEdge& x, const FlipEdge& y) {
      return x.end0 != y.end0 ? x.end0 < y.end0 : x.end1 < y.end1;
    });
    if (it == edges.end() || it->end0 != key.end0 || it->end1 != key.end1)
      return -1;
    return static_cast<std::int32_t>(it - edges.begin());
  }

  const std::int32_t* corners(std::int32_t triangle) const { return m.elems[triangle].corner; }

  // Caches what the two triangles on the other diagonal would be like. It needs both opposite
  // vertices, so it is meant for edges that are not fixed, and must run again whenever opp0 or
  // opp1 changes.
  void refreshFlip(FlipEdge& e)
  {
    e.flip_dev0 = m.triangleDeviation(e.end0, e.opp0, e.opp1);
    e.flip_dev1 = m.triangleDeviation(e.end1, e.opp0, e.opp1);
    e.diagonal2 = (position[e.opp0] - position[e.opp1]).squaredNorm();
  }

  // The normal of the triangle across edge k from `triangle`; false for a fixed edge.
  bool acrossNormal(std::int32_t k, std::int32_t triangle, QRNReal3D& normal) const
  {
    if (k < 0 || edges[k].fixed)
      return false;
    const FlipEdge& e = edges[k];
    const std::int32_t other = e.tri0 == triangle ? e.tri1 : e.tri0;
    if (other < 0)
      return false;
    const std::int32_t* c = corners(other);
    normal = AdaptiveFlips::unitNormal(position[c[0]], position[c[1]], position[c[2]]);
    return true;
  }

  double penalty(std::int32_t x, std::int32_t y, const QRNReal3D& n1, const QRNReal3D& n2, double T) const
  {
    // The dot product is the cosine between the normals, so only a bend sharper than T costs
    // anything, in proportion to the edge length. With T = 0.8, a cosine of 0.6 and a length of 2,
    // the penalty is 0.4.
    return (position[x] - position[y]).norm() * std::max(0.0, T - n1.dot(n2));
  }

  // Fixed sides cost nothing, which lets the surface bend freely across segments and borders.
  double outerPenalty(std::int32_t k, std::int32_t x, std::int32_t y, std::int32_t triangle, const QRNReal3D& n,
                      double T) const
  {
    QRNReal3D across;
    if (!acrossNormal(k, triangle, across))
      return 0.0;
    return penalty(x, y, n, across, T);
  }

  // Positive means that flipping improves the mesh. The criteria run from most to least important
  // and the first that differs returns. Each compares the present pair with the flipped one, so
  // exchanging the two reverses the sign, which flip() relies on.
  double score(const FlipEdge& e, int pass) const
  {
    if (e.fixed)
      return 0.0;
    // These are cosine limits, one per pass. Pass 0 attacks only near reversals, with normals more
    // than about 134 degrees apart; pass 2 is the strictest, at about 37 degrees, and the last
    // pass relaxes to 60.
    static const double kFold[4] = {-0.7, -0.3, 0.8, 0.5};
    const double T = kFold[pass];
    const std::int32_t A = e.end0, B = e.end1, C = e.opp0, D = e.opp1;
    const QRNReal3D &pA = position[A], &pB = position[B], &pC = position[C], &pD = position[D];

    // Folds.
    const QRNReal3D nABC = AdaptiveFlips::unitNormal(pA, pB, pC);
    const QRNReal3D nBAD = AdaptiveFlips::unitNormal(pB, pA, pD);
    const QRNReal3D nADC = AdaptiveFlips::unitNormal(pA, pD, pC);
    const QRNReal3D nBCD = AdaptiveFlips::unitNormal(pB, pC, pD);
    // The worst of five edges counts: the diagonal itself and the four sides of the quadrilateral.
    const double now = std::max({penalty(A, B, nABC, nBAD, T), outerPenalty(e.nb0, A, C, e.tri0, nABC, T),
                                 outerPenalty(e.nb1, C, B, e.tri0, nABC, T), outerPenalty(e.nb2, A, D, e.tri1, nBAD, T),
                                 outerPenalty(e.nb3, D, B, e.tri1, nBAD, T)});
    // After the flip, sides at A border triangle ADC and sides at B border BCD, hence the changed
    // normals. The old triangle numbers are still passed, since they only serve to find the
    // triangle beyond each side.
    const double flip = std::max({penalty(C, D, nADC, nBCD, T), outerPenalty(e.nb0, A, C, e.tri0, nADC, T),
                                  outerPenalty(e.nb1, C, B, e.tri0, nBCD, T), outerPenalty(e.nb2, A, D, e.tri1, nADC, T),
                                  outerPenalty(e.nb3, D, B, e.tri1, nBCD, T)});
    if (now - flip != 0.0)
      return band(now - flip, 100, 101);

    // Lengths.
    const double L = placer.max_edge_length();
    // Gives 1 when only the present diagonal is too long, -1 when only the other one is, and 0
    // when both or neither are, which leaves the choice to later criteria.
    const int k = int(L * L < e.length2) - int(L * L < e.diagonal2);
    if (k != 0)
      return band(k, 90, 91);

    // Straight corners of the quadrilateral A, D, B, C.
    const double Tc = pass == 0 ? -0.99 : -2.0;
    const auto corner = [&](const QRNReal3D& prev, const QRNReal3D& x, const QRNReal3D& next) {
      const double cosine = AdaptiveFlips::unit(prev - x).dot(AdaptiveFlips::unit(next - x));
      return std::max(0.0, Tc - cosine);
    };
    // With diagonal AB the corners at C and D are whole angles of one triangle, and a straight one
    // makes that triangle degenerate. With diagonal CD the same holds for A and B.
    const double c = (corner(pB, pC, pA) + corner(pA, pD, pB)) - (corner(pC, pA, pD) + corner(pD, pB, pC));
    if (c != 0.0)
      return band(c, 80, 81);

    // Triangles along the boundary.
    const auto along = [&](std::int32_t x, std::int32_t y, std::int32_t z) {
      return AdaptiveFlips::alongBoundary(m.verts[x].v, m.verts[y].v, m.verts[z].v) ? 1 : 0;
    };
    const int b = (along(A, B, C) + along(B, A, D)) - (along(A, D, C) + along(B, C, D));
    if (b != 0)
      return band(b, 70, 71);

    // Deviations.
    const double d = placer.distance();
    const double d2 = d * d;
    // Deviations are squared lengths, hence d2. If both present triangles exceed it and one would
    // after the flip, 2 - 1 favours flipping; the small second band then ranks edges with equal
    // counts by the change in the worst deviation.
    const int nNow = int(e.dev0 > d2) + int(e.dev1 > d2);
    const int nFlip = int(e.flip_dev0 > d2) + int(e.flip_dev1 > d2);
    const double mNow = std::max(e.dev0, e.dev1);
    const double mFlip = std::max(e.flip_dev0, e.flip_dev1);
    if (nNow != nFlip)
      return band(nNow - nFlip, 30, 31) + band(mNow - mFlip, 0.01, 0.02);
    if (mNow > d2 || mFlip > d2)
      return band(mNow - mFlip, 20, 21);

    // Angles.
    return std::min(AdaptiveFlips::triangleQuality(pA, pD, pC), AdaptiveFlips::triangleQuality(pB, pC, pD)) -
           std::min(AdaptiveFlips::triangleQuality(pA, pB, pC), AdaptiveFlips::triangleQuality(pB, pA, pD));
  }

  void rescore(std::int32_t k, int pass)
  {
    FlipEdge& e = edges[k];
    if (e.fixed)
      return;
    const double value = score(e, pass);
    if (value == e.score)
      return;
    // Erasing comes before the assignment, because the set could no longer locate k once its
    // ordering key had changed.
    candidates.erase(k);
    e.score = value;
    candidates.insert(k);
  }

  // The neighbour k now lies in `triangle` on the side a -> b with c opposite.
  void attach(std::int32_t k, std::int32_t triangle, std::int32_t a, std::int32_t c, std::int32_t next,
              std::int32_t prev, double deviation)
  {
    FlipEdge& n = edges[k];
    // tri0 holds the triangle that runs the edge from end0 to end1, tri1 the one running it
    // backwards. The start vertex a therefore selects the slot, and next and prev swap places
    // between the two.
    if (n.end0 == a) {
      n.tri0 = triangle, n.opp0 = c, n.nb0 = prev, n.nb1 = next, n.dev0 = deviation;
    } else {
      n.tri1 = triangle, n.opp1 = c, n.nb2 = next, n.nb3 = prev, n.dev1 = deviation;
    }
    refreshFlip(n);
  }

  std::int32_t quadSum(std::int32_t k) const
  {
    const FlipEdge& e = edges[k];
    return e.end0 + e.end1 + e.opp0 + e.opp1;
  }

  // Detects that the edge C-D already exists beside this one. Edges k and n share a triangle, so
  // three of their four vertices agree and equal sums mean the fourth does too. Flipping would
  // then create a second edge between C and D.
  bool flipWouldDuplicate(std::int32_t k) const
  {
    const FlipEdge& e = edges[k];
    for (const std::int32_t n : {e.nb0, e.nb1, e.nb2, e.nb3})
      if (n >= 0 && !edges[n].fixed && quadSum(n) == quadSum(k))
        return true;
    return false;
  }

  void flip(std::int32_t k, int pass)
  {
    FlipEdge& e = edges[k];
    const std::int32_t nb[4] = {e.nb0, e.nb1, e.nb2, e.nb3};
    // All five edges leave the set while their old scores are intact, and return after every new
    // score is written.
    candidates.erase(k);
    for (const std::int32_t n : nb)
      if (n >= 0 && !edges[n].fixed)
        candidates.erase(n);

    const std::int32_t A = e.end0, B = e.end1, C = e.opp0, D = e.opp1;
    PatchMeshElem& t0 = m.elems[e.tri0];
    PatchMeshElem& t1 = m.elems[e.tri1];
    t0.corner[0] = A, t0.corner[1] = D, t0.corner[2] = C;
    t1.corner[0] = B, t1.corner[1] = C, t1.corner[2] = D;

    // The ends follow tri0's direction D to C, so end0 may now exceed end1. The neighbours are
    // renamed by the same rule: nb0 joins end0 to opp0, here D-A, which was nb2.
    e.end0 = D, e.end1 = C, e.opp0 = A, e.opp1 = B;
    e.nb0 = nb[2], e.nb1 = nb[0], e.nb2 = nb[3], e.nb3 = nb[1];
    const double dev0 = e.dev0, dev1 = e.dev1;
    // Flipping back would restore the old triangles, so the present and prospective deviations
    // trade places without being computed again.
    e.dev0 = e.flip_dev0, e.dev1 = e.flip_dev1, e.flip_dev0 = dev1, e.flip_dev1 = dev0;
    e.score = -e.score;
    std::swap(e.length2, e.diagonal2);
    t0.deviation = e.dev0;
    t1.deviation = e.dev1;

    // tri0 = (A, D, C): sides A->D (old nb2), D->C (this edge), C->A (old nb0);
    // tri1 = (B, C, D): sides B->C (old nb1), C->D (this edge), D->B (old nb3).
    const auto update = [&](std::int32_t n, std::int32_t triangle, std::int32_t a, std::int32_t c, std::int32_t next,
                            std::int32_t prev, double deviation) {
      if (n >= 0 && !edges[n].fixed)
        attach(n, triangle, a, c, next, prev, deviation);
    };
    update(nb[2], e.tri0, A, C, k, nb[0], e.dev0);
    update(nb[0], e.tri0, C, D, nb[2], k, e.dev0);
    update(nb[1], e.tri1, B, D, k, nb[3], e.dev1);
    update(nb[3], e.tri1, D, C, nb[1], k, e.dev1);
    // Scoring waits until all four sides are attached, because each score looks up its own
    // neighbours and the triangles beyond them.
    for (const std::int32_t n : nb)
      if (n >= 0 && !edges[n].fixed)
        edges[n].score = score(edges[n], pass);
    candidates.insert(k);
    for (const std::int32_t n : nb)
      if (n >= 0 && !edges[n].fixed)
        candidates.insert(n);
  }
};

// Cancellation empties elems and returns, so no half-flipped mesh is left behind. Merging into
// quadrilaterals follows only for a positive quad_length.
void AdaptiveMesher::flipBadEdges(Statistics& statistics, AdaptivePointPlacer& p, QRNComputation& computation)
{
  computation.setTotal(4.0);
  if (computation.isCancelled()) {
    elems.clear();
    return;
  }
  Flipper f(*this, p);

  // The edge table: sorted, without duplicates, searched by bisection.
  f.edges.reserve(elems.size() * 3);
  for (const PatchMeshElem& t : elems)
    for (int s = 0; s < 3; ++s) {
      FlipEdge e;
      e.end0 = std::min(t.corner[s], t.corner[(s + 1) % 3]);
      e.end1 = std::max(t.corner[s], t.corner[(s + 1) % 3]);
      f.edges.push_back(e);
    }
  const auto byEnds = [](const FlipEdge& x, const FlipEdge& y) {
    return x.end0 != y.end0 ? x.end0 < y.end0 : x.end1 < y.end1;
  };
  std::sort(f.edges.begin(), f.edges.end(), byEnds);
  // A side shared by two triangles was entered twice; one entry remains to hold both.
  f.edges.erase(std::unique(f.edges.begin(), f.edges.end(),
                            [](const FlipEdge& x, const FlipEdge& y) { return x.end0 == y.end0 && x.end1 == y.end1; }),
                f.edges.end());

  for (std::size_t j = 0; j < elems.size(); ++j) {
    PatchMeshElem& t = elems[j];
    t.deviation = triangleDeviation(t.corner[0], t.corner[1], t.corner[2]);
    for (int s = 0; s < 3; ++s) {
      const std::int32_t x = t.corner[s], y = t.corner[(s + 1) % 3], z = t.corner[(s + 2) % 3];
      FlipEdge& e = f.edges[f.find(x, y)];
      // Consistently oriented neighbours run a shared side in opposite directions and so fill
      // different slots. For (2, 5, 7) and (5, 2, 9), edge 2-5 takes the first as tri0 and the
      // second as tri1.
      if (x == e.end0) {
        e.tri0 = static_cast<std::int32_t>(j), e.dev0 = t.deviation, e.nb0 = f.find(z, x), e.nb1 = f.find(y, z);
      } else {
        e.tri1 = static_cast<std::int32_t>(j), e.dev1 = t.deviation, e.nb2 = f.find(y, z), e.nb3 = f.find(z, x);
      }
    }
  }
  if (computation.addProgress(1.0)) {
    elems.clear();
    return;
  }

  std::set<std::pair<std::int32_t, std::int32_t>> fixedPairs;
  for (std::size_t k = 0; k + 1 < segments.size(); k += 2)
    fixedPairs.insert({std::min(segments[k], segments[k + 1]), std::max(segments[k], segments[k + 1])});
  for (FlipEdge& e : f.edges) {
    // An edge with a single triangle has nothing to flip against, and a segment has to survive.
    // Fixed edges stay in the table, since their neighbours still refer to them by index.
    e.fixed = e.tri0 < 0 || e.tri1 < 0 || fixedPairs.count({e.end0, e.end1});
    if (e.fixed) {
      e.opp0 = e.opp1 = -1;
      e.nb0 = e.nb1 = e.nb2 = e.nb3 = -1;
      continue;
    }
    const auto third = [&](std::int32_t triangle) {
      const std::int32_t* c = elems[triangle].corner;
      for (int i = 0; i < 3; ++i)
        if (c[i] != e.end0 && c[i] != e.end1)
          return c[i];
      return c[0];
    };
    e.opp0 = third(e.tri0);
    e.opp1 = third(e.tri1);
    e.length2 = (f.position[e.end0] - f.position[e.end1]).squaredNorm();
    f.refreshFlip(e);
  }

  // A separate loop is needed because scores read the fixed flags of neighbouring edges, which
  // must all be set first.
  for (std::size_t k = 0; k < f.edges.size(); ++k)
    if (!f.edges[k].fixed) {
      f.edges[k].score = f.score(f.edges[k], 0);
      f.candidates.insert(static_cast<std::int32_t>(k));
    }
  if (computation.addProgress(1.0)) {
    elems.clear();
    return;
  }
  statistics.step_times.push_back(static_cast<double>(std::clock()));

  int scoredPass = 0;
  for (int pass = 0; pass < 4; ++pass) {
    while (true) {
      if (computation.isCancelled()) {
        elems.clear();
        return;
      }
      // Limits differ between passes, so all scores are renewed once on entering a new one. Pass 0
      // was scored above.
      if (pass != scoredPass) {
        for (std::size_t k = 0; k < f.edges.size(); ++k)
          f.rescore(static_cast<std::int32_t>(k), pass);
        scoredPass = pass;
      }
      std::int32_t chosen = -1;
      for (const std::int32_t k : f.candidates)
        if (!f.flipWouldDuplicate(k)) {
          chosen = k;
          break;
        }
      // Candidates are visited in descending order, so once the best permitted one gains no more
      // than 1e-6, the rest cannot do better and the pass ends.
      if (chosen < 0 || f.edges[chosen].score <= 1e-6)
        break;
      f.flip(chosen, pass);
      ++statistics.num_flips;
    }
  }
  computation.addProgress(1.0);

  if (quad_length <= 0.0)
    return;
  struct QuadRank
  {
    const std::vector<FlipEdge>* edges;
    bool operator()(std::int32_t a, std::int32_t b) const
    {
      const double sa = (*edges)[a].quad_score, sb = (*edges)[b].quad_score;
      return sa != sb ? sa > sb : a < b;
    }
  };
  std::set<std::int32_t, QuadRank> merges{QuadRank{&f.edges}};
  for (const std::int32_t k : f.candidates) {
    FlipEdge& e = f.edges[k];
    e.quad_score = -1.0;
    // Magnitudes above 85 belong to the fold and length bands, where one diagonal is clearly
    // preferable, so such pairs stay triangles.
    if (std::fabs(e.score) <= 85.0) {
      const double worst = std::max({e.dev0, e.dev1, e.flip_dev0, e.flip_dev1});
      if (worst < quad_length && QRNMeshElem::inner_isPlanar(f.position[e.end0], f.position[e.opp1],
                                                            f.position[e.end1], f.position[e.opp0]) == -1) {
        // Diagonals of nearly equal length suggest a well-shaped quadrilateral. Equal ones score
        // 2, above the limit of 1 for the rest; squared lengths differing by 3 give 0.25.
        const double c = std::fabs(e.diagonal2 - e.length2);
        e.quad_score = c == 0.0 ? 2.0 : 1.0 / (c + 1.0);
      }
    }
    if (e.quad_score > 0.0)
      merges.insert(k);
  }
  while (!merges.empty()) {
    const std::int32_t k = *merges.begin();
    merges.erase(merges.begin());
    const FlipEdge& e = f.edges[k];
    // The neighbours each use one of the two triangles just merged, so they are withdrawn to keep
    // a triangle from entering two quadrilaterals.
    for (const std::int32_t n : {e.nb0, e.nb1, e.nb2, e.nb3})
      if (n >= 0)
        merges.erase(n);
    PatchMeshElem& quad = elems[e.tri0];
    // Corners go round the outline, with the former diagonal joining corners 0 and 2. The second
    // triangle is only marked with -1, not removed, so readers of elems have to skip it.
    quad.corner[0] = e.end0, quad.corner[1] = e.opp1, quad.corner[2] = e.end1, quad.corner[3] = e.opp0;
    elems[e.tri1].corner[0] = -1;
  }
}
