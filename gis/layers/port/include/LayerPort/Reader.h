#pragma once
// Summaries of vector files and their reading into a workspace. A file is
// opened by whichever OGR driver takes it (ESRI Shapefile, KML, DXF, GML, ...),
// read-only; every layer of it is read.

#include <LayerPort/LayerPort.h>

#include <string>

namespace LayerPort {

class Workspace;

struct LAYERPORT_EXPORT FileInfo {
    bool valid = false;   // a summary of the file was made
    bool hasSrs = false;  // a layer of the file declares a reference system
    std::string driver;   // OGR's short name of the driver that opened it
    std::string wkt;      // of the first layer's reference system; empty without one
    // Geographic systems only: the authority code of the system, else of its
    // datum; -1 otherwise or when there is none.
    int epsg = -1;
    int featureCount = -1;  // over all layers; -1 when a layer cannot tell
    BBox2d extent;          // in the file's own coordinates; all 0 when unknown
    BBox2d geoExtent;       // WGS 84 longitude and latitude (degrees); all 0 when unknown
    // The WGS 84 UTM zone at the centre of geoExtent: below 84 degrees of
    // latitude zone = floor((lon + 186) / 6) mod 60 (0 or less: + 60), code
    // 32600 + zone north of the equator and 32700 + zone on it and south; at
    // 84 degrees or more the polar codes 32661 (north) and 32761 (south).
    // -1 when geoExtent is unknown.
    int utmEpsg = -1;
};

class LAYERPORT_EXPORT Reader {
public:
    // Fills *info. 3 without info; 5 when nothing exists at the path or no
    // OGR driver opens it (info stays reset, valid false); 4 out of memory.
    static ErrorCode getInfo(const std::wstring& path, FileInfo* info);
    static ErrorCode getInfo(const std::u16string& path, FileInfo* info);

    // Appends the file's features to the workspace as entities in the
    // system `epsg`: a point (or the points of a multi-point, together) as
    // one Point entity, each curve as a Line, each surface's outer ring as
    // an Area; every entity carries its feature's attributes. Geometries
    // without a system of their own are taken in `fileEpsg` when it is
    // positive; with neither the read stops with 6. A geometry that cannot
    // be converted is left out and counted in *discarded (set to 0 first).
    // Results: a failed lookup of either code; the workspace's setEpsg
    // refusal; 5 when the file cannot be opened ("Error opening <path>") or
    // a read fails ("Error reading <path>", the entities read so far stay).
    static ErrorCode readFile(const std::wstring& path, Workspace& workspace, int epsg, int fileEpsg,
                              int* discarded);
    static ErrorCode readFile(const std::u16string& path, Workspace& workspace, int epsg, int fileEpsg,
                              int* discarded);
    // The same without a fallback system.
    static ErrorCode readFile(const std::wstring& path, Workspace& workspace, int epsg, int* discarded);
    static ErrorCode readFile(const std::u16string& path, Workspace& workspace, int epsg, int* discarded);

private:
    Reader() = delete;
};

}  // namespace LayerPort
