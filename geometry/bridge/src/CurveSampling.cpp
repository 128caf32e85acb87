#include "CurveSource.h"
#include "QuickMeasures.h"
#include "ShapeBridgeState.h"

#include <ShapeBridge/ShapeBridge.h>

#include <ShapeKernel/Factories.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/Segment2D.h>
#include <SurfKit/QRNLine.h>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace QRN {
namespace ShapeBridge {

using ShapeKernel::Curve2D;
using ShapeKernel::Point2D;

QRNReal3D CurveSource::evaluateSource(double t) const
{
  if (sourceLine)
    return sourceLine->evaluateAt(t);
  const Point2D p = sourceCurve.evaluateAt(t);
  return QRNReal3D(p.coord(0), p.coord(1), sourceHeight);
}

QRNBox CurveSource::sourceBox() const
{
  if (sourceLine)
    return sourceLine->getBoundingBox();
  const ShapeKernel::Box2D box = sourceCurve.getBoundingBox();
  QRNBox result;
  for (int i = 0; i < 4; ++i) {
    const Point2D c = box.corner(i);
    result.min.x = std::min(result.min.x, c.coord(0));
    result.min.y = std::min(result.min.y, c.coord(1));
    result.max.x = std::max(result.max.x, c.coord(0));
    result.max.y = std::max(result.max.y, c.coord(1));
  }
  result.min.z = sourceHeight;
  result.max.z = sourceHeight;
  return result;
}

void CurveSource::appendBreakpoints(std::vector<double>& out) const
{
  if (!sourceLine && sourceCurve.isValid() && sourceCurve.isPolyLine()) {
    const std::vector<ShapeKernel::Segment2D> segments = sourceCurve.toPolyLine().getSegments();
    const double length = sourceCurve.length();
    out.push_back(0.0);
    double run = 0.0;
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
      run += segments[i].length();
      out.push_back(run / length);
    }
    out.push_back(1.0);
    return;
  }
  out.push_back(0.0);
  out.push_back(1.0);
}

namespace {

// One sampling run, one sample at a time: the kept points, the heights met
// and the 3D points. The batched run below falls back on it when a
// conversion fails, so that the failure is the one this order meets first.
struct Sampler
{
  const ShapeBridge& bridge;
  const CurveSource& source;
  double step;
  double& minHeight;
  double& maxHeight;
  std::vector<Point2D> kept;
  std::vector<QRNReal3D>* points3D;

  Point2D sample(double t, double& h)
  {
    const Point2D p = bridge.toWorking(source.evaluateSource(t), h);
    minHeight = std::min(minHeight, h);
    maxHeight = std::max(maxHeight, h);
    return p;
  }

  // The first point opens the list; both height bounds start at its height.
  Point2D first(double t, double& h)
  {
    const Point2D p = bridge.toWorking(source.evaluateSource(t), h);
    minHeight = h;
    maxHeight = h;
    keep(p, h);
    return p;
  }

  void keep(const Point2D& p, double h)
  {
    kept.push_back(p);
    if (points3D)
      points3D->push_back(QRNReal3D(p.coord(0), p.coord(1), h));
  }

  // Keeps the points the interval needs before its end point, then the end point.
  void refineInterval(double t0, double t1, const Point2D& p0, const Point2D& p1, double h1, int depth)
  {
    if (--depth == 0) {
      keep(p1, h1);
      return;
    }
    const double tm = (t0 + t1) * 0.5;
    double hm = 0.0;
    const Point2D m = sample(tm, hm);
    if (kernelDeviation(p0, p1, m, step) < step) {
      keep(p1, h1);
      return;
    }
    refineInterval(t0, tm, p0, m, hm, depth);
    refineInterval(tm, t1, m, p1, h1, depth);
  }

  void run(const std::vector<double>& params)
  {
    double h0 = 0.0;
    double t0 = params[0];
    Point2D p0 = first(t0, h0);
    for (std::size_t u = 1; u < params.size(); ++u) {
      const double t1 = params[u];
      double h1 = 0.0;
      const Point2D p1 = sample(t1, h1);
      refineInterval(t0, t1, p0, p1, h1, 20);
      t0 = t1;
      p0 = p1;
    }
  }

  // The farther end from the midpoint is measured only where it is the answer:
  // on a geographic working system each distance is a geodesic inverse.
  static double kernelDeviation(const Point2D& p0, const Point2D& p1, const Point2D& m, double step)
  {
    const auto far = [&] { return std::max(p1.distance(m), p0.distance(m)); };
    if (!(p0.distance(p1) > step))
      return far();
    try {
      double t = 0.0;
      return m.distance(ShapeKernel::makeSegment(p0, p1).nearestPoint(m, t));
    } catch (...) {
      return far();
    }
  }
};

// The same run with the samples of each halving converted together: the
// breakpoints first, then the midpoints of every interval still open, level
// by level, each level in one transformation (shared with other curves'
// levels, see convertLevels). Each interval's answer needs only its own
// ends and midpoint, so the intervals halved and kept are those of the run
// above; the kept points and the height bounds are then read in that run's
// order. Comparisons with the step that bounds settle (QuickMeasures.h) ask
// no geodesic.
struct LevelNode
{
  double t0;
  double t1;
  int start;
  int end;
  int depth;
  int middle = -1;
  int left = -1;  // the right half follows it
};

// The samples and intervals of the samplers of one batch, side by side,
// and the lists each level works from: each sampler's indices are into
// these, so a batch of short curves asks the allocator for a few blocks
// rather than a few a curve.
struct LevelStore
{
  std::vector<WorkingSample> samples;
  std::vector<LevelNode> nodes;
  std::vector<double> breakpoints;
  // The intervals whose midpoints are wanted at this level, and at the next.
  std::vector<int> halved;
  std::vector<int> nextHalved;

  // Every sampler has taken this level's points.
  void nextLevel()
  {
    halved.swap(nextHalved);
    nextHalved.clear();
  }
};

class LevelSampler
{
public:
  LevelSampler(const CurveSource& source, double step, bool geographic, LevelStore& store)
    : source(source), step(step), geographic(geographic), measures(geographic), store(store)
  {
  }

  // The breakpoints appended to the store's since `first` are the first
  // parameters wanted.
  void begin(std::size_t first)
  {
    wantedFirst = first;
    wantedSize = store.breakpoints.size() - first;
  }

  bool done() const { return wantedSize == 0; }

  std::size_t wantedCount() const { return wantedSize; }

  // The local points of the parameters wanted next, as x, y, z triples.
  void appendWanted(std::vector<double>& local) const
  {
    for (std::size_t k = 0; k < wantedSize; ++k) {
      const QRNReal3D p = source.evaluateSource(wantedAt(k));
      local.push_back(p.x);
      local.push_back(p.y);
      local.push_back(p.z);
    }
  }

  // The wanted points converted (working x, y, height triples); then the
  // next level's midpoints become the ones wanted (in the store's next list).
  void take(const double* converted)
  {
    std::vector<WorkingSample>& samples = store.samples;
    std::vector<LevelNode>& nodes = store.nodes;
    const int first = static_cast<int>(samples.size());
    for (std::size_t i = 0; i < wantedSize; ++i)
      samples.push_back(sampleOf(converted + 3 * i));
    const std::size_t nextFirst = store.nextHalved.size();
    if (breakpoints == 0) {
      breakpoints = wantedSize;
      sampleBase = first;
      nodeBase = static_cast<int>(nodes.size());
      const double* params = store.breakpoints.data() + wantedFirst;
      for (std::size_t u = 1; u < breakpoints; ++u) {
        nodes.push_back(LevelNode{params[u - 1], params[u], first + static_cast<int>(u - 1),
                                  first + static_cast<int>(u), 20});
        open(static_cast<int>(nodes.size() - 1));
      }
    } else {
      for (std::size_t k = 0; k < wantedSize; ++k) {
        const int i = store.halved[wantedFirst + k];
        nodes[static_cast<std::size_t>(i)].middle = first + static_cast<int>(k);
        const LevelNode node = nodes[static_cast<std::size_t>(i)];
        if (below(sampleAt(node.start), sampleAt(node.end), sampleAt(node.middle)))
          continue;
        const double tm = (node.t0 + node.t1) * 0.5;
        nodes.push_back(LevelNode{node.t0, tm, node.start, node.middle, node.depth});
        nodes.push_back(LevelNode{tm, node.t1, node.middle, node.end, node.depth});
        nodes[static_cast<std::size_t>(i)].left = static_cast<int>(nodes.size() - 2);
        open(static_cast<int>(nodes.size() - 2));
        open(static_cast<int>(nodes.size() - 1));
      }
    }
    wantedFirst = nextFirst;
    wantedSize = store.nextHalved.size() - nextFirst;
  }

  // The kept samples and the height bounds in the order of the run one
  // sample at a time.
  void read(std::vector<int>& kept, double& minHeight, double& maxHeight) const
  {
    minHeight = sampleAt(sampleBase).h;
    maxHeight = minHeight;
    kept.push_back(sampleBase);
    for (int u = 0; u + 1 < static_cast<int>(breakpoints); ++u) {
      meet(sampleAt(sampleBase + u + 1).h, minHeight, maxHeight);
      visit(nodeBase + u, kept, minHeight, maxHeight);
    }
  }

  const WorkingSample& sampleAt(int i) const { return store.samples[static_cast<std::size_t>(i)]; }

  Point2D pointOf(const WorkingSample& s) const
  {
    if (geographic)
      return Point2D(ShapeKernel::PointEllipsoidic2D(s.x, s.y));
    return Point2D(ShapeKernel::PointEuclidean2D(s.x, s.y));
  }

  // True when the kernel would take every kept point for the first one, so
  // that the curve through them is refused.
  bool mayAllCoincide(const std::vector<int>& kept) const
  {
    for (std::size_t i = 1; i < kept.size(); ++i)
      if (measures.apart(sampleAt(kept[0]), sampleAt(kept[i])))
        return false;
    return true;
  }

private:
  // A new interval: halved at the next level unless it is as deep as allowed.
  void open(int i)
  {
    LevelNode& node = store.nodes[static_cast<std::size_t>(i)];
    if (--node.depth == 0)
      return;
    store.nextHalved.push_back(i);
  }

  // The k-th parameter wanted: a breakpoint, then an open interval's midpoint.
  double wantedAt(std::size_t k) const
  {
    if (breakpoints == 0)
      return store.breakpoints[wantedFirst + k];
    const LevelNode& node = store.nodes[static_cast<std::size_t>(store.halved[wantedFirst + k])];
    return (node.t0 + node.t1) * 0.5;
  }

  static void meet(double h, double& minHeight, double& maxHeight)
  {
    minHeight = std::min(minHeight, h);
    maxHeight = std::max(maxHeight, h);
  }

  void visit(int i, std::vector<int>& kept, double& minHeight, double& maxHeight) const
  {
    const LevelNode& node = store.nodes[static_cast<std::size_t>(i)];
    if (node.middle < 0) {
      kept.push_back(node.end);
      return;
    }
    meet(sampleAt(node.middle).h, minHeight, maxHeight);
    if (node.left < 0) {
      kept.push_back(node.end);
      return;
    }
    visit(node.left, kept, minHeight, maxHeight);
    visit(node.left + 1, kept, minHeight, maxHeight);
  }

  WorkingSample sampleOf(const double* xyh) const
  {
    WorkingSample s;
    s.x = xyh[0];
    s.y = xyh[1];
    s.h = xyh[2];
    // The kernel's own coordinates of the point, as toWorking makes it.
    if (geographic) {
      const ShapeKernel::PointEllipsoidic2D p(s.x, s.y);
      s.coord0 = p.coord(0);
      s.coord1 = p.coord(1);
    } else {
      const ShapeKernel::PointEuclidean2D p(s.x, s.y);
      s.coord0 = p.coord(0);
      s.coord1 = p.coord(1);
    }
    measures.place(s);
    return s;
  }

  bool below(const WorkingSample& p0, const WorkingSample& p1, const WorkingSample& m) const
  {
    switch (measures.deviation(p0, p1, m, step)) {
    case Settled::Below: return true;
    case Settled::NotBelow: return false;
    case Settled::Open: break;
    }
    return Sampler::kernelDeviation(pointOf(p0), pointOf(p1), pointOf(m), step) < step;
  }

  const CurveSource& source;
  double step;
  bool geographic;
  QuickMeasures measures;
  LevelStore& store;
  // The parameters wanted: store.breakpoints' until they are taken, then
  // store.halved's intervals' midpoints.
  std::size_t wantedFirst = 0;
  std::size_t wantedSize = 0;
  std::size_t breakpoints = 0;
  int sampleBase = 0;  // this sampler's breakpoints' samples, then their intervals
  int nodeBase = 0;
};

// Runs the samplers to their end, each level of all of them in one
// transformation.
void convertLevels(const ShapeBridge& bridge, const std::vector<LevelSampler*>& samplers, LevelStore& store)
{
  std::vector<double> points;
  std::vector<LevelSampler*> active;
  for (;;) {
    points.clear();
    active.clear();
    for (LevelSampler* s : samplers)
      if (!s->done()) {
        s->appendWanted(points);
        active.push_back(s);
      }
    if (active.empty())
      return;
    bridge.toWorkingPoints(points);
    const double* next = points.data();
    for (LevelSampler* s : active) {
      const std::size_t n = s->wantedCount();
      s->take(next);
      next += 3 * n;
    }
    store.nextLevel();
  }
}

Curve2D curveThrough(const std::vector<Point2D>& kept)
{
  return kept.size() == 2 ? Curve2D(ShapeKernel::makeSegment(kept[0], kept[1]))
                          : Curve2D(ShapeKernel::makePolyLine(kept));
}

}  // namespace

namespace {

// A finished run's curve, or where it is not wanted, the kernel's refusal of
// it; and its 3D points.
Curve2D finishLevels(const LevelSampler& levels, const std::vector<int>& keptSamples, bool wantCurve,
                     std::vector<QRNReal3D>* points3D)
{
  Curve2D result;
  if (wantCurve || levels.mayAllCoincide(keptSamples)) {
    std::vector<Point2D> kept;
    kept.reserve(keptSamples.size());
    for (int i : keptSamples)
      kept.push_back(levels.pointOf(levels.sampleAt(i)));
    result = curveThrough(kept);
  }
  if (points3D) {
    points3D->reserve(points3D->size() + keptSamples.size());
    for (int i : keptSamples) {
      const WorkingSample& s = levels.sampleAt(i);
      points3D->push_back(QRNReal3D(s.coord0, s.coord1, s.h));
    }
  }
  return result;
}

}  // namespace

Curve2D ShapeBridge::sampleCurve(const CurveSource& source, double& minHeight, double& maxHeight,
                                 std::vector<QRNReal3D>* points3D, bool wantCurve) const
{
  const double step = effectiveStep(source.sourceBox());
  LevelStore store;
  source.appendBreakpoints(store.breakpoints);
  const std::vector<double>& params = store.breakpoints;  // not changed by the levels
  std::vector<int> keptSamples;
  std::unique_ptr<LevelSampler> levels;
  try {
    levels = std::make_unique<LevelSampler>(source, step, state->workingIsGeographic, store);
    levels->begin(0);
    convertLevels(*this, {levels.get()}, store);
    levels->read(keptSamples, minHeight, maxHeight);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    levels.reset();
  }
  if (levels)
    return finishLevels(*levels, keptSamples, wantCurve, points3D);
  std::vector<QRNReal3D> local3D;
  Sampler sampler{*this, source, step, minHeight, maxHeight, {}, points3D ? &local3D : nullptr};
  sampler.run(params);
  Curve2D result = curveThrough(sampler.kept);
  if (points3D)
    points3D->insert(points3D->end(), local3D.begin(), local3D.end());
  return result;
}

std::vector<CurvePoints> ShapeBridge::getCurvePoints(const std::vector<CurveRequest>& curves) const
{
  std::vector<CurvePoints> results(curves.size());
  const auto one = [&](std::size_t i) {
    try {
      const CurveRequest& c = curves[i];
      results[i].points = c.line || !c.curve.isValid() ? getCurvePoints(c.line) : getCurvePoints(c.curve, c.height);
    } catch (...) {
      results[i].failure = std::current_exception();
    }
  };
  std::vector<CurveSource> sources(curves.size());
  LevelStore store;
  std::vector<std::optional<LevelSampler>> samplers(curves.size());
  std::vector<LevelSampler*> running;
  running.reserve(curves.size());
  try {
    for (std::size_t i = 0; i < curves.size(); ++i) {
      const CurveRequest& c = curves[i];
      if (!c.line && !c.curve.isValid())
        continue;  // refused one at a time below
      sources[i].sourceLine = c.line;
      if (!c.line) {
        sources[i].sourceCurve = c.curve;
        sources[i].sourceHeight = c.height;
      }
      samplers[i].emplace(sources[i], effectiveStep(sources[i].sourceBox()), state->workingIsGeographic, store);
      const std::size_t first = store.breakpoints.size();
      sources[i].appendBreakpoints(store.breakpoints);
      samplers[i]->begin(first);
      running.push_back(&*samplers[i]);
    }
    convertLevels(*this, running, store);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    // A conversion failed: one curve at a time, so that each fails as alone.
    for (std::size_t i = 0; i < curves.size(); ++i)
      one(i);
    return results;
  }
  std::vector<int> kept;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    if (!samplers[i]) {
      one(i);
      continue;
    }
    try {
      kept.clear();
      double low = 0.0;
      double high = 0.0;
      samplers[i]->read(kept, low, high);
      finishLevels(*samplers[i], kept, false, &results[i].points);
    } catch (...) {
      results[i].points.clear();
      results[i].failure = std::current_exception();
    }
  }
  return results;
}

Curve2D ShapeBridge::getCurveObstacle(QRNLine* line, double& minHeight, double& maxHeight) const
{
  if (!line)
    throw EXCEPTION::ShapeBridgeException(std::wstring(L"The line to convert is NULL"));
  CurveSource source;
  source.sourceLine = line;
  double low = 0.0;
  double high = 0.0;
  Curve2D result = sampleCurve(source, low, high, nullptr, true);
  minHeight = low;
  maxHeight = high;
  return result;
}

Curve2D ShapeBridge::getCurve(QRNLine* line) const
{
  double low = 0.0;
  double high = 0.0;
  return getCurveObstacle(line, low, high);
}

Curve2D ShapeBridge::getCurve(const Curve2D& curve) const
{
  CurveSource source;
  source.sourceCurve = curve;
  double low = 0.0;
  double high = 0.0;
  return sampleCurve(source, low, high, nullptr, true);
}

std::vector<QRNReal3D> ShapeBridge::getCurvePoints(QRNLine* line) const
{
  if (!line)
    throw EXCEPTION::ShapeBridgeException(std::wstring(L"The line to convert is NULL"));
  CurveSource source;
  source.sourceLine = line;
  return curvePoints(source);
}

std::vector<QRNReal3D> ShapeBridge::getCurvePoints(const Curve2D& curve, double height) const
{
  CurveSource source;
  source.sourceCurve = curve;
  source.sourceHeight = height;
  return curvePoints(source);
}

std::vector<QRNReal3D> ShapeBridge::curvePoints(const CurveSource& source) const
{
  std::vector<QRNReal3D> points;
  double low = 0.0;
  double high = 0.0;
  sampleCurve(source, low, high, &points, false);
  return points;
}

}  // namespace ShapeBridge
}  // namespace QRN
