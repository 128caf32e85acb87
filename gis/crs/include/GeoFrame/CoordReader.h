#pragma once
// Readers of one angle from the fields of a data row: decimal degrees, or
// hemisphere letter with degrees, then minutes, then seconds (three fields).
// The callers guarantee that the fields `index` addresses exist.

#include <GeoFrame/GeoFrameExport.h>

#include <string>
#include <vector>

namespace QRN {
namespace GeoFrame {

class GEOFRAME_EXPORT CoordReader
{
public:
  // Degrees.
  virtual double stringToCoord(std::vector<std::string>& fields, int index) = 0;

  // A decimal integer at the start of the text (white space, sign, digits);
  // true when one was read, whatever follows it.
  static bool tryParseInt(const std::string& text, int& value);
  static bool tryParseInt(const std::wstring& text, int& value);

protected:
  ~CoordReader() = default;
};

// The field at `index` in decimal degrees (a text that is no number gives 0).
class GEOFRAME_EXPORT DecDegReader final : public CoordReader
{
public:
  double stringToCoord(std::vector<std::string>& fields, int index) override;
};

// "N45", "30", "36" gives 45.51; S and W negative; another letter gives 0.
class GEOFRAME_EXPORT DegMinSecReader final : public CoordReader
{
public:
  double stringToCoord(std::vector<std::string>& fields, int index) override;
};

}  // namespace GeoFrame
}  // namespace QRN
