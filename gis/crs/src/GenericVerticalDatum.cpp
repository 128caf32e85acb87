/*
 * Implements the heights that have no grid of their own. The kind fixed at construction decides
 * every answer: mean sea level passes the question to its model, ellipsoidal heights are worked
 * out by a transformation into WGS84, and the unknown kind refuses. getOndulation and
 * getOndulations must stay in step, since callers may use either for the same points.
 */
#include <Basics/Lock.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/SpatialReferenceSystem.h>
#include <GeoFrame/VerticalDatum.h>

#include <ogr_spatialref.h>

#include <algorithm>
#include <vector>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

GenericVerticalDatum::GenericVerticalDatum(VerticalDatumEnumerator value)
  : VerticalDatum(builtinWGS84System, value), kind(value)
{
  if (kind == VD_MSL) {
    // Mean sea level cannot be its own model, as making it would ask for itself again; that
    // setting leaves `msl` empty and ends in the exception. A later setMSL does not change the
    // model of an existing object.
    if (g_MSLCode != VD_MSL)
      msl = FromVerticalDatumEnumerator(g_MSLCode);
    if (!msl)
      throw GeoFrameException(GeoFrameException::BadDefinition);
  }
}

GenericVerticalDatum::~GenericVerticalDatum() = default;

bool GenericVerticalDatum::isUnknown() const { return kind == VD_UNKNOWN; }

bool GenericVerticalDatum::isEllipsoidal() const { return kind == VD_ELLIPSOIDAL; }

bool GenericVerticalDatum::isMeanSeaLevel() const { return kind == VD_MSL; }

// Generic datums are equal by kind alone, even if two mean sea levels hold different models.
// Against another class, mean sea level compares its model, so it equals the grid datum it was
// built on.
bool GenericVerticalDatum::equals(std::shared_ptr<VerticalDatum> other) const
{
  if (!other)
    return false;
  if (const auto* generic = dynamic_cast<const GenericVerticalDatum*>(other.get()))
    return generic->kind == kind;
  return msl ? msl->equals(other) : false;
}

double GenericVerticalDatum::getOndulation(const SpatialReferenceSystem* srs, double x, double y)
{
  if (kind == VD_MSL && msl)
    return msl->getOndulation(srs, x, y);
  if (kind == VD_ELLIPSOIDAL) {
    OGRSpatialReference* reference = referenceDefinition();
    // With no system to move from or to, the height change counts as zero.
    if (!reference || !srs)
      return 0.0;
    double height = 0.0;
    try {
      srs->transform2DPointTo(reference, x, y, height);
    } catch (...) {
      throw GeoFrameException(GeoFrameException::NoUndulation);
    }
    // A point that arrives in WGS84 at height 45 has an undulation of -45. A height left at 0
    // gives -0.0, the value undulationIsMinusZeroFrom promises.
    return -height;
  }
  throw GeoFrameException(GeoFrameException::NoUndulation);
}

void GenericVerticalDatum::getOndulations(const SpatialReferenceSystem* srs, const double* xs, const double* ys,
                                          double* out, std::size_t n)
{
  if (kind == VD_MSL && msl) {
    // A generic model can take the whole batch at once; other models are asked point by point, and
    // a failure midway leaves the earlier results in `out`.
    if (auto* generic = dynamic_cast<GenericVerticalDatum*>(msl.get())) {
      generic->getOndulations(srs, xs, ys, out, n);
      return;
    }
    for (std::size_t i = 0; i < n; ++i)
      out[i] = msl->getOndulation(srs, xs[i], ys[i]);
    return;
  }
  if (kind == VD_ELLIPSOIDAL) {
    OGRSpatialReference* reference = referenceDefinition();
    if (!reference || !srs) {
      std::fill(out, out + n, 0.0);
      return;
    }
    // The transformation works in place, so the caller's const arrays are copied. `out` is filled
    // only after the whole batch has succeeded.
    std::vector<double> x(xs, xs + n);
    std::vector<double> y(ys, ys + n);
    std::vector<double> heights(n, 0.0);
    try {
      srs->transform2DPointsTo(reference, x.data(), y.data(), heights.data(), n);
    } catch (...) {
      throw GeoFrameException(GeoFrameException::NoUndulation);
    }
    for (std::size_t i = 0; i < n; ++i)
      out[i] = -heights[i];
    return;
  }
  // An empty batch is no failure, just as calling getOndulation for no points would throw nothing.
  if (n > 0)
    throw GeoFrameException(GeoFrameException::NoUndulation);
}

bool GenericVerticalDatum::undulationIsMinusZeroFrom(const OGRSpatialReference& source) const
{
  if (kind != VD_MSL)
    return false;
  const auto* model = dynamic_cast<const GenericVerticalDatum*>(msl.get());
  if (!model || model->kind != VD_ELLIPSOIDAL)
    return false;
  const OGRSpatialReference* reference = model->referenceDefinition();
  // Compound or three-axis definitions carry a height that the move could alter, and a different
  // geographic system would bring in a datum shift; either could make the result something other
  // than -0.
  return reference && source.IsProjected() && !source.IsCompound() && source.GetAxesCount() == 2 &&
         !reference->IsCompound() && reference->GetAxesCount() == 2 && source.IsSameGeogCS(reference);
}

// The same text for all three kinds; a mean sea level does not name its model here.
std::string GenericVerticalDatum::getDescription() const { return "NONE"; }

std::wstring GenericVerticalDatum::getDescriptionW() const { return L"NONE"; }

std::string GenericVerticalDatum::getDateTime() const { return "UNKNOWN"; }

}  // namespace GeoFrame
}  // namespace QRN
