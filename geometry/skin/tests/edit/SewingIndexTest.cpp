// The sewing steps find their candidate pairs through a box index and visit
// them in their lists' order; the plain walks over every pair, which the
// steps were before, are kept here as the reference. Two skins built alike
// (random segments over one another, crossing squares, loose nodes) go
// through the same steps, one by the index and one by the walks, and after
// each step their lists hold the same entities in the same order.

#include "EditShapes.h"
#include "SewingCells.h"
#include "SewingIndex.h"
#include "SewingWalk.h"

#include <Basics/QRNComputation.h>
#include <SkinForge/ListImpl.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSubComputation.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using P = QRNReal3D;

// f(element) front to back over a live list (the element under the walk may
// go; what comes at the front stays behind it); false stops.
template <typename T, typename F>
bool liveWalk(ListImpl<T>& list, F f)
{
  ListIteratorImpl<T> it;
  for (it.first(list); !it.isEnd(); it.advance())
    if (it.current() && !f(it.current()))
      return false;
  return true;
}

template <typename T, typename F>
void laterPairs(ListImpl<T>& list, F f)
{
  ListIteratorImpl<T> outer;
  for (outer.first(list); !outer.isEnd(); outer.advance()) {
    ListIteratorImpl<T> inner;
    for (inner.firstAfter(outer); !inner.isEnd(); inner.advance())
      if (outer.current() && inner.current())
        f(outer.current(), inner.current());
  }
}

QRNNode* node(QRN::CompGeom::Mesher::Node* n)
{
  return dynamic_cast<QRNNode*>(n);
}

// The steps as they were: every pair of their pairings, in order.
struct Reference
{
  QRNSkin& s;
  QRNComputation c;

  void en()
  {
    const auto pairing = [&](ListImpl<QRN::CompGeom::Mesher::Node*>& nodes, ListImpl<QRNEdge*>& edges) {
      liveWalk(nodes, [&](QRN::CompGeom::Mesher::Node* n) {
        return liveWalk(edges, [&](QRNEdge* e) {
          s.computeENIncidence(e, node(n));
          return true;
        });
      });
    };
    pairing(s.getTempNodeList(), s.getEdgeList());
    pairing(s.getTempNodeList(), s.getTempEdgeList());
    pairing(s.getNodeList(), s.getTempEdgeList());
  }
  void pe()
  {
    const auto pairing = [&](ListImpl<QRNPatch*>& patches, ListImpl<QRNEdge*>& edges, bool sewn) {
      liveWalk(patches, [&](QRNPatch* p) {
        return liveWalk(edges, [&](QRNEdge* e) {
          if (s.computePEIncidence(p, e) && sewn)
            s.clearMesh(p, true);
          return true;
        });
      });
    };
    pairing(s.getTempPatchList(), s.getTempEdgeList(), false);
    pairing(s.getPatchList(), s.getTempEdgeList(), true);
    pairing(s.getTempPatchList(), s.getEdgeList(), false);
  }
  void pn()
  {
    const auto pairing = [&](ListImpl<QRNPatch*>& patches, ListImpl<QRN::CompGeom::Mesher::Node*>& nodes) {
      liveWalk(patches, [&](QRNPatch* p) {
        return liveWalk(nodes, [&](QRN::CompGeom::Mesher::Node* n) {
          s.computePNIncidence(p, node(n));
          return true;
        });
      });
    };
    pairing(s.getTempPatchList(), s.getTempNodeList());
    pairing(s.getTempPatchList(), s.getNodeList());
    pairing(s.getPatchList(), s.getTempNodeList());
  }
  void peCross()
  {
    const auto pairing = [&](ListImpl<QRNPatch*>& patches, ListImpl<QRNEdge*>& edges) {
      liveWalk(patches, [&](QRNPatch* p) {
        return liveWalk(edges, [&](QRNEdge* e) {
          QRNSubComputation pair(c, 1.0);
          s.computePEIntersections(pair, p, e);
          return true;
        });
      });
    };
    pairing(s.getTempPatchList(), s.getTempEdgeList());
    pairing(s.getTempPatchList(), s.getEdgeList());
    pairing(s.getPatchList(), s.getTempEdgeList());
  }
  void ee()
  {
    const auto pair = [&](QRNEdge* a, QRNEdge* b) {
      QRNSubComputation slice(c, 1.0);
      s.computeEEIntersections(slice, a, b);
    };
    laterPairs(s.getTempEdgeList(), pair);
    liveWalk(s.getTempEdgeList(), [&](QRNEdge* a) {
      return liveWalk(s.getEdgeList(), [&](QRNEdge* b) {
        pair(a, b);
        return true;
      });
    });
  }
  void pp()
  {
    const auto pair = [&](QRNPatch* a, QRNPatch* b) {
      QRNSubComputation slice(c, 1.0);
      return s.computePPIntersections(slice, a, b, true);
    };
    laterPairs(s.getTempPatchList(), pair);
    liveWalk(s.getTempPatchList(), [&](QRNPatch* a) {
      return liveWalk(s.getPatchList(), [&](QRNPatch* b) {
        if (pair(a, b))
          s.clearMesh(b, true);
        return true;
      });
    });
  }
};

std::string text(const P& p)
{
  char out[96];
  std::snprintf(out, sizeof out, "(%.9g %.9g %.9g)", p.x, p.y, p.z);
  return out;
}

// Every list in its order, each entity by its geometry and its incidences.
std::string picture(QRNSkin& s)
{
  std::string out;
  for (auto* nodes : {&s.getNodeList(), &s.getTempNodeList()}) {
    out += "nodes:";
    nodes->forEach([&](QRN::CompGeom::Mesher::Node* n) {
      QRNNode* v = node(n);
      out += " " + text(v->coord) + "/" + std::to_string(v->incEdges.size()) + "/" + std::to_string(v->incPatches.size());
    });
    out += "\n";
  }
  for (auto* edges : {&s.getEdgeList(), &s.getTempEdgeList()}) {
    out += "edges:";
    edges->forEach([&](QRNEdge* e) {
      out += " " + text(e->getLine()->evaluateAt(0.0)) + "-" + text(e->getLine()->evaluateAt(1.0)) + "/" +
             std::to_string(e->incPatches.size());
    });
    out += "\n";
  }
  for (auto* patches : {&s.getPatchList(), &s.getTempPatchList()}) {
    out += "patches:";
    patches->forEach([&](QRNPatch* p) {
      out += " " + std::to_string(p->incNodes.size()) + "/" + std::to_string(p->loops.size());
      std::vector<QRNEdge*> boundary = p->getBoundary();
      out += "/" + std::to_string(boundary.size());
    });
    out += "\n";
  }
  return out;
}

// Which squares `build` puts in: the steps that walk patches have nothing
// to walk without them, or only sewn ones.
enum class Squares
{
  All,
  NoneNew,
  None,
};

// Segments at random over a 10 x 10 square (many crossing, some on the
// squares), squares crossing one another, loose nodes on segments.
void build(QRNSkin& skin, unsigned seed, bool sewnFirst, Squares squares = Squares::All)
{
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> at(0.0, 10.0), step(-1.5, 1.5);
  const auto scatter = [&](int segments, double z) {
    for (int k = 0; k < segments; ++k) {
      const P a(at(random), at(random), z);
      skin.insSegment(a, a + P(step(random), step(random), 0.0), 1);
    }
  };
  scatter(40, 0.0);
  if (squares != Squares::None) {
    for (int k = 0; k < 3; ++k)
      skin.insPolygon(SkinEditShapes::square(P(2.0 * k, 1.0, 0.0), P(3, 0, 0), P(0, 3, 0)), 1);
    skin.insPolygon(SkinEditShapes::square(P(1, 2, -1), P(0, 0, 3), P(0, 3, 0)), 1);
  }
  if (sewnFirst)
    skin.insertNewEntitiesWithoutComputation();
  scatter(40, 0.0);
  scatter(10, 1.0);
  for (int k = 0; k < 10; ++k)
    skin.insNode(P(at(random), at(random), 0.0), false);
  if (squares == Squares::All)
    skin.insPolygon(SkinEditShapes::square(P(5, 5, -1), P(0, 0, 3), P(3, 0, 0)), 1);
}

// Copies of one small skin at one spot (as a block inserted as an array at
// zero spacing): a square, segments crossing it, on it and through its
// edge, a node inside it and one on a segment; the twins split, cross and
// join one another.
void addTwins(QRNSkin& skin, int copies)
{
  QRNSkin block;
  block.insPolygon(SkinEditShapes::square(P(6, 6, 0), P(2, 0, 0), P(0, 2, 0)), 1);
  block.insSegment(P(6.5, 5.5, 0), P(6.5, 8.5, 0), 1);
  block.insSegment(P(5.5, 7, 0), P(8.5, 7, 0), 1);
  block.insSegment(P(6.2, 6.4, 0), P(7.8, 6.4, 0), 1);
  block.insSegment(P(7, 5, 0), P(7, 9, 0.5), 1);
  block.insNode(P(7.5, 7.5, 0), false);
  block.insNode(P(6.5, 8.2, 0), false);
  block.insertNewEntitiesWithoutComputation();
  for (int k = 0; k < copies; ++k)
    skin.copySkinInThis(&block);
}

// The driver's order of steps, each by the index on one skin and by the
// plain walks on the other; the lists agree after each.
void expectStepsMatch(QRNSkin& indexed, QRNSkin& plain)
{
  Reference reference{plain};
  QRNComputation c;
  const struct
  {
    const char* step;
    std::function<void()> byIndex, byWalk;
  } steps[] = {
      {"edge-node", [&] { indexed.computeENIncidence(c); }, [&] { reference.en(); }},
      {"patch-edge", [&] { indexed.computePEIncidence(c, nullptr); }, [&] { reference.pe(); }},
      {"patch-edge crossings", [&] { indexed.computePEIntersections(c); }, [&] { reference.peCross(); }},
      {"edge-node again", [&] { indexed.computeENIncidence(c); }, [&] { reference.en(); }},
      {"patch-patch crossings", [&] { indexed.computePPIntersections(c, nullptr); }, [&] { reference.pp(); }},
      {"patch-edge crossings again", [&] { indexed.computePEIntersections(c); }, [&] { reference.peCross(); }},
      {"edge-edge crossings", [&] { indexed.computeEEIntersections(c); }, [&] { reference.ee(); }},
      {"patch-node", [&] { indexed.computePNIncidence(c); }, [&] { reference.pn(); }},
      {"edge-node last", [&] { indexed.computeENIncidence(c); }, [&] { reference.en(); }},
      {"patch-edge last", [&] { indexed.computePEIncidence(c, nullptr); }, [&] { reference.pe(); }},
  };
  for (const auto& s : steps) {
    s.byIndex();
    s.byWalk();
    ASSERT_EQ(picture(indexed), picture(plain)) << s.step;
  }
}

}  // namespace

TEST(SewingIndex, StepsMatchThePlainWalks)
{
  const struct
  {
    bool sewnFirst;
    int twins;
    Squares squares;
  } cases[] = {
      {false, 0, Squares::All}, {true, 0, Squares::All}, {false, 4, Squares::All}, {true, 4, Squares::All},
      // Sewn squares only, and segments alone.
      {true, 0, Squares::NoneNew}, {false, 0, Squares::None},
  };
  for (unsigned seed : {1u, 2u, 3u})
    for (const auto& k : cases) {
      const bool sewnFirst = k.sewnFirst;
      const int twins = k.twins;
      SCOPED_TRACE("seed " + std::to_string(seed) + (sewnFirst ? ", half sewn" : "") + ", " +
                   std::to_string(twins) + " twins, squares " + std::to_string(static_cast<int>(k.squares)));
      QRNSkin indexed, plain;
      build(indexed, seed, sewnFirst, k.squares);
      build(plain, seed, sewnFirst, k.squares);
      addTwins(indexed, twins);
      addTwins(plain, twins);
      ASSERT_EQ(picture(indexed), picture(plain));
      expectStepsMatch(indexed, plain);
      if (::testing::Test::HasFatalFailure())
        return;
      // Something happened: the crossings split edges.
      EXPECT_GT(indexed.getTempEdgeList().size() + indexed.getEdgeList().size(), 90u);
    }
}

namespace {

// Counts the pairs a step visits: each visited pair adds 1 to the progress.
class PairCount : public QRNComputation
{
public:
  bool addProgress(double progress) override
  {
    if (progress == 1.0)
      ++pairs;
    return QRNComputation::addProgress(progress);
  }
  long long pairs = 0;
};

}  // namespace

// Copies of one block at one spot (a 100 x 100 array at zero spacing) cost
// the incidence steps a few pairs per entity, not one per pair of copies
// (every copy once met every other: 28 s for a 5 KB file); the steps still
// join nothing of one copy to another.
TEST(SewingIndex, CopiesAtOneSpotCostAFewPairsEach)
{
  QRNSkin block;
  block.insPolygon({P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)}, 1);
  block.insSegment(P(1, 0, 0), P(3, 0, 0), 1);
  block.insertNewEntitiesWithoutComputation();
  QRNSkin skin;
  const long long copies = 100 * 100;
  for (long long k = 0; k < copies; ++k)
    skin.copySkinInThis(&block);
  const auto sizes = [&] {
    return std::vector<std::size_t>{skin.getTempNodeList().size(), skin.getTempEdgeList().size(),
                                    skin.getTempPatchList().size()};
  };
  const std::vector<std::size_t> before = sizes();
  const long long entities = static_cast<long long>(before[0] + before[1] + before[2]);
  ASSERT_EQ(entities, copies * 9);
  PairCount counted;
  skin.computeENIncidence(counted);
  skin.computePEIncidence(counted, nullptr);
  skin.computePNIncidence(counted);
  EXPECT_LE(counted.pairs, 10 * entities);
  EXPECT_EQ(sizes(), before);
}

// Entities too far out for the grid's cell numbers (copies of a block
// placed at 1e114) are placed on coarser grids, not met by every query: a
// segment with a node on it, in rows far apart, beside a drawing near the
// origin. Each row's pairs are its own (each once met every far edge: the
// n² walk over a block of 1e114 copies), and the steps do as the plain
// walks do. Short far segments outnumbering long ones near the origin do
// not make the grid's cells too narrow for these (each then met every
// query).
TEST(SewingIndex, FarRowsMeetOnlyTheirOwn)
{
  const struct
  {
    const char* name;
    std::function<P(int)> row;  // the k-th row's start
    P along;                    // its segment, on an axis near the origin
    int longNear;               // segments 100 long near the origin, 2 apart
  } cases[] = {
      {"out to 1e114 along y", [](int k) { return P(0, k * 2.5e111, 0); }, P(1, 0, 0), 0},
      {"1e20 to 1e300 on both sides of x",
       [](int k) { return P((k % 2 ? -1 : 1) * std::pow(10.0, 20.0 + 0.7 * k), 3.0, 0); }, P(0, 1, 0), 0},
      {"far in x and z at once", [](int k) { return P(k * 1e150, 0, -k * 3e200); }, P(0, 1, 0), 0},
      {"beside long segments near the origin", [](int k) { return P(0, k * 2.5e111, 0); }, P(1, 0, 0), 130},
  };
  const int rows = 400;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fill = [&](QRNSkin& skin, bool drawing) {
      if (drawing)
        build(skin, 1, false);
      for (int k = 0; k < c.longNear; ++k)
        skin.insSegment(P(0, 20 + 2 * k, 0), P(100, 20 + 2 * k, 0), 1);
      for (int k = 1; k <= rows; ++k) {
        const P at = c.row(k);
        skin.insSegment(at, at + c.along, 1);
        skin.insNode(at + 0.5 * c.along, false);
      }
    };
    QRNSkin indexed, plain;
    fill(indexed, true);
    fill(plain, true);
    expectStepsMatch(indexed, plain);
    QRNSkin far;
    fill(far, false);
    const long long entities =
        far.getTempNodeList().size() + far.getTempEdgeList().size() + far.getTempPatchList().size();
    PairCount counted;
    far.computeENIncidence(counted);
    far.computePEIncidence(counted, nullptr);
    far.computePNIncidence(counted);
    EXPECT_LE(counted.pairs, 10 * entities);
  }
}

// Segments far longer than the typical one span too many cells of the
// grid: they go in the cells of their short axes alone (copies of a segment
// 4.4e14 long side by side once cost each query all of them), and those
// whose boxes the box test refuses are never paired. Short segments with a
// node on each, in a row apart from 150 long ones (along one axis, or
// across two, which leaves one axis to part them), with nodes on some of
// the long ones so that their halves come back into the index: the steps
// do as the plain walks do, and each node meets the long segments its box
// can reach, not all.
TEST(SewingIndex, LongSegmentsOutOfReachCostNoPairs)
{
  const struct
  {
    const char* name;
    P along;  // the long segments' direction
    P apart;  // from one to the next
    long long mostPairs;
  } cases[] = {
      {"along x, apart in y", P(1e6, 0, 0), P(0, 3, 0), 10},
      {"along z, apart in x", P(0, 0, 1e6), P(3, 0, 0), 10},
      {"across x and y, apart in z", P(1e6, 1e6, 0), P(0, 0, 3), 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fill = [&](QRNSkin& skin) {
      for (int k = 0; k < 150; ++k) {
        const P start = static_cast<double>(k) * c.apart;
        skin.insSegment(start, start + c.along, 1);
        if (k % 10 == 0)
          skin.insNode(start + 0.25 * c.along, false);
      }
      for (int k = 0; k < 600; ++k) {
        skin.insSegment(P(2 * k, -50, -50), P(2 * k + 1, -50, -50), 1);
        skin.insNode(P(2 * k + 0.5, -50, -50), false);
      }
    };
    QRNSkin indexed, plain;
    fill(indexed);
    fill(plain);
    expectStepsMatch(indexed, plain);
    QRNSkin skin;
    fill(skin);
    const long long entities = skin.getTempNodeList().size() + skin.getTempEdgeList().size();
    PairCount counted;
    skin.computeENIncidence(counted);
    EXPECT_LE(counted.pairs, c.mostPairs * entities);
  }
}

// The grid's cells hand back what was placed in each, in the order placed,
// through collisions of their slots and the table's growth.
TEST(SewingIndex, CellsHoldTheirGroupsInOrder)
{
  struct Case
  {
    const char* name;
    std::uint64_t stride;  // between the codes
    int cells, perCell;
  };
  // Codes whose products with the table's multiplier are small all start
  // their probe at the first slot.
  std::uint64_t inverse = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 6; ++i)
    inverse *= 2 - 0x9E3779B97F4A7C15ull * inverse;
  for (const Case& c : {Case{"spread", 0x9E3779B97F4A7C15ull, 5000, 3}, Case{"low bits alike", 1ull << 40, 300, 2},
                        Case{"one first slot", inverse, 300, 2}, Case{"one cell", 1, 1, 200}}) {
    SkinSewing::CellTable table;
    std::map<std::uint64_t, std::vector<int>> expected;
    int group = 0;
    for (int round = 0; round < c.perCell; ++round)
      for (int k = 0; k < c.cells; ++k) {
        const std::uint64_t code = static_cast<std::uint64_t>(k) * c.stride;
        table.add(code, group);
        expected[code].push_back(group++);
      }
    EXPECT_EQ(table.size(), expected.size()) << c.name;
    for (const auto& [code, groups] : expected) {
      std::vector<int> found;
      for (int at = table.first(code); at >= 0; at = table.entry(at).next)
        found.push_back(table.entry(at).group);
      EXPECT_EQ(found, groups) << c.name << " " << code;
    }
    EXPECT_EQ(table.first(7 * c.stride + 3), -1) << c.name;
  }
  EXPECT_EQ(SkinSewing::CellTable().first(0), -1);
}

// Cells inside the window live in its array, the others in the table: each
// cell keeps its groups in order whichever holds it, and the count is of
// both.
TEST(SewingIndex, WindowCellsHoldTheirGroupsLikeTableCells)
{
  const long long lo[3] = {-2, 5, 0}, hi[3] = {3, 7, 1};
  const auto code = [](long long x, long long y, long long z) {
    return static_cast<std::uint64_t>((x + 100) * 1000000 + (y + 100) * 1000 + (z + 100));
  };
  SkinSewing::CellTable table;
  table.window(lo, hi);
  std::map<std::array<long long, 3>, std::vector<int>> expected;
  int group = 0;
  // The window's corners and inner cells, and one cell past each face.
  for (int round = 0; round < 3; ++round)
    for (long long x = lo[0] - 1; x <= hi[0] + 1; ++x)
      for (long long y = lo[1] - 1; y <= hi[1] + 1; ++y)
        for (long long z = lo[2] - 1; z <= hi[2] + 1; ++z) {
          if ((x + y + z + round) % 3 == 0)
            continue;
          table.add(x, y, z, code(x, y, z), group);
          expected[{x, y, z}].push_back(group++);
        }
  EXPECT_EQ(table.size(), expected.size());
  for (const auto& [cell, groups] : expected) {
    std::vector<int> found;
    for (int at = table.first(cell[0], cell[1], cell[2], code(cell[0], cell[1], cell[2])); at >= 0;
         at = table.entry(at).next)
      found.push_back(table.entry(at).group);
    EXPECT_EQ(found, groups) << cell[0] << " " << cell[1] << " " << cell[2];
  }
  EXPECT_EQ(table.first(hi[0] + 2, lo[1], lo[2], code(hi[0] + 2, lo[1], lo[2])), -1);
}

namespace {

// A boxed item with a geometry text of its own, for the kept index.
struct Boxed
{
  QRNBox box;
  std::string text;
  QRNBox getBox() const { return box; }
};

// Each query's visit, by item: every pair fails on geometry, so the twins
// of a visited item are passed over.
std::vector<std::vector<Boxed*>> visits(SkinSewing::BoxIndex<Boxed*>& index)
{
  std::vector<std::vector<Boxed*>> out;
  std::vector<QRNBox> queries = {QRNBox(P(-1, -1, 0), P(6, 2, 0))};
  for (double x : {0.0, 1.0, 2.0, 3.0, 5.0})
    queries.emplace_back(P(x, 0, 0), P(x + 0.5, 0.5, 0));
  for (const QRNBox& query : queries) {
    std::vector<Boxed*> met;
    // From before the front: what a step put there is met too.
    index.visit(query, -10, SkinSewing::kAnyKey, [&](int id) {
      met.push_back(index.item(id).object);
      return SkinSewing::Pair::NoneByGeometry;
    });
    out.push_back(met);
  }
  return out;
}

}  // namespace

// The index kept between two steps answers as one built at the second,
// whatever changed between them: what a build reads, or the index itself.
TEST(SewingIndex, KeptIndexAnswersAsOneBuiltNow)
{
  const auto text = [](Boxed* b) { return b->text; };
  const struct
  {
    const char* name;
    std::function<void(std::vector<Boxed>&, ListImpl<Boxed*>&, SkinSewing::BoxIndex<Boxed*>&, double&)> change;
  } cases[] = {
      {"nothing", [](auto&, auto&, auto&, double&) {}},
      {"a box moved in place",
       [](auto& items, auto&, auto&, double&) { items[1].box = QRNBox(P(5, 0, 0), P(5.5, 0.5, 0)); }},
      {"the tolerance", [](auto&, auto&, auto&, double& tolerance) { tolerance = 0.3; }},
      {"two items swapped",
       [](auto& items, auto& list, auto&, double&) {
         list.clear();
         for (int k : {1, 0, 2, 3, 4})
           list.pushBack(&items[static_cast<std::size_t>(k)]);
       }},
      {"an item put out of the walks", [](auto&, auto&, auto& index, double&) { index.item(0).alive = false; }},
      {"an item added to the index",
       [](auto& items, auto&, auto& index, double&) { index.add(&items[4], items[4].box, -1); }},
      // Twins' texts are read beyond their boxes.
      {"the twins' texts", [](auto& items, auto&, auto&, double&) { items[3].text = "c"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Boxed> items = {{QRNBox(P(0, 0, 0), P(0.5, 0.5, 0)), "a"},
                                {QRNBox(P(1, 0, 0), P(1.5, 0.5, 0)), "b"},
                                {QRNBox(P(2, 0, 0), P(2.5, 0.5, 0)), "c"},
                                {QRNBox(P(2, 0, 0), P(2.5, 0.5, 0)), "d"},
                                {QRNBox(P(3, 0, 0), P(3.5, 0.5, 0)), "e"}};
    ListImpl<Boxed*> list;
    for (Boxed& b : items)
      list.pushBack(&b);
    // The twins' texts differ at first: the case without them keeps them apart.
    if (std::string(c.name) != "the twins' texts")
      items[3].box = QRNBox(P(2, 1, 0), P(2.5, 1.5, 0));
    SkinSewing::KeptIndex<Boxed*> kept;
    double tolerance = 0.01;
    SkinSewing::BoxIndex<Boxed*>& first = kept.over(list, tolerance, text);
    visits(first);
    c.change(items, list, first, tolerance);
    SkinSewing::BoxIndex<Boxed*>& second = kept.over(list, tolerance, text);
    SkinSewing::BoxIndex<Boxed*> built(SkinSewing::boxedItems(list), tolerance, text);
    EXPECT_EQ(visits(second), visits(built));
  }
}

// Twins put out of the walks one by one (split edges), at the front, in
// the middle and all of them, with new twins coming at the front: a visit
// meets the live ones in key order from where it starts, as the group's
// members were before any left.
TEST(SewingIndex, TwinsPutOutOfTheWalksLeaveTheRestInOrder)
{
  std::vector<Boxed> items(10, Boxed{QRNBox(P(0, 0, 0), P(1, 0, 0)), "t"});
  ListImpl<Boxed*> list;
  for (int k = 0; k < 6; ++k)
    list.pushBack(&items[static_cast<std::size_t>(k)]);
  SkinSewing::BoxIndex<Boxed*> index(SkinSewing::boxedItems(list), 0.01, [](Boxed* b) { return b->text; });
  // The live items from the key on, in key order, each visited in turn (no
  // pair parks the group).
  const auto met = [&](long long from) {
    std::vector<int> ids;
    index.visit(QRNBox(P(0.5, 0, 0), P(0.5, 0, 0)), from, SkinSewing::kAnyKey, [&](int id) {
      ids.push_back(id);
      return SkinSewing::Pair::NoneOther;
    });
    return ids;
  };
  const auto out = [&](std::initializer_list<int> ids) {
    for (int id : ids)
      index.item(id).alive = false;
  };
  const struct
  {
    const char* what;
    std::function<void()> change;
    long long from;
    std::vector<int> expected;
  } cases[] = {
      {"all six", [] {}, 0, {0, 1, 2, 3, 4, 5}},
      {"the first two out", [&] { out({0, 1}); }, 0, {2, 3, 4, 5}},
      {"one in the middle out", [&] { out({3}); }, 0, {2, 4, 5}},
      {"from the middle", [] {}, 3, {4, 5}},
      {"a twin at the front", [&] { index.add(&items[6], items[6].box, -1); }, -1, {6, 2, 4, 5}},
      {"all out", [&] { out({2, 4, 5, 6}); }, -5, {}},
      {"a twin after all went", [&] { index.add(&items[7], items[7].box, -2); }, -5, {7}},
  };
  for (const auto& c : cases) {
    c.change();
    EXPECT_EQ(met(c.from), c.expected) << c.what;
    // A second visit meets the same.
    EXPECT_EQ(met(c.from), c.expected) << c.what << ", again";
  }
}

namespace {

// Its node part does not start the object.
struct Mark
{
  virtual ~Mark() = default;
  int mark = 7;
};
struct MarkedNode : Mark, QRNNode
{
  using QRNNode::QRNNode;
};

}  // namespace

// The walks' node cast finds the node a plain cast finds, for a node of the
// class itself, of a class made from it, and none.
TEST(SewingIndex, NodeCastAsDynamicCast)
{
  QRNSkin skin;
  QRNNode plain(&skin, 1, 2, 3);
  MarkedNode marked(&skin, 4, 5, 6);
  for (QRN::CompGeom::Mesher::Node* n : {static_cast<QRN::CompGeom::Mesher::Node*>(&plain),
                                         static_cast<QRN::CompGeom::Mesher::Node*>(&marked),
                                         static_cast<QRN::CompGeom::Mesher::Node*>(nullptr)}) {
    EXPECT_EQ(SkinSewing::asNode(n), dynamic_cast<QRNNode*>(n));
  }
  EXPECT_EQ(SkinSewing::asNode(static_cast<QRN::CompGeom::Mesher::Node*>(&marked))->getCoord().x, 4.0);
}

namespace {

// Every progress added, and a cancel at the given call (none at 0).
struct ProgressLog : QRNComputation
{
  explicit ProgressLog(std::size_t cancelAt) : cancelAt(cancelAt) {}
  bool addProgress(double p) override
  {
    added.push_back(p);
    if (added.size() == cancelAt)
      cancel();
    return QRNComputation::addProgress(p);
  }
  std::size_t cancelAt;
  std::vector<double> added;
};

}  // namespace

// With nothing sewn the new nodes have nothing to pair with among the sewn
// edges: each node the walk would visit (a null in the list is passed
// over) still adds its progress once, and a cancel stops at its call.
TEST(SewingIndex, NodesWithNothingToPairWithAddTheirProgress)
{
  const auto run = [](std::size_t cancelAt) {
    QRNSkin skin;
    skin.insSegment(P(0, 0, 0), P(1, 0, 0), 1);
    skin.insSegment(P(0, 1, 0), P(1, 1, 0), 1);
    skin.insSegment(P(0, 2, 0), P(1, 2, 0), 1);
    skin.getTempNodeList().pushBack(nullptr);
    ProgressLog log(cancelAt);
    skin.computeENIncidence(log);
    skin.getTempNodeList().remove(nullptr);
    return log.added;
  };
  const std::vector<double> whole = run(0);
  ASSERT_GT(whole.size(), 7u);
  // Six nodes, no sewn edge: six calls of no progress, then the new edges'
  // pairs (each node's own edge a candidate first).
  EXPECT_EQ(std::vector<double>(whole.begin(), whole.begin() + 7), (std::vector<double>{0, 0, 0, 0, 0, 0, 1}));
  for (std::size_t k = 1; k <= 7; ++k) {
    const std::vector<double> cut = run(k);
    EXPECT_EQ(cut, std::vector<double>(whole.begin(), whole.begin() + static_cast<long>(k))) << k;
  }
}
