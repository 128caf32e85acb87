#include "Internal.h"

#include <LayerPort/Reader.h>
#include <LayerPort/Workspace.h>

#include <Basics/FileUtility.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <vector>

namespace LayerPort {

namespace {

struct DatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
typedef std::unique_ptr<GDALDataset, DatasetCloser> DatasetPtr;

DatasetPtr openVectorFile(const std::string& file)
{
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
    return DatasetPtr(GDALDataset::Open(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
}

bool readerPathExists(const std::string& file)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::u8path(file), ec);
}

void mergeBox(BBox2d& box, bool& known, double x0, double y0, double x1, double y1)
{
    if (!known) {
        box = BBox2d{x0, x1, y0, y1};
        known = true;
        return;
    }
    box.xMin = std::min(box.xMin, x0);
    box.xMax = std::max(box.xMax, x1);
    box.yMin = std::min(box.yMin, y0);
    box.yMax = std::max(box.yMax, y1);
}

// The OGR definition of a looked-up system, in the traditional GIS order.
void ogrDefinition(const QRN::GeoFrame::SpatialReferenceSystem& system, OGRSpatialReference& srs)
{
    if (const OGRSpatialReference* definition = system.getOGRSpatialReference())
        srs = *definition;
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
}

ErrorCode transformPoints(OGRCoordinateTransformation* transform, const Point3d* in, Point3d* out, std::size_t n,
                          bool threeD)
{
    try {
        if (n == 0)
            return Success;
        if (!transform)
            return TransformFailed;
        std::vector<double> x(n), y(n), z(n);
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = in[i].x;
            y[i] = in[i].y;
            z[i] = in[i].z;
        }
        if (!transform->Transform(static_cast<int>(n), x.data(), y.data(), threeD ? z.data() : nullptr))
            return TransformFailed;
        for (std::size_t i = 0; i < n; ++i) {
            out[i].x = x[i];
            out[i].y = y[i];
            out[i].z = threeD ? z[i] : in[i].z;
        }
        return Success;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    } catch (...) {
        return TransformFailed;
    }
}

int utmCodeAtCentre(const BBox2d& geo)
{
    const double lon = (geo.xMin + geo.xMax) * 0.5;
    const double lat = (geo.yMin + geo.yMax) * 0.5;
    if (std::fabs(lat) >= 84.0)
        return lat > 0.0 ? 32661 : 32761;
    int zone = static_cast<int>(std::floor((lon + 186.0) / 6.0)) % 60;
    if (zone <= 0)
        zone += 60;
    return (lat > 0.0 ? 32600 : 32700) + zone;
}

// The authority code of a geographic system, else of its datum; -1 when
// neither is positive.
int geographicCode(const OGRSpatialReference& srs)
{
    for (const char* node : {static_cast<const char*>(nullptr), "DATUM"})
        if (const char* code = srs.GetAuthorityCode(node)) {
            const int value = std::atoi(code);
            if (value > 0)
                return value;
        }
    return -1;
}

// One read: the workspace's system, the file's fallback and a
// transformation per source system met (features of a layer share one).
struct ReadContext {
    const OGRSpatialReference* target = nullptr;
    const OGRSpatialReference* fallback = nullptr;
    std::map<const OGRSpatialReference*, std::unique_ptr<OGRCoordinateTransformation>> transforms;
    int discarded = 0;

    OGRCoordinateTransformation* transformFrom(const OGRSpatialReference* source)
    {
        auto it = transforms.find(source);
        if (it == transforms.end()) {
            OGRSpatialReference from(*source);
            from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
            it = transforms.emplace(source, std::unique_ptr<OGRCoordinateTransformation>(
                                                OGRCreateCoordinateTransformation(&from, target)))
                     .first;
        }
        return it->second.get();
    }
};

void appendCurve(const OGRCurve& curve, std::vector<Point3d>& points)
{
    std::unique_ptr<OGRLineString> line(curve.CurveToLine());
    if (!line)
        return;
    for (int i = 0; i < line->getNumPoints(); ++i)
        points.push_back(Point3d{line->getX(i), line->getY(i), line->getZ(i)});
}

ErrorCode convertGeometry(ReadContext& context, const OGRGeometry* geometry, std::vector<Entity>& list)
{
    if (!geometry)
        return Success;
    const OGRwkbGeometryType flat = wkbFlatten(geometry->getGeometryType());
    if (OGR_GT_IsSubClassOf(flat, wkbGeometryCollection)) {
        for (const OGRGeometry* member : *geometry->toGeometryCollection())
            if (const ErrorCode e = convertGeometry(context, member, list))
                return e;
        return Success;
    }
    const OGRSpatialReference* srs = geometry->getSpatialReference();
    if (!srs)
        srs = context.fallback;
    if (!srs)
        return NotGeoreferenced;

    Entity::Type kind = Entity::Point;
    std::vector<Point3d> points;
    if (flat == wkbPoint) {
        const OGRPoint* point = geometry->toPoint();
        if (!point->IsEmpty())
            points.push_back(Point3d{point->getX(), point->getY(), point->getZ()});
    } else if (OGR_GT_IsCurve(flat)) {
        kind = Entity::Line;
        appendCurve(*geometry->toCurve(), points);
    } else if (OGR_GT_IsSurface(flat)) {
        kind = Entity::Area;
        const OGRCurvePolygon* surface = geometry->toCurvePolygon();
        // Holes are dropped; a surface without an outer ring cannot be drawn.
        if (!surface->getExteriorRingCurve()) {
            ++context.discarded;
            return Success;
        }
        appendCurve(*surface->getExteriorRingCurve(), points);
    } else {
        return Success;
    }
    if (points.empty())
        return Success;

    const ErrorCode e = transformPoints(context.transformFrom(srs), points.data(), points.data(),
                                                points.size(), true);
    if (e == TransformFailed) {
        ++context.discarded;
        return Success;
    }
    if (e != Success)
        return e;
    // The points of one multi-point collect in one entity; every curve and
    // surface is an entity of its own.
    if (list.empty() || kind != Entity::Point || list.back().type != Entity::Point) {
        list.emplace_back();
        list.back().type = kind;
    }
    list.back().points.insert(list.back().points.end(), points.begin(), points.end());
    return Success;
}

ErrorCode convertFeature(ReadContext& context, const OGRFeature& feature, Workspace& workspace)
{
    std::vector<Entity> list;
    if (const ErrorCode e = convertGeometry(context, feature.GetGeometryRef(), list))
        return e;
    for (int i = 0; i < feature.GetFieldCount(); ++i) {
        if (!feature.IsFieldSetAndNotNull(i))
            continue;
        const std::string name = feature.GetFieldDefnRef(i)->GetNameRef();
        const std::wstring value = QRN::FileUtility::utf8_decode(feature.GetFieldAsString(i));
        for (Entity& entity : list)
            entity.attributes[name] = value;
    }
    for (const Entity& entity : list)
        workspace.addEntity(entity);
    return Success;
}

}  // namespace

ErrorCode Reader::getInfo(const std::wstring& path, FileInfo* info)
{
    if (!info)
        return InvalidParameter;
    try {
        *info = FileInfo();
        const std::string file = QRN::FileUtility::utf8_encode(path);
        if (!readerPathExists(file))
            return IOFailed;
        const DatasetPtr dataset = openVectorFile(file);
        if (!dataset)
            return IOFailed;
        info->valid = true;
        info->driver = dataset->GetDriverName();

        OGRSpatialReference wgs84;
        wgs84.SetWellKnownGeogCS("WGS84");
        wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        const OGRSpatialReference* first = nullptr;
        bool extentKnown = false, geoKnown = false, countKnown = true;
        long long features = 0;
        for (OGRLayer* layer : dataset->GetLayers()) {
            const OGRSpatialReference* srs = layer->GetSpatialRef();
            if (srs && !first)
                first = srs;
            const GIntBig count = layer->GetFeatureCount(TRUE);
            if (count < 0)
                countKnown = false;
            else
                features += count;
            // A layer without features has no extent, whatever its header says.
            OGREnvelope e;
            if (count == 0 || layer->GetExtent(&e, TRUE) != OGRERR_NONE || !(e.MinX <= e.MaxX && e.MinY <= e.MaxY))
                continue;
            mergeBox(info->extent, extentKnown, e.MinX, e.MinY, e.MaxX, e.MaxY);
            if (!srs)
                continue;
            OGRSpatialReference from(*srs);
            from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
            // The corners, as BBox2d::convert takes them.
            Point3d corners[4] = {{e.MinX, e.MinY, 0.0}, {e.MinX, e.MaxY, 0.0}, {e.MaxX, e.MinY, 0.0},
                                  {e.MaxX, e.MaxY, 0.0}};
            const std::unique_ptr<OGRCoordinateTransformation> toWgs84(
                OGRCreateCoordinateTransformation(&from, &wgs84));
            if (transformPoints(toWgs84.get(), corners, corners, 4, false) != Success)
                continue;
            for (const Point3d& p : corners)
                mergeBox(info->geoExtent, geoKnown, p.x, p.y, p.x, p.y);
        }
        info->hasSrs = first != nullptr;
        if (first) {
            char* wkt = nullptr;
            if (first->exportToWkt(&wkt) == OGRERR_NONE && wkt)
                info->wkt = wkt;
            CPLFree(wkt);
            if (first->IsGeographic())
                info->epsg = geographicCode(*first);
        }
        info->featureCount = countKnown ? static_cast<int>(std::min<long long>(features, INT32_MAX)) : -1;
        if (geoKnown)
            info->utmEpsg = utmCodeAtCentre(info->geoExtent);
        return Success;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    } catch (...) {
        return IOFailed;
    }
}

ErrorCode Reader::readFile(const std::wstring& path, Workspace& workspace, int epsg, int fileEpsg, int* discarded)
{
    int ownCount = 0;
    int& count = discarded ? *discarded : ownCount;
    count = 0;
    try {
        QRN::GeoFrame::SpatialReferenceSystem targetSystem, fallbackSystem;
        if (const ErrorCode e = detail::srsFromEpsg(epsg, targetSystem))
            return e;
        if (fileEpsg > 0)
            if (const ErrorCode e = detail::srsFromEpsg(fileEpsg, fallbackSystem))
                return e;
        OGRSpatialReference target, fallback;
        ogrDefinition(targetSystem, target);
        ogrDefinition(fallbackSystem, fallback);
        if (const ErrorCode e = workspace.setEpsg(epsg)) {
            detail::message("Error: attempto to add entities to an existing workspace in a different reference system");
            return e;
        }
        const std::string file = QRN::FileUtility::utf8_encode(path);
        const DatasetPtr dataset = readerPathExists(file) ? openVectorFile(file) : DatasetPtr();
        if (!dataset) {
            detail::message("Error opening " + file);
            return IOFailed;
        }
        ReadContext context;
        context.target = &target;
        context.fallback = fileEpsg > 0 ? &fallback : nullptr;
        ErrorCode result = Success;
        for (OGRLayer* layer : dataset->GetLayers()) {
            layer->ResetReading();
            while (result == Success) {
                const OGRFeatureUniquePtr feature(layer->GetNextFeature());
                if (!feature)
                    break;
                result = convertFeature(context, *feature, workspace);
            }
            if (result != Success)
                break;
        }
        count = context.discarded;
        if (result != Success) {
            detail::message("Error reading " + file);
            return result;
        }
        return Success;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    } catch (...) {
        return IOFailed;
    }
}

ErrorCode Reader::getInfo(const std::u16string& path, FileInfo* info)
{
    try {
        return getInfo(detail::widen(path), info);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
}

ErrorCode Reader::readFile(const std::u16string& path, Workspace& workspace, int epsg, int fileEpsg, int* discarded)
{
    try {
        return readFile(detail::widen(path), workspace, epsg, fileEpsg, discarded);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
}

ErrorCode Reader::readFile(const std::wstring& path, Workspace& workspace, int epsg, int* discarded)
{
    return readFile(path, workspace, epsg, -1, discarded);
}

ErrorCode Reader::readFile(const std::u16string& path, Workspace& workspace, int epsg, int* discarded)
{
    return readFile(path, workspace, epsg, -1, discarded);
}

}  // namespace LayerPort
