#pragma once
// The JPEG tile codec of the GBR format (baseline JPEG through libjpeg).
// The callers hold the plug-in's I/O lock.

#include <string>

// Writes a tile of width x height pixels with 1, 3 or 4 channels (alpha is
// dropped: four channels give three components). Rows are `stride` bytes
// apart. The file is written as path + ".tmp" and moved over the path, so a
// failed write leaves the old tile as it was. True when every row was
// written and the file is not empty.
bool WriteJpegTile(const std::string& path, int width, int height, int channels, int quality, const void* data,
                   int stride);

// Reads a tile into destination, rows stride bytes apart, at most
// maxWidth x maxHeight pixels of at most maxComponents components. False
// for a missing, empty, short or corrupt file, or one that does not fit;
// the destination may then hold part of the image.
bool ReadJpegTile(const std::string& path, void* destination, int stride, int maxWidth, int maxHeight,
                  int maxComponents);
