#pragma once
// LayerPort: the one way into GIS vector files for the program and the core
// library. This build holds the reading side only: result codes and their
// texts, initialisation, point and box conversions between EPSG systems,
// file summaries and the reading of a file into a workspace of point, line
// and area entities (<LayerPort/Reader.h>, <LayerPort/Workspace.h>), all over
// OGR and PROJ. Writing files is not built yet.
//
// Coordinates follow the traditional GIS order: x is longitude or easting,
// y latitude or northing. Every operation that returns an ErrorCode reports
// its failures through it and lets no exception out. Messages go to the
// standard output as "LayerPort: <message>" lines.
//
// Threads: initialise once from one thread before other use; conversions
// and reads may then run on any thread (each builds its own OGR objects).

#include <LayerPort/LayerPortExport.h>

#include <string>

namespace LayerPort {

enum ErrorCode : int {
    Success = 0,
    NotInitialized = 1,    // an EPSG lookup failed before initialize succeeded
    InitFailed = 2,
    InvalidParameter = 3,  // missing pointer, refused change of system
    OutOfMemory = 4,
    IOFailed = 5,          // file missing, unreadable, or any other failure while reading
    NotGeoreferenced = 6,  // a geometry of a read file has no reference system
    InvalidEpsg = 7,       // not positive, or unknown
    TransformFailed = 8,
    LayerInitFailed = 9
};

// The text of a code; "Unknown error" for every value other than 0 to 7.
LAYERPORT_EXPORT std::string getErrorMessage(ErrorCode code);

// Checks the folders the library reads from: the first three must be
// existing folders (the fourth has no use and is not read). 0 on success and
// on every later call after one; otherwise the message "Error initializing
// GeoFrame library: <code>" and 2.
LAYERPORT_EXPORT ErrorCode initialize(const std::wstring& folder1, const std::wstring& folder2,
                                      const std::wstring& folder3, const std::wstring& folder4);

struct LAYERPORT_EXPORT Point3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    // x and y converted from one EPSG system to another into *out (which may
    // be this point); z kept. 3 without out; the first failing lookup's code
    // (7 for a code that is not positive or unknown, 1 instead before
    // initialize); 8 when PROJ cannot convert the point (out untouched).
    ErrorCode convert2D(int fromEpsg, int toEpsg, Point3d* out) const;
};

struct LAYERPORT_EXPORT BBox2d {
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;

    // The smallest box holding the four converted corners, into *out (which
    // may be this box). Only the corners are converted, so a curved image of
    // an edge may bulge past the result. Codes as Point3d::convert2D; on
    // failure out is left unchanged.
    ErrorCode convert(int fromEpsg, int toEpsg, BBox2d* out) const;
};

}  // namespace LayerPort
