// Sweeping a profile along a path with the frames carried as unit
// quaternions.
#include <SurfKit/QRNNUBSSurface.h>

#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNQuaternion.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNTensor.h>
#include <SurfKit/Rotations.h>
#include <SurfKit/SweepFrames.h>

#include <cmath>
#include <vector>

namespace {

const double kSweepPi = 3.141592653589793;

// Conjugate over the squared norm; all zero for the zero quaternion.
QRNQuaternion inverseQuaternion(const QRNQuaternion& q)
{
  const double n2 = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  if (n2 == 0.0)
    return QRNQuaternion(0.0, 0.0, 0.0, 0.0);
  return QRNQuaternion(q.w / n2, -q.x / n2, -q.y / n2, -q.z / n2);
}

bool isNullDirection(const QRNReal3D& v)
{
  return std::fabs(v.x) < 1e-8 && std::fabs(v.y) < 1e-8 && std::fabs(v.z) < 1e-8 && v.squaredNorm() < 1e-16;
}

}  // namespace

namespace SweepFrames {

// The product turns by b first and then by a, so a later rotation goes on the left.
QRNQuaternion product(const QRNQuaternion& a, const QRNQuaternion& b)
{
  return QRNQuaternion(a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                       a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w);
}

QRNQuaternion normalised(const QRNQuaternion& q)
{
  const double length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  return length == 0.0 ? QRNQuaternion() : q / length;
}

// Opposite directions have no axis from a x b: any axis perpendicular to a
// serves.
QRNQuaternion rotation(const QRNReal3D& a, const QRNReal3D& b)
{
  QRNQuaternion q;
  if (isNullDirection(a) || isNullDirection(b) || isNullDirection(a - b))
    return q;
  const QRNReal3D ua = a.versor(), ub = b.versor();
  QRNReal3D axis = ua.cross(ub).versor();
  const double c = ua.dot(ub);
  // Nearly parallel directions give a cross product too short for a reliable axis, so they count
  // as no turn.
  if (c > 1.0 - 1e-8)
    return q;
  // Rounding can push the cosine of two unit vectors just outside -1 to 1, where acos yields NaN.
  const double angle = c >= 1.0 ? 0.0 : (c <= -1.0 ? kSweepPi : std::acos(c));
  if (axis.squaredNorm() == 0.0)
    axis = frameFromNormal(ua).column(0);
  q.setAxisAngle(angle, axis.x, axis.y, axis.z);
  return q;
}

}  // namespace SweepFrames

namespace {

int sweepDegree(QRNLine* curve)
{
  // The cast relies on the type tag, and curve types not named here are swept with degree 1.
  switch (curve->getType()) {
  case QRNGeometricalObject::ARC:
    return 2;
  case QRNGeometricalObject::NUBS_CURVE:
  case QRNGeometricalObject::NURBS_CURVE:
    return static_cast<QRNNUBSCurve*>(curve)->getDegree();
  default:
    return 1;
  }
}

}  // namespace

QRNNUBSSurface* QRNNUBSSurface::sweep(QRNLine* path, QRNLine* profile, const QRNReal3D& anchor,
                                      const QRNReal3D& center)
{
  if (!path || !profile || !path->getParameters())
    return nullptr;
  QRNSkinParameters* record = path->getParameters();
  const double t = record->tolerance;
  const double u0 = path->parameterAt(anchor);
  const QRNReal3D gap = path->evaluateAt(u0) - anchor;
  // The anchor has to lie on the path to within ten tolerances, because the frame at its parameter
  // fixes how the profile is placed.
  const double near = 10.0 * t;
  if (!(std::fabs(gap.x) <= near && std::fabs(gap.y) <= near && std::fabs(gap.z) <= near &&
        gap.squaredNorm() <= near * near))
    return nullptr;
  // Just the number of samples is used; the points themselves are taken at even parameter steps.
  const int nPath = static_cast<int>(path->minSample(t).size());
  const int nProfile = static_cast<int>(profile->minSample(t).size());
  // Even spacing divides by the count less one.
  if (nPath < 2 || nProfile < 2)
    return nullptr;

  std::vector<QRNReal3D> carried(nPath);
  std::vector<QRNQuaternion> frames(nPath);
  QRNReal3D previousTangent;
  QRNQuaternion anchorFrame;
  bool anchorSet = false;
  for (int i = 0; i < nPath; ++i) {
    const double s = static_cast<double>(i) / (nPath - 1);
    // The shift carries center along the path: at the anchor's parameter the carried point is
    // center, up to the gap allowed above.
    carried[i] = path->evaluateAt(s) + (center - anchor);
    const QRNReal3D tangent = path->derivativeAt(s);
    if (i > 0) {
      // Each frame adds the smallest turn between neighbouring tangents to the frame before it,
      // which avoids extra twist about the path. The first frame is the default quaternion.
      frames[i] = SweepFrames::product(SweepFrames::rotation(previousTangent, tangent), frames[i - 1]);
      // The first sample past the anchor triggers this once, turning from the sample before it.
      // With 5 samples and u0 = 0.3, that is at s = 0.5, from the tangent at 0.25.
      if (!anchorSet && s > u0) {
        const QRNQuaternion toAnchor = SweepFrames::rotation(previousTangent, path->derivativeAt(u0));
        anchorFrame = SweepFrames::normalised(SweepFrames::product(toAnchor, frames[i - 1]));
        anchorSet = true;
      }
    }
    previousTangent = tangent;
  }
  // No sample lies past an anchor at the path's end, so the last frame serves.
  if (u0 > 1.0 - 1e-8)
    anchorFrame = frames[nPath - 1];

  // Undoing the anchor's frame puts the profile into coordinates relative to the moving frame.
  // Applying that frame again at the anchor returns the profile to where it was given.
  const QRNQuaternion fromAnchor = inverseQuaternion(anchorFrame);
  std::vector<QRNReal3D> local(nProfile);
  for (int j = 0; j < nProfile; ++j)
    local[j] = fromAnchor * (profile->evaluateAt(static_cast<double>(j) / (nProfile - 1)) - center);

  QRNTensor<QRNReal3D, 2> grid(nPath, nProfile);
  for (int i = 0; i < nPath; ++i)
    for (int j = 0; j < nProfile; ++j)
      grid(i, j) = carried[i] + frames[i] * local[j];
  // Rows follow the path and columns the profile, so the degrees go in that order.
  return interpolate(grid, sweepDegree(path), sweepDegree(profile), record);
}
