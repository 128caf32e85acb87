#pragma once
// Numbers in the text of the older family's records, always in the C locale.
//
// Free format: items separated by blanks or a comma (",," leaves an item
// null), read from the start of the text, "/" ends the list; reals take E or
// D as exponent letter, or a signed exponent without a letter (0.1+100).
// Fixed form: a field of given width whose blanks are ignored; a real without
// a decimal point has `impliedDecimals` implied decimals; an empty field is 0.
#include <cstdint>
#include <string>
#include <string_view>

namespace Legacy::FreeFormat {

// Reads up to `count` items into out[0..count-1]; a null item leaves its
// place unchanged. Returns the number of items passed (values and nulls);
// stops early at the end of the text or at an item that is not a number.
int readReals(std::string_view text, float* out, int count);
int readIntegers(std::string_view text, int32_t* out, int count);

bool fixedReal(std::string_view field, float& out, int impliedDecimals = 6);
bool fixedInteger(std::string_view field, int32_t& out);

// " " then the value with 7 significant digits.
std::string real(float value);
// " " then the value in decimal.
std::string integer(int32_t value);
// Right-aligned in 16 columns: [-]0.ddddddD+ee (0.500000D-07).
std::string fixedReal16(float value);
// Right-aligned in 5 columns; "*****" when it does not fit.
std::string fixedInteger5(int32_t value);

}  // namespace Legacy::FreeFormat
