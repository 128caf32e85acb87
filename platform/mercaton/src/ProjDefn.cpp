/*
 * Converts between the definition record and WKT through a one-pixel temporary file that one
 * library writes and the other reads. Whichever library writes must close the file before the
 * other opens it. The record keeps metres and degrees, so defnWriteKeys rescales parameters to the
 * units its keys declare. Failures end as false, with the temporary file removed and GDAL's
 * messages silenced.
 */
#include <Mercaton/ProjDefn.h>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <geo_normalize.h>
#include <geotiff.h>
#include <geovalues.h>
#include <xtiffio.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>

namespace mrc {

namespace {

// Bound to a scope because GDAL's handlers form a stack: the destructor pops on early returns and
// exceptions too, which keeps pushes and pops paired.
struct DefnQuietErrors {
    DefnQuietErrors() { CPLPushErrorHandler(CPLQuietErrorHandler); }
    ~DefnQuietErrors() { CPLPopErrorHandler(); }
};

// A temporary GeoTIFF name made with mkstemp (mode 0600), removed with the
// side files GDAL may leave beside it.
class DefnTempTiff {
public:
    DefnTempTiff()
    {
        char name[] = "/tmp/mrcdefnXXXXXX";
        const int fd = ::mkstemp(name);
        // Closed at once because GDAL and libtiff open the file by name; the empty file stays and
        // reserves that name. On failure the name stays empty, which ok() reports.
        if (fd >= 0) {
            ::close(fd);
            m_name = name;
        }
    }
    ~DefnTempTiff()
    {
        if (m_name.empty())
            return;
        ::unlink(m_name.c_str());
        ::unlink((m_name + ".aux.xml").c_str());
    }
    // Two owners of one name would let the first destroyed remove the file under the other.
    DefnTempTiff(const DefnTempTiff&) = delete;
    DefnTempTiff& operator=(const DefnTempTiff&) = delete;
    bool ok() const { return !m_name.empty(); }
    const char* name() const { return m_name.c_str(); }

private:
    std::string m_name;
};

GDALDriver* defnGTiffDriver()
{
    // Drivers must be registered before GetDriverByName or GDALOpen can find one; call_once makes
    // concurrent first calls wait.
    static std::once_flag once;
    std::call_once(once, [] { GDALAllRegister(); });
    return GetGDALDriverManager()->GetDriverByName("GTiff");
}

// Parameter keys whose values the record holds in degrees. A key in neither this list nor
// defnIsLinear, such as a scale factor, is written without rescaling, so a new key must join the
// right list.
bool defnIsAngular(int key)
{
    switch (key) {
    case ProjStdParallel1GeoKey:
    case ProjStdParallel2GeoKey:
    case ProjNatOriginLongGeoKey:
    case ProjNatOriginLatGeoKey:
    case ProjFalseOriginLongGeoKey:
    case ProjFalseOriginLatGeoKey:
    case ProjCenterLongGeoKey:
    case ProjCenterLatGeoKey:
    case ProjAzimuthAngleGeoKey:
    case ProjStraightVertPoleLongGeoKey:
    case ProjRectifiedGridAngleGeoKey:
        return true;
    default:
        return false;
    }
}

bool defnIsLinear(int key)
{
    switch (key) {
    case ProjFalseEastingGeoKey:
    case ProjFalseNorthingGeoKey:
    case ProjFalseOriginEastingGeoKey:
    case ProjFalseOriginNorthingGeoKey:
    case ProjCenterEastingGeoKey:
    case ProjCenterNorthingGeoKey:
        return true;
    default:
        return false;
    }
}

void defnSetShort(GTIF* gt, geokey_t key, int value) { GTIFKeySet(gt, key, TYPE_SHORT, 1, value); }

// The record's GeoKeys, as GDAL reads them back.
void defnWriteKeys(const SProjDefn& d, GTIF* gt)
{
    defnSetShort(gt, GTModelTypeGeoKey, d.Model);
    defnSetShort(gt, GTRasterTypeGeoKey, RasterPixelIsArea);
    const bool projected = d.Model == ModelTypeProjected;
    // A projected system with a code implies its geographic system, units and method, so no
    // further key is written.
    if (projected && d.PCS != KvUserDefined) {
        defnSetShort(gt, ProjectedCSTypeGeoKey, d.PCS);
        return;
    }
    // The geographic system.
    if (d.GCS != KvUserDefined) {
        defnSetShort(gt, GeographicTypeGeoKey, d.GCS);
    } else {
        defnSetShort(gt, GeographicTypeGeoKey, KvUserDefined);
        if (d.Datum != KvUserDefined) {
            defnSetShort(gt, GeogGeodeticDatumGeoKey, d.Datum);
        } else {
            defnSetShort(gt, GeogGeodeticDatumGeoKey, KvUserDefined);
            if (d.Ellipsoid != KvUserDefined) {
                defnSetShort(gt, GeogEllipsoidGeoKey, d.Ellipsoid);
            } else {
                defnSetShort(gt, GeogEllipsoidGeoKey, KvUserDefined);
                // The ratio below is the inverse flattening: axes of 6378137 and 6356752.3142 give
                // 6378137 / 21384.6858, about 298.257. A sphere has equal axes and would divide by
                // zero, so its minor axis is written instead.
                GTIFKeySet(gt, GeogSemiMajorAxisGeoKey, TYPE_DOUBLE, 1, d.SemiMajor);
                // The flattening as GDAL writes it: a minor axis derived from
                // it and back would not give the same ellipsoid.
                if (d.SemiMajor > d.SemiMinor && d.SemiMinor > 0)
                    GTIFKeySet(gt, GeogInvFlatteningGeoKey, TYPE_DOUBLE, 1, d.SemiMajor / (d.SemiMajor - d.SemiMinor));
                else
                    GTIFKeySet(gt, GeogSemiMinorAxisGeoKey, TYPE_DOUBLE, 1, d.SemiMinor);
            }
        }
        if (d.PM != KvUserDefined) {
            defnSetShort(gt, GeogPrimeMeridianGeoKey, d.PM);
        } else if (d.PMLongToGreenwich != 0.0) {
            defnSetShort(gt, GeogPrimeMeridianGeoKey, KvUserDefined);
            GTIFKeySet(gt, GeogPrimeMeridianLongGeoKey, TYPE_DOUBLE, 1, d.PMLongToGreenwich);
        }
        defnSetShort(gt, GeogAngularUnitsGeoKey, d.UOMAngle != KvUserDefined ? int(d.UOMAngle) : int(Angular_Degree));
    }
    if (d.TOWGS84Count == 3 || d.TOWGS84Count == 7) {
        double values[7];
        std::memcpy(values, d.TOWGS84, sizeof values);
        GTIFKeySet(gt, GeogTOWGS84GeoKey, TYPE_DOUBLE, d.TOWGS84Count, values);
    }
    if (!projected)
        return;
    // A projection of its own: method and parameters in the record's units.
    defnSetShort(gt, ProjectedCSTypeGeoKey, KvUserDefined);
    if (d.ProjCode != KvUserDefined) {
        defnSetShort(gt, ProjectionGeoKey, d.ProjCode);
        return;
    }
    defnSetShort(gt, ProjectionGeoKey, KvUserDefined);
    defnSetShort(gt, ProjCoordTransGeoKey, d.CTProjection);
    // A unit without a code, or with a length that is not positive, counts as metres, so the key
    // and the values agree and the division below never meets zero.
    const bool metreUnits = d.UOMLength == KvUserDefined || !(d.UOMLengthInMeters > 0);
    defnSetShort(gt, ProjLinearUnitsGeoKey, metreUnits ? int(Linear_Meter) : int(d.UOMLength));
    // Degrees to the file's angular unit. With 0.9 degrees per unit (grads) the factor is 1 / 0.9,
    // and 45 degrees is written as 50. When neither the system nor the unit has a code, the key
    // above says degrees, so the factor is 1.
    const double angleToUnits = d.GCS != KvUserDefined && d.UOMAngleInDegrees > 0 ? 1.0 / d.UOMAngleInDegrees
                                : d.UOMAngle != KvUserDefined && d.UOMAngleInDegrees > 0 ? 1.0 / d.UOMAngleInDegrees
                                                                                          : 1.0;
    // nParms is a public field, so it is held to 0 to 10 before it bounds the array access.
    const int count = std::min<int>(std::max(d.nParms, 0), SProjDefn::kMaxParms);
    for (int i = 0; i < count; ++i) {
        const int key = d.ProjParmId[i];
        if (key == 0)
            continue;
        // With 0.3048 metres per unit, a false easting of 304.8 is written as 1000.
        double value = d.ProjParm[i];
        if (defnIsLinear(key) && !metreUnits)
            value /= d.UOMLengthInMeters;
        else if (defnIsAngular(key))
            value *= angleToUnits;
        GTIFKeySet(gt, static_cast<geokey_t>(key), TYPE_DOUBLE, 1, value);
    }
}

}  // namespace

bool SProjDefn::SetFromWkt(const char* wkt)
{
    if (!wkt || !*wkt)
        return false;
    try {
        DefnQuietErrors quiet;
        OGRSpatialReference srs;
        // WKT is tried first, then the other text forms; the limitations option stops GDAL from
        // taking the text as a file or network address to read.
        if (srs.importFromWkt(wkt) != OGRERR_NONE &&
            srs.SetFromUserInput(wkt, OGRSpatialReference::SET_FROM_USER_INPUT_LIMITATIONS) != OGRERR_NONE)
            return false;
        srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        GDALDriver* driver = defnGTiffDriver();
        DefnTempTiff temp;
        if (!driver || !temp.ok())
            return false;
        {
            GDALDataset* ds = driver->Create(temp.name(), 1, 1, 1, GDT_Byte, nullptr);
            if (!ds)
                return false;
            const CPLErr err = ds->SetSpatialRef(&srs);
            // Closing puts the GeoKeys on disk for XTIFFOpen. The error is examined only
            // afterwards, so that a failed call does not leave the dataset open.
            GDALClose(ds);
            if (err != CE_None)
                return false;
        }
        TIFF* tif = XTIFFOpen(temp.name(), "r");
        if (!tif)
            return false;
        GTIF* gt = GTIFNew(tif);
        GTIFDefn g;
        std::memset(&g, 0, sizeof g);
        const int got = gt ? GTIFGetDefn(gt, &g) : 0;
        // The GTIF works on the open TIFF handle, so it is freed first; the result is tested once
        // both are released.
        if (gt)
            GTIFFree(gt);
        XTIFFClose(tif);
        if (!got || !g.DefnSet)
            return false;

        // The record is touched only here, after the last check, which is what leaves it unchanged
        // on failure.
        SetFromGtifDefn(&g);
        return true;
    } catch (...) {
        return false;
    }
}

// The address must be that of a complete GTIFDefn. Values are gathered in a new record and
// assigned at the end, so the reserved tail comes from its zero default.
void SProjDefn::SetFromGtifDefn(const void* gtifDefn)
{
    const GTIFDefn& g = *static_cast<const GTIFDefn*>(gtifDefn);
    SProjDefn d;
    d.Model = g.Model;
    d.PCS = g.PCS;
    d.GCS = g.GCS;
    d.UOMLength = g.UOMLength;
    d.UOMLengthInMeters = g.UOMLengthInMeters;
    d.UOMAngle = g.UOMAngle;
    d.UOMAngleInDegrees = g.UOMAngleInDegrees;
    d.Datum = g.Datum;
    d.PM = g.PM;
    d.PMLongToGreenwich = g.PMLongToGreenwich;
    d.Ellipsoid = g.Ellipsoid;
    d.SemiMajor = g.SemiMajor;
    d.SemiMinor = g.SemiMinor;
    d.TOWGS84Count = g.TOWGS84Count;
    for (int i = 0; i < 7; ++i)
        d.TOWGS84[i] = g.TOWGS84[i];
    d.ProjCode = g.ProjCode;
    d.Projection = g.Projection;
    d.CTProjection = g.CTProjection;
    d.nParms = std::min(g.nParms, static_cast<int>(kMaxParms));
    for (int i = 0; i < kMaxParms && i < MAX_GTIF_PROJPARMS; ++i) {
        d.ProjParm[i] = g.ProjParm[i];
        d.ProjParmId[i] = g.ProjParmId[i];
    }
    d.MapSys = g.MapSys;
    d.Zone = g.Zone;
    d.DefnSet = g.DefnSet;
    *this = d;
}

bool SProjDefn::WktFromGtifDefn(char** wkt) const
{
    if (!wkt)
        return false;
    *wkt = nullptr;
    if (Model != ModelTypeProjected && Model != ModelTypeGeographic)
        return false;
    try {
        DefnQuietErrors quiet;
        DefnTempTiff temp;
        if (!temp.ok() || !defnGTiffDriver())
            return false;
        {
            TIFF* tif = XTIFFOpen(temp.name(), "w");
            if (!tif)
                return false;
            TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 1);
            TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1);
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
            GTIF* gt = GTIFNew(tif);
            if (!gt) {
                XTIFFClose(tif);
                return false;
            }
            defnWriteKeys(*this, gt);
            // This stores the keys as tags on the open handle; they reach the disk at XTIFFClose,
            // which therefore has to come before GDALOpen.
            GTIFWriteKeys(gt);
            GTIFFree(gt);
            unsigned char pixel = 0;
            const int written = TIFFWriteScanline(tif, &pixel, 0, 0);
            XTIFFClose(tif);
            if (written < 0)
                return false;
        }
        GDALDataset* ds = static_cast<GDALDataset*>(GDALOpen(temp.name(), GA_ReadOnly));
        if (!ds)
            return false;
        // The reference belongs to the dataset, so its text is exported before GDALClose.
        const OGRSpatialReference* srs = ds->GetSpatialRef();
        bool ok = false;
        if (srs && !srs->IsEmpty() && (srs->IsProjected() || srs->IsGeographic())) {
            char* text = nullptr;
            if (srs->exportToWkt(&text) == OGRERR_NONE && text) {
                // The text is copied into malloc memory because Release calls free, while GDAL's
                // own buffer must go back through CPLFree.
                const std::size_t n = std::strlen(text) + 1;
                *wkt = static_cast<char*>(std::malloc(n));
                if (*wkt) {
                    std::memcpy(*wkt, text, n);
                    ok = true;
                }
            }
            CPLFree(text);
        }
        GDALClose(ds);
        return ok;
    } catch (...) {
        Release(*wkt);
        *wkt = nullptr;
        return false;
    }
}

void SProjDefn::Release(char* text) { std::free(text); }

bool SProjDefn::GetParm(int geoKey, double& value) const
{
    const int count = std::min<int>(std::max(nParms, 0), kMaxParms);
    for (int i = 0; i < count; ++i) {
        // The first match wins if an id occurs twice; with no match, value keeps what it held.
        if (ProjParmId[i] == geoKey) {
            value = ProjParm[i];
            return true;
        }
    }
    return false;
}

}  // namespace mrc
