#pragma once
// The process-wide settings every geometric computation of the kernel reads: the
// planar tolerance, the ellipsoid with its tolerances and the multi-shape
// buffering switch. Plain globals, read without a lock: change them only before
// any geometry is built. None of the setters checks its arguments, and none
// rebuilds the geodesy engine's solver (EllipsoidicEngine::SetEllipsoidParameters
// alone does), so after a change of a or f the direct and inverse problems keep
// the ellipsoid in force at load.

#include <ShapeKernel/ShapeKernelExport.h>

namespace QRN {
namespace ShapeKernel {

// Planar tolerance, in the unit of the planar coordinates; 1e-6 at load.
SHAPEKERNEL_EXPORT extern double tolerance;

struct EllipsoidParameters
{
  double a;     // semi-major axis, metres
  double b;     // semi-minor axis, metres
  double f;     // flattening
  double r;     // mean radius, metres (sphere of the engine's spherical formulas)
  double tol;   // distance tolerance, metres: shorter geodesics count as zero
  double tol2;  // fine tolerance of rhumb-line and nearest-point searches
  double tol3;  // dimensionless tolerance for sines of small angles
};

// The kernel's ellipsoid record, WGS84 at load.
SHAPEKERNEL_EXPORT extern EllipsoidParameters ellipsoid;

// The load-time values of both ellipsoid records (WGS84).
SHAPEKERNEL_EXPORT extern const EllipsoidParameters kWgs84Parameters;

struct EllParam
{
  double a;
  double b;
  double f;
  double r;
};

// tolerance := t.
SHAPEKERNEL_EXPORT void setToleranceEuc(double t);
// When tol is not null, tol of both records := *tol; then tol3 of both := *tol3,
// or 0.001 x ellipsoid.tol when tol3 is null.
SHAPEKERNEL_EXPORT void setToleranceEll(double* tol, double* tol3);
// Both records := {a, b, f, r} with the tolerances of `ellipsoid`.
SHAPEKERNEL_EXPORT void setEllipsoidParameters(double a, double b, double f, double r);
// a, b, f, r of both records := those of p; the tolerances stay.
SHAPEKERNEL_EXPORT void setEllipsoidParameters(EllParam p);
// Both records := the load-time values; `tolerance` and the buffering switch stay.
SHAPEKERNEL_EXPORT void resetEllipsoidParameters();

class SHAPEKERNEL_EXPORT Config
{
public:
  // 0: bands (buffer each loop, unite, add to or cut from the multi-shape);
  // any other value: offset the loop curves and rebuild one shape.
  enum MultiBufferizeAlgorithm
  {
    MULTI_BUFFER_BANDS = 0,
    MULTI_BUFFER_OFFSET = 1
  };

  static MultiBufferizeAlgorithm getMultiBufferizeAlgorithm();
  static void setMultiBufferizeAlgorithm(MultiBufferizeAlgorithm algorithm);

  Config& operator=(const Config&) { return *this; }

  static MultiBufferizeAlgorithm m_multi_buffer_algo;
};

}  // namespace ShapeKernel
}  // namespace QRN
