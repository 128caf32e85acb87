#pragma once
// The record of each format the skin reads or writes, each made in the
// format's own file (io/src/<Format>Format.cpp); SkinFormats.cpp lists them.

#include <SkinForge/SkinFormats.h>

#include <cstddef>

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
};
