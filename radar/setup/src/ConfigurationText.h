#pragma once
// Text forms shared by the configuration reader and writer: numbers in the C
// locale with %g formatting, ";"-separated pairs and triples, path coding.

#include <string>
#include <vector>

namespace RadarSetup {
namespace Text {

// Integers in decimal, reals as %g with six significant digits.
std::string number(double value);
std::string number(long long value);
std::string boolean(bool value);  // "true" / "false"

// Numbers separated by exactly one non-blank character ("1;1", "0;0;0").
// Values a malformed text leaves unread are 0.
std::vector<double> reals(const std::string& text, std::size_t count);
std::vector<unsigned long> unsigneds(const std::string& text, std::size_t count);

// A real read from a file as the model's float: `fallback` when it is not
// finite or beyond a float's range (which the writer could not write back).
float toFloat(double value, double fallback = 0.0);

// The leading decimal integer of a text ("2.5" gives 2); 0 when none.
int leadingInteger(const std::string& text);

std::string toUtf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);

// A single file name component: no path separator and no "..".
bool isPlainName(const std::string& name);

}  // namespace Text
}  // namespace RadarSetup
