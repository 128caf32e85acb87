#pragma once
// SProjDefn: a projection as a GeoTIFF definition record. Its first part
// holds, field by field, what libgeotiff 1.7's GTIFDefn holds (GeoKey codes,
// units, datum, ellipsoid, Bursa-Wolf values, the projection method and its
// parameters in metres and degrees); a reserved tail of 56 bytes stays zero.
// Codes that no EPSG entry names are 32767 (user defined).
//
// The record is filled from a spatial reference by writing that reference's
// GeoKeys into a temporary GeoTIFF through GDAL and reading them back with
// libgeotiff, and turned into a spatial reference the other way round, so
// that the record and the GeoKeys of a GeoTIFF file agree.

#include <Mercaton/MercatonExport.h>

namespace mrc {

struct MERCATON_EXPORT SProjDefn {
    enum { kMaxParms = 10, kUserDefined = 32767 };

    short Model = 0;  // 1 projected, 2 geographic, 0 none
    short PCS = kUserDefined;
    short GCS = kUserDefined;
    short UOMLength = kUserDefined;
    double UOMLengthInMeters = 1.0;
    short UOMAngle = kUserDefined;
    double UOMAngleInDegrees = 1.0;
    short Datum = kUserDefined;
    short PM = kUserDefined;
    double PMLongToGreenwich = 0.0;
    short Ellipsoid = kUserDefined;
    double SemiMajor = 0.0;
    double SemiMinor = 0.0;
    short TOWGS84Count = 0;
    double TOWGS84[7] = {0, 0, 0, 0, 0, 0, 0};
    short ProjCode = kUserDefined;
    short Projection = kUserDefined;
    short CTProjection = kUserDefined;
    int nParms = 0;
    double ProjParm[kMaxParms] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int ProjParmId[kMaxParms] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int MapSys = kUserDefined;
    int Zone = 0;
    int DefnSet = 0;  // 0 when no GeoKey was found
    unsigned char reserved[56] = {};

    SProjDefn() = default;

    // Fills the record from a spatial reference given as WKT (or any text
    // GDAL takes: "EPSG:n", a PROJ string); false, the record unchanged,
    // when the text is not a usable reference or has no GeoKeys.
    bool SetFromWkt(const char* wkt);
    // Every field from libgeotiff's GTIFDefn record (given by address),
    // the reserved tail cleared.
    void SetFromGtifDefn(const void* gtifDefn);
    // The WKT of the record's reference into *wkt, owned by the library
    // until Release; false (and *wkt null) when the record does not make one.
    bool WktFromGtifDefn(char** wkt) const;
    static void Release(char* text);

    // The value of one projection parameter by GeoKey number; false when
    // the record does not hold it.
    bool GetParm(int geoKey, double& value) const;
};

}  // namespace mrc
