// The minimal sampling of polylines (degree 1) beside the general path it
// took before, kept here as the reference: the same points in the same order,
// bit for bit, over repeated knots, collinear, duplicate and turning control
// points, and the tolerances and chord limits its callers use.
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <list>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SampleRecord
{
  double t;
  double k;
  QRNReal3D point;
};

double distanceFromLine(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c)
{
  const QRNReal3D ac = c - a;
  const double length = ac.norm();
  const QRNReal3D ab = b - a;
  if (!(length > 1e-16))
    return ab.norm();
  return ab.cross(ac).norm() / length;
}

bool withinChord(const QRNReal3D& a, const QRNReal3D& b, double maxChord)
{
  const QRNReal3D d = b - a;
  return std::fabs(d.x) <= maxChord && std::fabs(d.y) <= maxChord && std::fabs(d.z) <= maxChord &&
         d.squaredNorm() <= maxChord * maxChord;
}

bool isFinitePoint(const QRNReal3D& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The curve with its former minimal sampling: seeds with curvature from the
// second derivative, refinement, thinning over a list, and the midpoint test
// of every pair before gap filling.
class ReferenceCurve : public QRNNUBSCurve
{
public:
  using QRNNUBSCurve::QRNNUBSCurve;

  bool referenceLengthMayMatter(double step, double maxChord) const
  {
    if (maxChord < std::numeric_limits<double>::max() || !(step <= 1.0))
      return true;
    for (const QRNReal3D& p : controlPoints)
      for (int i = 0; i < 3; ++i)
        if (!(std::fabs(p[i]) <= 1e100))
          return true;
    for (std::size_t i = 1; i < knots.size(); ++i) {
      const double span = knots[i] - knots[i - 1];
      if (span != 0.0 && !(span >= 1e-100))
        return true;
    }
    return degree > 1000000;
  }

  std::vector<QRNReal3D> referenceMinSample(double tolerance, double maxChord)
  {
    const int cap = parameters->maxNumTriPerPatch;
    const auto record = [this](double t) {
      QRNReal3D p, d1, d2;
      derivativesAt(t, p, d1, d2);
      const QRNReal3D tangent = d1.norm() > 1e-16 ? d1 / d1.norm() : QRNReal3D();
      const double k = (d2 - tangent * d2.dot(tangent)).norm();
      return SampleRecord{t, k, p};
    };

    // Seeding: the start, then q points per knot span.
    std::list<SampleRecord> records{record(0.0)};
    const int q = degree > 3 ? degree - 2 : 1;
    for (int i = 1; i < numKnots; ++i) {
      if (!(knots[i] > records.back().t + 1e-8))
        continue;
      for (int j = 1; j <= q; ++j)
        records.push_back(record(((q - j) * knots[i - 1] + j * knots[i]) / q));
    }

    // Refinement where the normal part of C'' says a chord strays beyond the
    // tolerance; the new point leans towards the end that bends more. A
    // curvature that overflowed says nothing (and would place the new point at
    // a NaN parameter).
    std::size_t size = records.size();
    for (auto a = records.begin(); std::next(a) != records.end() && static_cast<int>(size) < cap;) {
      const auto b = std::next(a);
      const double kmax = std::max(a->k, b->k);
      const double dt = b->t - a->t;
      if (tolerance < kmax * 0.125 * dt * dt && dt > 1e-8 && std::isfinite(kmax)) {
        const double w = (b->k - a->k) / (16.0 * kmax) + 0.5;
        records.insert(b, record((1.0 - w) * a->t + w * b->t));
        ++size;
      } else {
        a = b;
      }
    }

    // Thinning: one record at a time, the one nearest its neighbours' chord
    // among those both curvature estimates allow (the first of equals). A pass
    // over the list per record would find the same one; the ordered set of
    // eligible records, refreshed around each removal, finds it without
    // walking the list again.
    {
      std::vector<SampleRecord> list(records.begin(), records.end());
      const int n = static_cast<int>(list.size());
      std::vector<int> prev(n), next(n);
      for (int i = 0; i < n; ++i) {
        prev[i] = i - 1;
        next[i] = i + 1;
      }
      std::vector<double> key(n, -1.0);  // -1: not in the set
      std::set<std::pair<double, int>> eligible;
      const auto refresh = [&](int b) {
        if (key[b] >= 0.0) {
          eligible.erase({key[b], b});
          key[b] = -1.0;
        }
        if (prev[b] < 0 || next[b] >= n)
          return;
        const SampleRecord& ra = list[prev[b]];
        const SampleRecord& rb = list[b];
        const SampleRecord& rc = list[next[b]];
        const double d = distanceFromLine(ra.point, rb.point, rc.point);
        if (!(d < tolerance && d < 2.0 * tolerance))
          return;
        const double gap = (rb.t - ra.t) * (rb.t - ra.t);
        const double e1 = 0.5 * gap * std::max(ra.k, rb.k);
        const double e2 = 0.5 * gap * std::max(rb.k, rc.k);
        const bool first = d >= e1 || 4.0 * tolerance * e1 > (e1 + d) * (e1 + d);
        const bool second = d >= e2 || 4.0 * tolerance * e2 > (e2 + d) * (e2 + d);
        if (first && second) {
          key[b] = d;
          eligible.insert({d, b});
        }
      };
      for (int i = 1; i + 1 < n; ++i)
        refresh(i);
      std::vector<bool> removed(n, false);
      while (!eligible.empty()) {
        const int b = eligible.begin()->second;
        eligible.erase(eligible.begin());
        key[b] = -1.0;
        removed[b] = true;
        const int a = prev[b], c = next[b];
        next[a] = c;
        prev[c] = a;
        refresh(a);
        refresh(c);
      }
      records.clear();
      for (int i = 0; i < n; ++i)
        if (!removed[i])
          records.push_back(list[i]);
    }

    // Gap filling by the chord walk where a chord or a half chord is too long.
    if (!(maxChord > 1e-8))
      maxChord = std::numeric_limits<double>::max();
    double step = 0.1 / computeOptimalNumSteps();
    if (referenceLengthMayMatter(step, maxChord) && getLength() * step * 20.0 > maxChord)
      step = maxChord / (getLength() * 20.0);
    // No walk needs a step finer than the cap can use (an endless or infinite
    // curve would give a zero step).
    if (cap > 0 && !(step >= 1.0 / (20.0 * cap)))
      step = 1.0 / (20.0 * cap);
    if (static_cast<int>(records.size()) < cap) {
      for (auto a = records.begin(); std::next(a) != records.end();) {
        const auto b = std::next(a);
        const QRNReal3D mid = evaluateAt((a->t + b->t) / 2.0);
        // A pair whose points overflowed cannot be measured: it stays one chord.
        if (isFinitePoint(a->point) && isFinitePoint(b->point) && isFinitePoint(mid) &&
            !(withinChord(a->point, b->point, maxChord) && withinChord(a->point, mid, maxChord) &&
              withinChord(mid, b->point, maxChord))) {
          double rest = 0.0;
          int count = coarseSampling(maxChord, step, &rest, a->t, b->t);
          double chord;
          if (rest < maxChord / 2.0 && count > 1) {
            --count;
            chord = rest / count + maxChord;
          } else {
            chord = maxChord - (maxChord - rest) / count;
          }
          // A short remainder folded into the other chords may push them past
          // maxChord: then the pair takes one point more until they fit.
          const double limit = maxChord * (1.0 + 1e-9);
          std::vector<QRNReal3D> points;
          for (;;) {
            points = fineSampling(chord, step, count, a->t, b->t);
            bool fits = true;
            bool finite = true;
            for (std::size_t i = 1; i < points.size() && fits; ++i) {
              fits = withinChord(points[i - 1], points[i], limit);
              if (!fits)
                finite = isFinitePoint(points[i - 1]) && isFinitePoint(points[i]) &&
                         std::isfinite((points[i] - points[i - 1]).squaredNorm());
            }
            // A chord too long whose length overflowed never fits, however
            // many points the pair takes.
            if (fits || !finite || static_cast<int>(records.size()) + count > cap)
              break;
            chord = chord * count / (count + 1);
            ++count;
          }
          // The cap holds within a pair too: past it the last chord stays long.
          const int room = std::max(cap - static_cast<int>(records.size()), 0);
          for (int i = 1; i < count && i <= room; ++i)
            records.insert(b, SampleRecord{0.0, 0.0, points[i]});
        }
        a = b;
        if (static_cast<int>(records.size()) >= cap)
          break;
      }
    }

    std::vector<QRNReal3D> result;
    result.reserve(records.size());
    for (const SampleRecord& r : records)
      result.push_back(r.point);
    return result;
  }
};

std::uint64_t bits(double v)
{
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

struct Polyline
{
  std::string name;
  std::vector<double> knots;
  std::vector<QRNReal3D> points;
};

std::vector<Polyline> polylines()
{
  std::vector<Polyline> cases = {
      {"two points", {0, 0, 1, 1}, {{0, 0, 0}, {4, 0, 0}}},
      {"three, turning", {0, 0, 0.5, 1, 1}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}},
      {"three, collinear", {0, 0, 0.4, 1, 1}, {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}}},
      {"three, nearly collinear", {0, 0, 0.5, 1, 1}, {{0, 0, 0}, {1, 1e-4, 0}, {2, 0, 0}}},
      {"back on itself", {0, 0, 0.5, 1, 1}, {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}}},
      {"duplicate points", {0, 0, 0.2, 0.4, 0.6, 0.8, 1, 1},
       {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}}},
      {"repeated knot", {0, 0, 0.5, 0.5, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {1, 2, 0}, {2, 0, 0}}},
      {"knots closer than the seeding's 1e-8", {0, 0, 0.3, 0.3 + 5e-9, 0.7, 0.85, 1, 1},
       {{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 1}, {4, 0, 0}}},
      {"closed", {0, 0, 0.25, 0.5, 0.75, 1, 1}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}},
      {"all one point", {0, 0, 0.5, 1, 1}, {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}},
      {"projected coordinates", {0, 0, 0.5, 1, 1},
       {{500123.25, 4649776.5, 12.0}, {500124.5, 4649778.0, 12.5}, {500125.75, 4649776.5, 13.0}}},
  };
  // Seeded zigzags with chord-length knots, some vertices repeated.
  std::mt19937 random(162);
  std::uniform_real_distribution<double> offset(-1.0, 1.0);
  for (int n : {6, 40, 300}) {
    Polyline p{"zigzag of " + std::to_string(n), {0, 0}, {}};
    QRNReal3D at(0, 0, 0);
    for (int i = 0; i < n; ++i) {
      if (i % 7 != 3)
        at = at + QRNReal3D(1.0 + offset(random), 0.3 * offset(random), 0.05 * offset(random));
      p.points.push_back(at);
    }
    for (int i = 1; i + 1 < n; ++i)
      p.knots.push_back(static_cast<double>(i) / (n - 1));
    p.knots.push_back(1);
    p.knots.push_back(1);
    cases.push_back(p);
  }
  return cases;
}

TEST(NUBSMinSampleReference, PolylinesGiveTheSamePointsInTheSameOrder)
{
  const double largest = std::numeric_limits<double>::max();
  const double tolerances[] = {0.0, 1e-6, 1e-3, 0.01, 0.25, 2.0, 1e9, -1.0};
  const double maxChords[] = {0.0, largest, std::numeric_limits<double>::infinity(), 0.5, 3.0};
  for (const int cap : {2, 1000}) {
    QRNSkinParameters record;
    record.maxNumTriPerPatch = cap;
    for (const Polyline& p : polylines()) {
      ReferenceCurve reference(&record, p.knots, p.points, QRNGeometricalObject::NUBS_CURVE);
      ReferenceCurve curve(&record, p.knots, p.points, QRNGeometricalObject::NUBS_CURVE);
      if (!reference.init(false) || !curve.init(false))
        FAIL() << p.name;
      ASSERT_EQ(curve.getDegree(), 1) << p.name;
      for (const double tolerance : tolerances)
        for (const double maxChord : maxChords) {
          SCOPED_TRACE(p.name + ", tolerance " + std::to_string(tolerance) + ", max chord " +
                       std::to_string(maxChord) + ", cap " + std::to_string(cap));
          const std::vector<QRNReal3D> expected = reference.referenceMinSample(tolerance, maxChord);
          const std::vector<QRNReal3D> got = curve.minSample(tolerance, maxChord);
          ASSERT_EQ(got.size(), expected.size());
          // Bit for bit (a negative tolerance, left to the general path, gives NaN points).
          for (std::size_t i = 0; i < got.size(); ++i)
            for (int c = 0; c < 3; ++c)
              ASSERT_EQ(bits(got[i][c]), bits(expected[i][c])) << "point " << i;
        }
      // The one-argument form (no chord limit), as the layers call it.
      EXPECT_EQ(curve.minSample(1e-3), reference.referenceMinSample(1e-3, largest)) << p.name;
    }
  }
}

}  // namespace
