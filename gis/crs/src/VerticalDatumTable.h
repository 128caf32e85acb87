#pragma once
// The process-wide vertical datum table and the makers of the datum classes
// per enumerator value (the geoid models add theirs).

#include <GeoFrame/VerticalDatum.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QRN {
namespace GeoFrame {

struct VerticalDatumRecord
{
  int enumerator = 0;
  std::wstring code;
  int epsg = -1;
  std::wstring name;
  std::wstring wktName;
  std::wstring wkt;
};

std::vector<VerticalDatumRecord>& verticalDatumTable();
const VerticalDatumRecord* findVerticalRecordByEnum(int enumerator);
const VerticalDatumRecord* findVerticalRecordByCode(const std::wstring& code);
const VerticalDatumRecord* findVerticalRecordByEpsg(int epsg);

// Reads vertical.dat records from `lines`; `defaultMSLCode` gets the code of
// the last "*$" record (untouched when there is none).
void readVerticalDatumLines(const std::vector<std::string>& lines, std::vector<VerticalDatumRecord>& records,
                            std::wstring& defaultMSLCode);

// Empties the table and the process-wide datums (initial mean sea level,
// EGM96 fallback); the mean sea level goes back to ellipsoidal heights.
void releaseProcessVerticalDatums();

using VerticalDatumMaker = std::function<std::shared_ptr<VerticalDatum>()>;
// A maker for one enumerator value; it may throw, the factory turns that into
// an empty pointer.
void registerVerticalDatumMaker(int enumerator, VerticalDatumMaker maker);

}  // namespace GeoFrame
}  // namespace QRN
