/*
 * Manages vertical datums: a table of records read from vertical.dat, a map of makers for the
 * geoid models, and the choice of the model that stands for mean sea level. initVerticalDatum
 * fills the table, prepares the geoid families and picks the mean sea level model. The From
 * methods look up a record by code, EPSG number or WKT and pass its enumerator to
 * FromVerticalDatumEnumerator, which makes the object. getDefaultOndulation tries several datums
 * in turn when one gives no value. Table, makers and mean sea level choice are shared static
 * state.
 */
#include "EpsgImport.h"
#include "ProcessWide.h"
#include "geoids/GeoidFamilies.h"
#include "TextLines.h"
#include "VerticalDatumTable.h"

#include <Basics/Utility.h>
#include <GeoFrame/Conversions.h>
#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeoTransGeoid.h>
#include <GeoFrame/GeoidLibrary.h>
#include <GeoFrame/SpatialReferenceSystem.h>
#include <GeoFrame/VerticalDatum.h>

#include <cpl_string.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

namespace {

// Function-local, so the map exists as soon as the first maker is registered, whatever the order
// in which static objects are set up.
std::map<int, VerticalDatumMaker>& verticalDatumMakers()
{
  static std::map<int, VerticalDatumMaker> makers;
  return makers;
}

// The EGM96 datum used as the last resort for undulations; guard must be held whenever datum is
// read or changed.
struct LazyEGM96
{
  std::mutex guard;
  std::shared_ptr<VerticalDatum> datum;
};

LazyEGM96& lazyEGM96()
{
  static LazyEGM96& egm96 = processWide<LazyEGM96>();
  return egm96;
}

// The lock is held while the datum is made, so concurrent first callers wait and share one object.
// A failed attempt leaves the pointer null and is repeated at the next call.
std::shared_ptr<VerticalDatum> lazyEGM96Datum()
{
  LazyEGM96& egm96 = lazyEGM96();
  std::lock_guard<std::mutex> hold(egm96.guard);
  if (!egm96.datum)
    egm96.datum = VerticalDatum::FromVerticalDatumEnumerator(VD_EGM96_15);
  return egm96.datum;
}

// The second element of a node's UNIT child as a number, 1 when missing.
double verticalNodeUnit(const OGRSpatialReference& definition, const char* nodeName)
{
  const OGR_SRSNode* node = definition.GetAttrNode(nodeName);
  if (!node)
    return 1.0;
  // UNIT holds its name first and its factor second: UNIT["foot",0.3048] gives 0.3048. CPLAtof
  // reads the decimal point whatever the locale.
  const int index = node->FindChild("UNIT");
  if (index < 0)
    return 1.0;
  const OGR_SRSNode* unit = node->GetChild(index);
  if (unit->GetChildCount() < 2)
    return 1.0;
  return CPLAtof(unit->GetChild(1)->GetValue());
}

// Counts just the AXIS children of GEOGCS, since other nodes may stand between them; the third one
// decides by its name, compared without regard to case.
bool thirdGeogAxisIsEllipsoidalHeight(const OGRSpatialReference& definition)
{
  const OGR_SRSNode* geogcs = definition.GetAttrNode("GEOGCS");
  if (!geogcs)
    return false;
  int axes = 0;
  for (int i = 0; i < geogcs->GetChildCount(); ++i) {
    const OGR_SRSNode* child = geogcs->GetChild(i);
    if (!EQUAL(child->GetValue(), "AXIS"))
      continue;
    if (++axes == 3)
      return child->GetChildCount() > 0 && EQUAL(child->GetChild(0)->GetValue(), "Ellipsoidal height");
  }
  return false;
}

}  // namespace

// The find functions return pointers into this vector, so they become invalid when a record is
// added or the table is cleared.
std::vector<VerticalDatumRecord>& verticalDatumTable()
{
  static std::vector<VerticalDatumRecord> table;
  return table;
}

// The three find functions search from the front, so the first of several matching records wins
// and the order of vertical.dat matters. Null means no match.
const VerticalDatumRecord* findVerticalRecordByEnum(int enumerator)
{
  for (const auto& record : verticalDatumTable())
    if (record.enumerator == enumerator)
      return &record;
  return nullptr;
}

const VerticalDatumRecord* findVerticalRecordByCode(const std::wstring& code)
{
  for (const auto& record : verticalDatumTable())
    if (record.code == code)
      return &record;
  return nullptr;
}

const VerticalDatumRecord* findVerticalRecordByEpsg(int epsg)
{
  for (const auto& record : verticalDatumTable())
    if (record.epsg == epsg)
      return &record;
  return nullptr;
}

// Takes lines that start with $ or *$ and skips the rest. "*$7 ABC 5773 Name WktName", a tab and
// WKT text gives enumerator 7, code ABC, EPSG 5773, both names and the WKT, and makes ABC the
// default for mean sea level. Records are appended, and the last line marked with a star sets the
// default.
void readVerticalDatumLines(const std::vector<std::string>& lines, std::vector<VerticalDatumRecord>& records,
                            std::wstring& defaultMSLCode)
{
  for (const std::string& line : lines) {
    std::size_t start = 0;
    bool defaultMSL = false;
    if (line.compare(0, 2, "*$") == 0) {
      start = 2;
      defaultMSL = true;
    } else if (line.compare(0, 1, "$") == 0) {
      start = 1;
    } else {
      continue;
    }
    TextFields fields(line.substr(start));
    VerticalDatumRecord record;
    // Enumerator and code are the minimum; a line without them is dropped, even when it carries
    // the star.
    if (!fields.readInt(record.enumerator) || !fields.readToken(record.code))
      continue;
    int epsg = -1;
    std::wstring name;
    std::wstring wktName;
    // These three fields count together: they go through locals, so a line that breaks off among
    // them leaves the record with its initial values for them and for the WKT.
    if (fields.readInt(epsg) && fields.readToken(name) && fields.readToken(wktName)) {
      record.epsg = epsg;
      record.name = name;
      record.wktName = wktName;
      // Tabs alone are skipped, and the remainder is taken whole because WKT may contain spaces.
      fields.skip(L"\t");
      record.wkt = fields.rest();
    }
    if (defaultMSL)
      defaultMSLCode = record.code;
    records.push_back(record);
  }
}

namespace {

// The reference systems of the national geoid families the table lists, each
// family once, in a fixed order. A family whose system cannot be made stays
// unprepared: its models then cannot be made.
void prepareGeoidFamilies(const std::vector<VerticalDatumRecord>& table)
{
  bool osgm02 = false, austrian = false, aus = false, gcg = false, baltic = false;
  for (const auto& record : table) {
    const std::wstring& code = record.code;
    if (code == L"UNKNOWNVERTICALDATUM" || code == L"MSL")
      continue;
    osgm02 = osgm02 || code == L"OSGM02GB" || code == L"OSGM02RoI" || code == L"OSGM02NI";
    aus = aus || code == L"AUS93" || code == L"AUS98" || code == L"AUS09";
    austrian = austrian || code == L"AGM08" || code == L"GHA";
    gcg = gcg || code == L"GCG05" || code == L"GCG11";
    baltic = baltic || code == L"BALTIC";
  }
  // Each step runs in its own try block, so one that throws does not keep the later ones from
  // running.
  auto prepare = [](void (*step)()) {
    try {
      step();
    } catch (...) {
    }
  };
  if (osgm02)
    prepare(prepareOSGM02ReferenceSystems);
  if (austrian) {
    prepare(prepareAGM08ReferenceSystem);
    prepare(prepareGHAReferenceSystem);
  }
  if (aus)
    prepare(prepareAUSReferenceSystem);
  if (gcg)
    prepare(prepareGCGReferenceSystem);
  if (baltic)
    prepare(prepareBALTICReferenceSystem);
}

}  // namespace

void registerVerticalDatumMaker(int enumerator, VerticalDatumMaker maker)
{
  // A second registration for the same enumerator replaces the first.
  verticalDatumMakers()[enumerator] = std::move(maker);
}

std::vector<std::wstring> getVerticalDatumListW()
{
  std::vector<std::wstring> codes;
  for (const auto& record : verticalDatumTable()) {
    if (record.code == L"UNKNOWNVERTICALDATUM" || record.code == L"MSL")
      continue;
    // A code that occurs in several records is listed once, at its first place in the table.
    if (std::find(codes.begin(), codes.end(), record.code) == codes.end())
      codes.push_back(record.code);
  }
  return codes;
}

std::vector<std::string> getVerticalDatumList() { return Utility::wstringToString(getVerticalDatumListW()); }

int initVerticalDatum(const std::wstring& tablesFolder, const std::wstring& dataFolder, bool strict)
{
  return VerticalDatum::initVerticalDatum(tablesFolder, dataFolder, strict);
}

// Mean sea level stands for the ellipsoid until initialisation. setMSL changes this code alone;
// g_InitialMSLDatum keeps the datum chosen by initVerticalDatum.
VerticalDatumEnumerator VerticalDatum::g_MSLCode = VD_ELLIPSOIDAL;
std::shared_ptr<VerticalDatum>& VerticalDatum::g_InitialMSLDatum = processWide<std::shared_ptr<VerticalDatum>>();

VerticalDatum::VerticalDatum() : enumerator(VD_UNKNOWN), referenceDatum(nullptr), factorToMeters(1.0) {}

VerticalDatum::VerticalDatum(std::shared_ptr<SpatialReferenceSystem> reference, VerticalDatumEnumerator value)
  : enumerator(value), referenceDatum(nullptr), factorToMeters(1.0)
{
  // The datum keeps its own clone, which the destructor releases, so it does not depend on the
  // lifetime of the system passed in. Without a reference the pointer stays null.
  if (reference)
    referenceDatum = cloneSpatialReference(reference->getOGRSpatialReference());
}

VerticalDatum::~VerticalDatum() { releaseSpatialReference(referenceDatum); }

bool VerticalDatum::isUnknown() const { return false; }

bool VerticalDatum::isEllipsoidal() const { return false; }

bool VerticalDatum::isMeanSeaLevel() const { return false; }

// getDefaultOndulation calls this on the initial mean sea level datum. A derived datum whose
// getOndulation itself falls back on getDefaultOndulation has to override it, or the two would
// call each other without end.
double VerticalDatum::getOndulationNoDefault(const SpatialReferenceSystem* srs, double x, double y)
{
  return getOndulation(srs, x, y);
}

// Hands out a clone, so the caller cannot change or release the member.
OGRSpatialReference* VerticalDatum::getReferenceDatum() const { return cloneSpatialReference(referenceDatum); }

std::wstring VerticalDatum::codeW() const
{
  const VerticalDatumRecord* record = findVerticalRecordByEnum(enumerator);
  return record ? record->code : std::wstring(L"UNKNOWNVERTICALDATUM");
}

std::string VerticalDatum::code() const { return Utility::wstringToString(codeW()); }

std::wstring VerticalDatum::getWKTW() const
{
  const VerticalDatumRecord* record = findVerticalRecordByEnum(enumerator);
  return record ? record->wkt : std::wstring();
}

std::string VerticalDatum::getWKT() const { return Utility::wstringToString(getWKTW()); }

int VerticalDatum::getEPSG() const
{
  const VerticalDatumRecord* record = findVerticalRecordByEnum(enumerator);
  // Unlike codeW and getWKTW, which fall back on a substitute text, a missing record throws here.
  // The built-in records carry -1 as their EPSG number, so that value can be returned.
  if (!record)
    throw GeoFrameException(GeoFrameException::BadDefinition);
  return record->epsg;
}

double VerticalDatum::getVerticalDeltaOnDatum(const SpatialReferenceSystem* srs, double x, double y,
                                              std::shared_ptr<VerticalDatum> other)
{
  // Equal datums need no undulation, so the result is 0 even where the model has no value.
  // Otherwise undulations of 45.0 here and 47.5 for the other give -2.5.
  if (equals(other))
    return 0.0;
  return getOndulation(srs, x, y) - other->getOndulation(srs, x, y);
}

// Reports each failure as a null pointer and lets no exception out: an enumerator without a maker
// and a maker that throws look the same to the caller.
std::shared_ptr<VerticalDatum> VerticalDatum::FromVerticalDatumEnumerator(VerticalDatumEnumerator value)
{
  try {
    switch (value) {
    // These three need no geoid model and are made without touching the makers.
    case VD_UNKNOWN:
    case VD_ELLIPSOIDAL:
    case VD_MSL:
      return std::make_shared<GenericVerticalDatum>(value);
    default:
      break;
    }
    static std::once_flag geoidMakersRegistered;
    // Registration runs before the first lookup. If it throws, call_once leaves the flag unset,
    // the caller gets null, and the next call tries again.
    std::call_once(geoidMakersRegistered, registerGeoidModelMakers);
    const auto& makers = verticalDatumMakers();
    const auto found = makers.find(value);
    if (found != makers.end())
      return found->second();
  } catch (...) {
  }
  return std::shared_ptr<VerticalDatum>();
}

std::shared_ptr<VerticalDatum> VerticalDatum::FromAIXM(const std::string& code)
{
  return FromAIXM(Utility::stringToWString(code));
}

std::shared_ptr<VerticalDatum> VerticalDatum::FromAIXM(const std::wstring& code)
{
  const VerticalDatumRecord* record = findVerticalRecordByCode(code);
  // An unknown code throws, while a known code whose model cannot be made returns null, so callers
  // have to handle both. FromEPSG behaves the same way.
  if (!record)
    throw GeoFrameException(GeoFrameException::BadDefinition);
  return FromVerticalDatumEnumerator(static_cast<VerticalDatumEnumerator>(record->enumerator));
}

std::shared_ptr<VerticalDatum> VerticalDatum::FromEPSG(int epsg)
{
  const VerticalDatumRecord* record = findVerticalRecordByEpsg(epsg);
  if (!record)
    throw GeoFrameException(GeoFrameException::BadDefinition);
  return FromVerticalDatumEnumerator(static_cast<VerticalDatumEnumerator>(record->enumerator));
}

std::shared_ptr<VerticalDatum> VerticalDatum::FromWKT(const std::string& wkt)
{
  return fromWKTText(Utility::stringToWString(wkt));
}

std::shared_ptr<VerticalDatum> VerticalDatum::FromWKT(const std::wstring& wkt) { return fromWKTText(wkt); }

// Goes from the surest sign to the weakest: geocentric system, EPSG number, name, third axis, and
// mean sea level when nothing fits. The first hit decides.
std::shared_ptr<VerticalDatum> VerticalDatum::fromWKTText(const std::wstring& wkt)
{
  OGRSpatialReference definition;
  // A text that is not WKT leaves the definition empty and ends as mean sea level.
  definition.importFromWkt(toGDalFormat(wkt).c_str());

  std::shared_ptr<VerticalDatum> made;
  double unit = 1.0;
  // made can be null after this when the model is not available. The record is still set then, so
  // no later rule replaces it and the caller gets null.
  auto fromRecord = [&](const VerticalDatumRecord* record, const char* unitNode) {
    made = FromVerticalDatumEnumerator(static_cast<VerticalDatumEnumerator>(record->enumerator));
    unit = verticalNodeUnit(definition, unitNode);
  };

  if (definition.IsGeocentric()) {
    made = std::make_shared<GenericVerticalDatum>(VD_ELLIPSOIDAL);
  } else {
    const VerticalDatumRecord* record = nullptr;
    for (const char* node : {"VERT_CS", "VERT_DATUM"}) {
      const char* authority = definition.GetAuthorityCode(node);
      // VERT_CS is asked before VERT_DATUM. A number that is not in the table lets the search go
      // on to the next node and then to the names.
      if (authority && *authority && (record = findVerticalRecordByEpsg(std::atoi(authority)))) {
        fromRecord(record, "VERT_CS");
        break;
      }
    }
    if (!record) {
      for (const char* node : {"VERT_CS", "VERT_DATUM"}) {
        const char* name = definition.GetAttrValue(node);
        if (!name)
          continue;
        const std::wstring wideName = fromGDalFormat(name);
        for (const auto& candidate : verticalDatumTable()) {
          // The table name need only occur within the WKT name, so "EGM96" fits "EGM96 geoid
          // height", and the earlier record wins when several fit. Empty table names are left out
          // because they would be found in every name.
          if (!candidate.wktName.empty() && wideName.find(candidate.wktName) != std::wstring::npos) {
            record = &candidate;
            break;
          }
        }
        if (record) {
          fromRecord(record, node);
          break;
        }
      }
    }
    if (!record) {
      if (thirdGeogAxisIsEllipsoidalHeight(definition)) {
        made = std::make_shared<GenericVerticalDatum>(VD_ELLIPSOIDAL);
        unit = verticalNodeUnit(definition, "VERT_DATUM");
      } else {
        made = std::make_shared<GenericVerticalDatum>(VD_MSL);
      }
    }
  }
  if (made)
    made->factorToMeters = unit;
  return made;
}

bool VerticalDatum::setMSL(VerticalDatumEnumerator value)
{
  // Mean sea level cannot be its own model.
  if (value == VD_MSL)
    return false;
  // The datum is made just to see that it can be, then dropped; a model that is not available
  // leaves the current choice unchanged.
  if (!FromVerticalDatumEnumerator(value))
    return false;
  g_MSLCode = value;
  return true;
}

bool VerticalDatum::setMSLFromAIXM(const std::string& code) { return setMSLFromAIXM(Utility::stringToWString(code)); }

bool VerticalDatum::setMSLFromAIXM(const std::wstring& code)
{
  const VerticalDatumRecord* record = findVerticalRecordByCode(code);
  return record && setMSL(static_cast<VerticalDatumEnumerator>(record->enumerator));
}

// Takes the first model that can be made, in the order listed, and the ellipsoid when none can.
void VerticalDatum::setDefaultMSL()
{
  for (VerticalDatumEnumerator candidate : {VD_GEOGRAPHICLIB_EGM2008_2_5, VD_EGM96_15, VD_EGM84_30}) {
    if (FromVerticalDatumEnumerator(candidate)) {
      g_MSLCode = candidate;
      return;
    }
  }
  g_MSLCode = VD_ELLIPSOIDAL;
}

// Asks the given datum, then the initial mean sea level datum, then EGM96. An exception from one
// of them means it has no value here and passes the question on. source is written just before a
// value is returned, so it stays untouched when all fail and this throws.
double VerticalDatum::getDefaultOndulation(VerticalDatum* datum, const SpatialReferenceSystem* srs, double x, double y,
                                           OndulationSource* source)
{
  if (datum) {
    try {
      const double n = datum->getOndulation(srs, x, y);
      if (source)
        *source = FromDatumItself;
      return n;
    } catch (...) {
    }
  }
  if (g_InitialMSLDatum) {
    try {
      const double n = g_InitialMSLDatum->getOndulationNoDefault(srs, x, y);
      if (source)
        *source = FromInitialMSL;
      return n;
    } catch (...) {
    }
  }
  if (std::shared_ptr<VerticalDatum> egm96 = lazyEGM96Datum()) {
    try {
      const double n = egm96->getOndulation(srs, x, y);
      if (source)
        *source = FromEGM96;
      return n;
    } catch (...) {
    }
  }
  throw GeoFrameException(GeoFrameException::NoUndulation);
}

// Returns the shared state to what it was before initialisation, except for the makers: their
// registration runs once per process, so a cleared map would not be filled again.
void releaseProcessVerticalDatums()
{
  VerticalDatum::g_InitialMSLDatum.reset();
  {
    LazyEGM96& egm96 = lazyEGM96();
    std::lock_guard<std::mutex> hold(egm96.guard);
    egm96.datum.reset();
  }
  verticalDatumTable().clear();
  VerticalDatum::g_MSLCode = VD_ELLIPSOIDAL;
}

int VerticalDatum::initVerticalDatum(const std::wstring& tablesFolder, const std::wstring& dataFolder, bool strict)
{
  // The geoid grid library, then the library's own EGM96/EGM84 grids.
  try {
    MSP::CCS::GeoidLibrary::getInstance();
  } catch (const MSP::CCS::CoordinateConversionException&) {
    if (strict)
      return GeoFrameException::InitialisationFailed;
  }
  // The order of the conditions matters: grids are loaded when they are not there yet, strict or
  // not, and strict decides only whether a failure ends the initialisation.
  if (!geoTransGridsLoaded() && loadGeoTransGrids(dataFolder) != 0 && strict)
    return GeoFrameException::InitialisationFailed;
  auto& table = verticalDatumTable();
  std::wstring defaultMSLCode;
  std::vector<std::string> lines;
  if (!readTextLines(joinPath(tablesFolder, L"vertical.dat"), lines)) {
    if (strict)
      return GeoFrameException::InitialisationFailed;
    // Without the file three records keep the basic datums reachable by code. ELL as default then
    // makes the ellipsoid both the initial datum and the mean sea level code, over the choice of
    // setDefaultMSL.
    table.push_back({VD_UNKNOWN, L"UNKNOWNVERTICALDATUM", -1, L"", L"", L""});
    table.push_back({VD_ELLIPSOIDAL, L"ELL", -1, L"", L"", L""});
    table.push_back({VD_MSL, L"MSL", -1, L"", L"", L""});
    defaultMSLCode = L"ELL";
  } else {
    readVerticalDatumLines(lines, table, defaultMSLCode);
  }

  // Has to run after the table is read, which names the families, and before setDefaultMSL and
  // FromAIXM below make the first datums.
  prepareGeoidFamilies(table);
  initSRS();

  setDefaultMSL();
  g_InitialMSLDatum = FromVerticalDatumEnumerator(g_MSLCode);
  if (!defaultMSLCode.empty()) {
    try {
      // A default whose model cannot be made gives null here and is refused by setMSL below, so
      // the choice of setDefaultMSL stays in force.
      if (std::shared_ptr<VerticalDatum> chosen = FromAIXM(defaultMSLCode))
        g_InitialMSLDatum = chosen;
    } catch (...) {
    }
    setMSLFromAIXM(defaultMSLCode);
  }
  // A file that opens but yields no record is a failure in strict mode. Otherwise missing data is
  // tolerated and the result is 0.
  return strict && table.empty() ? static_cast<int>(GeoFrameException::InitialisationFailed) : 0;
}

}  // namespace GeoFrame
}  // namespace QRN
