#include "Internal.h"

#include <LayerPort/Reader.h>
#include <LayerPort/Workspace.h>

#include <Basics/FileUtility.h>
#include <GeoFrame/GeodeticDatum.h>
#include <GeoFrame/SpatialReferenceSystem.h>
#include <LayerStore/GeoParameters.h>
#include <LayerStore/VecCurve.h>
#include <LayerStore/VecGeometryCollection.h>
#include <LayerStore/VecPoint.h>
#include <LayerStore/VecShape.h>
#include <LayerStore/VectorInterface.h>
#include <ShapeBridge/ShapeBridge.h>

#include <algorithm>
#include <array>
#include <exception>
#include <cmath>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

namespace LayerPort {

namespace {

namespace LS = QRN::LayerStore;
using QRN::GeoFrame::SpatialReferenceSystem;

// Chord error of sampled curves and rings, in the workspace's units.
constexpr double kApproximationStep = 0.01;

bool pathExists(const std::wstring& path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::u8path(detail::narrow(path)), ec);
}

// Minimum <= maximum on x, y and z; NaN fails.
bool boxKnown(const std::array<double, 6>& box)
{
    return box[0] <= box[3] && box[1] <= box[4] && box[2] <= box[5];
}

BBox2d planeBox(const std::array<double, 6>& box) { return BBox2d{box[0], box[3], box[1], box[4]}; }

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

using SharedSystem = std::shared_ptr<const SpatialReferenceSystem>;

// One read: the workspace's system, the file's fallback and the geometries
// left out because they could not be converted.
struct ReadContext {
    SpatialReferenceSystem working;
    SpatialReferenceSystem fallback;
    // No system, made once for the read's comparisons rather than once a geometry.
    const SpatialReferenceSystem none;
    int discarded = 0;

    // The converters of one read share one copy of the workspace's system and
    // of the last geometry's system (geometries of a layer mostly share one;
    // the data set keeps it alive, so its address names it), and so the
    // transformations between them, made once and not once a curve. One
    // source at a time: a file whose geometries each bring their own system
    // holds no more copies than before.
    SharedSystem bridgeWorking;
    const SpatialReferenceSystem* lastSourceKey = nullptr;
    SharedSystem lastSource;

    SharedSystem bridgeSource(const SpatialReferenceSystem& system)
    {
        if (lastSourceKey != &system || !lastSource) {
            lastSource = std::make_shared<const SpatialReferenceSystem>(system);
            lastSourceKey = &system;
        }
        return lastSource;
    }

    SharedSystem sharedWorking()
    {
        if (!bridgeWorking)
            bridgeWorking = std::make_shared<const SpatialReferenceSystem>(working);
        return bridgeWorking;
    }

    // The curves of the features ahead, converted together (see
    // convertCurvesAhead): the points or the failure of each, in the order
    // convertGeometry meets the curves, and the next one it will meet.
    std::vector<std::pair<const LS::VecCurve*, QRN::ShapeBridge::CurvePoints>> curvesAhead;
    std::size_t nextAhead = 0;

    QRN::ShapeBridge::CurvePoints* aheadFor(const LS::VecCurve& curve)
    {
        if (nextAhead < curvesAhead.size() && curvesAhead[nextAhead].first == &curve)
            return &curvesAhead[nextAhead++].second;
        return nullptr;
    }

    void clearAhead()
    {
        curvesAhead.clear();
        nextAhead = 0;
    }
};

double heightOrZero(double height) { return std::isfinite(height) ? height : 0.0; }

void appendPoints(const std::vector<QRNReal3D>& in, std::vector<Point3d>& out)
{
    out.reserve(out.size() + in.size());
    for (const QRNReal3D& p : in)
        out.push_back(Point3d{p.x, p.y, p.z});
}

ErrorCode pointPoints(const ReadContext& context, const SpatialReferenceSystem& system, const LS::VecPoint& point,
                      std::vector<Point3d>& out)
{
    const Point3d in{point.point.coord(0), point.point.coord(1), heightOrZero(point.height)};
    Point3d converted;
    if (const ErrorCode e = detail::convertPoints(system, context.working, 1, &in, &converted, 3))
        return e;
    out.push_back(converted);
    return Success;
}

// Curves and shapes go through one converter each, built and dropped here;
// `convert` fills the points and says whether it could (8 when not).
template <class Convert>
ErrorCode throughBridge(ReadContext& context, const SpatialReferenceSystem& system, Convert convert)
{
    try {
        const QRN::ShapeBridge::ShapeBridge bridge(context.sharedWorking(), context.bridgeSource(system),
                                                   kApproximationStep);
        return convert(bridge) ? Success : TransformFailed;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    } catch (...) {
        return TransformFailed;
    }
}

// The request a curve makes of the converter.
QRN::ShapeBridge::CurveRequest curveRequest(const LS::VecCurve& curve)
{
    QRN::ShapeBridge::CurveRequest request;
    const auto* curve3D = dynamic_cast<const LS::VecCurve3D*>(&curve);
    if (curve3D && curve3D->line) {
        request.line = curve3D->line.get();
    } else {
        request.curve = curve.curve;
        request.height = heightOrZero(curve.height);
    }
    return request;
}

ErrorCode curvePoints(ReadContext& context, const SpatialReferenceSystem& system, const LS::VecCurve& curve,
                      std::vector<Point3d>& out)
{
    if (QRN::ShapeBridge::CurvePoints* ahead = context.aheadFor(curve)) {
        try {
            if (ahead->failure)
                std::rethrow_exception(ahead->failure);
            appendPoints(ahead->points, out);
            return Success;
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        } catch (...) {
            return TransformFailed;
        }
    }
    return throughBridge(context, system, [&](const QRN::ShapeBridge::ShapeBridge& bridge) {
        const auto* curve3D = dynamic_cast<const LS::VecCurve3D*>(&curve);
        if (curve3D && curve3D->line)
            appendPoints(bridge.getCurvePoints(curve3D->line.get()), out);
        else
            appendPoints(bridge.getCurvePoints(curve.curve, heightOrZero(curve.height)), out);
        return true;
    });
}

// The external ring only: holes are dropped.
ErrorCode shapePoints(ReadContext& context, const SpatialReferenceSystem& system, const LS::VecShape& shape,
                      std::vector<Point3d>& out)
{
    return throughBridge(context, system, [&](const QRN::ShapeBridge::ShapeBridge& bridge) {
        const auto* surface = dynamic_cast<const LS::VecSurface*>(&shape);
        const std::vector<std::vector<QRNReal3D>> loops =
            surface && surface->surface ? bridge.getShapePoints(surface->surface.get())
                                        : bridge.getShapePoints(shape.shape, heightOrZero(shape.height));
        if (loops.empty())
            return false;
        appendPoints(loops.front(), out);
        return true;
    });
}

// A geometry's own system, else the file's fallback.
const SpatialReferenceSystem* systemOf(const ReadContext& context, const LS::VecGeometry& geometry)
{
    return geometry.srsAttribute && geometry.srsAttribute->srs ? geometry.srsAttribute->srs.get() : &context.fallback;
}

ErrorCode convertGeometry(ReadContext& context, const LS::VecGeometry* geometry, std::vector<Entity>& list)
{
    if (!geometry)
        return Success;
    if (const LS::VecGeometryCollection* collection = geometry->toCollection()) {
        for (const std::shared_ptr<LS::VecGeometry>& member : collection->members)
            if (const ErrorCode e = convertGeometry(context, member.get(), list))
                return e;
        return Success;
    }
    const SpatialReferenceSystem& system = *systemOf(context, *geometry);
    if (system == context.none)
        return NotGeoreferenced;

    Entity::Type kind = Entity::Point;
    std::vector<Point3d> points;
    ErrorCode e = Success;
    if (const LS::VecPoint* point = geometry->toPoint()) {
        e = pointPoints(context, system, *point, points);
    } else if (const LS::VecCurve* curve = geometry->toCurve()) {
        kind = Entity::Line;
        e = curvePoints(context, system, *curve, points);
    } else if (const LS::VecShape* shape = geometry->toShape()) {
        kind = Entity::Area;
        e = shapePoints(context, system, *shape, points);
    } else {
        return Success;
    }
    if (e == TransformFailed) {
        ++context.discarded;
        return Success;
    }
    if (e != Success)
        return e;
    if (points.empty())
        return Success;
    // The points of one multi-point collect in one entity; every curve and
    // shape is an entity of its own.
    if (list.empty() || kind != Entity::Point || list.back().type != Entity::Point) {
        list.emplace_back();
        list.back().type = kind;
    }
    std::vector<Point3d>& into = list.back().points;
    if (into.empty())
        into = std::move(points);
    else
        into.insert(into.end(), points.begin(), points.end());
    return Success;
}

ErrorCode convertFeature(ReadContext& context, const LS::Feature& feature, Workspace& workspace)
{
    if (!feature.geometry)
        return Success;
    std::vector<Entity> list;
    if (const ErrorCode e = convertGeometry(context, feature.geometry.get(), list))
        return e;
    if (feature.attribute)
        for (Entity& entity : list)
            for (const auto& value : feature.attribute->values)
                entity.attributes[value.first] = QRN::FileUtility::utf8_decode(value.second);
    for (Entity& entity : list)
        WorkspaceAccess::add(workspace, std::move(entity));
    return Success;
}

struct CurveAhead {
    const LS::VecCurve* curve;
    const SpatialReferenceSystem* system;
};

void gatherCurves(const ReadContext& context, const LS::VecGeometry* geometry, std::vector<CurveAhead>& curves)
{
    if (!geometry)
        return;
    if (const LS::VecGeometryCollection* collection = geometry->toCollection()) {
        for (const std::shared_ptr<LS::VecGeometry>& member : collection->members)
            gatherCurves(context, member.get(), curves);
        return;
    }
    if (geometry->toPoint() || !geometry->toCurve())
        return;
    curves.push_back(CurveAhead{geometry->toCurve(), systemOf(context, *geometry)});
}

// Features converted together, so that the curves among them share the
// converter's transformations.
constexpr std::size_t kFeaturesAhead = 256;

// The curves of features [begin, end) through one converter for each run of
// curves in one system, their results kept for convertGeometry. The points
// are those each curve would get alone; a failure is kept and counts when
// its curve is reached, as it would have.
void convertCurvesAhead(ReadContext& context, const std::vector<std::shared_ptr<LS::Feature>>& features,
                        std::size_t begin, std::size_t end)
{
    context.clearAhead();
    std::vector<CurveAhead> curves;
    for (std::size_t i = begin; i < end; ++i)
        if (features[i])
            gatherCurves(context, features[i]->geometry.get(), curves);
    for (std::size_t first = 0; first < curves.size();) {
        std::size_t last = first + 1;
        while (last < curves.size() && curves[last].system == curves[first].system)
            ++last;
        const SpatialReferenceSystem& system = *curves[first].system;
        if (system != context.none) {
            std::vector<QRN::ShapeBridge::CurveRequest> requests;
            for (std::size_t k = first; k < last; ++k)
                requests.push_back(curveRequest(*curves[k].curve));
            const QRN::ShapeBridge::ShapeBridge bridge(context.sharedWorking(), context.bridgeSource(system),
                                                       kApproximationStep);
            std::vector<QRN::ShapeBridge::CurvePoints> results = bridge.getCurvePoints(requests);
            for (std::size_t k = first; k < last; ++k)
                context.curvesAhead.emplace_back(curves[k].curve, std::move(results[k - first]));
        }
        first = last;
    }
}

// One run of a layer's features, in order; the first failure is returned
// and the entities of the features before it stay.
ErrorCode readRun(ReadContext& context, const std::vector<std::shared_ptr<LS::Feature>>& features,
                  Workspace& workspace)
{
    try {
        convertCurvesAhead(context, features, 0, features.size());
        ErrorCode result = Success;
        for (const std::shared_ptr<LS::Feature>& feature : features)
            if (feature)
                if ((result = convertFeature(context, *feature, workspace)) != Success)
                    break;
        context.clearAhead();
        return result;
    } catch (const std::bad_alloc&) {
        context.clearAhead();
        return OutOfMemory;
    } catch (...) {
        context.clearAhead();
        return IOFailed;
    }
}

}  // namespace

ErrorCode Reader::getInfo(const std::wstring& path, FileInfo* info)
{
    if (!info)
        return InvalidParameter;
    try {
        *info = FileInfo();
        if (!pathExists(path))
            return IOFailed;
        const LS::VectorFileInfo summary = LS::VectorInterface::getFileInfo(path, true);
        info->valid = true;
        info->hasSrs = summary.hasSRS;
        info->driver = summary.driverName;
        if (summary.srs != SpatialReferenceSystem()) {
            // What GeoFrame cannot give is left as far as it got.
            try {
                info->wkt = summary.srs.getWKT();
                if (summary.srs.isGeographic()) {
                    const int code = QRN::GeoFrame::GeodeticDatum::FromWKT(info->wkt).getEPSG();
                    info->epsg = code > 0 ? code : -1;
                }
            } catch (const std::bad_alloc&) {
                throw;
            } catch (...) {
            }
        }
        info->featureCount = summary.featureCount;
        // A file without features has no extent, whatever its header says
        // (an empty shapefile's is all zero, which would pass for a place).
        if (summary.featureCount == 0)
            return Success;
        if (boxKnown(summary.box))
            info->extent = planeBox(summary.box);
        if (boxKnown(summary.boxWGS84)) {
            info->geoExtent = planeBox(summary.boxWGS84);
            info->utmEpsg = utmCodeAtCentre(info->geoExtent);
        }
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
        ReadContext context;
        if (const ErrorCode e = detail::srsFromEpsg(epsg, context.working))
            return e;
        if (fileEpsg > 0)
            if (const ErrorCode e = detail::srsFromEpsg(fileEpsg, context.fallback))
                return e;
        if (const ErrorCode e = workspace.setEpsg(epsg)) {
            detail::message("Error: attempto to add entities to an existing workspace in a different reference system");
            return e;
        }
        try {
            if (!LS::initLayerStore(context.working))
                return LayerInitFailed;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            return LayerInitFailed;
        }
        // Features are converted run by run as the layer library reads them.
        // A failure of the reading itself counts as one of opening, as when
        // the whole file was read first: what this read added is taken back.
        // After a failed conversion the rest is still read, unconverted.
        const std::size_t before = WorkspaceAccess::size(workspace);
        ErrorCode result = Success;
        try {
            LS::VectorInterface::readFile(path, kFeaturesAhead,
                                          [&](int, const LS::Layer&, const std::vector<std::shared_ptr<LS::Feature>>& run) {
                                              if (result == Success)
                                                  result = readRun(context, run, workspace);
                                              return true;
                                          });
        } catch (const std::bad_alloc&) {
            WorkspaceAccess::truncate(workspace, before);
            throw;
        } catch (...) {
            WorkspaceAccess::truncate(workspace, before);
            detail::message("Error opening " + detail::narrow(path));
            return IOFailed;
        }
        count = context.discarded;
        if (result != Success) {
            detail::message("Error reading " + detail::narrow(path));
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
