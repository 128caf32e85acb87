// The curve operations that go through the B-spline curve class.
#include <SurfKit/QRNLine.h>

QRNLine* QRNLine::stretchTo(const QRNReal3D&, bool)
{
  // Built by the degree-1 interpolation of the B-spline curve class; without
  // that class no stretched curve can be made.
  return nullptr;
}

bool QRNLine::join(QRNLine*, bool, QRNLine*, bool, QRNLine*&)
{
  // The join is the B-spline curve class's; no curve can be converted yet.
  return false;
}
