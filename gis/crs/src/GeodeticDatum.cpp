/*
 * Represents a geodetic datum as a reference-counted OGR geographic definition together with a
 * short text code. Two process-wide tables, filled by initEPSGCode, link the codes to EPSG numbers
 * and have to be loaded before a datum can be built from its code. EPSG numbers and WKT or ESRI
 * text also lead to a datum, without needing a table entry. Copies share one definition, and each
 * holds its own reference to it.
 */
#include "EpsgImport.h"
#include "TextLines.h"

#include <Basics/Utility.h>
#include <GeoFrame/Conversions.h>
#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeodeticDatum.h>

#include <cpl_conv.h>

#include <algorithm>
#include <cstdlib>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

namespace {

// Stands in when a datum has no code in the tables.
const wchar_t* const unknownDatumCode = L"UNKNOWNDATUM";

void throwBadDatumDefinition() { throw GeoFrameException(GeoFrameException::BadDefinition); }

}  // namespace

// Reads lines that begin with '$' and skips the others and those that do not parse. "$4326 WGE"
// links 4326 and WGE in both directions; a later line for the same key replaces the earlier one.
int initEPSGCode(const std::wstring& folder, bool strict)
{
  auto& toAixm = epsgToAixmTable();
  auto& toEpsg = aixmToEpsgTable();
  for (const std::string& line : readTextLines(joinPath(folder, L"epsg2aixm.dat"))) {
    if (line.empty() || line[0] != '$')
      continue;
    TextFields fields(line.substr(1));
    int epsg = 0;
    std::wstring aixm;
    if (!fields.readInt(epsg) || !fields.readToken(aixm))
      continue;
    toAixm[epsg] = aixm;
    toEpsg[aixm] = epsg;
  }
  // The tables are not cleared first, so entries from an earlier call count here too. If they are
  // still empty, strict mode fails and the other mode falls back to four built-in pairs.
  if (toAixm.empty() || toEpsg.empty()) {
    if (strict)
      return GeoFrameException::InitialisationFailed;
    static const std::pair<int, const wchar_t*> defaults[] = {
      {4326, L"WGE"}, {4322, L"WGC"}, {4267, L"NAS"}, {4269, L"NAW"}};
    for (const auto& pair : defaults) {
      toAixm[pair.first] = pair.second;
      toEpsg[pair.second] = pair.first;
    }
  }
  return 0;
}

// Several EPSG numbers may share a code, so each code is listed once, where it first appears in
// the table.
std::vector<std::wstring> getGeodeticDatumListW()
{
  std::vector<std::wstring> codes;
  for (const auto& entry : epsgToAixmTable())
    if (std::find(codes.begin(), codes.end(), entry.second) == codes.end())
      codes.push_back(entry.second);
  return codes;
}

std::vector<std::string> getGeodeticDatumList() { return Utility::wstringToString(getGeodeticDatumListW()); }

GeodeticDatum::GeodeticDatum() : definition(nullptr), aixmCode(unknownDatumCode) {}

// Takes over the caller's reference without adding one; the destructor gives it up.
GeodeticDatum::GeodeticDatum(OGRSpatialReference* ownedDefinition, const std::wstring& code)
  : definition(ownedDefinition), aixmCode(code)
{
}

GeodeticDatum::GeodeticDatum(const std::string& code) : GeodeticDatum(Utility::stringToWString(code)) {}

GeodeticDatum::GeodeticDatum(const std::wstring& code) : definition(nullptr), aixmCode(code)
{
  const auto& toEpsg = aixmToEpsgTable();
  const auto found = toEpsg.find(code);
  if (found == toEpsg.end())
    throwBadDatumDefinition();
  OGRSpatialReference* imported = newSpatialReference();
  if (importEPSGDefinition(found->second, *imported) != OGRERR_NONE) {
    // The destructor does not run when a constructor throws, so the new object is released by
    // hand; definition takes it only after the import succeeds.
    imported->Release();
    throwBadDatumDefinition();
  }
  definition = imported;
}

GeodeticDatum::GeodeticDatum(const GeodeticDatum& other) : definition(other.definition), aixmCode(other.aixmCode)
{
  if (definition)
    definition->Reference();
}

// Adds the new reference before dropping the old one, so a definition shared by both sides stays
// alive throughout.
GeodeticDatum& GeodeticDatum::operator=(const GeodeticDatum& other)
{
  if (this == &other)
    return *this;
  if (other.definition)
    other.definition->Reference();
  releaseSpatialReference(definition);
  definition = other.definition;
  aixmCode = other.aixmCode;
  return *this;
}

GeodeticDatum::~GeodeticDatum() { releaseSpatialReference(definition); }

GeodeticDatum GeodeticDatum::FromAIXM(const std::string& code) { return GeodeticDatum(code); }

// A number that imports but is missing from the table is accepted and gets the placeholder code.
GeodeticDatum GeodeticDatum::FromEPSG(int epsg)
{
  OGRSpatialReference* imported = newSpatialReference();
  if (importEPSGDefinition(epsg, *imported) != OGRERR_NONE) {
    imported->Release();
    throwBadDatumDefinition();
  }
  const auto& toAixm = epsgToAixmTable();
  const auto found = toAixm.find(epsg);
  return GeodeticDatum(imported, found == toAixm.end() ? std::wstring(unknownDatumCode) : found->second);
}

// Keeps only the geographic part of the text, so a projected system yields the datum beneath it.
// The code is the placeholder even if the text describes a datum in the tables.
GeodeticDatum GeodeticDatum::fromImportedText(const std::wstring& text, bool esri)
{
  if (text.empty())
    throwBadDatumDefinition();
  std::string utf8 = toGDalFormat(text);
  OGRSpatialReference parsed;
  OGRErr result = OGRERR_NONE;
  if (esri) {
    // importFromESRI expects a null-terminated list of writable lines; the whole text is passed as
    // one line.
    char* lines[2] = {&utf8[0], nullptr};
    result = parsed.importFromESRI(lines);
  } else {
    result = parsed.importFromWkt(utf8.c_str());
  }
  if (result != OGRERR_NONE)
    throwBadDatumDefinition();
  OGRSpatialReference* geographic = cloneGeogCS(&parsed);
  if (!geographic)
    throwBadDatumDefinition();
  return GeodeticDatum(geographic, unknownDatumCode);
}

GeodeticDatum GeodeticDatum::FromWKT(const std::string& wkt) { return FromWKT(Utility::stringToWString(wkt)); }

GeodeticDatum GeodeticDatum::FromWKT(const std::wstring& wkt) { return fromImportedText(wkt, false); }

GeodeticDatum GeodeticDatum::FromESRI(const std::string& esri) { return FromESRI(Utility::stringToWString(esri)); }

GeodeticDatum GeodeticDatum::FromESRI(const std::wstring& esri) { return fromImportedText(esri, true); }

// Compares definitions and ignores the codes. Two datums without a definition are equal; one with
// and one without are not.
bool GeodeticDatum::operator==(const GeodeticDatum& other) const
{
  if (definition == other.definition)
    return true;
  if (definition && other.definition)
    return definition->IsSame(other.definition) != 0;
  return false;
}

bool GeodeticDatum::operator!=(const GeodeticDatum& other) const { return !(*this == other); }

std::string GeodeticDatum::code() const { return Utility::wstringToString(aixmCode); }

std::wstring GeodeticDatum::codeW() const { return aixmCode; }

// A datum without a definition gives an empty string, while a failed export throws.
std::wstring GeodeticDatum::getWKTW() const
{
  if (!definition)
    return std::wstring();
  char* wkt = nullptr;
  if (definition->exportToWkt(&wkt) != OGRERR_NONE) {
    CPLFree(wkt);
    throwBadDatumDefinition();
  }
  std::wstring result = fromGDalFormat(wkt ? wkt : "");
  CPLFree(wkt);
  return result;
}

std::string GeodeticDatum::getWKT() const { return Utility::wstringToString(getWKTW()); }

// The code table comes first, then the authority code of the GEOGCS node, then that of the DATUM
// node. With none of these it throws.
int GeodeticDatum::getEPSG() const
{
  const auto& toEpsg = aixmToEpsgTable();
  const auto found = toEpsg.find(aixmCode);
  if (found != toEpsg.end())
    return found->second;
  if (definition) {
    for (const char* node : {"GEOGCS", "DATUM"}) {
      const char* authority = definition->GetAuthorityCode(node);
      if (authority && *authority)
        return std::atoi(authority);
    }
  }
  throwBadDatumDefinition();
  // Not reached, because the call above always throws; it only completes the function for the
  // compiler.
  return 0;
}

double GeodeticDatum::getSemiMajorAxis() const { return definition ? definition->GetSemiMajor() : 0.0; }

double GeodeticDatum::getSemiMinorAxis() const { return definition ? definition->GetSemiMinor() : 0.0; }

// Mean of the two axes: for WGS84 (6378137 + 6356752.314) / 2, about 6367444.657 metres. Without a
// definition the result is 0.
double GeodeticDatum::getSphereRadius() const { return (getSemiMajorAxis() + getSemiMinorAxis()) / 2.0; }

double GeodeticDatum::getFlattening() const
{
  if (!definition)
    return 0.0;
  const double inverse = definition->GetInvFlattening();
  // OGR reports a sphere with an inverse flattening of 0, which maps to 0 here instead of a
  // division by zero.
  return inverse == 0.0 ? 0.0 : 1.0 / inverse;
}

}  // namespace GeoFrame
}  // namespace QRN
