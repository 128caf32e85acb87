#include <SkinForge/PointPlacer.h>

#include <limits>

PointPlacer::~PointPlacer() = default;

void PointPlacer::deform_param(double* u, double* v) const
{
  (void)u;
  (void)v;
}

double PointPlacer::min_boundary_distance() const { return std::numeric_limits<double>::max(); }

bool IsoparametricPointPlacer::run(const AdaptiveMesherSettings& settings, QRNComputation& computation)
{
  (void)settings;
  (void)computation;
  points.clear();
  return false;
}

IsoparametricPointPlacer& IsoparametricPointPlacer::num_steps(std::int32_t u, std::int32_t v)
{
  steps_u = u;
  steps_v = v;
  return *this;
}
