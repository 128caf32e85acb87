#pragma once
// How text is carried in this code base
// -------------------------------------
// * Wide text (std::wstring, wchar_t is 32 bits here) holds Unicode code points,
//   one per element. It never holds UTF-16 code units: a surrogate value
//   (U+D800..U+DFFF) in a wide string is ill-formed and every encoder below
//   writes U+FFFD for it, as it does for values above U+10FFFF.
// * Narrow text (std::string) is UTF-8: messages, paths handed to the file
//   system and texts handed to GDAL, PROJ and log4cxx.
// * The Latin-1 conversions of QRN::Utility (stringToWString/wstringToString)
//   map bytes 0..255 to code points 0..255 and back; they are the narrow forms of
//   the text operations and are not UTF-8 decoders.
// * UTF-16 exists only at the boundary of a file format or byte record that stores
//   it: its reader or writer calls utf16_encode/utf16_decode here and moves the
//   code units (in the record's byte order) itself. Nothing else produces UTF-16.
// * Files are never read or written through wide streams: text is converted here
//   and moved as bytes.

#include <Basics/BasicsExport.h>

#include <string>

namespace QRN {

class BASICS_EXPORT FileUtility
{
public:
  // Byte coding of a text file. Any value other than WideText and Utf8 behaves
  // like Latin1.
  enum Encoding
  {
    Latin1 = 0,
    WideText = 1,  // one byte per character, each byte its own code point (0..255)
    Utf8 = 2
  };

  // UTF-8 form of the whole wide text (embedded NULs included). Surrogates and
  // values above U+10FFFF become U+FFFD. Never fails.
  static std::string utf8_encode(const std::wstring& text);

  // Code points of the UTF-8 text. Each maximal ill-formed subsequence becomes
  // one U+FFFD (the Unicode recommended practice, as Python's "replace").
  static std::wstring utf8_decode(const std::string& text);

  // UTF-16 code units of the wide text, for formats that store UTF-16. Code points
  // above U+FFFF become surrogate pairs; ill-formed values become U+FFFD.
  static std::u16string utf16_encode(const std::wstring& text);

  // Code points of UTF-16 code units; a lone surrogate becomes U+FFFD.
  static std::wstring utf16_decode(const std::u16string& text);

  // Reads a whole text file. Line ends (LF or CR LF) are dropped, so the lines
  // are joined without separators; no byte-order mark is recognised.
  //   Utf8:     the bytes are decoded as UTF-8 and replace `text`.
  //   Latin1:   every byte is one code point; the result replaces `text`.
  //   WideText: every byte is one code point; the lines are appended to `text`.
  // Returns 0, or -1 when the file cannot be opened (`text` is then untouched).
  // The path is UTF-8 encoded for the file system.
  static int file2WString(const wchar_t* path, std::wstring& text, Encoding encoding);

  // Writes a whole text file (created or truncated), without byte-order mark;
  // line feeds are written as they are.
  //   Utf8: UTF-8. Latin1 and WideText: one byte per code point; a code point
  //   above 255 throws std::range_error("bad conversion") before the file is
  //   touched.
  // Returns 0 once the file was opened and written; -1 (and "Cannot open output
  // file.\n" on the standard output) when it cannot be opened.
  static int wstring2File(const std::wstring& text, const wchar_t* path, Encoding encoding);

  // True when `text` ends with `suffix`, comparing A-Z without regard to case and
  // every other character exactly. False when `text` is shorter.
  static bool stringEndsWith(const std::wstring& text, const std::wstring& suffix);
};

}  // namespace QRN
