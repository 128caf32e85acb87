/*
 * Holds the process-wide tolerances, ellipsoid constants and multi-buffer choice. The ellipsoid
 * lives twice, here and as the engine's own engineEllipsoid, so its setters write both copies to
 * keep them in step. The plane tolerance is separate and has no engine copy.
 */
#include <ShapeKernel/Settings.h>

#include <ShapeKernel/EllipsoidicEngine.h>

namespace QRN {
namespace ShapeKernel {

double tolerance = 1e-6;

const EllipsoidParameters kWgs84Parameters = {
  6378137.0, 6356752.314245, 0.00335281066474748, 6367435.679716, 1e-6, 5e-14, 1e-9};

EllipsoidParameters ellipsoid = {
  6378137.0, 6356752.314245, 0.00335281066474748, 6367435.679716, 1e-6, 5e-14, 1e-9};

Config::MultiBufferizeAlgorithm Config::m_multi_buffer_algo = Config::MULTI_BUFFER_BANDS;

void setToleranceEuc(double t)
{
  tolerance = t;
}

void setToleranceEll(double* tol, double* tol3)
{
  EllipsoidicEngine::EllipsoidParameters& engine = EllipsoidicEngine::engineEllipsoid;
  if (tol) {
    ellipsoid.tol = *tol;
    engine.tol = *tol;
  }
  // Without tol3 the angle tolerance follows the tol just stored: 1e-6 gives 1e-9. So tol must be
  // written first, and a call with two null pointers still recalculates tol3.
  const double angle = tol3 ? *tol3 : ellipsoid.tol * 0.001;
  ellipsoid.tol3 = angle;
  engine.tol3 = angle;
}

void setEllipsoidParameters(double a, double b, double f, double r)
{
  // The right-hand side is built before the assignment, so the current tolerances carry over to
  // the new ellipsoid.
  ellipsoid = EllipsoidParameters{a, b, f, r, ellipsoid.tol, ellipsoid.tol2, ellipsoid.tol3};
  EllipsoidicEngine::engineEllipsoid = EllipsoidicEngine::EllipsoidParameters{
    ellipsoid.a, ellipsoid.b, ellipsoid.f, ellipsoid.r, ellipsoid.tol, ellipsoid.tol2, ellipsoid.tol3};
}

void setEllipsoidParameters(EllParam p)
{
  EllipsoidicEngine::EllipsoidParameters& engine = EllipsoidicEngine::engineEllipsoid;
  ellipsoid.a = engine.a = p.a;
  ellipsoid.b = engine.b = p.b;
  ellipsoid.f = engine.f = p.f;
  ellipsoid.r = engine.r = p.r;
}

// Restores the three ellipsoid tolerances along with the axes, undoing setToleranceEll too; the
// plane tolerance stays as set.
void resetEllipsoidParameters()
{
  ellipsoid = kWgs84Parameters;
  const EllipsoidParameters& w = kWgs84Parameters;
  EllipsoidicEngine::engineEllipsoid =
    EllipsoidicEngine::EllipsoidParameters{w.a, w.b, w.f, w.r, w.tol, w.tol2, w.tol3};
}

Config::MultiBufferizeAlgorithm Config::getMultiBufferizeAlgorithm()
{
  return m_multi_buffer_algo;
}

void Config::setMultiBufferizeAlgorithm(MultiBufferizeAlgorithm algorithm)
{
  m_multi_buffer_algo = algorithm;
}

}  // namespace ShapeKernel
}  // namespace QRN
