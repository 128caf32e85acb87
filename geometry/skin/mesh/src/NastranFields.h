#pragma once
// The 8-character fields of the Nastran cards the mesh records write.

#include <SkinForge/QRNSkin.h>
#include <SurfKit/TextHelpers.h>

#include <string>

namespace NastranFields {

constexpr int kWidth = 8;
const char* const kBlank = "        ";

// Appends the integer field; false (nothing appended) when the value needs
// more than 8 characters, since it would push every later field along.
inline bool appendInt(std::string& card, int value)
{
  const std::string text = intToText(value);
  if (text.size() > static_cast<std::size_t>(kWidth))
    return false;
  char field[kWidth + 1];
  formatNastranInt(value, field, kWidth, ' ');
  card += field;
  return true;
}

inline void appendReal(std::string& card, double value)
{
  char field[kWidth + 1];
  formatNastranReal(value, field, kWidth, ' ');
  card += field;
}

inline void refuseIndex()
{
  QRNSkin::Message("Index too large for a Nastran field.", QRNSkin::MESSAGE_ERROR);
}

}  // namespace NastranFields
