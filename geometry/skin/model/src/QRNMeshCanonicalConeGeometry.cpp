// The cone as surface-kit geometry, and the base that joins a point to it.
#include <SkinForge/QRNMeshCanonicalCone.h>

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNDisk.h>
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNTensor.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double twoPi = 2.0 * M_PI;

// Keeps a new piece only when its init accepts it.
template <typename T>
T* initialised(T* piece)
{
  // The temporary owner deletes a piece that init refuses, and the caller then gets null.
  std::unique_ptr<T> owner(piece);
  return owner->init(true) ? owner.release() : nullptr;
}

// The frame turned about its third column: new X = cos φ X + sin φ Y.
QRNMatrix3D turned(const QRNMatrix3D& frame, double phi)
{
  const double c = std::cos(phi), s = std::sin(phi);
  return frame * QRNMatrix3D(QRNReal3D(c, s, 0), QRNReal3D(-s, c, 0), QRNReal3D(0, 0, 1));
}

QRNMatrix3D axisReversed(QRNMatrix3D frame)
{
  // Negating two columns is a half turn about the first, so a right-handed frame stays
  // right-handed.
  frame.setColumn(1, -frame.column(1));
  frame.setColumn(2, -frame.column(2));
  return frame;
}

// The closest points of the lines P0 + s d0 and P1 + u d1; false, s and u
// untouched, for parallel lines or lines further apart than tol.
bool lineLineIntersection(const QRNReal3D& p0, const QRNReal3D& d0, const QRNReal3D& p1, const QRNReal3D& d1,
                          double& s, double& u, double tol)
{
  QRNReal3D n = d0.cross(d1);
  if (std::fabs(n.x) < 1e-8 && std::fabs(n.y) < 1e-8 && std::fabs(n.z) < 1e-8 && n.squaredNorm() < 1e-16)
    return false;
  n = n.versor();
  const QRNReal3D w = p1 - p0;
  if (std::fabs(n.dot(w)) > tol)
    return false;
  const QRNReal3D n1 = n.cross(d1), n0 = n.cross(d0);
  // Multiplying by n1, which is perpendicular to both n and d1, removes u from the equation, and
  // n0 removes s likewise. For the X axis from the origin and the line through (2, 3, 0) along Y,
  // s = 2 and u = -3, both meaning the point (2, 0, 0).
  s = w.dot(n1) / d0.dot(n1);
  u = -w.dot(n0) / d1.dot(n0);
  return true;
}

}  // namespace

void QRNMeshCanonicalCone::getGeometry(std::vector<QRNSurface*>& surfaces, std::vector<QRNLine*>& curves,
                                       std::vector<std::vector<LoopEntry>>& loops, bool anyBases) const
{
  // Emptied first, so a refused cone gives three empty lists. Otherwise the caller receives new
  // objects at fixed positions: surfaces 0 and 1 are the bases and 2 to 5 the sides; curves 0 to 3
  // bound the lower base, 4 to 7 the upper, and 8 to 11 join them.
  surfaces.clear();
  curves.clear();
  loops.clear();
  double A[2], B[2];
  QRNReal3D mid[2];
  if (!getPhysicalProperties(A[0], B[0], mid[0], A[1], B[1], mid[1], anyBases))
    return;
  const QRNReal3D Z = orientation.column(2);
  QRNArc section[2] = {
      QRNArc(parameters, A[0], B[0], 0.0, twoPi, mid[0], orientation * tiltMatrix(t1)),
      QRNArc(parameters, A[1], B[1], 0.0, twoPi, mid[1], orientation * tiltMatrix(t2)),
  };
  QRNArc untilted[2] = {QRNArc(parameters), QRNArc(parameters)};
  ellipseAtHeight(0.0, false, untilted[0]);
  ellipseAtHeight(h, false, untilted[1]);
  // The lateral pieces reach below the lowest and above the highest point of the bases.
  auto height = [&](const QRNReal3D& p) { return (p - center).dot(Z); };
  // A tilt about Y puts the extreme heights at the two X ends, parameters 0 and 0.5. With a1 = 3,
  // a2 = 2, h = 3, cos t1 = 0.8 and sin t1 = 0.6 these lie at 1.8 and -3, so zL is -3 and the
  // ellipse there has semiA(-3) = 4.
  const double zL = std::min(height(section[0].evaluateAt(0.0)), height(section[0].evaluateAt(0.5)));
  const double zU = std::max(height(section[1].evaluateAt(0.0)), height(section[1].evaluateAt(0.5)));
  QRNArc G(parameters), H(parameters);
  ellipseAtHeight(zL, false, G);
  ellipseAtHeight(zU, false, H);

  surfaces.assign(6, nullptr);
  curves.assign(12, nullptr);
  loops.assign(6, {});

  for (int base = 0; base < 2; ++base) {
    QRNArc& arc = section[base];
    surfaces[base] = initialised(new QRNDisk(parameters, arc.getMajorAxis(), arc.getMinorAxis(), arc.getCenter(),
                                             arc.getOrientation()));
    // The points on the local Y direction, which both ellipses share.
    const double x1 = arc.parameterAt(untilted[base].evaluateAt(0.25));
    const double x2 = arc.parameterAt(untilted[base].evaluateAt(0.75));
    const double cuts[5] = {0.0, x1, 0.5, x2, 1.0};
    for (int k = 0; k < 4; ++k) {
      curves[4 * base + k] = initialised(new QRNArc(parameters, arc.getMajorAxis(), arc.getMinorAxis(),
                                                    cuts[k] * twoPi, (cuts[k + 1] - cuts[k]) * twoPi,
                                                    arc.getCenter(), arc.getOrientation()));
    }
  }
  // The slot is null when init refused the disk. Normal and frame are reversed together so that
  // the two still agree.
  if (auto* lower = static_cast<QRNDisk*>(surfaces[0])) {
    // Facing away from the cone.
    lower->normal = -lower->normal;
    lower->orientation = axisReversed(lower->orientation);
  }

  // Each pair runs from the lower to the upper base, at the points where arcs k and 4 + k begin.
  const QRNReal3D ends[4][2] = {
      {section[0].evaluateAt(0.0), section[1].evaluateAt(0.0)},
      {untilted[0].evaluateAt(0.25), untilted[1].evaluateAt(0.25)},
      {section[0].evaluateAt(0.5), section[1].evaluateAt(0.5)},
      {untilted[0].evaluateAt(0.75), untilted[1].evaluateAt(0.75)},
  };
  for (int k = 0; k < 4; ++k)
    curves[8 + k] = initialised(new QRNSegment(parameters, ends[k][0], ends[k][1]));

  // A true flag follows the curve, a false one runs against it. Side k goes along lower arc k, up
  // the next segment, back along upper arc 4 + k and down segment 8 + k; for k = 3 the next
  // segment is 8 again. Each curve occurs in two loops with opposite flags, as neighbouring faces
  // need.
  static const LoopEntry table[6][4] = {
      {{3, false}, {2, false}, {1, false}, {0, false}}, {{4, true}, {5, true}, {6, true}, {7, true}},
      {{0, true}, {9, true}, {4, false}, {8, false}},   {{1, true}, {10, true}, {5, false}, {9, false}},
      {{2, true}, {11, true}, {6, false}, {10, false}}, {{3, true}, {8, true}, {7, false}, {11, false}},
  };
  // A curve refused by its init has no object, so the loops leave it out instead of pointing at an
  // empty slot.
  for (int s = 0; s < 6; ++s)
    for (const LoopEntry& entry : table[s])
      if (curves[entry.first])
        loops[s].push_back(entry);

  const double tol = parameters ? parameters->tolerance : 0.001;
  const bool circular = std::fabs(a1 - b1) < tol && std::fabs(a2 - b2) < tol;
  const double length = (H.getCenter() - G.getCenter()).norm();
  for (int i = 0; i < 4; ++i) {
    // X points away from the side being built: for i = 0 the quarter from 0 to 90 degrees has its
    // middle at 45, and the frame is turned by 2.5 * 90 = 225 degrees.
    const QRNMatrix3D frame = turned(orientation, (i + 2.5) * M_PI / 2);
    QRNSurface* piece = nullptr;
    if (circular && std::fabs(a1 - a2) < tol) {
      piece = initialised(new QRNCylinder(parameters, a1, length, G.getCenter(), frame));
    } else if (circular) {
      const double rG = G.getMajorAxis(), rH = H.getMajorAxis();
      // The cone is based at its wider end with the smaller radius passed first. When the upper
      // end is wider, it starts from there with its axis reversed.
      piece = rG >= rH ? initialised(new QRNCone(parameters, rH, rG, length, G.getCenter(), frame))
                       : initialised(new QRNCone(parameters, rG, rH, length, H.getCenter(), axisReversed(frame)));
    } else {
      QRNArc lowQuarter(parameters, G.getMajorAxis(), G.getMinorAxis(), i * M_PI / 2, M_PI / 2, G.getCenter(),
                        G.getOrientation());
      QRNArc highQuarter(parameters, H.getMajorAxis(), H.getMinorAxis(), i * M_PI / 2, M_PI / 2, H.getCenter(),
                         H.getOrientation());
      std::unique_ptr<QRNNURBSCurve> low(QRNNURBSCurve::interpolateArc(&lowQuarter, parameters));
      std::unique_ptr<QRNNURBSCurve> high(QRNNURBSCurve::interpolateArc(&highQuarter, parameters));
      // A ruled surface pairs the control points row by row, so both quarters need the same degree
      // and number of points. Otherwise the side remains null.
      if (low && high && low->getDegree() == high->getDegree() &&
          low->getNumControlPoints() == high->getNumControlPoints()) {
        const int n = low->getNumControlPoints();
        QRNTensor<QRNReal3D, 2> net(n, 2);
        QRNMatrix weights(n, 2);
        for (int r = 0; r < n; ++r) {
          net(r, 0) = low->getControlPoints()[r];
          net(r, 1) = high->getControlPoints()[r];
          weights(r, 0) = low->getWeights()[r];
          weights(r, 1) = high->getWeights()[r];
        }
        // Rows follow the quarter ellipse with the knots of the lower curve; the other direction
        // is linear between the two columns, hence the knots 0, 0, 1, 1.
        piece = initialised(new QRNNURBSSurface(parameters, low->getKnots(), {0.0, 0.0, 1.0, 1.0}, net, weights));
      }
    }
    // Stored even when null, so that each surface keeps the index its loop has.
    surfaces[2 + i] = piece;
  }
}

bool QRNMeshCanonicalCone::joinToCone(QRNReal3D& P, QRNReal3D& Q, QRNReal3D& D, double* axes, double* tilt) const
{
  const QRNReal3D X = orientation.column(0), Y = orientation.column(1), Z = orientation.column(2);
  const QRNReal3D upper = top();
  // Works on the base whose nominal centre is nearer to Q; a tie goes to the upper one.
  const bool nearUpper = (Q - upper).squaredNorm() <= (Q - center).squaredNorm();
  const double t = nearUpper ? t2 : t1;
  QRNReal3D Xm = X, Ym = Y;
  // An untilted circular base has no preferred direction, so the working plane is laid through the
  // axis and Q. In the other case the plane is fixed by the frame, and Q itself is moved into it,
  // which the caller sees even if a later step returns false.
  if (std::fabs(b1 - a1) < 1e-8 && std::fabs(t) < 1e-8) {
    const QRNReal3D d = Q - center;
    Xm = (d - d.dot(Z) * Z).versor();
    Ym = Z.cross(Xm);
  } else {
    Q = Q - (Q - center).dot(Y) * Y;
  }
  double lowA = 0, lowB = 0, highA = 0, highB = 0;
  QRNReal3D lowC, highC;
  if (!getPhysicalProperties(lowA, lowB, lowC, highA, highB, highC, false))
    return false;
  const double A = nearUpper ? highA : lowA;
  const double B = nearUpper ? highB : lowB;
  const QRNReal3D Bc = nearUpper ? highC : lowC;
  const QRNReal3D D0 = (std::cos(t) * Xm - std::sin(t) * Z).versor();
  const QRNReal3D E1 = Bc + A * D0, E2 = Bc - A * D0;
  // The sum of the two unit vectors halves the angle at Q between the lines to E1 and E2, which
  // makes w the axis of the joining cone.
  const QRNReal3D w = (((Q - E2).versor() + (Q - E1).versor()) * 0.5).versor();
  double s = 0, u = 0;
  // The lines may miss each other by up to 0.1 and still count as meeting.
  if (!lineLineIntersection(Q, w, E2, D0, s, u, 0.1))
    return false;
  P = E2 + u * D0;
  // Perpendicular to the axis within the working plane, so the joining cone is measured straight
  // across at P.
  D = Ym.cross(w).versor();
  double vE = 0;
  if (!lineLineIntersection(Q, (E1 - Q).versor(), P, D, s, vE, 0.1))
    return false;
  double v2 = 0;
  // Only the existence of this second meeting point matters: w halves the angle, so both sides are
  // equally far from P. The half width comes from vE.
  if (!lineLineIntersection(Q, (E2 - Q).versor(), P, D, s, v2, 0.1))
    return false;
  axes[0] = std::fabs(vE);
  const double x = D.cross(D0).dot(Ym);
  // x is the sine of the angle between D and D0, both unit vectors in the plane normal to Ym. The
  // sign changes with the side D points to, so that reversing D does not reverse the tilt.
  tilt[0] = D.dot(D0) > 0 ? -std::asin(x) : std::asin(x);
  tilt[1] = 0.0;
  const double k = std::fabs((P - Bc).dot(D));
  const double m = (std::fabs((P - Bc).dot(w)) / (Q - Bc).norm() + 1.0) * axes[0];
  // When P falls on the middle of the base, k is 0 and the second semi-axis is B itself. For an
  // untilted base with A = 2 and B = 1 and Q at height 3 over its middle, axes become 2 and 1 and
  // both tilts 0.
  axes[1] = B / std::sqrt(1.0 - k * k / (m * m));
  return true;
}
