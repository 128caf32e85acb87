/*
 * Gives surfaces with closed-form points and derivatives, which makes results easy to check
 * against formulas. Each concrete class computes in a local frame, and place carries the result
 * through a shared scale, rotation and offset; unplace takes a point back for parametersAt. The
 * common base derives the bounding box and the first derivatives from the virtual evaluateAt and
 * derivativesAt. The box therefore needs a constructed subclass, and the concrete constructors
 * call init themselves. The gridded variant also counts its grid calls and can be told to fail.
 */
#pragma once
// Small analytic surfaces over the base class: z = a u^2 + b v^2 (a = b = 0 is
// the plane) and a cylinder patch of radius r, with a fixed-grid sampler, so
// the base runs before any concrete surface exists.

#include <SurfKit/QRNSurface.h>

#include <array>
#include <cmath>

class AnalyticSurface : public QRNSurface
{
public:
  explicit AnalyticSurface(QRNSkinParameters* parameters) : QRNSurface(parameters) {}

  using QRNSurface::computeGridFixed;
  using QRNSurface::contains;
  using QRNSurface::refineSearchForCurveIntersection;
  using QRNSurface::refineSearchForStraightLineIntersection;

  bool saveGeometry(std::FILE*) const override { return true; }
  void computeBoundingBox() override
  {
    boundingBox = QRNBox();
    // Takes 121 samples over the unit square, borders included. An extreme between two samples is
    // missed, and parameters outside 0 to 1 are not covered.
    for (int i = 0; i <= 10; ++i)
      for (int j = 0; j <= 10; ++j)
      {
        const QRNReal3D p = evaluateAt(i / 10.0, j / 10.0);
        boundingBox.min = QRNReal3D(std::fmin(boundingBox.min.x, p.x), std::fmin(boundingBox.min.y, p.y),
                                    std::fmin(boundingBox.min.z, p.z));
        boundingBox.max = QRNReal3D(std::fmax(boundingBox.max.x, p.x), std::fmax(boundingBox.max.y, p.y),
                                    std::fmax(boundingBox.max.z, p.z));
      }
  }
  bool init(bool) override
  {
    computeBoundingBox();
    return true;
  }
  bool equals(QRNSurface& other, double tol, bool) override { return equalsEvaluate(other, tol); }
  bool isPlanar(double) override { return false; }
  QRNReal3D uDerivativeAt(double u, double v) override
  {
    QRNReal3D p, su, sv;
    firstDerivativesAt(u, v, p, su, sv);
    return su;
  }
  QRNReal3D vDerivativeAt(double u, double v) override
  {
    QRNReal3D p, su, sv;
    firstDerivativesAt(u, v, p, su, sv);
    return sv;
  }
  bool firstDerivativesAt(double u, double v, QRNReal3D& p, QRNReal3D& su, QRNReal3D& sv) override
  {
    QRNReal3D suu, svv, suv;
    return derivativesAt(u, v, p, su, sv, suu, svv, suv);
  }
  int pointInversionAt(const QRNReal3D&, std::vector<QRNReal2D>&, double) override { return 0; }
  void addCanonicalHorizontalBoundaryIntersections(double, std::vector<double>&) override {}
  // Returns 0 for outside, 1 for inside and 2 as soon as a loop reports 2. Without loops the
  // domain is the unit square widened by tol, so u = 1.05 with tol = 0.1 is inside.
  int contains(double u, double v, double tol) override
  {
    if (boundaryLoops.empty())
      return u >= -tol && u <= 1 + tol && v >= -tol && v <= 1 + tol ? 1 : 0;
    int result = 1;
    for (const QRNBoundaryLoop& loop : boundaryLoops)
    {
      const int r = loop.contains(u, v, tol);
      if (r == 2)
        return 2;
      // Outside an external loop or inside a hole gives 0, but the search goes on because a later
      // loop may still answer 2.
      if ((loop.external && r == 0) || (!loop.external && r == 1))
        result = 0;
    }
    return result;
  }
  int computeXYShadow(double*&, bool) override { return 0; }
  int intersectsStraightLine(const QRNReal3D&, const QRNReal3D&, double&, double&, double&, double) override
  {
    return 0;
  }
  bool coarseSegmentIntersection(QRNSegment&, double&, double&) override { return false; }
  void move(const QRNReal3D& offset) override { this->offset += offset; }
  // The parameter hides the member of the same name, hence this->rotation. The new rotation
  // multiplies from the left, so it acts after the ones already applied.
  void rotate(const QRNMatrix3D& rotation) override
  {
    QRNMatrix3D r = rotation;
    QRNMatrix3D product;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
      {
        double s = 0;
        for (int k = 0; k < 3; ++k)
          s += r.m[3 * i + k] * this->rotation.m[3 * k + j];
        // Collected in a separate matrix, since later entries still read the old rotation.
        product.m[3 * i + j] = s;
      }
    this->rotation = product;
    const QRNReal3D o = this->offset;
    // The turn is about the origin, so the offset turns too: r * (f * R * x + o) = f * (r * R) * x
    // + r * o.
    this->offset = QRNReal3D(r.m[0] * o.x + r.m[1] * o.y + r.m[2] * o.z, r.m[3] * o.x + r.m[4] * o.y + r.m[5] * o.z,
                             r.m[6] * o.x + r.m[7] * o.y + r.m[8] * o.z);
  }
  // Scales about the origin, so the offset grows as well: with factor 2, an offset of (1, 0, 0)
  // becomes (2, 0, 0).
  void scale(double factor) override
  {
    this->factor *= factor;
    offset *= factor;
  }

  // Placement: factor * rotation * local + offset.
  QRNReal3D place(const QRNReal3D& local) const { return factor * apply(local) + offset; }
  // The inverse placement (the rotation's transpose).
  QRNReal3D unplace(const QRNReal3D& p) const
  {
    // Undoes place in reverse order: offset, then factor, then rotation. factor must not be zero,
    // and the transpose is the inverse just while the matrix is a pure rotation.
    const QRNReal3D d = (p - offset) / factor;
    const double* m = rotation.m;
    return QRNReal3D(m[0] * d.x + m[3] * d.y + m[6] * d.z, m[1] * d.x + m[4] * d.y + m[7] * d.z,
                     m[2] * d.x + m[5] * d.y + m[8] * d.z);
  }
  QRNReal3D apply(const QRNReal3D& v) const
  {
    const double* m = rotation.m;
    return QRNReal3D(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
                     m[6] * v.x + m[7] * v.y + m[8] * v.z);
  }

protected:
  QRNMatrix3D rotation;
  QRNReal3D offset;
  double factor = 1.0;
};

class Paraboloid : public AnalyticSurface
{
public:
  // init samples evaluateAt, so it has to run here, once a and b are set and virtual calls reach
  // this class; from the base constructor they would not.
  Paraboloid(QRNSkinParameters* parameters, double a, double b) : AnalyticSurface(parameters), a(a), b(b) { init(true); }
  Paraboloid* copy() const override { return new Paraboloid(*this); }
  QRNReal3D evaluateAt(double u, double v) override { return place(QRNReal3D(u, v, a * u * u + b * v * v)); }
  using QRNSurface::evaluateAt;
  bool derivativesAt(double u, double v, QRNReal3D& p, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu, QRNReal3D& svv,
                     QRNReal3D& suv) override
  {
    p = evaluateAt(u, v);
    // Derivatives take the scale and rotation but not the offset, which is constant and drops out.
    su = factor * apply(QRNReal3D(1, 0, 2 * a * u));
    sv = factor * apply(QRNReal3D(0, 1, 2 * b * v));
    suu = factor * apply(QRNReal3D(0, 0, 2 * a));
    svv = factor * apply(QRNReal3D(0, 0, 2 * b));
    suv = QRNReal3D();
    return true;
  }
  // Finds the foot of the point by Newton steps on half the squared distance, starting from the
  // local x and y. For a point on the surface that start is already the answer and the steps stay
  // at zero.
  bool parametersAt(const QRNReal3D& point, double& u, double& v) override
  {
    const QRNReal3D local = unplace(point);
    u = local.x;
    v = local.y;
    for (int i = 0; i < 50; ++i)
    {
      const QRNReal3D d = evaluateAt(u, v) - point;
      QRNReal3D p, su, sv, suu, svv, suv;
      derivativesAt(u, v, p, su, sv, suu, svv, suv);
      const double gu = d.dot(su), gv = d.dot(sv);
      // Second derivatives of that distance; huv has no d.dot(suv) term because suv is zero.
      // Unplaced with a = 1, b = 0 and point (1, 0, 0), the start u = 1 gives gu = 2 and huu = 7,
      // so u moves to 5/7.
      const double huu = su.dot(su) + d.dot(suu), hvv = sv.dot(sv) + d.dot(svv), huv = su.dot(sv);
      const double det = huu * hvv - huv * huv;
      // Stops before dividing by a vanishing determinant and keeps the parameters reached so far.
      if (std::fabs(det) < 1e-300)
        break;
      u -= (hvv * gu - huv * gv) / det;
      v -= (huu * gv - huv * gu) / det;
    }
    return true;
  }

private:
  double a, b;
};

// x = r sin(u), y = v, z = r cos(u): a patch of a cylinder along y.
class CylinderPatch : public AnalyticSurface
{
public:
  CylinderPatch(QRNSkinParameters* parameters, double r) : AnalyticSurface(parameters), r(r) { init(true); }
  CylinderPatch* copy() const override { return new CylinderPatch(*this); }
  QRNReal3D evaluateAt(double u, double v) override
  {
    return place(QRNReal3D(r * std::sin(u), v, r * std::cos(u)));
  }
  using QRNSurface::evaluateAt;
  bool derivativesAt(double u, double v, QRNReal3D& p, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu, QRNReal3D& svv,
                     QRNReal3D& suv) override
  {
    p = evaluateAt(u, v);
    // u is an angle in radians, so for unit factor this vector has length r, not 1.
    su = factor * apply(QRNReal3D(r * std::cos(u), 0, -r * std::sin(u)));
    sv = factor * apply(QRNReal3D(0, 1, 0));
    suu = factor * apply(QRNReal3D(-r * std::sin(u), 0, -r * std::cos(u)));
    svv = QRNReal3D();
    suv = QRNReal3D();
    return true;
  }
  bool parametersAt(const QRNReal3D& point, double& u, double& v) override
  {
    const QRNReal3D local = unplace(point);
    // The radius cancels in atan2, so for positive r a point off the surface is projected
    // radially. Angles come back between -pi and pi; local (r, y, 0) gives pi / 2.
    u = std::atan2(local.x, local.z);
    v = local.y;
    return true;
  }

private:
  double r;
};

// A fixed grid of two triangles per cell over the unit square.
class GriddedPlane : public Paraboloid
{
public:
  explicit GriddedPlane(QRNSkinParameters* parameters) : Paraboloid(parameters, 0, 0) {}
  GriddedPlane* copy() const override { return new GriddedPlane(*this); }
  int fixedCalls = 0;
  int adaptCalls = 0;
  bool failFixed = false;

protected:
  // Appends 2 * nu * nv triangles to whatever the grid holds: 2 by 3 cells add 12. The call is
  // counted even when failFixed makes it fail.
  bool computeGridFixed(int nu, int nv) override
  {
    ++fixedCalls;
    if (failFixed)
      return false;
    for (int i = 0; i < nu; ++i)
      for (int j = 0; j < nv; ++j)
      {
        // Neighbouring cells compute a shared corner by the same division, so its parameters match
        // exactly, and the last one is exactly 1.
        const QRNReal2D a(double(i) / nu, double(j) / nv), b(double(i + 1) / nu, double(j) / nv),
            c(double(i + 1) / nu, double(j + 1) / nv), d(double(i) / nu, double(j + 1) / nv);
        // Both triangles share the diagonal from a to c and run counter-clockwise in the
        // parameters.
        for (const auto& corners : {std::array<QRNReal2D, 3>{a, b, c}, std::array<QRNReal2D, 3>{a, c, d}})
        {
          QRNSurfaceGrid::Triangle t;
          for (int k = 0; k < 3; ++k)
          {
            t.params[k] = corners[k];
            t.points[k] = evaluateAt(corners[k]);
          }
          grid.triangles.push_back(t);
        }
      }
    return true;
  }
  bool computeGridAdapt(int n) override
  {
    ++adaptCalls;
    // A successful adaptive call raises fixedCalls too, as it goes through computeGridFixed; with
    // failFixed set, adaptCalls alone goes up.
    return failFixed ? false : computeGridFixed(n, n);
  }
};
