// The exact rational form of an elliptic arc evaluated point by point beside
// Open CASCADE's rational Geom_BSplineCurve::D0 of the same poles, weights and
// knots; and the arc's minSample(1e-3) beside GCPnts_TangentialDeflection on
// the Geom_Ellipse of the same frame at the same deflection, in the same run.
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNSkinParameters.h>

#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Ellipse.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Times four jobs on the one elliptic arc that makeArc builds. Two evaluate its rational B-spline
// form at the same 1001 parameters, once through the kit and once through the Open CASCADE copy
// that occtCurve makes from the kit's poles, weights and knots. The other two sample the arc to a
// chord deviation of 1e-3 and publish how many points they needed, so speed can be read against
// output size. Arcs and curves are set up before the timed loops and take the address of this
// shared record.
QRNSkinParameters record;

// An elliptic arc of three quarters of a turn in a tilted plane.
QRNArc makeArc()
{
  const double c = std::cos(0.4), s = std::sin(0.4);
  // The matrix turns the frame by 0.4 rad about the y axis. The 4.7 rad are 4.7 / 6.283 = 0.748 of
  // a turn.
  QRNArc arc(&record, 3.0, 1.25, 0.3, 4.7, QRNReal3D(1, -2, 0.5), QRNMatrix3D(c, 0, s, 0, 1, 0, -s, 0, c));
  arc.init(true);
  return arc;
}

Handle(Geom_BSplineCurve) occtCurve(const QRNNURBSCurve& c)
{
  std::vector<double> values;
  std::vector<int> counts;
  for (double v : c.getKnots()) {
    // Run-length encodes the flat knots: 0 0 0 0.5 0.5 1 1 1 becomes values 0, 0.5, 1 with counts
    // 3, 2, 3. Equal knots must be adjacent and bit-identical to fall into one run.
    if (!values.empty() && v == values.back()) {
      ++counts.back();
    } else {
      values.push_back(v);
      counts.push_back(1);
    }
  }
  TColgp_Array1OfPnt poles(1, static_cast<int>(c.getControlPoints().size()));
  TColStd_Array1OfReal weights(1, poles.Length());
  for (int i = 0; i < poles.Length(); ++i) {
    const QRNReal3D& p = c.getControlPoints()[i];
    // Open CASCADE arrays built here start at 1, the kit's vectors at 0, hence the shift in every
    // copy.
    poles(i + 1) = gp_Pnt(p.x, p.y, p.z);
    weights(i + 1) = c.getWeights()[i];
  }
  TColStd_Array1OfReal knots(1, static_cast<int>(values.size()));
  TColStd_Array1OfInteger mults(1, knots.Length());
  for (int i = 0; i < knots.Length(); ++i) {
    knots(i + 1) = values[i];
    mults(i + 1) = counts[i];
  }
  // For a non-periodic curve the multiplicities must add up to poles + degree + 1, or the
  // constructor throws.
  return new Geom_BSplineCurve(poles, weights, knots, mults, c.getDegree());
}

constexpr int kPoints = 1000;

void BM_ArcNurbsEvaluate(benchmark::State& state)
{
  QRNArc arc = makeArc();
  std::unique_ptr<QRNNURBSCurve> curve(QRNNURBSCurve::interpolateArc(&arc, &record));
  curve->init(true);
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i <= kPoints; ++i)
      sum += curve->evaluateAt(static_cast<double>(i) / kPoints).x;
    benchmark::DoNotOptimize(sum);
  }
  // Both ends of [0, 1] are evaluated, so one pass makes kPoints + 1 = 1001 points.
  state.SetItemsProcessed(state.iterations() * (kPoints + 1));
}
BENCHMARK(BM_ArcNurbsEvaluate);

void BM_OcctBSplineD0(benchmark::State& state)
{
  QRNArc arc = makeArc();
  std::unique_ptr<QRNNURBSCurve> curve(QRNNURBSCurve::interpolateArc(&arc, &record));
  curve->init(true);
  // Converted before the loop, so only D0 is timed.
  Handle(Geom_BSplineCurve) occt = occtCurve(*curve);
  for (auto _ : state) {
    double sum = 0;
    gp_Pnt p;
    for (int i = 0; i <= kPoints; ++i) {
      occt->D0(static_cast<double>(i) / kPoints, p);
      sum += p.X();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * (kPoints + 1));
}
BENCHMARK(BM_OcctBSplineD0);

void BM_ArcMinSample(benchmark::State& state)
{
  QRNArc arc = makeArc();
  size_t points = 0;
  for (auto _ : state) {
    const std::vector<QRNReal3D> pts = arc.minSample(1e-3);
    points = pts.size();
    benchmark::DoNotOptimize(pts.data());
  }
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_ArcMinSample);

void BM_OcctTangentialDeflection(benchmark::State& state)
{
  QRNArc arc = makeArc();
  const QRNMatrix3D& m = arc.getOrientation();
  const QRNReal3D& c = arc.getCenter();
  // Column 2 of the orientation is the plane's normal and column 0 the direction of the major
  // axis; gp_Ax2 derives the third axis from these two.
  const gp_Ax2 frame(gp_Pnt(c.x, c.y, c.z), gp_Dir(m(0, 2), m(1, 2), m(2, 2)), gp_Dir(m(0, 0), m(1, 0), m(2, 0)));
  Handle(Geom_Ellipse) ellipse = new Geom_Ellipse(frame, arc.getMajorAxis(), arc.getMinorAxis());
  // Geom_Ellipse is parametrised by eccentric angle, not by the polar angle theta, and tan(e) =
  // (major / minor) tan(theta). With axes 3 and 1.25, theta = 0.3 gives e = 0.639.
  const auto eccentric = [&](double theta) {
    const double e = std::atan2(arc.getMajorAxis() * std::sin(theta), arc.getMinorAxis() * std::cos(theta));
    // atan2 stays within one turn around zero, so the whole turns of theta are put back. For theta
    // = 5.0 it yields -1.448, and adding one turn gives 4.835. Without this the end parameter
    // could fall below the start, which GeomAdaptor_Curve rejects.
    return e + 2 * M_PI * std::round((theta - e) / (2 * M_PI));
  };
  const double e0 = eccentric(arc.getStartAngle());
  const double e1 = eccentric(arc.getStartAngle() + arc.getSweepAngle());
  GeomAdaptor_Curve adaptor(ellipse, e0, e1);
  int points = 0;
  for (auto _ : state) {
    // Any angle: only the chord deviation limits the sampling, as in minSample.
    GCPnts_TangentialDeflection sampling(adaptor, M_PI, 1e-3);
    points = sampling.NbPoints();
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = points;
}
BENCHMARK(BM_OcctTangentialDeflection);

}  // namespace

BENCHMARK_MAIN();
