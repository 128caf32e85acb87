#include <SurfKit/QRNSurfaceDetails.h>
#include <SurfKit/SegmentChains.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

using Chain = std::list<QRNReal3D>;
using Chains = std::list<Chain>;

bool coincide(const QRNReal3D& a, const QRNReal3D& b, double tolerance)
{
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance &&
         d.squaredNorm() < tolerance * tolerance;
}

enum class Place { None, Front, Back, Interior };

struct Match
{
  Place place = Place::None;
  bool ambiguous = false;
  Chains::iterator chain;
  Chain::iterator point;

  bool usable() const { return (place == Place::Front || place == Place::Back) && !ambiguous; }
};

Match findMatch(Chains& chains, const QRNReal3D& p, double tolerance)
{
  Match match;
  for (auto chain = chains.begin(); chain != chains.end(); ++chain) {
    if (coincide(p, chain->front(), tolerance)) {
      if (match.place != Place::None) {
        match.ambiguous = true;
        return match;
      }
      match.place = Place::Front;
      match.chain = chain;
    }
    if (coincide(p, chain->back(), tolerance)) {
      if (match.place != Place::None) {
        match.ambiguous = true;
        return match;
      }
      match.place = Place::Back;
      match.chain = chain;
    }
  }
  if (match.place != Place::None)
    return match;
  for (auto chain = chains.begin(); chain != chains.end(); ++chain) {
    if (chain->size() < 3)
      continue;
    const auto last = std::prev(chain->end());
    for (auto point = std::next(chain->begin()); point != last; ++point)
      if (coincide(p, *point, tolerance)) {
        match.place = Place::Interior;
        match.chain = chain;
        match.point = point;
        return match;
      }
  }
  return match;
}

bool samePlace(const Match& a, const Match& b)
{
  if (a.place == Place::None || a.place != b.place || a.chain != b.chain)
    return false;
  return a.place != Place::Interior || a.point == b.point;
}

// Cuts the chain at the matched interior point: the chain keeps a copy of it
// as its new end, and the rest from the point on becomes a new chain.
void split(Chains& chains, const Match& match)
{
  Chain& chain = *match.chain;
  chain.insert(match.point, *match.point);
  Chain tail;
  tail.splice(tail.end(), chain, match.point, chain.end());
  chains.push_back(std::move(tail));
}

// True when `first` comes before `second` in the chain.
bool comesBefore(const Chain& chain, Chain::const_iterator first, Chain::const_iterator second)
{
  for (auto it = chain.begin(); it != chain.end(); ++it) {
    if (it == first)
      return true;
    if (it == second)
      return false;
  }
  return false;
}

}  // namespace

std::list<std::list<QRNReal3D>> chainSegments(int n, const QRNReal3D* segments, double tolerance)
{
  Chains chains;
  for (int s = 0; s < n; ++s) {
    const QRNReal3D& a = segments[2 * s];
    const QRNReal3D& b = segments[2 * s + 1];
    Match ma = findMatch(chains, a, tolerance);
    Match mb = findMatch(chains, b, tolerance);
    if (samePlace(ma, mb))
      continue;

    if (ma.usable() && mb.usable()) {
      if (ma.chain == mb.chain) {
        ma.chain->push_back(ma.chain->front());
      } else if (ma.place == Place::Front) {
        if (mb.place == Place::Front)
          mb.chain->reverse();
        ma.chain->splice(ma.chain->begin(), *mb.chain);
        chains.erase(mb.chain);
      } else {
        if (mb.place == Place::Back)
          mb.chain->reverse();
        mb.chain->splice(mb.chain->begin(), *ma.chain);
        chains.erase(ma.chain);
      }
    } else if (ma.usable() || mb.usable()) {
      const Match& used = ma.usable() ? ma : mb;
      const QRNReal3D& other = ma.usable() ? b : a;
      if (used.place == Place::Front)
        used.chain->push_front(other);
      else
        used.chain->push_back(other);
    } else {
      chains.push_back(Chain{a, b});
    }

    const bool splitA = ma.place == Place::Interior;
    const bool splitB = mb.place == Place::Interior;
    if (splitA && splitB && ma.chain == mb.chain && comesBefore(*ma.chain, ma.point, mb.point)) {
      split(chains, mb);
      split(chains, ma);
    } else {
      if (splitA)
        split(chains, ma);
      if (splitB)
        split(chains, mb);
    }
  }
  return chains;
}

int QRNSurfaceDetails::genericIntersectionSamples(int n, const QRNReal3D* segments, QRNReal3D*& points, int*& counts,
                                                  double tolerance)
{
  const Chains chains = chainSegments(n, segments, tolerance);
  const int chainCount = static_cast<int>(chains.size());
  std::size_t total = 0;
  for (const Chain& chain : chains)
    total += chain.size();
  // Room for segments + chains points, which every chaining step keeps within.
  const std::size_t room = std::max(static_cast<std::size_t>(n > 0 ? n : 0) + chainCount, total);
  int* chainSizes = new int[chainCount]();
  QRNReal3D* all = nullptr;
  try {
    all = new QRNReal3D[room]();
  } catch (...) {
    delete[] chainSizes;
    throw;
  }
  int at = 0, c = 0;
  for (const Chain& chain : chains) {
    chainSizes[c++] = static_cast<int>(chain.size());
    for (const QRNReal3D& p : chain)
      all[at++] = p;
  }
  points = all;
  counts = chainSizes;
  return chainCount;
}

int chainSegmentsToLists(std::vector<QRNReal3D> points, std::vector<std::vector<QRNReal3D>>& lists, double tolerance)
{
  QRNReal3D* flat = nullptr;
  int* counts = nullptr;
  const int chainCount = QRNSurfaceDetails::genericIntersectionSamples(static_cast<int>(points.size() / 2),
                                                                       points.data(), flat, counts, tolerance);
  lists.resize(chainCount);
  int at = 0;
  for (int c = 0; c < chainCount; ++c)
    for (int k = 0; k < counts[c]; ++k)
      lists[c].push_back(flat[at++]);
  delete[] flat;
  delete[] counts;
  return chainCount;
}
