// The arc's exact rational form.
#include <SurfKit/QRNArc.h>

QRNNUBSCurve* QRNArc::toNURBS()
{
  // The rational form needs the rational B-spline curve class.
  return nullptr;
}

bool QRNArc::buildNURBSRep()
{
  return false;
}
