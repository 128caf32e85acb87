#pragma once
// LayerPort: the one way into GIS vector files for the program and the core
// library: result codes and their texts, initialisation, point and box
// conversions between EPSG systems (looked up through GeoFrame), workspaces
// of point, line and area entities (<LayerPort/Workspace.h>), file summaries
// and reading (<LayerPort/Reader.h>) and writing (<LayerPort/Writer.h>).
//
// Coordinates follow the traditional GIS order: x is longitude or easting,
// y latitude or northing. Every operation that returns an ErrorCode reports
// its failures through it and lets no exception out. Messages go to the
// standard output as "LayerPort: <message>" UTF-8 lines. Every operation
// taking a path also takes it as 16-bit code units (UTF-16, surrogate pairs
// decoded into one character).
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

// Initialises GeoFrame: its tables from folder3; folder1 becomes GDAL's data
// and driver folder only when it holds GDAL's "header.dxf", folder2 PROJ's
// folder only when it holds "proj.db" (else the platform's stay); folder4 is
// not used. 0 on success and on every later call after one; otherwise the
// message "Error initializing GeoFrame library: <code>" and 2.
LAYERPORT_EXPORT ErrorCode initialize(const std::wstring& folder1, const std::wstring& folder2,
                                      const std::wstring& folder3, const std::wstring& folder4);
LAYERPORT_EXPORT ErrorCode initialize(const std::u16string& folder1, const std::u16string& folder2,
                                      const std::u16string& folder3, const std::u16string& folder4);

// Releases what initialize and the reads made process-wide (GeoFrame's
// reference systems, the default system of read layers): called by the host
// once the last use is over, before the process ends, since releasing them
// needs PROJ's own state, which goes with the process's static objects.
// Workspaces and systems made before keep their own shares; a later
// initialize starts afresh.
LAYERPORT_EXPORT void shutdown();

// Whether the code names a system GeoFrame can build (a failure prints the
// lookup's message).
LAYERPORT_EXPORT bool isEpsgValid(int epsg);

struct LAYERPORT_EXPORT Point3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    // x and y converted from one EPSG system to another into *out (which may
    // be this point); z kept. 3 without out; the first failing lookup's code
    // (7 for a code that is not positive or unknown, 1 instead before
    // initialize); 8 when the point cannot be converted (out untouched).
    ErrorCode convert2D(int fromEpsg, int toEpsg, Point3d* out) const;
    // The same with the height converted too (through the vertical datums).
    ErrorCode convert3D(int fromEpsg, int toEpsg, Point3d* out) const;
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
