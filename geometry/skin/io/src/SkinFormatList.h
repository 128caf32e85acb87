#pragma once
// The record of each format the skin reads or writes, each made in the
// format's own file (io/src/<Format>Format.cpp); SkinFormats.cpp lists them.

#include <SkinForge/SkinFormats.h>

#include <cstddef>
#include <cstdint>

struct SkinFormatList
{
  static SkinFormatRecord skinModel();
  static SkinFormatRecord stl();
  static SkinFormatRecord ply();
  static SkinFormatRecord threeDS();
  static SkinFormatRecord dxf();
  static SkinFormatRecord iges();
  static SkinFormatRecord gid();
  static SkinFormatRecord nastran();
  static SkinFormatRecord srf();
  static SkinFormatRecord sgm();
  static SkinFormatRecord vrml();
  static SkinFormatRecord idtf();

  // The first bytes, past blanks, start with `word` (exact case unless told).
  static bool startsWith(const unsigned char* bytes, std::size_t size, const char* word, bool anyCase = false);
  // Where the first line that is not blank or a comment (from `comment`
  // to its end) begins.
  static std::size_t pastComments(const unsigned char* bytes, std::size_t size, unsigned char comment);
  // The little-endian 32-bit word at `bytes`.
  static std::uint32_t wordAt(const unsigned char* bytes)
  {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
  }
};
