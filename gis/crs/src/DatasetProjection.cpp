/*
 * Finds a dataset's reference system, either from the text of a projection file or from an EPSG
 * code in the first line of a delimited file. Both loaders turn standard exceptions into a false
 * result and assign `srs` only from a system that has already been made.
 */
#include "TextLines.h"

#include <Basics/FileUtility.h>
#include <GeoFrame/CoordReader.h>
#include <GeoFrame/DatasetProjection.h>

#include <exception>

namespace QRN {
namespace GeoFrame {

namespace {

// Fields of a line split at a separator, empty fields dropped.
std::vector<std::string> splitDatasetLine(const std::string& line, char separator)
{
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c == separator) {
      if (!field.empty())
        fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty())
    fields.push_back(field);
  return fields;
}

}  // namespace

bool DatasetProjection::loadFromPrj(const std::wstring& path, SpatialReferenceSystem& srs)
{
  try {
    std::wstring text;
    if (FileUtility::file2WString(path.c_str(), text, FileUtility::Utf8) != 0 || text.empty())
      return false;
    int code = 0;
    // The prefix selects the reading. Characters after the digits are ignored, so a line end after
    // "EPSG:4326" does no harm; without a positive code the text falls through to the WKT branch.
    if (text.compare(0, 5, L"EPSG:") == 0 && CoordReader::tryParseInt(text.substr(5), code) && code >= 1) {
      srs = SpatialReferenceSystem::FromEPSG(code);
    } else if (text.compare(0, 5, L"AIXM:") == 0) {
      // A datum made from one code gets ellipsoidal heights.
      srs = SpatialReferenceSystem::FromDatum(Datum(text.substr(5)));
    } else {
      srs = SpatialReferenceSystem::FromWKT(text);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool DatasetProjection::loadFromCsv(const std::wstring& path, char separator, int column, SpatialReferenceSystem& srs)
{
  if (column < 0)
    return false;
  try {
    std::vector<std::string> lines;
    if (!readTextLines(path, lines) || lines.empty())
      return false;
    // Because empty fields are dropped, `column` counts the non-empty ones from 0: in "x;;4326"
    // split at ';' the code is column 1, not 2.
    const std::vector<std::string> fields = splitDatasetLine(lines.front(), separator);
    int code = 0;
    // The size test has to come first, as it guards the index. A header such as "id;x;y" holds no
    // number and ends in false.
    if (fields.size() > static_cast<std::size_t>(column) &&
        CoordReader::tryParseInt(fields[static_cast<std::size_t>(column)], code) && code > 0) {
      srs = SpatialReferenceSystem::FromEPSG(code);
      return true;
    }
  } catch (const std::exception&) {
  }
  return false;
}

// "a.shp" with "prj" or ".prj" gives "a.prj"; an empty extension removes the old one together with
// its dot, and a path without a dot just gets the new one appended.
std::wstring DatasetProjection::changeFileExtension(const std::wstring& path, const std::wstring& extension)
{
  const std::size_t dot = path.rfind(L'.');
  std::wstring result = dot == std::wstring::npos ? path : path.substr(0, dot);
  if (!extension.empty() && extension[0] != L'.')
    result += L'.';
  return result + extension;
}

}  // namespace GeoFrame
}  // namespace QRN
