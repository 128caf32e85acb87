/*
 * Implements a coordinate reference system that pairs an OGR horizontal definition, owned by each
 * object, with a shared vertical datum and an optional local tangent frame. The constructors and
 * static factories build the definition from a datum, an EPSG code, WKT, a URN or projection
 * parameters, and report failure as GeoFrameException. Point conversions go through OGR
 * transformations that are built on first use from temporary clones and then cached in the object
 * for the last target. initSRS must have run before the built-in systems can be used, as the local
 * system made from longitude and latitude does.
 */
#include "EpsgImport.h"
#include "ProcessWide.h"

#include <Basics/Lock.h>
#include <Basics/Utility.h>
#include <GeoFrame/Conversions.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeodesicHelpers.h>
#include <GeoFrame/ProjectionKinds.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/LocalCartesian.hpp>
#include <cpl_conv.h>
#include <cpl_string.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

// Stays an empty definition until initSRS fills it; isNAD27Definition compares against it.
OGRSpatialReference* builtinNAD27Definition = newSpatialReference();
std::shared_ptr<SpatialReferenceSystem>& builtinWGS84System = processWide<std::shared_ptr<SpatialReferenceSystem>>();
std::shared_ptr<SpatialReferenceSystem>& builtinNAD83System = processWide<std::shared_ptr<SpatialReferenceSystem>>();

namespace {

[[noreturn]] void throwSrsError(int code) { throw GeoFrameException(code); }

// The pointer is taken by reference and left null, so a second call on the same cache slot does
// nothing.
void destroyTransformation(OGRCoordinateTransformation*& transformation)
{
  if (transformation)
    OCTDestroyCoordinateTransformation(OGRCoordinateTransformation::ToHandle(transformation));
  transformation = nullptr;
}

// A missing node gives an empty string, so callers test with empty() and never meet a null
// pointer.
std::wstring srsNodeName(const OGRSpatialReference* definition, const char* node)
{
  const char* value = definition->GetAttrValue(node);
  return value ? fromGDalFormat(value) : std::wstring();
}

}  // namespace

// The empty system: no definition, no vertical datum, not local. The other constructors delegate
// to it, which matters for cleanup: once a delegated constructor has finished, an exception in the
// body that follows still runs the destructor, so whatever definition holds by then is released.
SpatialReferenceSystem::SpatialReferenceSystem()
  : definition(nullptr),
    local(false),
    localLongitude(0.0),
    localLatitude(0.0),
    localHeight(0.0),
    localAzimuth(0.0),
    cacheTransformation(nullptr),
    cacheTarget(nullptr),
    verticalCacheTransformation(nullptr),
    verticalCacheTarget(nullptr)
{
}

SpatialReferenceSystem::SpatialReferenceSystem(const Datum& datum, const Projection* projection)
  : SpatialReferenceSystem()
{
  // A datum without a vertical part is read as having ellipsoidal heights.
  verticalDatum = datum.getVerticalDatum() ? datum.getVerticalDatum() : VerticalDatum::FromAIXM("ELL");
  OGRSpatialReference* geodetic = datum.getGeodeticDatum().getOGRSpatialReference();
  if (!geodetic)
    throwSrsError(GeoFrameException::BadDefinition);
  if (projection) {
    // The projection is written into a separate clone, since the geodetic datum's own definition
    // must not change. Until the clone is assigned to definition the destructor does not know of
    // it, hence the release by hand in the handler.
    OGRSpatialReference* projected = cloneSpatialReference(geodetic);
    try {
      projection->copyToSpatialReference(projected);
    } catch (...) {
      projected->Release();
      throw;
    }
    definition = projected;
  } else {
    // A clone of its own: OGR definitions are not safe to use from two threads.
    definition = cloneSpatialReference(geodetic);
  }
  // This also applies to projected systems, because they hold a GEOGCS node too. setVerticalAxis
  // throws if the definition has no three-dimensional form.
  if (verticalDatum && verticalDatum->isEllipsoidal())
    setVerticalAxis("GEOGCS", true);
}

// Heights are taken as ellipsoidal, but setVerticalAxis is not called here as it is for a datum,
// so the height is not turned into an axis.
SpatialReferenceSystem::SpatialReferenceSystem(int epsg) : SpatialReferenceSystem()
{
  verticalDatum = VerticalDatum::FromAIXM("ELL");
  OGRSpatialReference* imported = newSpatialReference();
  if (importEPSGDefinition(epsg, *imported) != OGRERR_NONE) {
    // definition is still null at this point, so the destructor would not release the failed
    // import.
    imported->Release();
    throwSrsError(GeoFrameException::BadDefinition);
  }
  definition = imported;
}

SpatialReferenceSystem::SpatialReferenceSystem(int epsg, int verticalEpsg) : SpatialReferenceSystem(epsg)
{
  verticalDatum = VerticalDatum::FromEPSG(verticalEpsg);
  // The delegated constructor has already stored the imported definition; the destructor releases
  // it when this throws.
  if (!verticalDatum)  // a vertical datum this build has no model for
    throwSrsError(GeoFrameException::BadDefinition);
}

// A local system is refused because its origin and azimuth live outside the OGR definition, so an
// export would describe the underlying geographic system instead. On success the parameter array
// is allocated by OGR and the caller frees it with CPLFree.
bool SpatialReferenceSystem::exportToUSGS(long* projectionSystem, long* zone, double** parameters, long* datum) const
{
  if (local || !definition)
    return false;
  return definition->exportToUSGS(projectionSystem, zone, parameters, datum) == OGRERR_NONE;
}

// Works on a clone, so the caller keeps its own hold on source. A null vertical datum means
// ellipsoidal heights.
SpatialReferenceSystem::SpatialReferenceSystem(OGRSpatialReference* source, std::shared_ptr<VerticalDatum> vertical)
  : SpatialReferenceSystem()
{
  definition = cloneSpatialReference(source);
  verticalDatum = vertical ? vertical : VerticalDatum::FromAIXM("ELL");
}

// Copies clone the OGR definition: systems travel between threads as copies,
// and OGR's definitions fill internal caches even in their const operations.
SpatialReferenceSystem::SpatialReferenceSystem(const SpatialReferenceSystem& other) : SpatialReferenceSystem()
{
  // The transformation caches are not copied: the new object starts with empty ones and builds its
  // own on first use.
  definition = cloneSpatialReference(other.definition);
  verticalDatum = other.verticalDatum;
  heightAxis = other.heightAxis;
  if (other.local) {
    local = true;
    localLongitude = other.localLongitude;
    localLatitude = other.localLatitude;
    localHeight = other.localHeight;
    localAzimuth = other.localAzimuth;
  }
}

SpatialReferenceSystem& SpatialReferenceSystem::operator=(const SpatialReferenceSystem& other)
{
  if (this == &other)
    return *this;
  // The point conversions use the definition and the caches under this same lock, so neither may
  // be replaced while one of them runs.
  Threads::Lock hold(lock);
  invalidateCache();
  invalidateVerticalCache();
  // The clone is taken before the old definition is let go, so definition does not point at a
  // released object in between.
  OGRSpatialReference* copied = cloneSpatialReference(other.definition);
  releaseSpatialReference(definition);
  definition = copied;
  // Needed after a definition is replaced: the answer isNAD27Definition keeps in nad27Definition
  // was worked out for the former one.
  forgetDefinitionChecks();
  verticalDatum = other.verticalDatum;
  heightAxis = other.heightAxis;
  local = other.local;
  localLongitude = other.localLongitude;
  localLatitude = other.localLatitude;
  localHeight = other.localHeight;
  localAzimuth = other.localAzimuth;
  return *this;
}

SpatialReferenceSystem::~SpatialReferenceSystem()
{
  invalidateCache();
  invalidateVerticalCache();
  releaseSpatialReference(definition);
}

SpatialReferenceSystem::SpatialReferenceSystem(const std::wstring& wkt) : SpatialReferenceSystem()
{
  // The vertical datum has to come from the whole text, because importFromWkt cuts a compound down
  // to its horizontal node.
  verticalDatum = VerticalDatum::FromWKT(wkt);
  if (!verticalDatum)  // a vertical system this build has no model for
    throwSrsError(GeoFrameException::BadDefinition);
  init(wkt);
}

SpatialReferenceSystem::SpatialReferenceSystem(const std::string& wkt)
  : SpatialReferenceSystem(Utility::stringToWString(wkt))
{
}

SpatialReferenceSystem SpatialReferenceSystem::FromDatum(const Datum& datum) { return SpatialReferenceSystem(datum); }

SpatialReferenceSystem SpatialReferenceSystem::FromDatumPrj(const Datum& datum, const Projection* projection)
{
  return SpatialReferenceSystem(datum, projection);
}

SpatialReferenceSystem SpatialReferenceSystem::FromWKT(const std::wstring& wkt) { return SpatialReferenceSystem(wkt); }

SpatialReferenceSystem SpatialReferenceSystem::FromWKT(const std::string& wkt) { return SpatialReferenceSystem(wkt); }

SpatialReferenceSystem SpatialReferenceSystem::FromURN(const std::wstring& urn)
{
  if (urn.empty())
    throwSrsError(GeoFrameException::BadDefinition);
  SpatialReferenceSystem result;
  result.importFromURN(urn);
  return result;
}

SpatialReferenceSystem SpatialReferenceSystem::FromURN(const std::string& urn)
{
  return FromURN(Utility::stringToWString(urn));
}

void SpatialReferenceSystem::importFromURN(const std::string& urn) { importFromURN(Utility::stringToWString(urn)); }

// Heights default to mean sea level here, whereas the EPSG constructor takes them as ellipsoidal.
// The old definition is replaced only after OGR has accepted the URN.
void SpatialReferenceSystem::importFromURN(const std::wstring& urn)
{
  verticalDatum = VerticalDatum::FromAIXM("MSL");
  if (!verticalDatum)
    throwSrsError(GeoFrameException::BadDefinition);
  OGRSpatialReference* imported = newSpatialReference();
  if (imported->importFromURN(toGDalFormat(urn).c_str()) != OGRERR_NONE) {
    imported->Release();
    throwSrsError(GeoFrameException::BadDefinition);
  }
  // Puts longitude before latitude whatever order the authority prescribes. The range checks after
  // a transformation and the local frame conversions both take x as the longitude.
  imported->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  releaseSpatialReference(definition);
  definition = imported;
  forgetDefinitionChecks();
}

// Drops any local frame, the height axis and the caches before reading, so nothing of the former
// system carries over into the new definition.
void SpatialReferenceSystem::init(const std::wstring& wkt)
{
  init();
  heightAxis = false;
  if (wkt.empty())
    throwSrsError(GeoFrameException::BadDefinition);
  importFromWkt(wkt);
}

void SpatialReferenceSystem::importFromWkt(const std::string& wkt) { importFromWkt(Utility::stringToWString(wkt)); }

// Accepts a plain horizontal WKT or a compound one. For COMPD_CS["A, B",GEOGCS[...],VERT_CS[...]]
// it skips the compound's name, drops the closing bracket and keeps GEOGCS[...] alone.
void SpatialReferenceSystem::importFromWkt(const std::wstring& wkt)
{
  std::wstring horizontal = wkt;
  if (wkt.compare(0, 8, L"COMPD_CS") == 0) {
    // The horizontal system follows the compound's quoted name, which may hold commas.
    std::size_t comma = wkt.find(L',');
    // Exactly one quote before the comma means that the name is still open. In COMPD_CS["A,
    // B",GEOGCS the first comma has one quote before it and is passed over; the second has two and
    // ends the name.
    while (comma != std::wstring::npos &&
           std::count(wkt.begin(), wkt.begin() + static_cast<std::ptrdiff_t>(comma) + 1, L'"') == 1)
      comma = wkt.find(L',', comma + 1);
    // At least one character must follow the comma, or the unsigned length computed below would
    // wrap round.
    if (comma == std::wstring::npos || wkt.size() < comma + 2)
      throwSrsError(GeoFrameException::BadDefinition);
    horizontal = wkt.substr(comma + 1, wkt.size() - comma - 2);
    // PROJ reads a whole text, not a first node: keep the first node only.
    int depth = 0;
    // Brackets inside quoted names must not count, since an unpaired one in a name would move the
    // place where the node seems to end.
    bool quoted = false;
    // Depth rises to 1 at the node's own opening bracket and returns to 0 at its partner, where
    // the text is cut. If the brackets never balance, the text is left as it is and OGR decides.
    for (std::size_t i = 0; i < horizontal.size(); ++i) {
      const wchar_t c = horizontal[i];
      if (c == L'"')
        quoted = !quoted;
      else if (!quoted && (c == L'[' || c == L'('))
        ++depth;
      else if (!quoted && (c == L']' || c == L')') && --depth == 0) {
        horizontal.resize(i + 1);
        break;
      }
    }
  }
  std::string text = toGDalFormat(horizontal);
  // OGR moves the pointer it is given forward as it reads. The vector keeps ownership of the
  // buffer while cursor moves, and the added zero ends the text.
  std::vector<char> writable(text.begin(), text.end());
  writable.push_back('\0');
  char* cursor = writable.data();
  OGRSpatialReference* imported = newSpatialReference();
  // OGR reads the first node (the horizontal system) and leaves the rest.
  if (imported->importFromWkt(const_cast<const char**>(&cursor)) != OGRERR_NONE) {
    imported->Release();
    throwSrsError(GeoFrameException::BadDefinition);
  }
  imported->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  // Reached only after a successful parse, so bad text leaves the former definition in place.
  releaseSpatialReference(definition);
  definition = imported;
  forgetDefinitionChecks();
}

// The projection object is needed only during the constructor, which writes its parameters into
// the new definition; passing the address of a local is therefore enough. The next four factories
// work the same way.
SpatialReferenceSystem SpatialReferenceSystem::SetTM(const Datum& datum, double lon0, double lat0, double scale,
                                                     double falseEasting, double falseNorthing)
{
  const TransverseMercator projection(lon0, lat0, scale, falseEasting, falseNorthing);
  return SpatialReferenceSystem(datum, &projection);
}

SpatialReferenceSystem SpatialReferenceSystem::SetUTM(const Datum& datum, int zone, bool north)
{
  const UniversalTransverseMercator projection(zone, north);
  return SpatialReferenceSystem(datum, &projection);
}

SpatialReferenceSystem SpatialReferenceSystem::SetLambert(const Datum& datum, double lat1, double lat2, double lon0,
                                                          double latOrigin, double falseEasting, double falseNorthing)
{
  const LambertConformalConic projection(lat1, lat2, lon0, latOrigin, falseEasting, falseNorthing);
  return SpatialReferenceSystem(datum, &projection);
}

SpatialReferenceSystem SpatialReferenceSystem::SetVDG(const Datum& datum, double lon0, double falseEasting,
                                                      double falseNorthing)
{
  const VanDerGrinten projection(lon0, falseEasting, falseNorthing);
  return SpatialReferenceSystem(datum, &projection);
}

SpatialReferenceSystem SpatialReferenceSystem::SetGnomonic(const Datum& datum, double lon0, double lat0,
                                                           double falseEasting, double falseNorthing)
{
  const Gnomonic projection(lon0, lat0, falseEasting, falseNorthing);
  return SpatialReferenceSystem(datum, &projection);
}

// Sets a projection by its OGR name, for kinds without a class of their own here. Parameters are
// applied in the order given and the first one OGR refuses ends the loop. Until it is returned,
// the half-built definition belongs to result, so throwing releases it.
SpatialReferenceSystem SpatialReferenceSystem::SetProjection(const Datum& datum, const char* projectionName,
                                                             const std::vector<ProjectionParameter>& parameters)
{
  OGRSpatialReference* geodetic = datum.getGeodeticDatum().getOGRSpatialReference();
  if (!geodetic || !projectionName || !*projectionName)
    throwSrsError(GeoFrameException::BadDefinition);
  SpatialReferenceSystem result;
  result.verticalDatum = datum.getVerticalDatum() ? datum.getVerticalDatum() : VerticalDatum::FromAIXM("ELL");
  result.definition = cloneSpatialReference(geodetic);
  // OGR knows this projection by its WKT name, not by the short PROJ-like one.
  const char* name = std::strcmp(projectionName, "GEOS") == 0 ? "Geostationary_Satellite" : projectionName;
  bool ok = result.definition->SetProjection(name) == OGRERR_NONE;
  for (const ProjectionParameter& parameter : parameters) {
    if (!ok)
      break;
    // The normalised setter takes degrees and metres and converts them to the units of the
    // definition.
    ok = parameter.parameterName &&
         result.definition->SetNormProjParm(parameter.parameterName, parameter.parameterValue) == OGRERR_NONE;
  }
  if (ok) {
    // GDAL 3 has no Fixup to complete the default parameters, so its Validate
    // refuses what Fixup made valid; PROJ building the projection is the test.
    const OGRErr validation = result.definition->Validate();
    // OGRERR_UNSUPPORTED_SRS means well formed but using a projection outside the standard list,
    // which is acceptable here.
    ok = validation == OGRERR_NONE || validation == OGRERR_UNSUPPORTED_SRS;
    if (!ok) {
      // The export allocates the string, and it is freed whether or not the test succeeds; CPLFree
      // accepts null.
      char* proj = nullptr;
      ok = result.definition->exportToProj4(&proj) == OGRERR_NONE && proj && *proj;
      CPLFree(proj);
    }
  }
  if (!ok)
    throwSrsError(GeoFrameException::BadDefinition);
  return result;
}

// Makes a frame tangent to the WGS84 ellipsoid at the given longitude, latitude (degrees) and
// height. The definition stays the geographic one; only the local flag and the origin fields make
// it a frame. Throws until initSRS has made the built-in system.
SpatialReferenceSystem SpatialReferenceSystem::SetLocalSystem(double lon0, double lat0, double h0, double azimuth)
{
  if (!builtinWGS84System)
    throwSrsError(GeoFrameException::BadDefinition);
  SpatialReferenceSystem result(*builtinWGS84System);
  result.local = true;
  result.localLongitude = lon0;
  result.localLatitude = lat0;
  result.localHeight = h0;
  result.localAzimuth = azimuth;
  return result;
}

// Takes the origin in the coordinates of base, and reports failure by returning an empty system
// instead of throwing, so callers have to check the result.
SpatialReferenceSystem SpatialReferenceSystem::SetLocalSystem(const SpatialReferenceSystem& base, double x0,
                                                              double y0, double z0, double azimuth)
{
  try {
    // The frame sits on base's own geographic system with ellipsoidal heights, because the tangent
    // frame is computed from the ellipsoid. The origin is converted in place and then read back as
    // longitude, latitude and height.
    SpatialReferenceSystem geographic = base.copyGeogCS().getEllipsoid();
    std::vector<double> origin{x0, y0, z0};
    if (base.transformPointsTo(geographic, origin) != 0)
      return SpatialReferenceSystem();
    geographic.local = true;
    geographic.localLongitude = origin[0];
    geographic.localLatitude = origin[1];
    geographic.localHeight = origin[2];
    geographic.localAzimuth = azimuth;
    return geographic;
  } catch (const GeoFrameException&) {
    return SpatialReferenceSystem();
  }
}

SpatialReferenceSystem SpatialReferenceSystem::FromEPSG(int epsg) { return SpatialReferenceSystem(epsg); }

SpatialReferenceSystem SpatialReferenceSystem::FromEPSG(int epsg, int verticalEpsg)
{
  return SpatialReferenceSystem(epsg, verticalEpsg);
}

// Leaves definition, verticalDatum and heightAxis alone; only the local frame and the caches are
// reset.
void SpatialReferenceSystem::init()
{
  local = false;
  localLongitude = localLatitude = localHeight = localAzimuth = 0.0;
  invalidateCache();
  invalidateVerticalCache();
}

// The ellipsoidal height becomes a third axis, so that transformations move
// heights too (a datum shift changes them). GDAL 3 refuses a WKT1 GEOGCS with
// three AXIS entries ("invalid CS axis count"), and a definition promoted to
// three dimensions no longer exports as WKT1 nor equals its two-dimensional
// EPSG form: the definition stays as it is and its transformations start from
// its three-dimensional form (transformationSource). PROJ has no downward
// ellipsoidal height.
int SpatialReferenceSystem::setVerticalAxis(const char* node, bool up)
{
  if (!definition || local || !node || EQUAL(node, "PROJCS") || !definition->GetAttrNode(node) || !up)
    throwSrsError(GeoFrameException::BadDefinition);
  // The promotion is only a trial on a clone that is thrown away. It makes an unsuitable
  // definition fail here, when the axis is requested, and not later in the middle of a
  // transformation.
  OGRSpatialReference* promoted = cloneSpatialReference(definition);
  const bool ok = promoted->PromoteTo3D(nullptr) == OGRERR_NONE;
  releaseSpatialReference(promoted);
  if (!ok)
    throwSrsError(GeoFrameException::BadDefinition);
  heightAxis = true;
  // Transformations cached so far started from the two-dimensional form and would leave the
  // heights unshifted.
  invalidateCache();
  invalidateVerticalCache();
  return 0;
}

// A new definition the transformations of this system start from: the
// definition itself (its TOWGS84 applied, cloneForTransformation), promoted to
// three dimensions when the height is an axis. The caller releases it.
OGRSpatialReference* SpatialReferenceSystem::transformationSource() const
{
  OGRSpatialReference* source = cloneForTransformation(definition);
  // A definition that already has three axes needs no promotion.
  if (heightAxis && source->GetAxesCount() == 2) {
    source->PromoteTo3D(nullptr);
    source->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  }
  return source;
}

// Comparing the pointers first also makes two systems without a definition equal. Local origins
// are compared exactly, with no tolerance, and heightAxis takes no part.
bool SpatialReferenceSystem::operator==(const SpatialReferenceSystem& other) const
{
  const bool sameHorizontal =
    definition == other.definition || (definition && other.definition && definition->IsSame(other.definition));
  if (!sameHorizontal)
    return false;
  const bool sameVertical = verticalDatum == other.verticalDatum ||
                            (verticalDatum && other.verticalDatum && verticalDatum->equals(other.verticalDatum));
  if (!sameVertical || local != other.local)
    return false;
  if (local)
    return localLongitude == other.localLongitude && localLatitude == other.localLatitude &&
           localHeight == other.localHeight && localAzimuth == other.localAzimuth;
  return true;
}

bool SpatialReferenceSystem::operator!=(const SpatialReferenceSystem& other) const { return !(*this == other); }

bool SpatialReferenceSystem::horizontalEquals(const SpatialReferenceSystem& other) const
{
  // A local frame has no horizontal part that could be judged without its origin, so the full
  // comparison, vertical datum included, is used as soon as either side is local.
  if (local || other.local)
    return *this == other;
  return definition == other.definition || (definition && other.definition && definition->IsSame(other.definition));
}

// The definition under a local frame is geographic, yet its coordinates are distances along the
// frame's axes, so a local system counts as neither geographic nor projected.
bool SpatialReferenceSystem::isGeographic() const { return definition && definition->IsGeographic() && !local; }

bool SpatialReferenceSystem::isProjected() const { return definition && definition->IsProjected() && !local; }

// Same horizontal definition with ellipsoidal heights and no local frame; heightAxis is carried
// over by the copy.
SpatialReferenceSystem SpatialReferenceSystem::getEllipsoid() const
{
  SpatialReferenceSystem result(*this);
  result.verticalDatum = VerticalDatum::FromAIXM("ELL");
  result.local = false;
  result.localLongitude = result.localLatitude = result.localHeight = result.localAzimuth = 0.0;
  return result;
}

// Keeps the vertical datum but not the projection, the local frame or heightAxis. Without a
// definition the result is an empty system.
SpatialReferenceSystem SpatialReferenceSystem::copyGeogCS() const
{
  SpatialReferenceSystem result;
  if (!definition)
    return result;
  result.definition = cloneGeogCS(definition);
  result.verticalDatum = verticalDatum;
  return result;
}

double SpatialReferenceSystem::getSemiMajorAxis() const
{
  if (!definition)
    throwSrsError(GeoFrameException::BadDefinition);
  return definition->GetSemiMajor();
}

double SpatialReferenceSystem::getSemiMinorAxis() const
{
  if (!definition)
    throwSrsError(GeoFrameException::BadDefinition);
  return definition->GetSemiMinor();
}

// Mean of the two axes: for WGS84, (6378137 + 6356752.314) / 2 gives about 6367444.657 m.
double SpatialReferenceSystem::getSphereRadius() const { return (getSemiMajorAxis() + getSemiMinorAxis()) / 2.0; }

double SpatialReferenceSystem::getFlattening() const
{
  if (!definition)
    throwSrsError(GeoFrameException::BadDefinition);
  const double inverse = definition->GetInvFlattening();
  // OGR reports a sphere with an inverse flattening of 0, which must become a flattening of 0 and
  // not a division by zero. For 298.257 the result is about 0.00335.
  return inverse == 0.0 ? 0.0 : 1.0 / inverse;
}

// The meaning depends on the kind of system. For a geographic one OGR gives radians per unit,
// turned here into degrees per unit: 1 for degrees, 0.9 for grads. Otherwise the result is metres
// per unit.
double SpatialReferenceSystem::getHorizontalUnit() const
{
  if (!definition)
    throwSrsError(GeoFrameException::BadDefinition);
  if (definition->IsGeographic())
    return definition->GetAngularUnits() * 57.29577951308232;
  return definition->GetLinearUnits();
}

double SpatialReferenceSystem::getVerticalUnit() const
{
  return verticalDatum ? verticalDatum->getFactorToMeters() : 1.0;
}

// Ellipsoidal heights have no separation from the ellipsoid, so no model is consulted. Otherwise x
// and y are coordinates of this system, which is why it passes itself along.
double SpatialReferenceSystem::getOndulation(double x, double y) const
{
  if (!verticalDatum)
    throwSrsError(GeoFrameException::BadDefinition);
  if (verticalDatum->isEllipsoidal())
    return 0.0;
  return verticalDatum->getOndulation(this, x, y);
}

// Uses the compound's own name if there is one, and otherwise joins the parts with slashes: a
// geographic "WGS 84" with vertical code "MSL" gives "WGS 84 / MSL". "unnamed" is OGR's
// placeholder and counts as no name; a projected system so named is described by its projection
// method.
std::wstring SpatialReferenceSystem::getNameW() const
{
  if (!definition)
    return std::wstring();
  if (local)
    return L"Local System";
  const std::wstring compound = srsNodeName(definition, "COMPD_CS");
  if (!compound.empty() && compound != L"unnamed")
    return compound;
  const std::wstring verticalCode = verticalDatum ? verticalDatum->codeW() : std::wstring();
  const std::wstring projected = srsNodeName(definition, "PROJCS");
  if (!projected.empty() && projected != L"unnamed")
    return srsNodeName(definition, "GEOGCS") + L" / " + projected + L" / " + verticalCode;
  std::wstring name;
  if (definition->GetAttrNode("GEOGCS"))
    name = srsNodeName(definition, "GEOGCS");
  if (definition->GetAttrNode("PROJECTION"))
    name += L" / " + srsNodeName(definition, "PROJECTION");
  return name + L" / " + verticalCode;
}

std::string SpatialReferenceSystem::getName() const { return Utility::wstringToString(getNameW()); }

std::wstring SpatialReferenceSystem::getHorizontalWKTW() const
{
  if (!definition)
    return std::wstring();
  // getWKTW throws for a local system before it would call back here, so this does not recurse.
  if (local)
    return getWKTW();
  char* wkt = nullptr;
  if (definition->exportToWkt(&wkt) != OGRERR_NONE) {
    CPLFree(wkt);
    throwSrsError(GeoFrameException::BadDefinition);
  }
  std::wstring result = fromGDalFormat(wkt ? wkt : "");
  CPLFree(wkt);
  return result;
}

std::string SpatialReferenceSystem::getHorizontalWKT() const { return Utility::wstringToString(getHorizontalWKTW()); }

// Writes the compound form that importFromWkt takes apart again. If the vertical datum has no WKT,
// the horizontal text stands alone. A local frame cannot be written as WKT and throws.
std::wstring SpatialReferenceSystem::getWKTW() const
{
  if (!definition)
    return std::wstring();
  if (local)
    throwSrsError(GeoFrameException::DirectionFailed);
  const std::wstring horizontal = getHorizontalWKTW();
  const std::wstring vertical = verticalDatum ? verticalDatum->getWKTW() : std::wstring();
  if (vertical.empty())
    return horizontal;
  return L"COMPD_CS[\"" + getNameW() + L"\"," + horizontal + L"," + vertical + L"]";
}

std::string SpatialReferenceSystem::getWKT() const { return Utility::wstringToString(getWKTW()); }

// Takes no lock itself: operator= and the point conversions already hold it when they get here. It
// is const because the caches are working storage, not part of the system's value.
void SpatialReferenceSystem::invalidateCache() const
{
  destroyTransformation(cacheTransformation);
  releaseSpatialReference(cacheTarget);
  cacheTarget = nullptr;
}

void SpatialReferenceSystem::invalidateVerticalCache() const
{
  destroyTransformation(verticalCacheTransformation);
  releaseSpatialReference(verticalCacheTarget);
  verticalCacheTarget = nullptr;
}

// The caches keep a clone of their target and compare by content, so a copy
// of the same target (copies hold clones) finds the transformation made once.
void SpatialReferenceSystem::createVerticalCache(OGRSpatialReference* target) const
{
  // A target whose transformation could not be built stays recorded with a null transformation, so
  // asking for it again fails at once without another attempt.
  if (verticalCacheTarget && verticalCacheTarget->IsSame(target)) {
    if (!verticalCacheTransformation)
      throwSrsError(GeoFrameException::ConversionFailed);
    return;
  }
  invalidateVerticalCache();
  verticalCacheTarget = cloneSpatialReference(target);
  OGRSpatialReference* source = transformationSource();
  // The target is a bare OGR definition with no heightAxis flag, so only the source side can be
  // promoted to three dimensions.
  OGRSpatialReference* destination = cloneForTransformation(target);
  verticalCacheTransformation = OGRCreateCoordinateTransformation(source, destination);
  // OGR's transformation keeps its own clones of both ends, so these temporaries can go at once,
  // even when the creation failed.
  releaseSpatialReference(source);
  releaseSpatialReference(destination);
  if (!verticalCacheTransformation)
    throwSrsError(GeoFrameException::ConversionFailed);
}

// Turns frame coordinates into longitude, latitude (degrees) and ellipsoidal height, in place.
// Needs a definition, which is not checked here. The ellipsoid comes from the definition, with an
// inverse flattening of 0 meaning a sphere.
void SpatialReferenceSystem::localToGeographic(double& x, double& y, double& z) const
{
  const double inverse = definition->GetInvFlattening();
  const GeographicLib::Geocentric earth(definition->GetSemiMajor(), inverse == 0.0 ? 0.0 : 1.0 / inverse);
  const GeographicLib::LocalCartesian frame(localLatitude, localLongitude, localHeight, earth);
  double east = x;
  double north = y;
  // An azimuth of 90 gives an angle of 0, so x is then east and y is north. The constant converts
  // degrees to radians.
  rotatePlaneVector((90.0 - localAzimuth) * 0.017453292519943295, east, north);
  double lat = 0.0;
  double lon = 0.0;
  double h = 0.0;
  frame.Reverse(east, north, z, lat, lon, h);
  x = lon;
  y = lat;
  z = h;
}

// Inverse of localToGeographic: the steps run in the opposite order and the rotation has the
// opposite sign, so an azimuth of 30 turns by 60 degrees there and by -60 here.
void SpatialReferenceSystem::geographicToLocal(double& x, double& y, double& z) const
{
  const double inverse = definition->GetInvFlattening();
  const GeographicLib::Geocentric earth(definition->GetSemiMajor(), inverse == 0.0 ? 0.0 : 1.0 / inverse);
  const GeographicLib::LocalCartesian frame(localLatitude, localLongitude, localHeight, earth);
  double east = 0.0;
  double north = 0.0;
  double up = 0.0;
  // GeographicLib takes latitude first, while x holds the longitude.
  frame.Forward(y, x, z, east, north, up);
  rotatePlaneVector((localAzimuth - 90.0) * 0.017453292519943295, east, north);
  x = east;
  y = north;
  z = up;
}

void SpatialReferenceSystem::createCache(const SpatialReferenceSystem& target) const
{
  // heightAxis is part of the key because the stored definitions stay two-dimensional: IsSame
  // alone could not tell a target with a height axis from one without.
  if (cacheTarget && cacheTargetHeightAxis == target.heightAxis && cacheTarget->IsSame(target.definition)) {
    if (!cacheTransformation)
      throwSrsError(GeoFrameException::ConversionFailed);
    return;
  }
  invalidateCache();
  cacheTarget = cloneSpatialReference(target.definition);
  cacheTargetHeightAxis = target.heightAxis;
  OGRSpatialReference* source = transformationSource();
  // Both ends are whole systems here, so the target is promoted according to its own heightAxis as
  // well, unlike in createVerticalCache.
  OGRSpatialReference* destination = target.transformationSource();
  cacheTransformation = OGRCreateCoordinateTransformation(source, destination);
  releaseSpatialReference(source);
  releaseSpatialReference(destination);
  if (!cacheTransformation)
    throwSrsError(GeoFrameException::ConversionFailed);
}

int SpatialReferenceSystem::transform2DPointTo(OGRSpatialReference* target, double& x, double& y, double& z) const
{
  Threads::Lock hold(lock);
  if (!definition || !target)
    throwSrsError(GeoFrameException::ConversionFailed);
  if (target == definition || definition->IsSame(target))
    return 0;
  // The work is done on copies, so the caller's point is unchanged whenever this throws.
  double px = x;
  double py = y;
  double pz = z;
  if (local) {
    // The frame point is converted as if it lay at height 0 and the height found is dropped; pz
    // goes on with the caller's z.
    double height = 0.0;
    localToGeographic(px, py, height);
  }
  createVerticalCache(target);
  if (!verticalCacheTransformation->Transform(1, &px, &py, &pz))
    throwSrsError(GeoFrameException::ConversionFailed);
  // Written as a negated range test so that NaN is refused too, since comparisons with NaN are
  // false.
  if (target->IsGeographic() && !(px >= -180.0 && px <= 180.0 && py >= -90.0 && py <= 90.0))
    throwSrsError(GeoFrameException::ConversionFailed);
  x = px;
  y = py;
  z = pz;
  return 0;
}

// Batch form of transform2DPointTo. x, y and z must each point to n values. One point that fails
// or falls out of range fails the whole call and leaves the caller's arrays as they were.
int SpatialReferenceSystem::transform2DPointsTo(OGRSpatialReference* target, double* x, double* y, double* z,
                                                std::size_t n) const
{
  Threads::Lock hold(lock);
  if (!definition || !target)
    throwSrsError(GeoFrameException::ConversionFailed);
  if (n == 0 || target == definition || definition->IsSame(target))
    return 0;
  std::vector<double> px(x, x + n);
  std::vector<double> py(y, y + n);
  std::vector<double> pz(z, z + n);
  if (local)
    for (std::size_t i = 0; i < n; ++i) {
      double height = 0.0;
      localToGeographic(px[i], py[i], height);
    }
  createVerticalCache(target);
  // OGR takes the count as an int, so a larger n is refused instead of being cut short by the
  // cast.
  if (n > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      !verticalCacheTransformation->Transform(static_cast<int>(n), px.data(), py.data(), pz.data()))
    throwSrsError(GeoFrameException::ConversionFailed);
  if (target->IsGeographic())
    for (std::size_t i = 0; i < n; ++i)
      if (!(px[i] >= -180.0 && px[i] <= 180.0 && py[i] >= -90.0 && py[i] <= 90.0))
        throwSrsError(GeoFrameException::ConversionFailed);
  std::copy(px.begin(), px.end(), x);
  std::copy(py.begin(), py.end(), y);
  std::copy(pz.begin(), pz.end(), z);
  return 0;
}

namespace {

// Counts the settings of the built-in NAD27 definition, so that an answer kept
// from before a setting is asked again.
std::atomic<int> nad27Setting{0};

}  // namespace

// Remembers the answer together with the setting it was given for, packed into one integer: the
// setting above, the answer in the lowest bit. With setting 1 and a match, 1 << 1 | 1 stores 3;
// later 3 >> 1 is 1, still current, and the low bit says true. After another initSRS the setting
// is 2, so the comparison is made again. A negative value means not yet asked. Needs a definition.
bool SpatialReferenceSystem::isNAD27Definition() const
{
  // Pairs with the release in initSRS, so a thread that sees the new count also sees the finished
  // NAD27 definition.
  const int setting = nad27Setting.load(std::memory_order_acquire);
  int known = nad27Definition.load(std::memory_order_relaxed);
  if (known < 0 || known >> 1 != setting) {
    known = setting << 1 | (definition->IsSame(builtinNAD27Definition) ? 1 : 0);
    // Relaxed order is enough because setting and answer travel in a single value; threads that
    // get here together merely repeat the comparison.
    nad27Definition.store(known, std::memory_order_relaxed);
  }
  return (known & 1) != 0;
}

// Fills the built-in definitions, and has to run before code that relies on them. A
// GeoFrameException from building the two datums is reported as InitialisationFailed, so callers
// see one code for a failed start.
int initSRS()
{
  if (builtinNAD27Definition->SetWellKnownGeogCS("NAD27") != OGRERR_NONE)
    throwSrsError(GeoFrameException::InitialisationFailed);
  builtinNAD27Definition->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  // Comes after the definition and its axis order are complete; raising the count earlier could
  // let answers be kept from a half-set definition.
  nad27Setting.fetch_add(1, std::memory_order_release);
  try {
    builtinWGS84System = std::make_shared<SpatialReferenceSystem>(Datum(std::wstring(L"WGE"), std::wstring(L"ELL")));
    builtinNAD83System = std::make_shared<SpatialReferenceSystem>(Datum(std::wstring(L"NAW"), std::wstring(L"ELL")));
  } catch (const GeoFrameException&) {
    throwSrsError(GeoFrameException::InitialisationFailed);
  }
  return 0;
}

}  // namespace GeoFrame
}  // namespace QRN
