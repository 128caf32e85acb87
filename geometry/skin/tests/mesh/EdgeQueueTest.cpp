// The simplifier's walk over its collapse candidates through EdgeQueue
// against the same walk over a std::set<Edge> (the container before it,
// kept here as the reference): from the least candidate, passing over the
// refused ones, demoting some behind the others, and after a collapse
// erasing the candidates at its two vertices and adding new ones (new ones
// too after a walk that met its end). Costs
// and lengths are drawn from a few values (costs 1e-10 apart rank alike, so
// ties fall to the length and the vertices) and vertex pairs repeat, so
// equivalent insertions are refused. The candidates met, in order, match.

#include <SkinForge/EdgeQueue.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace {

struct Met
{
  const void* first;
  const void* second;
  bool flag;
  double cost;
  bool operator==(const Met& o) const
  {
    return first == o.first && second == o.second && flag == o.flag && cost == o.cost;
  }
};

// Fake vertices: only their addresses are compared.
struct Draw
{
  std::mt19937 random;
  // Walks that reach their end (all refused) come with few collapses.
  int collapsePercent;
  std::vector<std::max_align_t> vertices = std::vector<std::max_align_t>(24);
  Edge edge()
  {
    static const double costs[] = {0.0, 5e-9, 1.0, 1.0 + 1e-10, 2.0, 3.5};
    static const double lengths[] = {1.0, 1.5, 2.0};
    Edge e;
    e.cost = costs[random() % 6];
    e.length = lengths[random() % 3];
    e.first = reinterpret_cast<QRNMeshVert*>(&vertices[random() % vertices.size()]);
    e.second = reinterpret_cast<QRNMeshVert*>(&vertices[random() % vertices.size()]);
    return e;
  }
  // Costed again (at random: it may come before every demoted one).
  Edge demote(const Edge& e)
  {
    Edge d = e;
    d.flag = true;
    d.cost = edge().cost;
    return d;
  }
  // 0: a collapse, 1: refused and kept, 2: refused and demoted.
  int decide() { return static_cast<int>(random() % 100) < collapsePercent ? 0 : (random() % 2 ? 1 : 2); }
};


bool touches(const Edge& e, const Edge& merged)
{
  return e.first == merged.first || e.first == merged.second || e.second == merged.first ||
         e.second == merged.second;
}

std::vector<Met> walkSet(unsigned seed, int rounds)
{
  Draw draw{std::mt19937(seed), static_cast<int>(2 + seed % 8 * 6)};
  std::set<Edge> set;
  for (int i = 0; i < 40; ++i)
    set.insert(draw.edge());
  std::vector<Met> met;
  for (int r = 0; r < rounds; ++r) {
    bool merged = false;
    for (auto it = set.begin(); it != set.end();) {
      const Edge edge = *it;
      met.push_back({edge.first, edge.second, edge.flag, edge.cost});
      const int d = draw.decide();
      if (d != 0) {
        auto following = std::next(it);
        if (d == 2 && !edge.flag) {
          set.erase(it);
          set.insert(draw.demote(edge));
        }
        it = following;
        continue;
      }
      merged = true;
      for (auto at = set.begin(); at != set.end();)
        at = touches(*at, edge) ? set.erase(at) : std::next(at);
      for (int k = 0; k < 3; ++k)
        set.insert(draw.edge());
      break;
    }
    // A walk that met its end starts again with new candidates.
    for (int k = 0; !merged && k < 3; ++k)
      set.insert(draw.edge());
  }
  met.push_back({nullptr, nullptr, false, static_cast<double>(set.size())});
  return met;
}

std::vector<Met> walkQueue(unsigned seed, int rounds)
{
  Draw draw{std::mt19937(seed), static_cast<int>(2 + seed % 8 * 6)};
  EdgeQueue queue;
  for (int i = 0; i < 40; ++i)
    queue.insert(draw.edge());
  std::vector<Met> met;
  for (int r = 0; r < rounds; ++r) {
    bool merged = false;
    while (const Edge* it = queue.take()) {
      const Edge edge = *it;
      met.push_back({edge.first, edge.second, edge.flag, edge.cost});
      const int d = draw.decide();
      if (d != 0) {
        if (d == 2 && !edge.flag) {
          queue.erase(it);
          const Edge demoted = draw.demote(edge);
          const Edge* following = queue.peek();
          queue.insert(demoted, !following || demoted < *following);
        }
        continue;
      }
      merged = true;
      for (const Edge* e : queue.all())
        if (touches(*e, edge))
          queue.erase(e);
      for (int k = 0; k < 3; ++k)
        queue.insert(draw.edge());
      break;
    }
    queue.restore();
    for (int k = 0; !merged && k < 3; ++k)
      queue.insert(draw.edge());
  }
  met.push_back({nullptr, nullptr, false, static_cast<double>(queue.size())});
  return met;
}

TEST(EdgeQueue, WalksAsTheOrderedSetDid)
{
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<Met> expected = walkSet(seed, 400);
    EXPECT_GT(expected.size(), 40u);
    EXPECT_TRUE(walkQueue(seed, 400) == expected);
  }
}

}  // namespace
