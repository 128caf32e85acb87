#pragma once
// The 8-bit palette bitmap (BMP) writer of the family's pictures. The
// palette comes from a colour-scale text file of decimal numbers read in
// threes (red, green, blue; at most 256 entries). The first picture row
// given is the first row stored (the bottom row as a viewer shows it).
#include <cstdint>

namespace TraceMath {

// Largest width or height of a written picture, in pixels.
constexpr int64_t kMaxBitmapSide = 32768;

// mode 1 repeats each pixel xFactor times and each row yFactor times; every
// other mode writes the pixels as given. Nothing is written when the scale
// cannot be read or the picture would exceed kMaxBitmapSide; a file that
// cannot be created prints "I can't write file :->name<-: BMP".
void WriteBmp(int32_t width, int32_t height, const unsigned char* pixels, const char* fileName,
              const char* scaleName, uint32_t xFactor, uint32_t yFactor, uint32_t mode);

// Converts the two 256-character names (blank padded) and calls WriteBmp.
void WriteBitmapFile(int32_t nx, int32_t ny, const unsigned char* picture, const char* name, const char* scaleName,
                     uint32_t a, uint32_t b, uint32_t c);

}  // namespace TraceMath
