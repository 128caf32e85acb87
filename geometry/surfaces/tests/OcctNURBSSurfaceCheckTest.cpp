// The B-spline surface classes against Open CASCADE's Geom_BSplineSurface
// built from the same poles, weights and knots: the classes' points and first
// and second partials over a table of plain and rational nets.
#include "SurfaceNets.h"
#include "OcctArrays.h"

#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>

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
#include <memory>
#include <random>
#include <vector>

namespace {

using OcctArrays::occtKnots;
using OcctArrays::realArray;
using OcctArrays::intArray;

using SurfaceNets::clamped;

// The same surface in Open CASCADE (weights 1 for the plain class).
Handle(Geom_BSplineSurface) toOcct(QRNNUBSSurface& s)
{
  const QRNTensor<QRNReal3D, 2>& net = s.getControlPoints();
  const int nu = net.size(0), nv = net.size(1);
  // The type tag decides whether the downcast is valid. A plain surface leaves the pointer null,
  // and the null also selects the constructor without weights below.
  const auto* rational = s.getType() == QRNGeometricalObject::NURBS_SURFACE
                             ? static_cast<const QRNNURBSSurface*>(&s)
                             : nullptr;
  TColgp_Array2OfPnt poles(1, nu, 1, nv);
  TColStd_Array2OfReal w(1, nu, 1, nv);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      poles.SetValue(i + 1, j + 1, gp_Pnt(net(i, j).x, net(i, j).y, net(i, j).z));
      w.SetValue(i + 1, j + 1, rational ? rational->getWeights()(i, j) : 1.0);
    }
  std::vector<double> uk, vk;
  std::vector<int> um, vm;
  // OCCT wants distinct values with multiplicities, so each flat knot sequence is taken apart into
  // the two lists before the constructor call.
  occtKnots(s.getUKnots(), uk, um);
  occtKnots(s.getVKnots(), vk, vm);
  if (rational)
    return new Geom_BSplineSurface(poles, w, realArray(uk), realArray(vk), intArray(um), intArray(vm),
                                   s.getUDegree(), s.getVDegree());
  return new Geom_BSplineSurface(poles, realArray(uk), realArray(vk), intArray(um), intArray(vm), s.getUDegree(),
                                 s.getVDegree());
}

double gap(const QRNReal3D& a, const gp_XYZ& b)
{
  return std::sqrt((a.x - b.X()) * (a.x - b.X()) + (a.y - b.Y()) * (a.y - b.Y()) + (a.z - b.Z()) * (a.z - b.Z()));
}

double scaleOf(const gp_XYZ& b)
{
  // Errors are judged relative to the reference vector, but never against less than 1. A vanishing
  // derivative, such as the second u-partial of the bilinear net, is thereby held to an absolute
  // 1e-12.
  return std::max(1.0, b.Modulus());
}

// One row of the table below. The knot vectors are flat, and p and q must agree with the degrees
// they were clamped for. The size of the net follows from them: 11 knots of degree 3 give 7 poles,
// and 8 knots of degree 2 give 5.
struct Net
{
  const char* name;
  std::vector<double> u;
  int p;
  std::vector<double> v;
  int q;
  bool rational;
};

// The double knots and the degree 1 directions matter most here: a cubic has a jump in its second
// derivative at a double knot, and a linear direction has one in its first derivative at each
// simple interior knot.
const Net kNets[] = {
    {"bilinear", clamped(1, {}), 1, clamped(1, {}), 1, false},
    {"bicubic Bezier", clamped(3, {}), 3, clamped(3, {}), 3, false},
    {"7 x 5 with a double knot", clamped(3, {0.3, 0.6, 0.6}), 3, clamped(2, {0.25, 0.7}), 2, false},
    {"degrees 2 and 3", clamped(2, {0.2, 0.5, 0.8}), 2, clamped(3, {0.4}), 3, false},
    {"rational bicubic", clamped(3, {0.5}), 3, clamped(3, {0.3, 0.3}), 3, true},
    {"rational degrees 2 and 1", clamped(2, {0.4}), 2, clamped(1, {0.2, 0.6}), 1, true},
};

// Random parameters, every knot pair and both ends.
std::vector<std::pair<double, double>> parametersFor(const QRNNUBSSurface& s, std::mt19937& rng)
{
  // The distribution covers [0, 1) and practically never hits a knot, so knots and ends are added
  // explicitly. Clamped ends are repeated in the flat vectors, which makes many pairs duplicates:
  // the bicubic Bezier net adds 64 pairs but only 4 different corners.
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::pair<double, double>> params;
  for (int k = 0; k < 100; ++k)
    params.emplace_back(unit(rng), unit(rng));
  // At a knot where a derivative jumps, the comparison holds only if the class evaluates from the
  // same side as OCCT.
  for (double a : s.getUKnots())
    for (double b : s.getVKnots())
      params.emplace_back(a, b);
  return params;
}

TEST(OcctNURBSSurfaceCheck, ClassEvaluationMatchesD0AndD2)
{
  QRNSkinParameters record;
  // One generator runs through the whole table, so inserting or reordering nets changes the random
  // parameters of those that follow.
  std::mt19937 rng(97);
  for (const Net& net : kNets) {
    SCOPED_TRACE(net.name);
    auto s = SurfaceNets::makeSurface(&record, net.u, net.p, net.v, net.q, net.rational);
    ASSERT_TRUE(s);
    const Handle(Geom_BSplineSurface) occt = toOcct(*s);
    for (const auto& [a, b] : parametersFor(*s, rng)) {
      SCOPED_TRACE(testing::Message() << "u " << a << " v " << b);
      gp_Pnt P;
      gp_Vec U, V, UU, VV, UV;
      // OCCT returns the two pure second partials before the mixed one, the same order as
      // derivativesAt.
      occt->D2(a, b, P, U, V, UU, VV, UV);
      QRNReal3D S, Su, Sv, Suu, Svv, Suv, F, Fu, Fv;
      // The point and the first partials are reached by three routes: the full set, the
      // first-order set and the single-value calls. Each is held to the same reference, so the
      // routes cannot drift apart.
      s->derivativesAt(a, b, S, Su, Sv, Suu, Svv, Suv);
      s->firstDerivativesAt(a, b, F, Fu, Fv);
      EXPECT_LE(gap(s->evaluateAt(a, b), P.XYZ()), 1e-12 * scaleOf(P.XYZ()));
      EXPECT_LE(gap(S, P.XYZ()), 1e-12 * scaleOf(P.XYZ()));
      EXPECT_LE(gap(F, P.XYZ()), 1e-12 * scaleOf(P.XYZ()));
      EXPECT_LE(gap(Su, U.XYZ()), 1e-12 * scaleOf(U.XYZ()));
      EXPECT_LE(gap(Fu, U.XYZ()), 1e-12 * scaleOf(U.XYZ()));
      EXPECT_LE(gap(s->uDerivativeAt(a, b), U.XYZ()), 1e-12 * scaleOf(U.XYZ()));
      EXPECT_LE(gap(Sv, V.XYZ()), 1e-12 * scaleOf(V.XYZ()));
      EXPECT_LE(gap(Fv, V.XYZ()), 1e-12 * scaleOf(V.XYZ()));
      EXPECT_LE(gap(s->vDerivativeAt(a, b), V.XYZ()), 1e-12 * scaleOf(V.XYZ()));
      EXPECT_LE(gap(Suu, UU.XYZ()), 1e-12 * scaleOf(UU.XYZ()));
      EXPECT_LE(gap(Svv, VV.XYZ()), 1e-12 * scaleOf(VV.XYZ()));
      EXPECT_LE(gap(Suv, UV.XYZ()), 1e-12 * scaleOf(UV.XYZ()));
    }
  }
}

// Open CASCADE refuses degree 0: a rational surface constant in u over two
// spans, checked by hand against the v-curve of the chosen row.
TEST(OcctNURBSSurfaceCheck, DegreeZeroDirectionByHand)
{
  QRNSkinParameters record;
  const QRNTensor<QRNReal3D, 2> net = SurfaceNets::randomNet(2, 3, 8);
  const QRNMatrix w = SurfaceNets::randomWeights(2, 3, 9);
  // Three u-knots for two rows leave 3 - 2 - 1 = 0 as the degree in u. Each row then covers one
  // knot span alone.
  QRNNURBSSurface s(&record, {0, 0.5, 1}, clamped(2, {}), net, w);
  ASSERT_TRUE(s.init(true));
  ASSERT_EQ(0, s.getUDegree());
  for (double u : {0.0, 0.2, 0.5, 0.7, 1.0})
    for (double v : {0.0, 0.3, 1.0}) {
      SCOPED_TRACE(testing::Message() << "u " << u << " v " << v);
      // Spans are closed on the left, so u = 0.5 already belongs to the second row. The end u = 1
      // stays with that row, as no span follows it.
      const int row = u < 0.5 ? 0 : 1;
      // The quadratic rational Bezier of that row.
      const double b[3] = {(1 - v) * (1 - v), 2 * v * (1 - v), v * v};
      QRNReal3D A(0, 0, 0);
      double W = 0;
      for (int j = 0; j < 3; ++j) {
        // A gathers the weighted points and W the weights, so the point on the surface is A / W.
        A += (b[j] * w(row, j)) * net(row, j);
        W += b[j] * w(row, j);
      }
      QRNReal3D S, Su, Sv, Suu, Svv, Suv;
      s.derivativesAt(u, v, S, Su, Sv, Suu, Svv, Suv);
      EXPECT_LE((S - (1.0 / W) * A).norm(), 1e-12 * std::max(1.0, S.norm()));
      // The zeros are compared exactly. Within a row nothing depends on u, so the partials in u
      // must not even carry rounding noise.
      EXPECT_EQ(0.0, Su.norm());
      EXPECT_EQ(0.0, Suu.norm());
      EXPECT_EQ(0.0, Suv.norm());
      EXPECT_EQ(0.0, s.uDerivativeAt(u, v).norm());
    }
}

// The flattened knot sequence of one direction.
std::vector<double> occtSequence(const Geom_BSplineSurface& s, bool u)
{
  // Each distinct knot is repeated by its multiplicity: values 0, 0.3, 0.6, 1 with multiplicities
  // 4, 1, 2, 4 give 11 entries. The result can then be compared index by index with the class's
  // flat knots.
  std::vector<double> k;
  const int n = u ? s.NbUKnots() : s.NbVKnots();
  for (int i = 1; i <= n; ++i)
    k.insert(k.end(), u ? s.UMultiplicity(i) : s.VMultiplicity(i), u ? s.UKnot(i) : s.VKnot(i));
  return k;
}

// Knot insertion, degree elevation and reversal of the classes against
// InsertUKnot/InsertVKnot, IncreaseDegree and UReverse/VReverse: the same
// knots, poles and weights. Open CASCADE keeps interior multiplicities at
// most the degree, so its elevated knots are raised to r while the classes'
// Bezier segments repeat every interior knot r + 1 times: there the joint
// pole stands twice, both copies the same point.
TEST(OcctNURBSSurfaceCheck, EditingMatchesOpenCascade)
{
  struct Case
  {
    const char* name;
    char direction;
    char kind;  // 'i' insertion at t, 'e' elevation to degree r, 'r' reversal
    double t;
    int r;
  };
  // Inserting u = 0.6 turns the double knot of a cubic into a triple one, and inserting v = 0.25
  // makes a simple knot of a quadratic double. Both reach the degree, the highest interior
  // multiplicity OCCT accepts.
  const Case cases[] = {
      {"insert u 0.45", 'u', 'i', 0.45, 0},   {"insert v 0.45", 'v', 'i', 0.45, 0},
      {"insert u at a double knot", 'u', 'i', 0.6, 0}, {"insert v at a knot", 'v', 'i', 0.25, 0},
      {"elevate u 3 to 4", 'u', 'e', 0, 4},   {"elevate v 2 to 5", 'v', 'e', 0, 5},
      {"reverse u", 'u', 'r', 0, 0},          {"reverse v", 'v', 'r', 0, 0},
  };
  QRNSkinParameters record;
  for (const Case& c : cases)
    for (bool rational : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (rational ? ", rational" : ""));
      // The edits change the surface in place, so each case builds a new one. Its OCCT twin must
      // be made before the edit, or it would start from the edited net.
      auto s = SurfaceNets::makeSurface(&record, clamped(3, {0.3, 0.6, 0.6}), 3, clamped(2, {0.25, 0.7}), 2,
                                        rational, 31);
      ASSERT_TRUE(s);
      Handle(Geom_BSplineSurface) occt = toOcct(*s);
      const bool u = c.direction == 'u';
      if (c.kind == 'i') {
        ASSERT_TRUE(s->insertKnot(c.direction, c.t));
        // With the last argument true, OCCT adds 1 to the multiplicity of a knot within the
        // tolerance instead of treating 1 as the multiplicity to reach.
        if (u)
          occt->InsertUKnot(c.t, 1, 1e-12, Standard_True);
        else
          occt->InsertVKnot(c.t, 1, 1e-12, Standard_True);
      } else if (c.kind == 'e') {
        ASSERT_TRUE(s->degreeElevation(c.direction, c.r));
        // IncreaseDegree takes a target for both directions, so the other one is given its present
        // degree and stays as it is.
        occt->IncreaseDegree(u ? c.r : occt->UDegree(), u ? occt->VDegree() : c.r);
        const int n = u ? occt->NbUKnots() : occt->NbVKnots();
        // Indices 2 to n - 1 are the interior knots, as OCCT counts from 1 and the ends are
        // already full. Raising a multiplicity adds no distinct knot, so n stays valid during the
        // loop.
        for (int k = 2; k < n; ++k) {
          // With the last argument false, r is the multiplicity to reach and not an amount to add.
          if (u)
            occt->InsertUKnot(occt->UKnot(k), c.r, 1e-12, Standard_False);
          else
            occt->InsertVKnot(occt->VKnot(k), c.r, 1e-12, Standard_False);
        }
        // Drop the second copy of each joint pole and knot from a copy of the class's net.
        const QRNTensor<QRNReal3D, 2>& net = s->getControlPoints();
        // The knots are copied because entries are erased below; the surface itself stays
        // untouched.
        std::vector<double> knots = u ? s->getUKnots() : s->getVKnots();
        const int rows = u ? net.size(0) : net.size(1), other = u ? net.size(1) : net.size(0);
        std::vector<int> keep;
        for (int i = 0; i < rows; ++i) {
          // Each Bezier segment has r + 1 poles, so a later segment starts at a multiple of r + 1
          // and repeats the last pole before it. Raising u from 3 to 4 gives 3 segments of 5
          // poles; rows 5 and 10 are dropped and 13 remain, as in OCCT.
          if (i > 0 && i % (c.r + 1) == 0) {
            for (int j = 0; j < other; ++j)
              EXPECT_LE(((u ? net(i, j) : net(j, i)) - (u ? net(i - 1, j) : net(j, i - 1))).norm(), 1e-12);
            // Earlier erasures have shifted the knots left by one each, yet index i still falls
            // into the run of its own joint. In the u case the second erasure at 10 hits 0.6,
            // whose run then covers 9 to 13.
            knots.erase(knots.begin() + i);
            continue;
          }
          keep.push_back(i);
        }
        std::vector<double> ok = occtSequence(*occt, u);
        ASSERT_EQ(ok.size(), knots.size());
        for (size_t k = 0; k < ok.size(); ++k)
          EXPECT_NEAR(ok[k], knots[k], 1e-15);
        ASSERT_EQ(static_cast<int>(keep.size()), u ? occt->NbUPoles() : occt->NbVPoles());
        const QRNMatrix* w = rational ? &static_cast<QRNNURBSSurface&>(*s).getWeights() : nullptr;
        for (size_t a = 0; a < keep.size(); ++a)
          for (int j = 0; j < other; ++j) {
            // Our indices go through keep to skip the dropped rows, while OCCT's run without gaps
            // and start at 1. The edited direction takes the first or the second place according
            // to u.
            const int i = u ? keep[a] : j, jj = u ? j : keep[a];
            const int oi = u ? static_cast<int>(a) + 1 : j + 1, oj = u ? j + 1 : static_cast<int>(a) + 1;
            const gp_XYZ pole = occt->Pole(oi, oj).XYZ();
            EXPECT_LE(gap(net(i, jj), pole), 1e-12 * scaleOf(pole));
            if (w)
              EXPECT_NEAR(occt->Weight(oi, oj), (*w)(i, jj), 1e-12 * occt->Weight(oi, oj));
          }
        // The common comparison below expects equal knot and pole counts, which the elevated net
        // with its doubled joints does not have.
        continue;
      } else {
        // Reversal mirrors the knots as well as the net: 0.3, 0.6, 0.6 become 0.4, 0.4, 0.7 on the
        // unchanged range [0, 1].
        ASSERT_TRUE(s->reverseParametrization(c.direction));
        if (u)
          occt->UReverse();
        else
          occt->VReverse();
      }
      // Both directions are compared whichever one was edited, so an insertion or reversal that
      // disturbs the other direction fails too.
      const std::vector<double> ou = occtSequence(*occt, true), ov = occtSequence(*occt, false);
      ASSERT_EQ(ou.size(), s->getUKnots().size());
      ASSERT_EQ(ov.size(), s->getVKnots().size());
      for (size_t k = 0; k < ou.size(); ++k)
        EXPECT_NEAR(ou[k], s->getUKnots()[k], 1e-15);
      for (size_t k = 0; k < ov.size(); ++k)
        EXPECT_NEAR(ov[k], s->getVKnots()[k], 1e-15);
      // The counts are asserted first, since the loops below index both nets with the class's
      // sizes.
      ASSERT_EQ(occt->NbUPoles(), s->getNumUControlPoints());
      ASSERT_EQ(occt->NbVPoles(), s->getNumVControlPoints());
      const QRNTensor<QRNReal3D, 2>& net = s->getControlPoints();
      for (int i = 0; i < s->getNumUControlPoints(); ++i)
        for (int j = 0; j < s->getNumVControlPoints(); ++j) {
          const gp_XYZ pole = occt->Pole(i + 1, j + 1).XYZ();
          EXPECT_LE(gap(net(i, j), pole), 1e-12 * scaleOf(pole)) << i << " " << j;
          if (rational)
            EXPECT_NEAR(occt->Weight(i + 1, j + 1), static_cast<QRNNURBSSurface&>(*s).getWeights()(i, j),
                        1e-12 * occt->Weight(i + 1, j + 1));
        }
    }
}

}  // namespace
