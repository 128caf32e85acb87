/*
 * Serves the national geoid models, each a GeoidInterpolator over one data file and one reference
 * system. The prepare functions must run first: they fill the shared systems that the constructors
 * hand to the base class, and an init method throws BadDefinition while its system is empty. The
 * init method then takes its grid from a table of slots, loading the file on first use, so models
 * of the same kind share one grid. GHAGeoid also has its own lookup, which subtracts a grid
 * correction from another datum's undulation. releaseGeoidFamilySystems empties the systems but
 * leaves the loaded grids in place.
 */
#include "GeoidFamilies.h"
#include "../ProcessWide.h"

#include <Basics/Log.h>
#include <GeoFrame/DataFolder.h>
#include <GeoFrame/DatasetProjection.h>
#include <GeoFrame/Datum.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/NationalGeoids.h>
#include <GeoFrame/ProjectionKinds.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <ogr_spatialref.h>

#include <mutex>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

namespace {

// These systems are filled by the prepare functions below and emptied by
// releaseGeoidFamilySystems. Britain and Ireland are prepared together, the others one by one.
std::shared_ptr<SpatialReferenceSystem>& g_BritishSystem = processWide<std::shared_ptr<SpatialReferenceSystem>>();
std::shared_ptr<SpatialReferenceSystem>& g_IrishSystem = processWide<std::shared_ptr<SpatialReferenceSystem>>();
std::shared_ptr<SpatialReferenceSystem>& g_GDA94System = processWide<std::shared_ptr<SpatialReferenceSystem>>();
std::shared_ptr<SpatialReferenceSystem>& g_AGM08System = processWide<std::shared_ptr<SpatialReferenceSystem>>();
std::shared_ptr<SpatialReferenceSystem>& g_GHASystem = processWide<std::shared_ptr<SpatialReferenceSystem>>();
std::shared_ptr<SpatialReferenceSystem>& g_ETRS89System = processWide<std::shared_ptr<SpatialReferenceSystem>>();
std::shared_ptr<SpatialReferenceSystem>& g_BalticSystem = processWide<std::shared_ptr<SpatialReferenceSystem>>();

// One shared grid per data file; a failed load leaves it empty.
struct NationalGridSlot
{
  // Held during the whole load, so a second thread asking for the same file waits and then
  // receives the finished grid. Different files have different guards and can load at the same
  // time.
  std::mutex guard;
  std::shared_ptr<DatasetGrid> grid;
};

// The enumerators index the slot array, so they must stay contiguous from 0 with
// NationalGridFileCount last; a new file goes in before it.
enum NationalGridFile
{
  GridAGM08,
  GridGHA,
  GridBALTIC,
  GridGCG05,
  GridGCG11,
  GridAUS93,
  GridAUS98,
  GridGB,
  GridRoI,
  GridNI,
  NationalGridFileCount
};

NationalGridSlot& nationalGridSlot(NationalGridFile file)
{
  // A function-local static is built on first use, under the language's own thread-safe
  // initialisation. The index is not range checked, so NationalGridFileCount itself must not be
  // passed.
  static NationalGridSlot slots[NationalGridFileCount];
  return slots[file];
}

template <class Grid>
std::shared_ptr<DatasetGrid> loadNationalGrid(NationalGridFile file, int folder, const wchar_t* name, char separator,
                                              int firstColumn, int secondColumn, int valueColumn, int flagColumn)
{
  // The slot is found by the file enumerator alone. Once it is filled, the Grid type, name and
  // column arguments of later calls have no effect, so each enumerator must go with one fixed set
  // of them.
  NationalGridSlot& slot = nationalGridSlot(file);
  std::lock_guard<std::mutex> hold(slot.guard);
  if (!slot.grid) {
    auto loaded = std::make_shared<Grid>();
    loaded->loadDataset(joinPath(getDataFolder(folder), name), separator, firstColumn, secondColumn, valueColumn,
                        flagColumn);
    // Stored only after loadDataset has returned; if that throws, the slot stays empty and the
    // next call tries the file again.
    slot.grid = loaded;
  }
  return slot.grid;
}

// Turns a forgotten prepare call into an exception at construction, before a grid file is opened.
void requirePrepared(const std::shared_ptr<SpatialReferenceSystem>& system)
{
  if (!system)
    throw GeoFrameException(GeoFrameException::BadDefinition);
}

// The system of a grid file from its .prj, else from field 3 of its first line,
// else the fixed EPSG system with a warning.
void prepareFileBasedSystem(std::shared_ptr<SpatialReferenceSystem>& system, const wchar_t* name,
                            const char* warning, int epsg)
{
  // The first preparation wins, and repeated calls cost nothing until the systems are released.
  if (system)
    return;
  const std::wstring csv = joinPath(getDataFolder(Agm08Geo), name);
  const std::wstring prj = DatasetProjection::changeFileExtension(csv, L".prj");
  SpatialReferenceSystem srs;
  // The short circuit matters: the first line of the data file is read only when the .prj gave no
  // system.
  if (DatasetProjection::loadFromPrj(prj, srs) || DatasetProjection::loadFromCsv(csv, ';', 3, srs)) {
    system = std::make_shared<SpatialReferenceSystem>(srs);
    return;
  }
  Lumeno::Log::getInstance().warn("GeoFrame", warning);
  system = std::make_shared<SpatialReferenceSystem>(SpatialReferenceSystem::FromEPSG(epsg));
}

// Follows the same three steps as prepareFileBasedSystem, but looks in the BalticGeo folder, where
// that function is tied to Agm08Geo.
void prepareBalticSystem(std::shared_ptr<SpatialReferenceSystem>& system)
{
  if (system)
    return;
  const std::wstring csv = joinPath(getDataFolder(BalticGeo), L"GEOID_Baltic.csv");
  const std::wstring prj = DatasetProjection::changeFileExtension(csv, L".prj");
  SpatialReferenceSystem srs;
  if (DatasetProjection::loadFromPrj(prj, srs) || DatasetProjection::loadFromCsv(csv, ';', 3, srs)) {
    system = std::make_shared<SpatialReferenceSystem>(srs);
    return;
  }
  Lumeno::Log::getInstance().warn("GeoFrame", "Error loading reference datum for Baltic Geoid. Using default datum PZ-90.11");
  system = std::make_shared<SpatialReferenceSystem>(SpatialReferenceSystem::FromEPSG(4923));
}

// Longitude comes before latitude in the arguments. The origin maps to the false coordinates: with
// the British values below, the point at longitude -2, latitude 49 gets easting 400000 and
// northing -100000.
std::shared_ptr<SpatialReferenceSystem> transverseMercatorOnWGS84(double lon0, double lat0, double scale,
                                                                  double falseEasting, double falseNorthing)
{
  const TransverseMercator projection(lon0, lat0, scale, falseEasting, falseNorthing);
  return std::make_shared<SpatialReferenceSystem>(Datum(L"WGE", L"ELL"), &projection);
}

// A geographic system from an EPSG code with ellipsoidal heights and, when
// asked, a zero TOWGS84 (the system is then handled as WGS84-equivalent).
std::shared_ptr<SpatialReferenceSystem> geographicWithEllipsoidalHeights(int epsg, bool zeroShift)
{
  // OGR objects are reference counted and start with one reference. Each way out of this function,
  // the two failing ones included, gives that reference up exactly once through Release.
  OGRSpatialReference* definition = new OGRSpatialReference();
  // Puts longitude first and latitude second; without it GDAL would follow the EPSG axis order,
  // which for 4258 is latitude first.
  definition->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  if (definition->importFromEPSG(epsg) != OGRERR_NONE) {
    definition->Release();
    throw GeoFrameException(GeoFrameException::BadDefinition);
  }
  if (zeroShift)
    definition->SetTOWGS84(0, 0, 0, 0, 0, 0, 0);
  try {
    auto system = std::make_shared<SpatialReferenceSystem>(
        definition, VerticalDatum::FromVerticalDatumEnumerator(VD_ELLIPSOIDAL));
    definition->Release();
    return system;
  } catch (...) {
    definition->Release();
    throw;
  }
}

// Mean sea level as the default, unless this model is the mean sea level.
std::shared_ptr<VerticalDatum> nationalDefaultDatum(VerticalDatumEnumerator value)
{
  // The empty pointer tells the caller that there is no default to fall back on, which keeps mean
  // sea level from standing in for itself.
  if (VerticalDatum::g_MSLCode == value)
    return std::shared_ptr<VerticalDatum>();
  return std::make_shared<GenericVerticalDatum>(VD_MSL);
}

template <class Model>
bool sameModelClass(const std::shared_ptr<VerticalDatum>& other)
{
  // An empty pointer casts to null, so comparing with no datum gives false.
  return dynamic_cast<const Model*>(other.get()) != nullptr;
}

template <class Model>
bool sameModelAndValue(const std::shared_ptr<VerticalDatum>& other, VerticalDatumEnumerator value)
{
  // The class test must come first, since it also keeps getEnum from being called on an empty
  // pointer.
  return sameModelClass<Model>(other) && other->getEnum() == value;
}

}  // namespace

// --- preparation of the reference systems ----------------------------------

void prepareOSGM02ReferenceSystems()
{
  // The two systems are tested separately, so one that already exists is kept while the other is
  // built.
  if (!g_BritishSystem)
    g_BritishSystem = transverseMercatorOnWGS84(-2.0, 49.0, 0.9996012717, 400000.0, -100000.0);
  if (!g_IrishSystem)
    g_IrishSystem = transverseMercatorOnWGS84(-8.0, 53.5, 0.99982, 600000.0, 750000.0);
}

void prepareAGM08ReferenceSystem()
{
  prepareFileBasedSystem(g_AGM08System, L"GEOID_GRS80_Oesterreich.csv",
                         "Error loading reference datum for AGM08 Geoid. Using default datum ETRS89", 4937);
}

void prepareGHAReferenceSystem()
{
  prepareFileBasedSystem(g_GHASystem, L"GV_HoehenGrid_V1.csv",
                         "Error loading reference datum for GHA Geoid. Using default datum MGI", 4312);
}

void prepareAUSReferenceSystem()
{
  if (!g_GDA94System)
    g_GDA94System = std::make_shared<SpatialReferenceSystem>(Datum(L"GDA94", L"ELL"));
}

void prepareGCGReferenceSystem()
{
  // The zero shift makes ETRS89 coordinates count as WGS84 ones, without a datum change between
  // them.
  if (!g_ETRS89System)
    g_ETRS89System = geographicWithEllipsoidalHeights(4258, true);
}

void prepareBALTICReferenceSystem() { prepareBalticSystem(g_BalticSystem); }

void releaseGeoidFamilySystems()
{
  // The list holds pointers because an initializer list of shared pointers would hold copies, and
  // resetting those would leave the globals filled. After this, new models cannot be constructed
  // until the prepare functions have run again.
  for (std::shared_ptr<SpatialReferenceSystem>* system : {&g_BritishSystem, &g_IrishSystem, &g_GDA94System, &g_AGM08System,
                                                          &g_GHASystem, &g_ETRS89System, &g_BalticSystem})
    system->reset();
}

// --- AGM08 -------------------------------------------------------------------

AGM08Geoid::AGM08Geoid(VerticalDatumEnumerator value) : GeoidInterpolator(g_AGM08System, value)
{
  // The base class has already been constructed with the system at this point; the throw only
  // stops the grid from being loaded under a wrong enumerator.
  if (value != VD_AGM08)
    throw GeoFrameException(GeoFrameException::BadDefinition);
  initAGM08data();
  defaultDatum = nationalDefaultDatum(value);
}

void AGM08Geoid::initAGM08data()
{
  requirePrepared(g_AGM08System);
  // Fields count from 0: the first coordinate is in field 1, the second in field 0 and the value
  // in field 2. The last argument, -1, stands where the OSGM02 files name a flag column.
  grid = loadNationalGrid<AGM08DataGrid>(GridAGM08, Agm08Geo, L"GEOID_GRS80_Oesterreich.csv", ';', 1, 0, 2, -1);
}

// The class alone decides, because the constructor admits a single enumerator.
bool AGM08Geoid::equals(std::shared_ptr<VerticalDatum> other) const { return sameModelClass<AGM08Geoid>(other); }
std::string AGM08Geoid::getDescription() const { return "Austrian Geoid 2008"; }
std::wstring AGM08Geoid::getDescriptionW() const { return L"Austrian Geoid 2008"; }
std::string AGM08Geoid::getDateTime() const { return "UNKNOWN"; }

// --- GHA ---------------------------------------------------------------------

GHAGeoid::GHAGeoid(VerticalDatumEnumerator value) : GeoidInterpolator(g_GHASystem, value)
{
  if (value != VD_GHA)
    throw GeoFrameException(GeoFrameException::BadDefinition);
  initGHAdata();
  // With AGM08 as mean sea level no default is assigned here. With GHA itself as mean sea level
  // the helper returns an empty pointer, and otherwise the default is the generic mean sea level
  // datum.
  if (VerticalDatum::g_MSLCode != VD_AGM08)
    defaultDatum = nationalDefaultDatum(value);
}

void GHAGeoid::initGHAdata()
{
  requirePrepared(g_GHASystem);
  grid = loadNationalGrid<GHADataGrid>(GridGHA, Agm08Geo, L"GV_HoehenGrid_V1.csv", ';', 1, 0, 2, -1);
}

double GHAGeoid::getOndulation(const SpatialReferenceSystem* srs, double x, double y)
{
  try {
    // The global is read at each lookup, so after a release the lookup goes to the default datum
    // even for a model built earlier.
    const std::shared_ptr<VerticalDatum> base = g_GHASystem ? g_GHASystem->getVerticalDatum() : nullptr;
    if (!base || !srs)
      throw GeoFrameException(GeoFrameException::NoUndulation);
    // Asked before the transform, which overwrites x and y with coordinates in the grid's system.
    const double n0 = base->getOndulation(srs, x, y);
    double z = 0.0;
    if (srs->transform2DPointTo(referenceDefinition(), x, y, z) != 0)
      throw GeoFrameException(GeoFrameException::NoUndulation);
    double correction = 0.0;
    if (getInterpolation(x, y, correction) != 0)
      throw GeoFrameException(GeoFrameException::NoUndulation);
    // The grid holds a correction to the base undulation, not an undulation: a base of 48.5 and a
    // correction of 0.3 give 48.2.
    return n0 - correction;
  } catch (...) {
  }
  return getDefaultOndulation(defaultDatum.get(), srs, x, y);
}

bool GHAGeoid::equals(std::shared_ptr<VerticalDatum> other) const { return sameModelClass<GHAGeoid>(other); }
// The narrow text holds the o-umlaut as the single Latin-1 byte F6, so it is not valid UTF-8; the
// wide version uses the code point.
std::string GHAGeoid::getDescription() const { return "Gebrauchsh\xF6hen ADRIA"; }
std::wstring GHAGeoid::getDescriptionW() const { return L"Gebrauchsh\u00F6hen ADRIA"; }
std::string GHAGeoid::getDateTime() const { return "UNKNOWN"; }

// --- BALTIC ------------------------------------------------------------------

BALTICGeoid::BALTICGeoid(VerticalDatumEnumerator value) : GeoidInterpolator(g_BalticSystem, value)
{
  if (value != VD_BALTIC)
    throw GeoFrameException(GeoFrameException::BadDefinition);
  initBALTICdata();
  defaultDatum = nationalDefaultDatum(value);
}

void BALTICGeoid::initBALTICdata()
{
  requirePrepared(g_BalticSystem);
  grid = loadNationalGrid<BALTICDataGrid>(GridBALTIC, BalticGeo, L"GEOID_Baltic.csv", ';', 1, 0, 2, -1);
}

bool BALTICGeoid::equals(std::shared_ptr<VerticalDatum> other) const { return sameModelClass<BALTICGeoid>(other); }
std::string BALTICGeoid::getDescription() const { return "Baltic Geoid"; }
std::wstring BALTICGeoid::getDescriptionW() const { return L"Baltic Geoid"; }
std::string BALTICGeoid::getDateTime() const { return "UNKNOWN"; }

// --- GCG ---------------------------------------------------------------------

GCGGeoid::GCGGeoid(VerticalDatumEnumerator value) : GeoidInterpolator(g_ETRS89System, value)
{
  // Both years share the ETRS89 system and differ only in the grid they load.
  if (value == VD_GCG05)
    initGCG05Geoid();
  else if (value == VD_GCG11)
    initGCG11Geoid();
  else
    throw GeoFrameException(GeoFrameException::BadDefinition);
  defaultDatum = nationalDefaultDatum(value);
}

void GCGGeoid::initGCG05Geoid()
{
  requirePrepared(g_ETRS89System);
  grid = loadNationalGrid<GCG05DataGrid>(GridGCG05, Gcg, L"gcg05.txt", ' ', 1, 0, 2, -1);
}

void GCGGeoid::initGCG11Geoid()
{
  requirePrepared(g_ETRS89System);
  grid = loadNationalGrid<GCG11DataGrid>(GridGCG11, Gcg, L"gcg11.txt", ' ', 1, 0, 2, -1);
}

bool GCGGeoid::equals(std::shared_ptr<VerticalDatum> other) const
{
  // One class serves two grids here, so the enumerators must match as well: GCG05 and GCG11 are
  // not equal.
  return sameModelAndValue<GCGGeoid>(other, getEnum());
}
std::string GCGGeoid::getDescription() const { return "German Combined QuasiGeoid"; }
std::wstring GCGGeoid::getDescriptionW() const { return L"German Combined QuasiGeoid"; }
std::string GCGGeoid::getDateTime() const { return "UNKNOWN"; }

// --- AUS ---------------------------------------------------------------------

AUSGeoid::AUSGeoid(VerticalDatumEnumerator value) : GeoidInterpolator(g_GDA94System, value)
{
  if (value == VD_AUSGEOID93)
    initAUSGeoid93();
  else if (value == VD_AUSGEOID98)
    initAUSGeoid98();
  else
    throw GeoFrameException(GeoFrameException::BadDefinition);
  defaultDatum = nationalDefaultDatum(value);
}

void AUSGeoid::initAUSGeoid93()
{
  requirePrepared(g_GDA94System);
  // The field order differs from the other national files: coordinates in fields 5 and 2, the
  // value in field 1.
  grid = loadNationalGrid<AUSDataGrid93>(GridAUS93, AusGeo, L"AUSGeoid93.dat", ' ', 5, 2, 1, -1);
}

void AUSGeoid::initAUSGeoid98()
{
  requirePrepared(g_GDA94System);
  grid = loadNationalGrid<AUSDataGrid98>(GridAUS98, AusGeo, L"AUSGeoid98.dat", ' ', 5, 2, 1, -1);
}

bool AUSGeoid::equals(std::shared_ptr<VerticalDatum> other) const
{
  return sameModelAndValue<AUSGeoid>(other, getEnum());
}
std::string AUSGeoid::getDescription() const { return "NONE"; }
std::wstring AUSGeoid::getDescriptionW() const { return L"NONE"; }
std::string AUSGeoid::getDateTime() const { return "UNKNOWN"; }

// --- OSGM02 ------------------------------------------------------------------

OSGM02Geoid::OSGM02Geoid(VerticalDatumEnumerator value)
  : GeoidInterpolator(value == VD_OSGM02_GB ? g_BritishSystem : g_IrishSystem, value)
{
  // The initialiser list has already chosen a system, giving the Irish one to everything but
  // VD_OSGM02_GB. Unknown enumerators are turned away only here.
  if (value == VD_OSGM02_GB)
    initOSTN02_OSGM02Geoid();
  else if (value == VD_OSGM02_ROI || value == VD_OSGM02_NI)
    initOSi_OSNI_OSGM02Geoid();
  else
    throw GeoFrameException(GeoFrameException::BadDefinition);
  defaultDatum = nationalDefaultDatum(value);
}

void OSGM02Geoid::initOSTN02_OSGM02Geoid()
{
  requirePrepared(g_BritishSystem);
  // The value and flag are in fields 5 and 6, two places further along than in the Irish files.
  grid = loadNationalGrid<GBDataGrid>(GridGB, Osgm02, L"OSTN02_OSGM02_GB.txt", ',', 1, 2, 5, 6);
}

void OSGM02Geoid::initOSi_OSNI_OSGM02Geoid()
{
  requirePrepared(g_IrishSystem);
  // The Republic and Northern Ireland share one projection but have separate files and slots. The
  // enumerator comes from the base class, which is complete by the time the constructor body calls
  // this.
  if (getEnum() == VD_OSGM02_ROI)
    grid = loadNationalGrid<RoIDataGrid>(GridRoI, Osgm02, L"OSGM02_RoI.txt", ',', 1, 2, 3, 4);
  else
    grid = loadNationalGrid<NIDataGrid>(GridNI, Osgm02, L"OSGM02_NI.txt", ',', 1, 2, 3, 4);
}

bool OSGM02Geoid::equals(std::shared_ptr<VerticalDatum> other) const
{
  return sameModelAndValue<OSGM02Geoid>(other, getEnum());
}
std::string OSGM02Geoid::getDescription() const { return "NONE"; }
std::wstring OSGM02Geoid::getDescriptionW() const { return L"NONE"; }
std::string OSGM02Geoid::getDateTime() const { return "UNKNOWN"; }

}  // namespace GeoFrame
}  // namespace QRN
