// The planar wind spiral's tangents through a point and its tangent segments
// towards another wind spiral: bounded searches on the whole-turn extensions.

#include <ShapeKernel/WindSpiralEuclidean2D.h>

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/SpiralTangencySteps.h>
#include <ShapeKernel/WindSpiral2D.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace {

// Bounds each candidate's search. One that has not converged by then is dropped without an error.
constexpr int kMaxTangencySteps = 100;
// Turns the steps' angular errors into radians, so that multiplied by a radius they become lengths
// comparable with the tolerance.
constexpr double kDegToRad = 3.141592653589793 / 180.0;
// Two directions agree within this many degrees (pi / 8 taken as degrees).
constexpr double kAzimuthAgreement = 0.39269908169872414;

// Azimuths 359.9 and 0.1 are 0.2 apart: the difference is wrapped first.
bool azimuthsAgree(double a, double b)
{
  // The remainder keeps the sign of a - b and lies strictly between -360 and 360, so both sides
  // need a correction: 0.1 against 359.9 gives -359.8, which becomes 0.2.
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0)
    d -= 360.0;
  else if (d < -180.0)
    d += 360.0;
  return std::fabs(d) < kAzimuthAgreement;
}

}  // namespace

// Iterates each candidate on the whole-turn extension by following the step's proposed parameter.
// The tangency whose direction matches the spiral's goes first; points beyond this spiral's own
// sweep stay in the list.
std::vector<PointEuclidean2D> WindSpiralEuclidean2D::tangentTowardsPoint(const PointEuclidean2D& p) const
{
  const WindSpiral2D e(makeExtendedWindSpiral(*this));
  const Point2D q(p);
  const double tol = tolerance;
  std::vector<PointEuclidean2D> taken;
  for (const details::TangencyCandidate& c : details::tangentTowardsPointCandidates(e, q)) {
    double x = c.parameter;
    for (int i = 0; i < kMaxTangencySteps; ++i) {
      int counter = 0;
      const details::TangencyStep step = details::tangentTowardsPointStep(e, x, q, counter);
      // With a radius of 1000, an error of 0.001 degrees is a length of about 0.0175.
      if (m_radius * std::fabs(step.error) * kDegToRad <= 0.1 * tol) {
        taken.push_back(step.point.toEuclidean());
        break;
      }
      x = step.next;
    }
  }
  for (std::size_t i = 0; i < taken.size(); ++i) {
    try {
      if (taken[i].equals(p))
        continue;
      if (azimuthsAgree(LineEuclidean2D(taken[i], p).azimuth(), tangent(taken[i]).azimuth())) {
        const PointEuclidean2D first = taken[i];
        taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(i));
        taken.insert(taken.begin(), first);
        break;
      }
    } catch (const QRN::EXCEPTION::InvalidGeometry&) {
      // A point of the extension beyond this spiral has no tangent of its own.
    }
  }
  return taken;
}

std::vector<SegmentEuclidean2D>
WindSpiralEuclidean2D::tangencySegmentsTowardsWindSpiral(const WindSpiralEuclidean2D& other) const
{
  const WindSpiral2D ea(makeExtendedWindSpiral(*this));
  const WindSpiral2D eb(makeExtendedWindSpiral(other));
  const double tol = tolerance;
  struct Pair
  {
    PointEuclidean2D a;
    PointEuclidean2D b;
  };
  std::vector<Pair> kept;
  for (const details::BitangentCandidate& c : details::bitangentCandidates(ea, eb)) {
    double ta = c.parameterA;
    double tb = c.parameterB;
    for (int i = 0; i < kMaxTangencySteps; ++i) {
      // The extension of the other spiral goes first, so Y belongs to this spiral and X to the
      // other, and each error is weighed with its own radius.
      const details::BitangentStep step = details::bitangentStep(eb, ea, ta, tb);
      if (m_radius * std::fabs(step.errorY) * kDegToRad <= 0.1 * tol &&
          other.radius() * std::fabs(step.errorX) * kDegToRad <= 0.1 * tol) {
        kept.push_back(Pair{step.pointY.toEuclidean(), step.pointX.toEuclidean()});
        break;
      }
      ta = step.nextY;
      tb = step.nextX;
    }
  }
  // The search ran on whole turns, so a point may lie outside the bounded spirals. Parameters from
  // 0 to 1 cover each one, with the tolerance allowed at both ends.
  const auto inWindow = [tol](double t) { return t >= -tol && t <= 1.0 + tol; };
  std::vector<SegmentEuclidean2D> out;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const Pair& k = kept[i];
    if (k.a.equals(k.b) || !inWindow(parameterAt(k.a)) || !inWindow(other.parameterAt(k.b)))
      continue;
    const LineEuclidean2D ab(k.a, k.b);
    if (azimuthsAgree(ab.azimuth(), tangent(k.a).azimuth()) &&
        azimuthsAgree(ab.moveTo(k.b).azimuth(), other.tangent(k.b).azimuth())) {
      out.emplace_back(k.a, k.b);
      // Taking the pair out keeps the reverse pass from using it again; k is no longer valid after
      // this, so the loop ends.
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  // Looks for the segment travelled from the other spiral to this one, so both tangents are
  // compared with the reversed direction.
  for (const Pair& k : kept) {
    if (k.a.equals(k.b) || !inWindow(other.parameterAt(k.b)) || !inWindow(parameterAt(k.a)))
      continue;
    const LineEuclidean2D ba(k.b, k.a);
    if (azimuthsAgree(ba.azimuth(), other.tangent(k.b).azimuth()) &&
        azimuthsAgree(ba.moveTo(k.a).azimuth(), tangent(k.a).azimuth())) {
      out.emplace_back(k.b, k.a);
      break;
    }
  }
  removeDuplicateSegments(out);
  return out;
}

}  // namespace ShapeKernel
}  // namespace QRN
