// Rational B-spline entities read by the IGES reader against Open CASCADE's
// evaluation of the file's own data: the reader maps the knots onto [0, 1],
// so the point at file parameter t must be ours at (t - t0) / (t1 - t0).

#include <SkinForge/QRNIgesReader.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace {

// Distinct knots and their multiplicities.
void knotsAndMultiplicities(const std::vector<double>& flat, std::vector<double>& knots, std::vector<int>& mults)
{
  for (double t : flat) {
    // Exact comparison is enough because repeated knots come from the same literals. Only the last
    // distinct knot is looked at, so the input must be in nondecreasing order; equal values that
    // are not neighbours would be counted as separate knots.
    if (!knots.empty() && knots.back() == t) {
      ++mults.back();
    } else {
      knots.push_back(t);
      mults.push_back(1);
    }
  }
}

// Turns a flat knot list into the pair of arrays Open CASCADE takes. {1, 1, 1, 2, 2.5, 4, 4, 4}
// gives knots 1, 2, 2.5, 4 with multiplicities 3, 1, 1, 3, whose sum 8 is 5 poles + degree 2 + 1.
void fill(const std::vector<double>& flat, TColStd_Array1OfReal& knots, TColStd_Array1OfInteger& mults)
{
  std::vector<double> k;
  std::vector<int> m;
  knotsAndMultiplicities(flat, k, m);
  // The caller's arrays arrive with one placeholder entry; they are resized to bounds starting at
  // 1 and the old content is dropped.
  knots.Resize(1, static_cast<int>(k.size()), false);
  mults.Resize(1, static_cast<int>(m.size()), false);
  for (size_t i = 0; i < k.size(); ++i) {
    knots(static_cast<int>(i) + 1) = k[i];
    mults(static_cast<int>(i) + 1) = m[i];
  }
}

std::string join(const std::vector<double>& values)
{
  std::ostringstream out;
  // 17 significant digits bring a double back unchanged from text, so both sides work from the
  // same data and the bounds of a surface can be compared exactly.
  out.precision(17);
  // Each value brings its own leading comma, so joined lists can follow one another directly after
  // the entity's header.
  for (double v : values)
    out << "," << v;
  return out.str();
}

} // namespace

// Clamped and unclamped knot vectors; the unclamped ones are clamped by
// knot insertion over the domain [t_M, t_(K+1)], which maps onto [0, 1].
TEST(IgesOcctTest, RationalCurveMatchesFileData)
{
  struct Case
  {
    const char* name;
    std::vector<double> knots;
  };
  // Every knot vector has k + m + 2 = 8 entries and the same domain, [1, 4], so the closing
  // parameter range in the text fits all three.
  const Case cases[] = {
      {"clamped", {1, 1, 1, 2, 2.5, 4, 4, 4}},
      {"unclamped", {-1, 0, 1, 2, 2.5, 4, 5, 7}},
      {"clamped start only", {1, 1, 1, 2, 2.5, 4, 6, 6.5}},
  };
  // k is the highest pole index, not the count: there are k + 1 = 5 poles, of degree m = 2.
  const int k = 4, m = 2;
  const std::vector<double> weights = {1, 0.5, 2, 1, 0.75};
  const std::vector<double> xyz = {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, -1, 2, 6, 0, 0};
  for (const Case& c : cases) {
    const std::vector<double>& knots = c.knots;
    // The third of the four zero flags marks the curve as rational, so the weights count.
    const std::string text = "126," + std::to_string(k) + "," + std::to_string(m) + ",0,0,0,0" + join(knots) +
                             join(weights) + join(xyz) + ",1.,4.,0.,0.,1.;";
    QRNSkin skin;
    QRNIgesReader reader;
    reader.skin = &skin;
    QRNNURBSCurve* raw = nullptr;
    ASSERT_TRUE(reader.loadNURBSCurveFromIGESModel(text.c_str(), raw)) << c.name;
    std::unique_ptr<QRNNURBSCurve> ours(raw);

    TColgp_Array1OfPnt poles(1, k + 1);
    TColStd_Array1OfReal w(1, k + 1);
    for (int i = 0; i <= k; ++i) {
      poles(i + 1) = gp_Pnt(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
      w(i + 1) = weights[i];
    }
    TColStd_Array1OfReal occtKnots(1, 1);
    TColStd_Array1OfInteger mults(1, 1);
    fill(knots, occtKnots, mults);
    Geom_BSplineCurve occt(poles, w, occtKnots, mults, m);
    // The domain leaves out m knots at each end: here knots[2] = 1 and knots[5] = 4, also where
    // the vector runs on outside it.
    const double t0 = knots[m];
    const double t1 = knots[knots.size() - 1 - m];
    // Both ends are sampled, and s = 10 falls on the interior knot 2.5, which is 0.5 on our curve.
    for (int s = 0; s <= 20; ++s) {
      const double t = t0 + (t1 - t0) * s / 20.0;
      const gp_Pnt expected = occt.Value(t);
      const QRNReal3D p = ours->evaluateAt((t - t0) / (t1 - t0));
      EXPECT_NEAR(p.x, expected.X(), 1e-9) << c.name << " " << t;
      EXPECT_NEAR(p.y, expected.Y(), 1e-9) << c.name << " " << t;
      EXPECT_NEAR(p.z, expected.Z(), 1e-9) << c.name << " " << t;
    }
  }
}

TEST(IgesOcctTest, RationalSurfaceMatchesFileData)
{
  struct Case
  {
    const char* name;
    std::vector<double> u, v;
  };
  const Case cases[] = {
      {"clamped", {2, 2, 2, 3, 3, 3}, {-1, -1, 0, 0.5, 1, 1}},
      {"unclamped", {0, 1, 2, 3, 4, 5}, {-2, -1, 0, 0.5, 1, 3}},
  };
  // Pole counts (3 and 4) and degrees (2 and 1) differ between u and v, so mixing up the
  // directions cannot go unnoticed.
  const int k1 = 2, k2 = 3, m1 = 2, m2 = 1;
  std::vector<double> weights;
  std::vector<double> xyz;
  // u index fastest, as the file holds them.
  for (int j = 0; j <= k2; ++j)
    for (int i = 0; i <= k1; ++i) {
      // Weights run through 1, 1.25 and 1.5 and vary along both directions, so ignoring or
      // misplacing them changes the surface.
      weights.push_back(1.0 + 0.25 * ((i + 2 * j) % 3));
      xyz.insert(xyz.end(), {double(i), double(j), 0.3 * i * j - 0.2 * j * j});
    }
  for (const Case& c : cases) {
    const std::string text = "128," + std::to_string(k1) + "," + std::to_string(k2) + "," + std::to_string(m1) +
                             "," + std::to_string(m2) + ",0,0,0,0,0" + join(c.u) + join(c.v) + join(weights) +
                             join(xyz) + ",0.,1.,0.,1.;";
    QRNSkin skin;
    QRNIgesReader reader;
    reader.skin = &skin;
    QRNNURBSSurface* raw = nullptr;
    SurfParamExtrema* extremaRaw = nullptr;
    ASSERT_TRUE(reader.loadNURBSSurfaceFromIGESModel(text.c_str(), raw, extremaRaw)) << c.name;
    std::unique_ptr<QRNNURBSSurface> ours(raw);
    std::unique_ptr<SurfParamExtrema> extrema(extremaRaw);
    // The domain's ends: where the file's parameter-space curves are measured.
    const double u0 = c.u[m1], u1 = c.u[c.u.size() - 1 - m1];
    const double v0 = c.v[m2], v1 = c.v[c.v.size() - 1 - m2];
    // The bounds must come from the knots, u in [2, 3] and v in [-1, 1], not from the 0 to 1
    // ranges closing the entity text.
    EXPECT_EQ(extrema->uMin, u0) << c.name;
    EXPECT_EQ(extrema->uMax, u1) << c.name;
    EXPECT_EQ(extrema->vMin, v0) << c.name;
    EXPECT_EQ(extrema->vMax, v1) << c.name;

    TColgp_Array2OfPnt poles(1, k1 + 1, 1, k2 + 1);
    TColStd_Array2OfReal w(1, k1 + 1, 1, k2 + 1);
    for (int j = 0; j <= k2; ++j)
      for (int i = 0; i <= k1; ++i) {
        // Position in the file's order: i = 2, j = 1 gives 1 * 3 + 2 = 5.
        const int n = j * (k1 + 1) + i;
        poles(i + 1, j + 1) = gp_Pnt(xyz[3 * n], xyz[3 * n + 1], xyz[3 * n + 2]);
        w(i + 1, j + 1) = weights[n];
      }
    TColStd_Array1OfReal uKnots(1, 1), vKnots(1, 1);
    TColStd_Array1OfInteger uMults(1, 1), vMults(1, 1);
    fill(c.u, uKnots, uMults);
    fill(c.v, vKnots, vMults);
    Geom_BSplineSurface occt(poles, w, uKnots, vKnots, uMults, vMults, m1, m2);
    for (int a = 0; a <= 8; ++a)
      for (int b = 0; b <= 8; ++b) {
        // A 9 by 9 grid including the borders; in v the steps of 0.25 also land on the interior
        // knots 0 and 0.5.
        const double pu = u0 + (u1 - u0) * a / 8.0;
        const double pv = v0 + (v1 - v0) * b / 8.0;
        const gp_Pnt expected = occt.Value(pu, pv);
        const QRNReal3D p = ours->evaluateAt((pu - u0) / (u1 - u0), (pv - v0) / (v1 - v0));
        EXPECT_NEAR(p.x, expected.X(), 1e-9) << c.name << " " << pu << " " << pv;
        EXPECT_NEAR(p.y, expected.Y(), 1e-9) << c.name << " " << pu << " " << pv;
        EXPECT_NEAR(p.z, expected.Z(), 1e-9) << c.name << " " << pu << " " << pv;
      }
  }
}
