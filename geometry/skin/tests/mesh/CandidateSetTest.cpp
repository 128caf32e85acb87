// The candidate set against std::set<Edge>, which held the candidates
// before it: seeded runs of insertions (many of them ties of rank, of
// length or of both, and equivalent candidates the set must refuse),
// appends in and out of order, erasures anywhere (the first of a run, runs
// emptied) and walks that go on from a candidate found again. After every
// step the two hold the same candidates in the same order.

#include <SkinForge/CandidateSet.h>
#include <SkinForge/Edge.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Stand-ins for vertices: only their addresses are compared.
alignas(64) char vertexSlots[64 * 16];

QRNMeshVert* vertex(int i)
{
  return reinterpret_cast<QRNMeshVert*>(vertexSlots + 16 * i);
}

bool same(const Edge& a, const Edge& b)
{
  return a.first == b.first && a.second == b.second && a.flag == b.flag && a.cost == b.cost &&
         a.length == b.length;
}

void expectSameOrder(const CandidateSet& mine, const std::set<Edge>& reference, const std::string& where)
{
  ASSERT_EQ(mine.size(), reference.size()) << where;
  ASSERT_EQ(mine.empty(), reference.empty()) << where;
  auto theirs = reference.begin();
  std::size_t k = 0;
  for (const Edge& e : mine) {
    ASSERT_TRUE(same(e, *theirs)) << where << ", candidate " << k;
    ++theirs;
    ++k;
  }
  ASSERT_EQ(k, reference.size()) << where;
}

struct Mix
{
  const char* name;
  int costs;    // distinct costs drawn from
  int lengths;  // distinct lengths drawn from
  int vertices;
  double flagged;
};

// Few costs and lengths: long runs of ties broken by the vertices; many:
// nearly every candidate apart; costs within the rounding band of one
// another and below 1e-8 tie by rank.
const Mix kMixes[] = {
    {"ties of rank and length", 3, 3, 24, 0.2},
    {"ties of rank", 4, 1000, 64, 0.1},
    {"mostly apart", 100000, 100000, 64, 0.3},
    {"equivalents often", 2, 2, 6, 0.5},
};

Edge draw(std::mt19937& random, const Mix& mix)
{
  std::uniform_int_distribution<int> c(0, mix.costs - 1), l(0, mix.lengths - 1), v(0, mix.vertices - 1);
  std::bernoulli_distribution flag(mix.flagged), tiny(0.1);
  Edge e;
  const int k = c(random);
  // Neighbouring k differ by less than the rank's rounding at times.
  e.cost = tiny(random) ? 1e-9 * k : 1.0 + k * 1e-9 + (k % 2) * 0.25;
  e.length = 0.5 + 0.01 * l(random);
  e.flag = flag(random);
  int a = v(random), b = v(random);
  if (a > b)
    std::swap(a, b);
  e.first = vertex(a);
  e.second = vertex(b);
  return e;
}

}  // namespace

TEST(CandidateSetTest, SameOrderAndRefusalsAsTheStdSet)
{
  for (const Mix& mix : kMixes) {
    std::mt19937 random(2027);
    CandidateSet mine;
    std::set<Edge> reference;
    std::vector<const Edge*> held;
    for (int round = 0; round < 3; ++round) {
      const std::string where = std::string(mix.name) + ", round " + std::to_string(round);
      // The first candidates as the simplification builds them: sorted,
      // each after the last, then a few out of order.
      std::vector<Edge> first;
      for (int k = 0; k < 700; ++k)
        first.push_back(draw(random, mix));
      std::sort(first.begin(), first.end());
      first.push_back(draw(random, mix));
      for (const Edge& e : first) {
        const auto [theirs, theirsAdded] = reference.insert(e);
        const auto [made, added] = mine.append(e);
        ASSERT_EQ(added, theirsAdded) << where;
        ASSERT_TRUE(same(*made, *theirs)) << where;
        if (added)
          held.push_back(made);
      }
      expectSameOrder(mine, reference, where + ", appended");
      for (int step = 0; step < 4000; ++step) {
        std::uniform_int_distribution<int> what(0, 11);
        const int choice = what(random);
        if (choice < 5 || held.empty()) {
          const Edge e = draw(random, mix);
          const auto [theirs, theirsAdded] = reference.insert(e);
          const auto [made, added] = mine.insert(e);
          ASSERT_EQ(added, theirsAdded) << where << ", step " << step;
          ASSERT_TRUE(same(*made, *theirs)) << where << ", step " << step;
          if (added)
            held.push_back(made);
        } else if (choice < 10) {
          // Any candidate, or the first as a collapse takes it (the runs
          // at the front empty, and later candidates may come before the
          // rest again).
          std::uniform_int_distribution<std::size_t> pick(0, held.size() - 1);
          std::size_t k = pick(random);
          if (choice >= 8) {
            ASSERT_FALSE(mine.atEnd(mine.first())) << where;
            const Edge* front = mine.at(mine.first());
            ASSERT_TRUE(same(*front, *reference.begin())) << where << ", step " << step;
            k = static_cast<std::size_t>(std::find(held.begin(), held.end(), front) - held.begin());
            ASSERT_LT(k, held.size()) << where;
          }
          const Edge* gone = held[k];
          ASSERT_EQ(reference.erase(*gone), 1u) << where << ", step " << step;
          mine.erase(gone);
          held[k] = held.back();
          held.pop_back();
        } else {
          // A walk that, at a held candidate, finds its place again and
          // goes on: the same candidates follow as in the set.
          std::uniform_int_distribution<std::size_t> pick(0, held.size() - 1);
          const Edge* from = held[pick(random)];
          auto theirs = reference.find(*from);
          ASSERT_NE(theirs, reference.end()) << where;
          CandidateSet::Cursor c = mine.find(from);
          for (int k = 0; k < 80 && theirs != reference.end(); ++k, ++theirs, c = mine.next(c)) {
            ASSERT_FALSE(mine.atEnd(c)) << where << ", step " << step;
            ASSERT_TRUE(same(*mine.at(c), *theirs)) << where << ", step " << step;
          }
          if (theirs == reference.end())
            ASSERT_TRUE(mine.atEnd(c)) << where << ", step " << step;
        }
        if (step % 500 == 0)
          expectSameOrder(mine, reference, where + ", step " + std::to_string(step));
      }
      expectSameOrder(mine, reference, where);
      // Round 0 leaves its candidates for round 1 to append to; round 1
      // empties the set one by one, taking the first each time as a walk
      // does; round 2 clears it.
      if (round == 1) {
        while (!mine.empty()) {
          const Edge* firstHeld = mine.at(mine.first());
          ASSERT_TRUE(same(*firstHeld, *reference.begin())) << where;
          reference.erase(reference.begin());
          mine.erase(firstHeld);
        }
        ASSERT_TRUE(mine.atEnd(mine.first())) << where;
        ASSERT_TRUE(mine.begin() == mine.end()) << where;
        held.clear();
      } else if (round == 2) {
        mine.clear();
        reference.clear();
        held.clear();
        ASSERT_TRUE(mine.empty() && mine.begin() == mine.end()) << where;
        ASSERT_TRUE(mine.insert(draw(random, mix)).second) << where;
      }
    }
  }
}
