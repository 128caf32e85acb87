#pragma once
// Text and file-name helpers of the surface kit and the skin library. Numbers
// are written and read in the C locale, whatever the program's locale is.

#include <SurfKit/QRNReal3D.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>
#include <string>
#include <vector>

// Space, comma, colon, tab, carriage return, line feed.
SURFKIT_EXPORT extern const std::string defaultSeparators;
// Apostrophe, vertical bar, double quote.
SURFKIT_EXPORT extern const std::string quoteCharacters;

// The number at the start of the text; 0 when it does not start with one.
SURFKIT_EXPORT double textToDouble(const std::string& text);
SURFKIT_EXPORT int textToInt(const std::string& text);
// General notation, six significant digits.
SURFKIT_EXPORT std::string doubleToText(double value);
SURFKIT_EXPORT std::string intToText(int value);
// x, y, z in order; a coordinate that cannot be read, and every one after it, stays 0.
SURFKIT_EXPORT QRNReal3D textToPoint(const std::string& text);
SURFKIT_EXPORT std::string pointToText(const QRNReal3D& p);
SURFKIT_EXPORT std::string doublesToText(const std::vector<double>& values);
SURFKIT_EXPORT std::vector<double> textToDoubles(const std::string& text);
// False for "false" (any case) and "0"; true otherwise, the empty text included.
SURFKIT_EXPORT bool textToBool(const std::string& text);

SURFKIT_EXPORT std::string toLower(const std::string& text);
SURFKIT_EXPORT std::string toUpper(const std::string& text);
// Removes leading and trailing characters of the set.
SURFKIT_EXPORT void trim(std::string& text, const std::string& characters);
// The maximal runs of non-separators, in order; no empty tokens.
SURFKIT_EXPORT void split(const std::string& text, const std::string& separators, std::vector<std::string>& tokens);
// As split, with texts between quote characters kept whole.
SURFKIT_EXPORT void splitQuoted(const std::string& text, const std::string& separators, const std::string& quotes,
                                std::vector<std::string>& tokens);
// Every occurrence, left to right; inserted text is not searched again. An
// empty search text changes nothing.
SURFKIT_EXPORT void replaceAll(std::string& text, const std::string& search, const std::string& replacement);
SURFKIT_EXPORT void replaceAll(std::string& text, const char* search, const char* replacement);
// The next token at or after `position`, which moves to the separator ending it
// (npos after the last token); empty when none is left.
SURFKIT_EXPORT std::string nextToken(const std::string& text, const std::string& separators,
                                     std::string::size_type& position);
SURFKIT_EXPORT std::string nextToken(const std::string& text, std::string::size_type& position);
// Skips default separators, then takes the token up to the next quote character.
SURFKIT_EXPORT std::string nextQuotedToken(const std::string& text, std::string::size_type& position);
// After the last of any of the characters; the whole text when none occurs.
SURFKIT_EXPORT std::string afterLastOf(const std::string& text, const std::string& characters);
// Before the last `c`; the whole text when it does not occur.
SURFKIT_EXPORT std::string beforeLast(const std::string& text, char c);
// After the last `c`; empty when it does not occur.
SURFKIT_EXPORT std::string afterLast(const std::string& text, char c);

// The name unchanged when it already ends in a dot and the extension (any
// case) and is longer than the extension; else name, dot and extension.
SURFKIT_EXPORT std::string withExtension(const char* name, const char* extension);
// One whole line with its line feed; empty at end of file.
SURFKIT_EXPORT std::string readLine(std::FILE* file);
// Fixed-width fields: `width` characters filled or cut, a zero at index width
// (the buffer holds width + 1 bytes). Nothing for a null buffer or negative width.
SURFKIT_EXPORT void formatNastranInt(int value, char* buffer, int width, char fill);
// The widest "%.*g" precision (width down to 1) that fits; "0" for non-finite values.
SURFKIT_EXPORT void formatNastranReal(double value, char* buffer, int width, char fill);
