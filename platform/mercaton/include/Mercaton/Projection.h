#pragma once
// mrc::CProjection: a map projection (a coordinate reference system) of the
// map stack, over OGR/PROJ. Coordinates are x, y in the projection's units:
// easting and northing in metres for projected systems, longitude and
// latitude in degrees for geographic ones (always x = longitude, y =
// latitude: every reference uses the traditional GIS axis order).
//
// Kinds: CProjectionImpl (made from an EPSG code, WKT, a ".prj" file or a
// GeoTIFF definition record) and the two Mercator charts CMercatorNavionics
// and CMercatorLowrance, which have no definition record and are stored as
// ".prj" side files. Objects are created by the static factories or the
// constructors, owned by the caller and deleted through the virtual
// destructor (or DeleteThis).
//
// Failures: no exception leaves any operation. Point conversions convert
// every point they can; a point that cannot be converted becomes HUGE_VAL in
// both coordinates and the call answers false.
//
// Threads: an object may be used from several threads; its cached
// transformations are guarded by the object's own lock.

#include <Mercaton/GeoRect.h>
#include <Mercaton/MercatonExport.h>

#include <memory>
#include <string>

namespace mrc {

struct SrsCore;

class MERCATON_EXPORT CProjection {
public:
    // Factories: a new projection owned by the caller, null when the input
    // does not define a usable one.
    static CProjection* CreateFromEpsgCode(int code);
    // WKT (any dialect GDAL reads) or another definition text GDAL takes.
    static CProjection* CreateFromString(const char* wkt);
    // A ".prj" side file (WKT, ESRI or not).
    static CProjection* CreateFromPrjFile(const char* path);
    // A rectangle usable as a view: finite bounds with minimum below maximum.
    static bool IsValidRect(const GeoRect& rect);

    // The slot order below is the interface's.
    virtual ~CProjection();
    // True when no conversion is needed between this and other.
    virtual bool IsTheSame(const CProjection* other) const;
    virtual CProjection* CreateCopy() const = 0;
    // Deletes this object.
    virtual void DeleteThis();
    // The seven Bursa-Wolf values to WGS 84 (dx, dy, dz in metres, rx, ry,
    // rz in arc seconds, scale in parts per million), stored as TOWGS84.
    virtual bool SetBursaWolf(const double* params);
    // False when none is set.
    virtual bool GetBursaWolf(double* params) const;
    // The rectangle converted in place into the target: the bounding
    // rectangle of its densified outline, x0 <= x1 and y0 <= y1 (flag 0).
    // False, the rectangle unchanged, when it cannot be converted.
    virtual bool ProjToProj(const CProjection* target, GeoRect& rect) const;
    // n points in place; point i at x[i * step], y[i * step].
    virtual bool ProjToProj(const CProjection& target, double* x, double* y, int n, int step) const;
    // n points of three coordinates in place, point i at xyz + i * step
    // (step in doubles, at least 3 for separate points); z passes through.
    virtual bool ProjToProj(const CProjection& target, double* xyz, int n, int step) const;
    // To and from longitude and latitude (degrees) on this projection's own
    // geographic system.
    virtual bool ProjToLatLong(double* x, double* y, int n, int step) const;
    virtual bool ProjToLatLong(double* xy, int n, int step) const;
    virtual bool LatLongToProj(double* x, double* y, int n, int step) const;
    virtual bool LatLongToProj(double* xy, int n, int step) const;
    virtual bool IsLatLong() const;
    // The geodesic distance in metres on the system's ellipsoid between two
    // points in this projection's coordinates; HUGE_VAL when a point cannot
    // be converted.
    virtual double CalcOrthodromicDistance(double x1, double y1, double x2, double y2) const;
    virtual bool IsValid() const;
    // Writes the projection as a ".prj" file (WKT1 with its EPSG
    // identifiers and Bursa-Wolf values); true when written.
    virtual bool WriteOnPrj(const char* path) const;
    // The projection as WKT; false (text emptied) for an invalid projection.
    virtual bool WriteToString(std::string& wkt) const;

protected:
    // An invalid projection, for kinds that define themselves later.
    CProjection();
    explicit CProjection(std::unique_ptr<SrsCore> core);
    CProjection(const CProjection& other);
    CProjection& operator=(const CProjection&) = delete;

    const SrsCore& Core() const { return *m_core; }
    SrsCore& Core() { return *m_core; }

private:
    // Into (toLatLong) or out of the system's own longitude and latitude.
    bool GeographicPoints(bool toLatLong, double* x, double* y, int n, int step) const;

    std::unique_ptr<SrsCore> m_core;
};

}  // namespace mrc
