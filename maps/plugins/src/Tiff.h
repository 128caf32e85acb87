#pragma once
// CTiff: the codec of one TIFF file of the GBR format: a raster's header
// (a tile map image with the private Gbr tags 65129 to 65138) or one TIFF
// tile. CGeoTiff opens the file with the GeoTIFF tags and a libgeotiff
// handle, for georeferenced headers.
//
// The codec holds no lock: callers hold the plug-in's I/O lock. Every
// operation answers true or false and closes what it opened on every path.

#include <PixStore/PxsTypes.h>

#include <cstdint>
#include <string>
#include <vector>

typedef struct tiff TIFF;
typedef struct gtiff GTIF;

// The private tags of the GBR header.
enum EGbrTag : std::uint32_t {
    GbrWidth = 65129,
    GbrHeight = 65130,
    GbrTileWidth = 65131,
    GbrTileHeight = 65132,
    GbrSubDirSize = 65133,
    GbrTileFileFormat = 65134,
    GbrTileTileSize = 65135,
    GbrJpegQuality = 65136,
    GbrCompression = 65137,
    GbrDefaultPixel = 65138
};

class CTiff {
public:
    CTiff();
    virtual ~CTiff();
    CTiff(const CTiff&) = delete;
    CTiff& operator=(const CTiff&) = delete;

    // A libtiff mode ("r", "w"); "r" needs an existing file. True at once
    // when a file is already open.
    virtual bool Open(const char* mode);
    // Reads the fields below from the open file; whether ImageWidth and
    // ImageLength were both there, and false for a tiled file whose tiles are
    // larger than maxTileBytes (no tile this driver writes comes near).
    virtual bool ReadHeader();
    static constexpr std::int64_t maxTileBytes = std::int64_t(64) << 20;
    virtual void Close();

    bool ReadHeaderFile();
    // Writes a header: the fields' layout, the Gbr tags, and a tile map of
    // (tile columns) x (tile rows) pixels of the fill value.
    bool WriteHeaderFile(const pxs::DefaultPixel* fill);
    // Writes `height` rows of a tile from data (rows stride bytes apart).
    bool WriteTileFile(const void* data, int stride);
    // Reads a tile into destination (rows stride bytes apart), at most
    // maxRows rows; a file whose rows do not fit the stride, or whose own
    // tiles are larger than maxTileBytes, is refused.
    bool ReadTileFile(void* destination, int stride, std::uint32_t maxRows);

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t orientation = 1;
    std::uint16_t sampleFormat = 1;
    std::uint16_t photometric = 1;
    std::uint16_t samplesPerPixel = 0;
    std::uint16_t planarConfig = 1;
    std::uint16_t compression = 1;
    std::uint32_t rowsPerStrip = 0;
    std::uint32_t tiffTileWidth = 0;
    std::uint32_t tiffTileLength = 0;
    std::uint32_t subDirSize = 0;
    std::uint32_t tileFileFormat = 0;
    std::uint32_t gbrTileWidth = 0;
    std::uint32_t gbrTileHeight = 0;
    std::uint32_t hasDefaultPixel = 0;
    std::uint32_t defaultPixel = 0;
    std::string fileName;

protected:
    // Opens the handle; CGeoTiff opens with the GeoTIFF tags.
    virtual TIFF* OpenHandle(const char* mode);

    TIFF* m_handle = nullptr;
    std::vector<unsigned char> m_buffer;  // scratch, grown on demand
};

class CGeoTiff : public CTiff {
public:
    CGeoTiff();
    ~CGeoTiff() override;
    bool Open(const char* mode) override;
    void Close() override;

    GTIF* GeoHandle() const { return m_geo; }

protected:
    TIFF* OpenHandle(const char* mode) override;

    GTIF* m_geo = nullptr;
};
