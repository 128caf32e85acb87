#pragma once
// The evaluation kernel of the tensor-product B-spline surfaces: span search,
// Cox-de Boor basis tables with first and second derivatives, and the sums over
// the control net. A direction refers to the surface's own knots and tables,
// which init sizes once (blending: numKnots - 1 rows x degree + 1 columns;
// prime and second: numKnots - 1 entries), so no evaluation allocates.
// Knot differences not above 1e-8 count as zero-length spans throughout.

#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNTensor.h>
#include <SurfKit/SurfKitExport.h>

#include <vector>

class QRNSkinParameters;

namespace SurfaceBasis {

struct Direction
{
  const std::vector<double>& knots;
  int numControlPoints;
  int degree;
  QRNTensor<double, 2>& blending;
  std::vector<double>& prime;
  std::vector<double>& second;
};

// Below 1e-8 becomes 0, above 1 - 1e-8 becomes 1.
SURFKIT_EXPORT double clampParameter(double t);
// The span holding t: U[s] <= t < U[s + 1], t = 1 in the last span, spans
// shorter than 1e-8 skipped forwards.
SURFKIT_EXPORT int tract(const std::vector<double>& knots, int numControlPoints, double t);
// Knots within 1e-8 of t.
SURFKIT_EXPORT int multiplicity(const std::vector<double>& knots, double t);
// Basis functions of every degree up to the direction's degree over span s.
SURFKIT_EXPORT void computeBlending(Direction& d, double t, int s);
// The table, and the full-degree first derivatives into `prime`.
SURFKIT_EXPORT void computeBlendingPrime(Direction& d, double t, int s);
// The table, first derivatives into `prime` and second into `second`.
SURFKIT_EXPORT void computeBlendingSecond(Direction& d, double t, int s);
// Sample intervals of one direction: n - p spans, times p + 1 up to 10, at most 30.
SURFKIT_EXPORT int sampleIntervals(int numControlPoints, int numKnots, int degree);

// Sum over i = su - p .. su, j = sv - q .. sv of uf[i * uStride] vf[j * vStride] P(i, j).
SURFKIT_EXPORT QRNReal3D combine(const QRNTensor<QRNReal3D, 2>& net, int su, int p, const double* uf, int uStride,
                                 int sv, int q, const double* vf, int vStride);

// The point, first and second partial derivatives of the surface over `net`
// at clamped (u, v), from both directions' second-derivative tables.
SURFKIT_EXPORT void derivatives(const QRNTensor<QRNReal3D, 2>& net, Direction& u, Direction& v, double s, double t,
                                QRNReal3D& S, QRNReal3D& Su, QRNReal3D& Sv, QRNReal3D& Suu, QRNReal3D& Svv,
                                QRNReal3D& Suv);
// The point alone.
SURFKIT_EXPORT QRNReal3D point(const QRNTensor<QRNReal3D, 2>& net, Direction& u, Direction& v, double s, double t);

// The rational forms, with weights(i, j) beside P(i, j): the homogeneous sums
// gathered in one pass, then the quotient rule. Nothing tests W; callers keep
// the weights positive.
SURFKIT_EXPORT QRNReal3D rationalPoint(const QRNTensor<QRNReal3D, 2>& net, const QRNMatrix& weights, Direction& u,
                                       Direction& v, double s, double t);
SURFKIT_EXPORT void rationalDerivatives(const QRNTensor<QRNReal3D, 2>& net, const QRNMatrix& weights, Direction& u,
                                        Direction& v, double s, double t, QRNReal3D& S, QRNReal3D& Su, QRNReal3D& Sv,
                                        QRNReal3D& Suu, QRNReal3D& Svv, QRNReal3D& Suv);

// Boehm's insertion of one knot t into the knots of the first (u) or the
// second (v) index of the net, the new knot after every equal old one; with
// weights, on the weighted points and the weights together, each new point then
// divided by its weight where that exceeds 1e-8 in magnitude. The net (and the
// weights) grow by one row or column. False, nothing changed, for t outside
// [0, 1], a degree below 0 or counts that do not match the knots.
SURFKIT_EXPORT bool insertKnot(std::vector<double>& knots, int degree, bool alongU, double t,
                               QRNTensor<QRNReal3D, 2>& net, QRNMatrix* weights);

// Degree elevation from p to r > p of a net whose knots in that direction are
// already decomposed into Bezier segments (every distinct knot of multiplicity
// p + 1): each segment's points by the binomial sums, on the weighted points
// with weights, the knots each repeated r + 1 times. False, nothing changed,
// for r <= p or knots that are not so decomposed.
SURFKIT_EXPORT bool elevateSegments(std::vector<double>& knots, int p, int r, bool alongU,
                                    QRNTensor<QRNReal3D, 2>& net, QRNMatrix* weights);

// Knots averaged from the uniform parameters i / (count - 1), clamped on [0, 1].
SURFKIT_EXPORT std::vector<double> averagedKnots(int count, int degree);
// Knots and net of the surface through the m x n grid at uniform parameters:
// the curve interpolation along u for every column, then along v for every
// row; a line whose interpolation fails keeps its points. False, outputs
// untouched, for a degree below 1 or fewer points than degree + 1.
SURFKIT_EXPORT bool interpolateNet(const QRNTensor<QRNReal3D, 2>& grid, int p, int q, QRNSkinParameters* record,
                                   std::vector<double>& uKnots, std::vector<double>& vKnots,
                                   QRNTensor<QRNReal3D, 2>& net);

// C(n, k) by Pascal's rule in 64 bits; 0 outside 0 <= k <= n.
SURFKIT_EXPORT double binomial(int n, int k);

}  // namespace SurfaceBasis
