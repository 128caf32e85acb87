// The B-spline surface kernel against Open CASCADE's Geom_BSplineSurface: points
// and first and second partial derivatives over a table of plain and rational nets.
#include "OcctArrays.h"

#include <SurfKit/SurfaceBasis.h>

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using OcctArrays::occtKnots;

// One direction's knots with tables sized as the surface's init sizes them.
struct Axis
{
  // The order of these members matters. They are initialized as declared, and the table sizes call
  // degree(), which reads knots and n, so those two must come first.
  std::vector<double> knots;
  int n;
  QRNTensor<double, 2> blending;
  std::vector<double> prime, second;
  SurfaceBasis::Direction dir;

  // Eight knots with four control points give degree 8 - 4 - 1 = 3, a blending table of 7 by 4,
  // and 7 entries each in prime and second.
  Axis(std::vector<double> k, int count)
      : knots(std::move(k)), n(count), blending(static_cast<int>(knots.size()) - 1, degree() + 1),
        prime(knots.size() - 1), second(knots.size() - 1), dir{knots, n, degree(), blending, prime, second}
  {
  }
  int degree() const { return static_cast<int>(knots.size()) - n - 1; }
};

// A row holds only the knots. Degrees and control point counts follow from them, and the points
// and weights are drawn at random in the test.
struct Net
{
  const char* name;
  std::vector<double> u, v;
  bool rational;
};

// Repeats each end p + 1 times, so the surface starts and ends on its border control points.
// clamped(2, {0.25, 0.7}) gives 0, 0, 0, 0.25, 0.7, 1, 1, 1: eight knots for five points. Interior
// values must ascend strictly between 0 and 1, because the degree is later read off by counting
// zeros.
std::vector<double> clamped(int p, std::vector<double> interior)
{
  std::vector<double> k(p + 1, 0.0);
  k.insert(k.end(), interior.begin(), interior.end());
  k.insert(k.end(), p + 1, 1.0);
  return k;
}

double distance(const QRNReal3D& a, const gp_XYZ& b)
{
  return std::sqrt((a.x - b.X()) * (a.x - b.X()) + (a.y - b.Y()) * (a.y - b.Y()) + (a.z - b.Z()) * (a.z - b.Z()));
}

// Scale for the tolerances: relative for long vectors, absolute below length 1. A purely relative
// bound would allow no error where the exact value is 0, as for the Suu of a bilinear net.
double norm(const gp_XYZ& b)
{
  return std::max(1.0, b.Modulus());
}

TEST(SurfaceBasisOcctCheck, PointsAndDerivatives)
{
  const Net nets[] = {
      {"bilinear", clamped(1, {}), clamped(1, {}), false},
      {"bicubic Bezier", clamped(3, {}), clamped(3, {}), false},
      {"7 x 5 with a double knot", clamped(3, {0.3, 0.6, 0.6}), clamped(2, {0.25, 0.7}), false},
      {"degrees 2 and 3", clamped(2, {0.2, 0.5, 0.8}), clamped(3, {0.4}), false},
      {"uneven interior knots", clamped(4, {0.05, 0.06, 0.5, 0.97}), clamped(1, {0.1, 0.2, 0.9}), false},
      {"rational bicubic", clamped(3, {0.5}), clamped(3, {0.3, 0.3}), true},
      {"rational degrees 2 and 1", clamped(2, {0.4}), clamped(1, {0.2, 0.6}), true},
  };
  // The fixed seed repeats the same nets on every run with a given standard library, so a failure
  // can be reproduced.
  std::mt19937 rng(97);
  std::uniform_real_distribution<double> coord(-10.0, 10.0), unit(0.0, 1.0);
  for (const Net& net : nets) {
    SCOPED_TRACE(net.name);
    // Counts from the clamped vectors: n = knots - degree - 1 with the degree
    // read off the leading zeros.
    auto degreeOf = [](const std::vector<double>& k) {
      return static_cast<int>(std::count(k.begin(), k.end(), 0.0)) - 1;
    };
    const int p = degreeOf(net.u), q = degreeOf(net.v);
    Axis u(net.u, static_cast<int>(net.u.size()) - p - 1), v(net.v, static_cast<int>(net.v.size()) - q - 1);
    // Axis derives its degree from the counts, the lambda from the leading zeros. A mismatch would
    // mean a badly built row, so the test stops before comparing anything.
    ASSERT_EQ(p, u.degree());
    ASSERT_EQ(q, v.degree());
    QRNTensor<QRNReal3D, 2> points(u.n, v.n);
    // Open CASCADE arrays are declared here with bounds from 1, hence the i + 1 and j + 1 beside
    // the kernel's indices from 0.
    TColgp_Array2OfPnt poles(1, u.n, 1, v.n);
    QRNMatrix weights(u.n, v.n);
    TColStd_Array2OfReal occtWeights(1, u.n, 1, v.n);
    std::uniform_real_distribution<double> weight(0.2, 5.0);
    for (int i = 0; i < u.n; ++i)
      for (int j = 0; j < v.n; ++j) {
        points(i, j) = QRNReal3D(coord(rng), coord(rng), coord(rng));
        poles.SetValue(i + 1, j + 1, gp_Pnt(points(i, j).x, points(i, j).y, points(i, j).z));
        weights(i, j) = net.rational ? weight(rng) : 1.0;
        occtWeights.SetValue(i + 1, j + 1, weights(i, j));
      }
    std::vector<double> uk, vk;
    std::vector<int> um, vm;
    // Open CASCADE wants distinct knots with multiplicities instead of a flat list. 0, 0, 0, 0,
    // 0.3, 0.6, 0.6, 1, 1, 1, 1 becomes 0, 0.3, 0.6, 1 with 4, 1, 2, 4.
    occtKnots(net.u, uk, um);
    occtKnots(net.v, vk, vm);
    TColStd_Array1OfReal ua(1, static_cast<int>(uk.size())), va(1, static_cast<int>(vk.size()));
    TColStd_Array1OfInteger uma(1, static_cast<int>(um.size())), vma(1, static_cast<int>(vm.size()));
    for (size_t k = 0; k < uk.size(); ++k) {
      ua.SetValue(static_cast<int>(k) + 1, uk[k]);
      uma.SetValue(static_cast<int>(k) + 1, um[k]);
    }
    for (size_t k = 0; k < vk.size(); ++k) {
      va.SetValue(static_cast<int>(k) + 1, vk[k]);
      vma.SetValue(static_cast<int>(k) + 1, vm[k]);
    }
    Geom_BSplineSurface occt = net.rational ? Geom_BSplineSurface(poles, occtWeights, ua, va, uma, vma, p, q)
                                            : Geom_BSplineSurface(poles, ua, va, uma, vma, p, q);

    // Random parameters, every knot and both ends.
    std::vector<std::pair<double, double>> params;
    for (int k = 0; k < 200; ++k)
      params.emplace_back(unit(rng), unit(rng));
    // Knots are the delicate parameters. Derivatives can jump there, such as the second derivative
    // of a cubic at a double knot, so both sides must evaluate the same span. At 1 there is no
    // span to the right, and the last one that is not empty has to serve.
    for (double a : uk)
      for (double b : vk)
        params.emplace_back(a, b);
    for (const auto& [s, t] : params) {
      SCOPED_TRACE(testing::Message() << "u " << s << " v " << t);
      QRNReal3D S, Su, Sv, Suu, Svv, Suv;
      if (net.rational)
        SurfaceBasis::rationalDerivatives(points, weights, u.dir, v.dir, s, t, S, Su, Sv, Suu, Svv, Suv);
      else
        SurfaceBasis::derivatives(points, u.dir, v.dir, s, t, S, Su, Sv, Suu, Svv, Suv);
      // The functions that return only a point are separate entries into the kernel, so they are
      // checked beside the point that comes with the derivatives.
      const QRNReal3D alone = net.rational ? SurfaceBasis::rationalPoint(points, weights, u.dir, v.dir, s, t)
                                           : SurfaceBasis::point(points, u.dir, v.dir, s, t);
      gp_Pnt P;
      gp_Vec U, V, UU, VV, UV;
      // D2 returns the two pure second derivatives before the mixed one, the same order as the
      // kernel's Suu, Svv, Suv.
      occt.D2(s, t, P, U, V, UU, VV, UV);
      EXPECT_LE(distance(S, P.XYZ()), 1e-12 * norm(P.XYZ()));
      EXPECT_LE(distance(alone, P.XYZ()), 1e-12 * norm(P.XYZ()));
      EXPECT_LE(distance(Su, U.XYZ()), 1e-12 * norm(U.XYZ()));
      EXPECT_LE(distance(Sv, V.XYZ()), 1e-12 * norm(V.XYZ()));
      EXPECT_LE(distance(Suu, UU.XYZ()), 1e-12 * norm(UU.XYZ()));
      EXPECT_LE(distance(Svv, VV.XYZ()), 1e-12 * norm(VV.XYZ()));
      EXPECT_LE(distance(Suv, UV.XYZ()), 1e-12 * norm(UV.XYZ()));
    }
  }
}

}  // namespace

namespace {

// Insertion of new and existing knots in both directions, plain and rational,
// against InsertUKnot and InsertVKnot: the same poles and weights.
TEST(SurfaceBasisOcctCheck, KnotInsertion)
{
  struct Case
  {
    bool alongU;
    double t;
    bool rational;
  };
  // 0.45 and 0.1 are new knots. 0.3, 0.7 and 0.25 already occur once, and 0.6 goes from double to
  // triple, the full degree of the cubic direction.
  const Case cases[] = {{true, 0.45, false}, {false, 0.45, false}, {true, 0.3, false}, {false, 0.7, true},
                        {true, 0.6, true},   {true, 0.1, true},    {false, 0.25, false}};
  const std::vector<double> uKnots = clamped(3, {0.3, 0.6, 0.6}), vKnots = clamped(2, {0.25, 0.7});
  // Control points are knots minus degree minus 1: 11 - 4 = 7 along u and 8 - 3 = 5 along v.
  const int nu = static_cast<int>(uKnots.size()) - 4, nv = static_cast<int>(vKnots.size()) - 3;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(-10.0, 10.0), weight(0.2, 5.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.alongU ? "u " : "v ") << c.t << (c.rational ? " rational" : ""));
    QRNTensor<QRNReal3D, 2> net(nu, nv);
    QRNMatrix weights(nu, nv);
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal w(1, nu, 1, nv);
    for (int i = 0; i < nu; ++i)
      for (int j = 0; j < nv; ++j) {
        net(i, j) = QRNReal3D(coord(rng), coord(rng), coord(rng));
        weights(i, j) = c.rational ? weight(rng) : 1.0;
        poles.SetValue(i + 1, j + 1, gp_Pnt(net(i, j).x, net(i, j).y, net(i, j).z));
        w.SetValue(i + 1, j + 1, weights(i, j));
      }
    std::vector<double> uk, vk;
    std::vector<int> um, vm;
    occtKnots(uKnots, uk, um);
    occtKnots(vKnots, vk, vm);
    TColStd_Array1OfReal ua(1, static_cast<int>(uk.size())), va(1, static_cast<int>(vk.size()));
    TColStd_Array1OfInteger uma(1, static_cast<int>(um.size())), vma(1, static_cast<int>(vm.size()));
    for (size_t k = 0; k < uk.size(); ++k) {
      ua.SetValue(static_cast<int>(k) + 1, uk[k]);
      uma.SetValue(static_cast<int>(k) + 1, um[k]);
    }
    for (size_t k = 0; k < vk.size(); ++k) {
      va.SetValue(static_cast<int>(k) + 1, vk[k]);
      vma.SetValue(static_cast<int>(k) + 1, vm[k]);
    }
    Geom_BSplineSurface occt = c.rational ? Geom_BSplineSurface(poles, w, ua, va, uma, vma, 3, 2)
                                          : Geom_BSplineSurface(poles, ua, va, uma, vma, 3, 2);
    // The 1 is added to the multiplicity the knot already has. With tolerance 0.0 only an equal
    // value counts as an existing knot.
    if (c.alongU)
      occt.InsertUKnot(c.t, 1, 0.0);
    else
      occt.InsertVKnot(c.t, 1, 0.0);

    // insertKnot changes the knots, the net and the weights in place, so it works on a copy of the
    // shared vector. A null weight pointer selects the plain case.
    std::vector<double> knots = c.alongU ? uKnots : vKnots;
    ASSERT_TRUE(SurfaceBasis::insertKnot(knots, c.alongU ? 3 : 2, c.alongU, c.t, net,
                                         c.rational ? &weights : nullptr));
    // These sizes must agree before the loops below use the net's indices to read Open CASCADE's
    // poles; the direction of insertion has grown by one.
    ASSERT_EQ(occt.NbUPoles(), net.size(0));
    ASSERT_EQ(occt.NbVPoles(), net.size(1));
    EXPECT_TRUE(std::is_sorted(knots.begin(), knots.end()));
    // The inserted value occurs once afterwards only if it was new, and then the distinct count
    // rises by one. Inserting 0.3 again leaves two copies and the same four distinct values.
    const int distinctBefore = static_cast<int>((c.alongU ? uk : vk).size());
    EXPECT_EQ(c.alongU ? occt.NbUKnots() : occt.NbVKnots(),
              distinctBefore + (std::count(knots.begin(), knots.end(), c.t) == 1 ? 1 : 0));
    for (int i = 0; i < net.size(0); ++i)
      for (int j = 0; j < net.size(1); ++j) {
        // Pole returns the point with its weight divided out, so the net must hold points in that
        // form too, not multiplied by their weights.
        const gp_Pnt P = occt.Pole(i + 1, j + 1);
        EXPECT_LE(distance(net(i, j), P.XYZ()), 1e-12 * norm(P.XYZ())) << i << ',' << j;
        if (c.rational)
          EXPECT_NEAR(occt.Weight(i + 1, j + 1), weights(i, j), 1e-12 * occt.Weight(i + 1, j + 1));
      }
  }
}

}  // namespace

namespace {

// Decomposition by repeated insertion, then elevation, plain and rational in
// either direction, against IncreaseDegree: the same surface at 400 parameters.
TEST(SurfaceBasisOcctCheck, DegreeElevation)
{
  struct Case
  {
    bool alongU;
    int to;
    bool rational;
  };
  const Case cases[] = {{true, 4, false}, {false, 3, false}, {true, 5, true}, {false, 4, true}};
  const std::vector<double> uKnots = clamped(3, {0.3, 0.6, 0.6}), vKnots = clamped(2, {0.25, 0.7});
  const int nu = static_cast<int>(uKnots.size()) - 4, nv = static_cast<int>(vKnots.size()) - 3;
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> coord(-10.0, 10.0), weight(0.2, 5.0), unit(0.0, 1.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.alongU ? "u to " : "v to ") << c.to << (c.rational ? " rational" : ""));
    QRNTensor<QRNReal3D, 2> net(nu, nv);
    QRNMatrix weights(nu, nv);
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal w(1, nu, 1, nv);
    for (int i = 0; i < nu; ++i)
      for (int j = 0; j < nv; ++j) {
        net(i, j) = QRNReal3D(coord(rng), coord(rng), coord(rng));
        weights(i, j) = c.rational ? weight(rng) : 1.0;
        poles.SetValue(i + 1, j + 1, gp_Pnt(net(i, j).x, net(i, j).y, net(i, j).z));
        w.SetValue(i + 1, j + 1, weights(i, j));
      }
    std::vector<double> uk, vk;
    std::vector<int> um, vm;
    occtKnots(uKnots, uk, um);
    occtKnots(vKnots, vk, vm);
    TColStd_Array1OfReal ua(1, static_cast<int>(uk.size())), va(1, static_cast<int>(vk.size()));
    TColStd_Array1OfInteger uma(1, static_cast<int>(um.size())), vma(1, static_cast<int>(vm.size()));
    for (size_t k = 0; k < uk.size(); ++k) {
      ua.SetValue(static_cast<int>(k) + 1, uk[k]);
      uma.SetValue(static_cast<int>(k) + 1, um[k]);
    }
    for (size_t k = 0; k < vk.size(); ++k) {
      va.SetValue(static_cast<int>(k) + 1, vk[k]);
      vma.SetValue(static_cast<int>(k) + 1, vm[k]);
    }
    Geom_BSplineSurface occt = c.rational ? Geom_BSplineSurface(poles, w, ua, va, uma, vma, 3, 2)
                                          : Geom_BSplineSurface(poles, ua, va, uma, vma, 3, 2);
    // IncreaseDegree takes both target degrees. Passing the present one, 2 for v or 3 for u,
    // leaves that direction alone.
    if (c.alongU)
      occt.IncreaseDegree(c.to, 2);
    else
      occt.IncreaseDegree(3, c.to);

    std::vector<double> u = uKnots, v = vKnots;
    // A reference, so that the steps below change u or v itself and both vectors are up to date
    // when the axes are built from them.
    std::vector<double>& knots = c.alongU ? u : v;
    const int p = c.alongU ? 3 : 2;
    QRNMatrix* wp = c.rational ? &weights : nullptr;
    EXPECT_FALSE(SurfaceBasis::elevateSegments(knots, p, c.to, c.alongU, net, wp));  // not decomposed yet
    // Raises every knot to multiplicity p + 1, so each segment gets control points of its own.
    // Along u, 0.3 is inserted three times and 0.6 twice: 11 knots become 16 and 7 points become
    // 12, four for each of three segments. Each pass starts at a new distinct value, and the sizes
    // are read again because insertion lengthens the vector.
    for (int k = 0; k + p < static_cast<int>(knots.size()); k += p + 1)
      while (knots[k + p] > knots[k])
        ASSERT_TRUE(SurfaceBasis::insertKnot(knots, p, c.alongU, knots[k], net, wp));
    // A target equal to the present degree is refused. The refusal must leave knots, net and
    // weights as they were, since the next call goes on with them.
    EXPECT_FALSE(SurfaceBasis::elevateSegments(knots, p, p, c.alongU, net, wp));
    ASSERT_TRUE(SurfaceBasis::elevateSegments(knots, p, c.to, c.alongU, net, wp));

    // The axes take the new knots and the new net sizes, so the degree checks that follow fail if
    // the two did not grow in step.
    Axis ua2(u, net.size(0)), va2(v, net.size(1));
    ASSERT_EQ(c.alongU ? c.to : 3, ua2.degree());
    ASSERT_EQ(c.alongU ? 2 : c.to, va2.degree());
    for (int k = 0; k < 400; ++k) {
      // The first 20 parameters walk the diagonal from (0, 1) to (1, 0), which includes two
      // corners; the other 380 are random.
      const double s = k < 20 ? k / 19.0 : unit(rng), t = k < 20 ? 1.0 - k / 19.0 : unit(rng);
      const QRNReal3D S = c.rational ? SurfaceBasis::rationalPoint(net, weights, ua2.dir, va2.dir, s, t)
                                     : SurfaceBasis::point(net, ua2.dir, va2.dir, s, t);
      const gp_Pnt P = occt.Value(s, t);
      // Points are compared instead of poles. IncreaseDegree keeps the continuity at the knots,
      // while the net here was split into segments first, so the two nets need not have the same
      // size.
      EXPECT_LE(distance(S, P.XYZ()), 1e-11 * norm(P.XYZ())) << s << ' ' << t;
    }
  }
}

}  // namespace
