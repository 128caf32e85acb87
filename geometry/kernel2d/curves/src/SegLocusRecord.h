#pragma once
// The engine record of an ellipsoidal segment locus, for the kernel classes that
// hand a locus to the geodesy engine themselves.

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>

namespace QRN {
namespace ShapeKernel {
namespace details {

struct SegLocusRecord
{
  static EllipsoidicEngine::GeoLocus of(const SegLocusEllipsoidic2D& locus, int extent)
  {
    EllipsoidicEngine::GeoLocus record;
    locus.fillStructure(&record, extent);
    return record;
  }
};

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
