// The arc's exact rational form and its render record.
#include <SurfKit/QRNArc.h>

#include <SurfKit/QRNNURBSCurve.h>

#include <memory>

QRNNUBSCurve* QRNArc::toNURBS()
{
  return QRNNURBSCurve::interpolateArc(this, parameters);
}

bool QRNArc::buildNURBSRep()
{
  std::unique_ptr<QRNNURBSCurve> curve(QRNNURBSCurve::interpolateArc(this, parameters));
  if (!curve)
    return false;
  // The rational curve's own record: homogeneous floats, stride 4, knots spread.
  curve->buildNURBSRep();
  nurbsRep = curve->getNURBSRep();
  return true;
}
