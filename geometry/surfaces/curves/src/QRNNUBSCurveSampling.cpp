// The curve as point lists: equal chords, chords of a given length, and the
// fewest points within a tolerance. All rest on a chord walk that only counts
// (coarse) and one that keeps and relaxes the points (fine).
#include <SurfKit/QRNNUBSCurve.h>

#include <SurfKit/QRNSkinParameters.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <numeric>
#include <set>
#include <utility>

namespace {

// Below this a walk's parameter no longer advances.
constexpr double kSmallestStep = 1e-12;

double walkStep(double step)
{
  return std::isfinite(step) && step > kSmallestStep ? step : kSmallestStep;
}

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

// Control points within 1e100 keep every point of the curve, every chord and
// (over knot spans the evaluation does not treat as empty) every derivative
// finite.
bool withinBounds(const std::vector<QRNReal3D>& controlPoints)
{
  for (const QRNReal3D& p : controlPoints)
    for (int i = 0; i < 3; ++i)
      if (!(std::fabs(p[i]) <= 1e100))
        return false;
  return true;
}

// The key of b between a and c in the thinning: its distance from their
// chord when both curvature estimates allow its removal, else -1.
double thinningKey(const SampleRecord& ra, const SampleRecord& rb, const SampleRecord& rc, double tolerance)
{
  const double d = distanceFromLine(ra.point, rb.point, rc.point);
  if (!(d < tolerance && d < 2.0 * tolerance))
    return -1.0;
  const double gap = (rb.t - ra.t) * (rb.t - ra.t);
  const double e1 = 0.5 * gap * std::max(ra.k, rb.k);
  const double e2 = 0.5 * gap * std::max(rb.k, rc.k);
  const bool first = d >= e1 || 4.0 * tolerance * e1 > (e1 + d) * (e1 + d);
  const bool second = d >= e2 || 4.0 * tolerance * e2 > (e2 + d) * (e2 + d);
  return first && second ? d : -1.0;
}

// Thinning: one record at a time, the one nearest its neighbours' chord among
// those both curvature estimates allow (the first of equals). A pass over the
// list per record would find the same one; the ordered set of eligible
// records, refreshed around each removal, finds it without walking the list
// again.
std::vector<SampleRecord> thinned(std::vector<SampleRecord> list, double tolerance)
{
  const int n = static_cast<int>(list.size());
  int firstEligible = 1;
  while (firstEligible + 1 < n && !(thinningKey(list[firstEligible - 1], list[firstEligible],
                                                list[firstEligible + 1], tolerance) >= 0.0))
    ++firstEligible;
  if (firstEligible + 1 >= n)
    return list;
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
    const double d = thinningKey(list[prev[b]], list[b], list[next[b]], tolerance);
    if (d >= 0.0) {
      key[b] = d;
      eligible.insert({d, b});
    }
  };
  for (int i = firstEligible; i + 1 < n; ++i)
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
  std::vector<SampleRecord> kept;
  kept.reserve(n);
  for (int i = 0; i < n; ++i)
    if (!removed[i])
      kept.push_back(list[i]);
  return kept;
}

std::vector<QRNReal3D> pointsOf(const std::vector<SampleRecord>& records)
{
  std::vector<QRNReal3D> result;
  result.reserve(records.size());
  for (const SampleRecord& r : records)
    result.push_back(r.point);
  return result;
}

}  // namespace

int QRNNUBSCurve::walk(double chord, double step, double start, double end, int wanted, std::vector<double>* params,
                       std::vector<QRNReal3D>* points, QRNReal3D* last)
{
  const bool forward = step > 0.0;
  const auto before = [&](double t) { return forward ? end > t : t > end; };
  const double chord2 = chord * chord;
  QRNReal3D a = evaluateAt(start);
  double tb = start + step;
  QRNReal3D b = evaluateAt(tb);
  double dPrev = (b - a).squaredNorm();
  int count = 1;
  int stored = 0;
  double t = start + 2.0 * step;
  while (before(t) && (wanted < 0 || stored < wanted)) {
    QRNReal3D p = evaluateAt(t);
    const double d = (p - a).squaredNorm();
    if (d > chord2) {
      ++count;
      double ta;
      if (2.0 * chord2 > d + dPrev) {
        a = p;
        ta = t;
        t += step;
        p = evaluateAt(t);
      } else {
        a = b;
        ta = tb;
      }
      if (params) {
        params->push_back(ta);
        points->push_back(a);
      }
      ++stored;
      b = p;
      tb = t;
      dPrev = (p - a).squaredNorm();
    } else {
      b = p;
      tb = t;
      dPrev = d;
    }
    t += step;
  }
  if (last)
    *last = a;
  return count;
}

int QRNNUBSCurve::coarseSampling(double chord, double step, double* rest, double start, double end)
{
  QRNReal3D last;
  const int count = walk(chord, walkStep(step), start, end, -1, nullptr, nullptr, &last);
  if (rest)
    *rest = (evaluateAt(end) - last).norm();
  return count;
}

std::vector<QRNReal3D> QRNNUBSCurve::fineSampling(double chord, double step, int count, double start, double end)
{
  step = walkStep(step);
  count = std::max(count, 1);
  std::vector<double> params(count + 1, 0.0);
  std::vector<QRNReal3D> points(count + 1);
  std::vector<bool> filled(count + 1, false);
  params[0] = start;
  points[0] = evaluateAt(start);
  params[count] = end;
  points[count] = evaluateAt(end);
  filled[0] = filled[count] = true;
  if (count >= 2) {
    std::vector<double> t;
    std::vector<QRNReal3D> p;
    walk(chord, step, start, end, count / 2, &t, &p, nullptr);
    for (std::size_t i = 0; i < t.size(); ++i) {
      params[i + 1] = t[i];
      points[i + 1] = p[i];
      filled[i + 1] = true;
    }
  }
  if (count > 2) {
    std::vector<double> t;
    std::vector<QRNReal3D> p;
    walk(chord, -step, end, start, (count - 1) / 2, &t, &p, nullptr);
    for (std::size_t i = 0; i < t.size(); ++i) {
      params[count - 1 - i] = t[i];
      points[count - 1 - i] = p[i];
      filled[count - 1 - i] = true;
    }
  }
  // Slots that neither walk reached would keep the origin: spread them evenly
  // in parameter between their filled neighbours.
  bool spread = false;
  for (int i = 1; i < count; ++i) {
    if (filled[i])
      continue;
    int j = i;
    while (!filled[j])
      ++j;
    const double from = params[i - 1];
    const double to = params[j];
    for (int s = i; s < j; ++s) {
      params[s] = from + (to - from) * (s - i + 1) / (j - i + 1);
      points[s] = evaluateAt(params[s]);
    }
    spread = true;
    i = j;
  }
  if (count >= 2 && (spread || params[count / 2] > params[count / 2 + 1])) {
    // The walks overlapped: order the points by parameter (stably, as pairwise swaps would).
    std::vector<int> order(count + 1);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return params[a] < params[b]; });
    std::vector<double> sortedParams(count + 1);
    std::vector<QRNReal3D> sortedPoints(count + 1);
    for (int i = 0; i <= count; ++i) {
      sortedParams[i] = params[order[i]];
      sortedPoints[i] = points[order[i]];
    }
    params.swap(sortedParams);
    points.swap(sortedPoints);
  }
  // Relaxation towards equal chords; a correction that changes sign is damped.
  std::vector<double> r(count > 1 ? count - 1 : 0, 0.0);
  const int maxRounds = 10 * count;
  for (int round = 0; round < maxRounds && count > 1;) {
    double maxErr = 0.0;
    for (int i = 1; i < count; ++i) {
      const QRNReal3D nextV = points[i + 1] - points[i];
      const QRNReal3D prevV = points[i] - points[i - 1];
      const double next = nextV.norm();
      const double prev = prevV.norm();
      const QRNReal3D u = next > 1e-16 ? nextV / next : QRNReal3D();
      const QRNReal3D v = prev > 1e-16 ? prevV / prev : QRNReal3D();
      const double e = next - prev;
      maxErr = std::max(maxErr, std::fabs(e));
      const double along = derivativeAt(params[i]).dot(u + v);
      if (std::fabs(along) > 1e-8) {
        double delta = e / along;
        if (delta * r[i - 1] < 0.0)
          delta = (3.0 * delta + r[i - 1]) * 0.25;
        r[i - 1] = delta;
      } else {
        r[i - 1] = 0.0;
      }
    }
    for (int i = 1; i < count; ++i) {
      double q = params[i] + r[i - 1];
      if (params[i - 1] > q)
        q = (params[i] + params[i - 1]) / 2.0;
      if (q > params[i + 1])
        params[i] = (params[i + 1] + params[i]) / 2.0;
      else
        params[i] = q;
      points[i] = evaluateAt(params[i]);
    }
    ++round;
    if (maxErr <= chord * 0.01)
      break;
  }
  return points;
}

std::vector<QRNReal3D> QRNNUBSCurve::sample(int n)
{
  n = std::max(n, 1);
  double polygon = 0.0;
  QRNReal3D previous = evaluateAt(0.0);
  for (int k = 1; k <= n; ++k) {
    const QRNReal3D p = evaluateAt(static_cast<double>(k) / n);
    polygon += (p - previous).norm();
    previous = p;
  }
  const double q = polygon / n;
  if (!(q > 1e-8) || !std::isfinite(q)) {
    // A closed or degenerate polygon gives no chord to search from (and a
    // walk with a step of its size would never end).
    std::vector<QRNReal3D> points;
    for (int k = 0; k <= n; ++k)
      points.push_back(evaluateAt(static_cast<double>(k) / n));
    return points;
  }
  double step = 0.1 / computeOptimalNumSteps();
  if (getLength() * step * 20.0 > q)
    step = q / (getLength() * 20.0);
  double lo = 0.0;
  double hi = 4.0 * q;
  double g = q;
  int count = 0;
  // The bisection narrows [lo, hi]; the round cap only guards a search that cycles.
  for (int round = 0; round < 200; ++round) {
    double rest = 0.0;
    count = coarseSampling(g, step, &rest, 0.0, 1.0);
    const double m = g;
    if (rest < m / 2.0 && count > 1)
      --count;
    else
      rest -= m;
    if (count > n && m > lo)
      lo = m;
    else if (count < n && m < hi)
      hi = m;
    g = (m * count + rest) / n;
    if (g <= lo || g >= hi)
      g = (hi + lo) / 2.0;
    if (count == n || hi - lo <= 1e-8)
      break;
  }
  return fineSampling(g, step, count, 0.0, 1.0);
}

std::vector<QRNReal3D> QRNNUBSCurve::sample(double chord, double maxChord)
{
  if (!(chord > 1e-8))
    chord = 1e-8;
  if (!(maxChord > 1e-8))
    maxChord = std::numeric_limits<double>::max();
  const double diag = (boundingBox.max - boundingBox.min).norm();
  double step = 0.1 / computeOptimalNumSteps();
  if (chord < diag * step * 20.0)
    step = chord / (diag * 20.0);
  int previous = -1;
  int stable = 0;
  for (;;) {
    double rest = 0.0;
    int count = coarseSampling(chord, step, &rest, 0.0, 1.0);
    stable = count == previous ? stable + 1 : 0;
    previous = count;
    if (rest < chord / 2.0) {
      chord += count < 2 ? rest : rest / (count - 1);
      if (count > 1)
        --count;
    } else {
      chord -= (chord - rest) / count;
    }
    std::vector<QRNReal3D> points = fineSampling(chord, step, count, 0.0, 1.0);
    bool short_ = true;
    for (std::size_t i = 1; i < points.size() && short_; ++i)
      short_ = (points[i] - points[i - 1]).squaredNorm() <= maxChord * maxChord;
    if (short_ || stable > 10)
      return points;
    chord = count * chord / (count + 1);
  }
}

// Whether length * step * 20 may pass maxChord, so that the length (costly:
// a sum of many derivatives) must be asked. Without a bound on the chords
// only a length near the largest double would pass it; with control points
// within 1e100 and knot spans of 1e-100 or more, each derivative is below
// degree * 2e200, and so is the length.
bool QRNNUBSCurve::lengthMayMatter(double step, double maxChord) const
{
  if (maxChord < std::numeric_limits<double>::max() || !(step <= 1.0) || !withinBounds(controlPoints))
    return true;
  for (std::size_t i = 1; i < knots.size(); ++i) {
    const double span = knots[i] - knots[i - 1];
    if (span != 0.0 && !(span >= 1e-100))
      return true;
  }
  return degree > 1000000;
}

std::vector<QRNReal3D> QRNNUBSCurve::minSample(double tolerance, double maxChord)
{
  const int cap = parameters->maxNumTriPerPatch;
  const auto record = [this](double t) {
    QRNReal3D p, d1, d2;
    derivativesAt(t, p, d1, d2);
    const QRNReal3D tangent = d1.norm() > 1e-16 ? d1 / d1.norm() : QRNReal3D();
    const double k = (d2 - tangent * d2.dot(tangent)).norm();
    return SampleRecord{t, k, p};
  };

  // A bounded polyline (degree 1) has no curvature: every record's estimate
  // is 0, so no chord is refined (unless the tolerance is negative) and its
  // records are its breakpoints.
  const bool straight = degree == 1 && !(tolerance < 0.0) && withinBounds(controlPoints);

  // Seeding: the start, then q points per knot span.
  std::vector<SampleRecord> seeds;
  if (straight) {
    seeds.reserve(knots.size());
    seeds.push_back(SampleRecord{0.0, 0.0, evaluateAt(0.0)});
    for (int i = 1; i < numKnots; ++i)
      if (knots[i] > seeds.back().t + 1e-8)
        seeds.push_back(SampleRecord{knots[i], 0.0, evaluateAt(knots[i])});
  } else {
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
    seeds.assign(records.begin(), records.end());
  }
  std::vector<SampleRecord> kept = thinned(std::move(seeds), tolerance);

  // Without a bound on the chords, the polyline's points (all finite) never
  // need filling.
  if (straight && (!(maxChord > 1e-8) || maxChord >= std::numeric_limits<double>::max()))
    return pointsOf(kept);
  std::list<SampleRecord> records(kept.begin(), kept.end());

  // Gap filling by the chord walk where a chord or a half chord is too long.
  if (!(maxChord > 1e-8))
    maxChord = std::numeric_limits<double>::max();
  double step = 0.1 / computeOptimalNumSteps();
  if (lengthMayMatter(step, maxChord) && getLength() * step * 20.0 > maxChord)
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

  return pointsOf({records.begin(), records.end()});
}
