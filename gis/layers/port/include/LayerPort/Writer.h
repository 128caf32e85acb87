#pragma once
// Writing a workspace as a GIS vector file through LayerStore: one feature
// per entity with a 3D geometry (a point, a multi-point, a line string, a
// polygon) and its attributes as text fields, in the layers "points",
// "lines" and "areas" (for DXF all in one unnamed layer).

#include <LayerPort/LayerPort.h>

#include <string>

namespace LayerPort {

class Workspace;

class LAYERPORT_EXPORT Writer {
public:
    // OGR driver names; any other name is handed to OGR as it is.
    static const std::string FmtShapefile;  // "ESRI Shapefile": a folder of one shapefile per layer
    static const std::string FmtDXF;        // "DXF"
    static const std::string FmtKML;        // "KML": needs the workspace's code
    static const std::string FmtGML;        // "GML"

    // An existing path refuses with 5 unless `overwrite`; then only a file,
    // or a folder holding nothing but the shapefile parts of the three
    // layers, is replaced (anything else refuses with 5). The file is written
    // beside the target and moved over it only once it is complete, so a
    // failed export keeps the old file. Entities with too few points for
    // their type are left out. 3 for KML without a code; a failed lookup of
    // the workspace's code; 5 when the file cannot be written; 4 out of
    // memory.
    static ErrorCode writeFile(const std::wstring& path, const Workspace& workspace, const std::string& format,
                               bool overwrite);
    static ErrorCode writeFile(const std::u16string& path, const Workspace& workspace, const std::string& format,
                               bool overwrite);

    Writer& operator=(const Writer&) = default;

private:
    Writer() = delete;
};

}  // namespace LayerPort
