#pragma once
// The projections' one-line text form: numbers in general notation with at
// most 16 significant digits (C locale), read back token by token.

#include <string>
#include <vector>

namespace QRN {
namespace GeoFrame {

std::wstring formatProjectionNumber(double value);

class ProjectionTextReader
{
public:
  explicit ProjectionTextReader(const std::wstring& text);
  // The first token equals `name` without regard to case.
  bool readName(const std::wstring& name);
  // A whole token in decimal notation (sign, fraction, exponent).
  bool readNumber(double& value);
  bool readInteger(int& value);
  bool readToken(std::wstring& token);

private:
  std::vector<std::wstring> tokens;
  std::size_t next = 0;
};

// Code 5 unless `ok`.
void requireProjectionText(bool ok);

}  // namespace GeoFrame
}  // namespace QRN
