// The paver's front index. Over the outlines of the paver tests and seeded
// jagged rings (holes, a cylinder's (u, v), triangles and quadrilaterals,
// both placements) the patch is paved step by step: after every step the
// index holds exactly the front, and the edges it hands out near boxes
// around the current edge are the ones the whole-front walk (kept here as
// the reference) meets whose box meets the box, in the walk's order. The
// patch paved with the index is the patch the whole-front walks pave,
// element for element and bit for bit.

#include "PaverFixture.h"
#include "PaverFrontIndex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

using namespace PaverTesting;

// A fixture of its own for each run: separate skins, separate vertices.
struct IndexRun : PaverFixture
{
  void TestBody() override {}
};

// The edge's box meets [low, high] (an end that is not a number meets all).
bool meets(const QRNMeshEdge* e, bool space, const double* low, const double* high)
{
  for (int d = 0; d < (space ? 3 : 2); ++d) {
    const double s = space ? e->start->position[d] : (d ? e->start->surfaceParameters.y : e->start->surfaceParameters.x);
    const double t = space ? e->end->position[d] : (d ? e->end->surfaceParameters.y : e->end->surfaceParameters.x);
    if ((s > high[d] && t > high[d]) || (s < low[d] && t < low[d]))
      return false;
  }
  return true;
}

// The front tests' walk as it was: every loop, each ring from its current edge.
std::vector<PaverFrontIndex::Hit> wholeWalk(QRNMesh2D& mesh, bool space, const double* low, const double* high)
{
  std::vector<PaverFrontIndex::Hit> hits;
  for (QRNMeshLoop* l = mesh.frontLoop; l; l = l->next) {
    QRNMeshEdge* f = l->current;
    if (!f)
      continue;
    do {
      if (meets(f, space, low, high))
        hits.push_back({l, f});
      f = f->next;
    } while (f && f != l->current);
  }
  return hits;
}

// Two loops' current edges on one ring: the walk meets its edges twice.
bool ringShared(const QRNMeshLoop* front)
{
  std::set<const QRNMeshEdge*> seen;
  for (const QRNMeshLoop* l = front; l; l = l->next) {
    const QRNMeshEdge* f = l->current;
    do {
      if (!seen.insert(f).second)
        return true;
      f = f->next;
    } while (f != l->current);
  }
  return false;
}

// Boxes around the current edge (space and plane, flat and point boxes)
// asked of the index and of the whole walk.
void compareSearches(QRNMesh2D& mesh, PaverFrontIndex& index, std::mt19937& random, int& searches, int& shared)
{
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const QRNMeshEdge* e = mesh.frontLoop->current;
  const double L = mesh.settings.length;
  for (int k = 0; k < 4; ++k) {
    const bool space = k % 2 == 0;
    double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
    for (int d = 0; d < (space ? 3 : 2); ++d) {
      auto at = [&](const QRNMeshVert* v) { return space ? v->position[d] : (d ? v->surfaceParameters.y : v->surfaceParameters.x); };
      const double centre = k < 2 ? 0.5 * (at(e->start) + at(e->end)) + unit(random) * L : at(e->start);
      const double half = k < 2 ? std::fabs(unit(random)) * 1.5 * L : 0.0;
      low[d] = centre - half;
      high[d] = centre + half;
    }
    const bool answered = space ? index.near(mesh.frontLoop, QRNReal3D(low[0], low[1], low[2]),
                                             QRNReal3D(high[0], high[1], high[2]))
                                : index.near(mesh.frontLoop, QRNReal2D(low[0], low[1]), QRNReal2D(high[0], high[1]));
    if (ringShared(mesh.frontLoop)) {
      ASSERT_FALSE(answered);
      ++shared;
      continue;
    }
    ASSERT_TRUE(answered);
    const std::vector<PaverFrontIndex::Hit> expected = wholeWalk(mesh, space, low, high);
    const std::vector<PaverFrontIndex::Hit>& hits = index.hits();
    ASSERT_EQ(hits.size(), expected.size()) << (space ? "space" : "plane") << " box " << k;
    for (std::size_t i = 0; i < hits.size(); ++i) {
      ASSERT_EQ(hits[i].loop, expected[i].loop) << i;
      ASSERT_EQ(hits[i].edge, expected[i].edge) << i;
    }
    ++searches;
  }
}

// Paves as meshByAdvancingFront does (without its element limit), through
// the index when there is one, checking it after every step.
int drive(QRNMesh2D& mesh, PaverFrontIndex* index, std::mt19937& random, int& searches, int& shared)
{
  QRNPaverAccess::useIndex(mesh, index);
  int result = 0;
  while (mesh.frontLoop) {
    const int r = mesh.settings.quadrilaterals ? QRNPaverAccess::stepQuad(mesh) : QRNPaverAccess::stepTri(mesh);
    if (index)
      index->freeStrays(mesh.frontLoop, false);
    if (r > 1 || mesh.aborted) {
      result = -1;
      break;
    }
    if (index) {
      EXPECT_TRUE(index->matches(mesh.frontLoop));
      if (mesh.frontLoop)
        compareSearches(mesh, *index, random, searches, shared);
      if (testing::Test::HasFatalFailure())
        break;
    }
  }
  QRNPaverAccess::useIndex(mesh, nullptr);
  if (index) {
    index->freeStrays(mesh.frontLoop, true);
    index->clear();
  }
  mesh.delLoop(mesh.frontLoop);
  mesh.removeConstraints();
  return result < 0 ? -1 : mesh.getNumElements();
}

// The elements' corners, bit for bit.
std::vector<double> corners(const QRNMesh2D& mesh)
{
  std::vector<double> out;
  for (const QRNMeshElem* e = mesh.firstElement; e; e = e->next) {
    out.push_back(e->numVerts);
    for (int i = 0; i < e->numVerts; ++i)
      for (double x : {e->verts[i]->position.x, e->verts[i]->position.y, e->verts[i]->position.z,
                       e->verts[i]->surfaceParameters.x, e->verts[i]->surfaceParameters.y})
        out.push_back(x);
  }
  return out;
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

struct IndexCase
{
  const char* name;
  std::function<void(PaverFixture&)> load;
  double length;
};

std::vector<R2> jagged(unsigned seed, const R2& centre, double radius, int corners, bool reversed)
{
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<R2> ring;
  for (int k = 0; k < corners; ++k) {
    const double angle = (reversed ? 2.0 : -2.0) * M_PI * k / corners, r = radius * (1.0 + 0.45 * unit(random));
    ring.push_back(R2(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)));
  }
  return ring;
}

TEST(PaverFrontIndex, IndexedPavingMeetsWhatTheWholeWalkMet)
{
  auto square = [](PaverFixture& f, double s) { f.ring({R2(0, 0), R2(0, 1), R2(1, 1), R2(1, 0)}, s); };
  const IndexCase cases[] = {
      {"square", [&](PaverFixture& f) { f.plane(); square(f, 0.125); }, 0.125},
      {"L",
       [](PaverFixture& f) {
         f.plane();
         f.ring({R2(0, 0), R2(0, 1), R2(0.5, 1), R2(0.5, 0.5), R2(1, 0.5), R2(1, 0)}, 0.125);
       },
       0.125},
      {"annulus",
       [&](PaverFixture& f) {
         f.plane();
         f.ring({R2(0.25, 0.25), R2(0.75, 0.25), R2(0.75, 0.75), R2(0.25, 0.75)}, 0.125);
         square(f, 0.125);
       },
       0.125},
      {"neck",
       [](PaverFixture& f) {
         f.plane();
         f.ring({R2(0, 0), R2(0, 1), R2(1, 1), R2(1, 0.625), R2(1.25, 0.625), R2(1.25, 1), R2(2.25, 1),
                 R2(2.25, 0), R2(1.25, 0), R2(1.25, 0.375), R2(1, 0.375), R2(1, 0)},
                0.125);
       },
       0.125},
      {"constraint",
       [&](PaverFixture& f) {
         f.plane();
         square(f, 0.125);
         f.mesh().addConstraint(f.patch, f.skin.getGlobalMesh(), QRNReal3D(0.55, 0.45, 0));
       },
       0.125},
      {"cylinder",
       [](PaverFixture& f) {
         auto* c = new QRNCylinder(&f.skin, 1.0, 2.0, QRNReal3D(0, 0, 0), QRNMatrix3D());
         ASSERT_TRUE(c->init(true));
         f.patch->surface = c;
         f.ring({R2(M_PI / 2, 0), R2(M_PI / 2, 1), R2(M_PI / 2 + 1, 1), R2(M_PI / 2 + 1, 0)}, 0.125);
       },
       0.125},
      {"jagged",
       [](PaverFixture& f) {
         f.plane();
         f.ring(jagged(11, R2(2, 2), 1.5, 36, false), 0.1);
       },
       0.08},
      {"jagged with holes",
       [](PaverFixture& f) {
         f.plane();
         f.ring(jagged(12, R2(1.4, 2), 0.3, 9, true), 0.1);
         f.ring(jagged(13, R2(2.7, 2.1), 0.35, 11, true), 0.1);
         f.ring(jagged(14, R2(2, 2), 1.8, 40, false), 0.15);
       },
       0.12},
  };
  int searches = 0, shared = 0;
  for (const IndexCase& c : cases) {
    for (int kind : {0, 2}) {
      for (bool quads : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(kind) + (quads ? " quads" : " triangles"));
        std::mt19937 random(kind * 2 + quads);
        // The library's own run, the whole walks, and the index checked step by step.
        IndexRun own, whole, checked;
        for (IndexRun* r : {&own, &whole, &checked}) {
          c.load(*r);
          r->prepare(kind, c.length, quads);
        }
        PaverFrontIndex index(checked.mesh().frontLoop, c.length);
        ASSERT_TRUE(index.matches(checked.mesh().frontLoop));
        const int paved = own.pave();
        EXPECT_EQ(drive(whole.mesh(), nullptr, random, searches, shared), paved);
        EXPECT_EQ(drive(checked.mesh(), &index, random, searches, shared), paved);
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<double> expected = corners(whole.mesh());
        EXPECT_GT(expected.size(), 0u);
        EXPECT_TRUE(sameBits(corners(own.mesh()), expected));
        EXPECT_TRUE(sameBits(corners(checked.mesh()), expected));
      }
    }
  }
  EXPECT_GT(searches, 1000);
  // Some fronts came to share a ring (the jagged quadrilaterals): the index stood aside.
  EXPECT_GT(shared, 0);
}

}  // namespace

namespace {

using namespace PaverTesting;

// A vertex found again at a new point's place takes the point's (u, v):
// the edges at it are filed anew, and a search at its new (u, v) finds them.
TEST_F(PaverFixture, FrontVertexGivenNewParametersIsFiledAgain)
{
  plane();
  QRNMeshLoop* loop = ring({R2(0, 0), R2(0, 1), R2(1, 1), R2(1, 0)}, 0.25);
  PaverFrontIndex index(loop, 0.25);
  ASSERT_TRUE(index.matches(loop));
  QRNMeshEdge* e = loop->current;
  QRNMeshVert* v = e->start;
  v->surfaceParameters = v->surfaceParameters + R2(0.6, 0.55);
  EXPECT_FALSE(index.matches(loop));
  index.refile(v);
  EXPECT_TRUE(index.matches(loop));
  ASSERT_TRUE(index.near(loop, v->surfaceParameters, v->surfaceParameters));
  std::set<const QRNMeshEdge*> found;
  for (const PaverFrontIndex::Hit& h : index.hits())
    found.insert(h.edge);
  EXPECT_EQ(found, (std::set<const QRNMeshEdge*>{e, e->previous}));
}

}  // namespace

namespace {

using namespace PaverTesting;

struct CountedEdge : QRNMeshEdge
{
  CountedEdge(QRNMeshVert* s, QRNMeshVert* t, int& freed) : QRNMeshEdge(s, t), freed(freed) {}
  ~CountedEdge() override { ++freed; }
  int& freed;
};

// The loop's ring made again of edges that count their deletion.
int countedRing(QRNMeshLoop* loop, int& freed)
{
  std::vector<QRNMeshVert*> ends;
  const QRNMeshEdge* e = loop->current;
  do {
    ends.push_back(e->start);
    e = e->next;
  } while (e != loop->current);
  loop->delEdge();
  std::vector<QRNMeshEdge*> ring;
  for (std::size_t k = 0; k < ends.size(); ++k)
    ring.push_back(new CountedEdge(ends[k], ends[(k + 1) % ends.size()], freed));
  for (std::size_t k = 0; k < ring.size(); ++k) {
    ring[k]->next = ring[(k + 1) % ring.size()];
    ring[(k + 1) % ring.size()]->previous = ring[k];
  }
  loop->current = ring.front();
  return static_cast<int>(ring.size());
}

// A ring no loop's current edge lies on any more (its loop dropped, or
// given a current edge on another ring) is freed between steps once the
// index has dropped it, or at the end of the paving if it never could; the
// rings the loops reach stay.
TEST(PaverFrontIndex, EdgesLeftOnNoRingAreFreed)
{
  for (bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "ring shared" : "loop dropped");
    IndexRun run;
    run.plane();
    QRNMeshLoop* outer = run.ring({R2(0, 0), R2(0, 1), R2(1, 1), R2(1, 0)}, 0.25);
    QRNMeshLoop* hole = run.ring({R2(0.25, 0.25), R2(0.75, 0.25), R2(0.75, 0.75), R2(0.25, 0.75)}, 0.25);
    QRNMeshLoop*& front = run.mesh().frontLoop;
    ASSERT_TRUE(outer && hole && outer != hole);
    int freed = 0;
    const int edges = countedRing(hole, freed);
    PaverFrontIndex index(front, 0.25);
    ASSERT_TRUE(index.matches(front));
    if (shared) {
      hole->current = outer->current->next;
    } else {
      for (QRNMeshLoop** at = &front; *at; at = &(*at)->next) {
        if (*at == hole) {
          *at = hole->next;
          break;
        }
      }
      delete hole;
    }
    index.loopsChanged();
    // The next search drops the ring, unless a ring is shared (then nothing is dropped).
    EXPECT_EQ(index.near(front, QRNReal3D(-1, -1, -1), QRNReal3D(2, 2, 1)), !shared);
    index.freeStrays(front, false);
    EXPECT_EQ(freed, shared ? 0 : edges);
    index.freeStrays(front, true);
    EXPECT_EQ(freed, edges);
    EXPECT_TRUE(index.matches(front));
    index.clear();
  }
}

}  // namespace
