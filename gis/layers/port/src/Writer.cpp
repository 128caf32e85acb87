/*
 * Exports a workspace to a vector file or, for shapefiles, to a folder of files. writeFile checks
 * the target and the EPSG code, turns the entities into features of one in-memory data set through
 * writeEntity, saves that set into a scratch folder beside the target and only then moves the
 * result into place. One ExportContext carries the reference system, the arena and a reusable
 * point buffer from entity to entity. Entities with too few points for their type are left out
 * without an error.
 */
#include "Internal.h"

#include <LayerPort/Workspace.h>
#include <LayerPort/Writer.h>

#include <Basics/FileUtility.h>
#include <LayerStore/Feature.h>
#include <LayerStore/Layer.h>
#include <LayerStore/VecCurve.h>
#include <LayerStore/VecGeometryCollection.h>
#include <LayerStore/VecPoint.h>
#include <LayerStore/VecShape.h>
#include <LayerStore/VectorInterface.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSkinParameters.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory_resource>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

namespace LayerPort {

// writeFile compares its format argument with these names and passes the same string on to
// saveOnFile, so each one both selects a branch here and names the driver there.
const std::string Writer::FmtShapefile = "ESRI Shapefile";
const std::string Writer::FmtDXF = "DXF";
const std::string Writer::FmtKML = "KML";
const std::string Writer::FmtGML = "GML";

namespace {

namespace fs = std::filesystem;
namespace LS = QRN::LayerStore;
using QRN::GeoFrame::SpatialReferenceSystem;

// The approximation step handed to the layer library.
constexpr double kStep = 0.01;

// The parameters are made on the first call and never deleted, so polygons may keep the pointer
// for as long as they live.
QRNSkinParameters* areaParameters()
{
    static QRNSkinParameters* const parameters = [] {
        auto* made = new QRNSkinParameters();
        made->tolerance = 0.001;
        made->meshTolerance = 1e-5;
        made->maxNumTriPerPatch = 100000;
        made->autosmoothing = false;
        return made;
    }();
    return parameters;
}

// What an earlier export of the three layers leaves in a shapefile folder.
bool isShapefilePart(const fs::path& file)
{
    static const std::array<const char*, 3> stems = {"points", "lines", "areas"};
    static const std::array<const char*, 8> extensions = {".shp", ".shx", ".dbf", ".prj",
                                                          ".cpg", ".qix", ".sbn", ".sbx"};
    const std::string stem = file.stem().string(), extension = file.extension().string();
    bool stemKnown = false, extensionKnown = false;
    for (const char* s : stems)
        stemKnown = stemKnown || stem == s;
    for (const char* e : extensions)
        extensionKnown = extensionKnown || extension == e;
    return stemKnown && extensionKnown;
}

// A file (or link), or a folder holding nothing but shapefile parts: what
// an overwrite may delete.
bool mayReplace(const fs::path& target)
{
    // The link itself is examined, not what it points to: a link to a folder counts as a
    // replaceable file, and the folder behind it is not searched.
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (ec)
        return false;
    if (!fs::is_directory(status))
        return true;
    // One foreign file or one subfolder is enough to refuse, and so is an error while listing. An
    // empty folder passes.
    for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || !isShapefilePart(it->path().filename()))
            return false;
    }
    return !ec;
}

// A private folder beside the target, removed with what is left in it.
class ScratchFolder {
public:
    // The folder sits in the target's own parent so that the later rename need not cross file
    // systems. For "out/roads.kml" the pattern is "out/.roads.kml.XXXXXX", whose six last
    // characters mkdtemp replaces in the string itself. If it fails, path() stays empty, and the
    // caller has to test for that.
    explicit ScratchFolder(const fs::path& target)
    {
        fs::path parent = target.parent_path();
        if (parent.empty())
            parent = ".";
        std::string pattern = (parent / ("." + target.filename().string() + ".XXXXXX")).string();
        if (::mkdtemp(pattern.data()))
            _path = pattern;
    }
    // An empty path means that no folder was made. The error code overload keeps a failed removal
    // from throwing out of the destructor.
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!_path.empty())
            fs::remove_all(_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return _path; }

private:
    fs::path _path;
};

// The saved file (or shapefile folder) moved over the target, and the
// files a driver wrote beside it (GML's schema) moved beside the target.
bool moveIntoPlace(const fs::path& saved, const fs::path& target, bool targetExists)
{
    std::error_code ec;
    // A file is replaced by the rename itself; a folder, or a file in the
    // way of a folder, is removed first.
    if (targetExists && (fs::is_directory(fs::symlink_status(target, ec)) || fs::is_directory(saved, ec))) {
        // A rename cannot put a folder over a file, a file over a folder, or a folder over one
        // that still has files in it. From here until the rename succeeds the old export is gone.
        fs::remove_all(target, ec);
        if (ec)
            return false;
    }
    fs::rename(saved, target, ec);
    if (ec)
        return false;
    const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // The main result has already left the scratch folder, so what remains are side files, and
    // they keep their names. A side file that cannot be moved does not fail the export, since its
    // error goes into a code of its own.
    for (fs::directory_iterator it(saved.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code moved;
        if (!it->is_directory(moved))
            fs::rename(it->path(), parent / it->path().filename(), moved);
    }
    return true;
}

std::shared_ptr<LS::VecPoint> vecPoint(const Point3d& p)
{
    return std::make_shared<LS::VecPoint>(QRNReal3D(p.x, p.y, p.z));
}

// A single point becomes a plain point unless the whole layer must consist of multi-points; then
// it is wrapped as a multi-point with one member. An entity without points gives null, which
// writeEntity skips.
std::shared_ptr<LS::VecGeometry> pointGeometry(const Entity& entity, bool asMultiPoint)
{
    if (entity.points.empty())
        return nullptr;
    if (entity.points.size() == 1 && !asMultiPoint)
        return vecPoint(entity.points.front());
    auto multi = std::make_shared<LS::VecMultiPoint>();
    for (const Point3d& p : entity.points)
        multi->push_back(vecPoint(p));
    return multi;
}

// The export's data set lives only as long as the export: its curves,
// features and records come from one arena released in one go after it.
using Arena = std::pmr::polymorphic_allocator<std::byte>;

// `points` is reused from one line to the next while a data set is built:
// a line's points are only read while its curve is built.
std::shared_ptr<LS::VecGeometry> lineGeometry(const Entity& entity, std::vector<QRNReal3D>& points,
                                              const Arena& arena, const std::shared_ptr<LS::SRSAttribute>& srsHolder)
{
    if (entity.points.size() < 2)
        return nullptr;
    points.clear();
    for (const Point3d& p : entity.points)
        points.emplace_back(p.x, p.y, p.z);
    // The curve and its control block come from the arena, so the last pointer to it must be gone
    // before the arena is.
    return std::allocate_shared<LS::VecCurve3D>(arena, points, srsHolder);
}

std::shared_ptr<LS::VecGeometry> areaGeometry(const Entity& entity)
{
    if (entity.points.size() < 3)
        return nullptr;
    std::vector<QRNReal3D> corners;
    corners.reserve(entity.points.size());
    for (const Point3d& p : entity.points)
        corners.emplace_back(p.x, p.y, p.z);
    const QRNReal3D &first = corners.front(), &last = corners.back();
    // A last corner that repeats the first within 0.001 is dropped, as the ring closes by itself:
    // a square given as five points becomes four corners. The tests per axis are a cheap first
    // sieve and the distance decides: offsets of 0.0009 on two axes pass the sieve, but at about
    // 0.00127 apart both corners stay.
    const double dx = std::fabs(last.x - first.x), dy = std::fabs(last.y - first.y), dz = std::fabs(last.z - first.z);
    if (dx <= 0.001 && dy <= 0.001 && dz <= 0.001 && std::sqrt(dx * dx + dy * dy + dz * dz) < 0.001)
        corners.pop_back();
    auto ring = std::make_shared<QRNPolygon>(areaParameters(), corners);
    // A refused area is reported and skipped, and the export goes on without it.
    if (!ring->init(true)) {
        detail::message("Area skipped: its points do not make a polygon");
        return nullptr;
    }
    auto surface = std::make_shared<LS::VecSurface>();
    surface->surface = ring;
    return surface;
}

// What every entity of one export shares.
struct ExportContext {
    std::shared_ptr<SpatialReferenceSystem> srs;
    // The geometries' one holder of srs (null without one).
    std::shared_ptr<LS::SRSAttribute> srsHolder;
    std::vector<QRNReal3D> linePoints;
    Arena arena;
    // Entities bound for each layer at most, to size its feature list once.
    std::map<std::string, std::size_t> expected;
};

// Adds one entity to the named layer as a feature. Success therefore also covers an entity that
// gave no geometry; the only failure reported here is a layer that cannot be had.
ErrorCode writeEntity(LS::VectorInterface& data, const Entity& entity, const std::string& layerName,
                      ExportContext& context, bool pointsAsMulti)
{
    const std::shared_ptr<SpatialReferenceSystem>& srs = context.srs;
    std::shared_ptr<LS::VecGeometry> geometry;
    switch (entity.type) {
    case Entity::Point:
        geometry = pointGeometry(entity, pointsAsMulti);
        break;
    case Entity::Line:
        geometry = lineGeometry(entity, context.linePoints, context.arena, context.srsHolder);
        break;
    case Entity::Area:
        geometry = areaGeometry(entity);
        break;
    }
    if (!geometry)
        return Success;
    // All geometries share the context's one holder instead of each having its own. A geometry
    // that already carries it is left alone.
    if (context.srsHolder && geometry->srsAttribute != context.srsHolder)
        geometry->setAttribute(context.srsHolder);
    LS::Layer* layer = data.getLayer(layerName);
    if (!layer) {
        // Layers are made on first need, after the geometry is known to exist, so a type with
        // nothing to write leaves no empty layer. The reserve is an upper bound, because skipped
        // entities were counted too.
        data.addLayer(layerName);
        layer = data.getLayer(layerName);
        if (layer)
            layer->getFeatureManager().features.reserve(context.expected[layerName]);
    }
    if (!layer)
        return IOFailed;
    auto feature = std::allocate_shared<LS::Feature>(context.arena);
    feature->setGeometry(geometry);
    // With neither a reference system nor attributes the feature gets no record at all.
    if (srs || !entity.attributes.empty()) {
        // The arena appears twice: the allocator places the record itself, and the resource passed
        // to its constructor is meant for what the record holds.
        auto record = std::allocate_shared<LS::Attribute>(context.arena, context.arena.resource());
        record->srs = srs;
        for (const auto& [name, value] : entity.attributes) {
            // Values are stored as UTF-8 text and each field is declared as a string, so a number
            // in an attribute is exported as text.
            record->values[name] = QRN::FileUtility::utf8_encode(value);
            layer->setAttributeType(name, LS::FieldString);
        }
        feature->setAttribute(record);
    }
    layer->getFeatureManager().push_back(feature);
    return Success;
}

// These names must stay in step with the stems in isShapefilePart: a layer named differently would
// leave files that a later overwrite takes for foreign and refuses to delete.
const char* layerNameOf(Entity::Type type)
{
    switch (type) {
    case Entity::Point:
        return "points";
    case Entity::Line:
        return "lines";
    case Entity::Area:
        return "areas";
    }
    return "";
}

}  // namespace

// Nothing at the target is touched before the data set has been saved in full, so each earlier
// return leaves an old export in place. Exceptions end here as result codes.
ErrorCode Writer::writeFile(const std::wstring& path, const Workspace& workspace, const std::string& format,
                            bool overwrite)
{
    try {
        const std::string file = detail::narrow(path);
        fs::path target = fs::u8path(file);
        // "export/" names the folder "export".
        while (target.filename().empty() && target.has_relative_path())
            target = target.parent_path();
        std::error_code ec;
        // The status of the link itself is used, so a link pointing nowhere still counts as
        // existing and needs overwrite.
        const bool targetExists = fs::exists(fs::symlink_status(target, ec));
        if (targetExists) {
            if (!overwrite) {
                detail::message("writeFile: " + file + " already esists");
                return IOFailed;
            }
            if (!mayReplace(target)) {
                detail::message("writeFile: error trying to delete " + file);
                return IOFailed;
            }
        }

        std::shared_ptr<SpatialReferenceSystem> srs;
        // Without a code the export goes ahead unlabelled, except for KML, which is refused.
        if (workspace.getEpsg() > 0) {
            SpatialReferenceSystem system;
            if (const ErrorCode e = detail::srsFromEpsg(workspace.getEpsg(), system))
                return e;
            srs = std::make_shared<SpatialReferenceSystem>(system);
        } else if (format == FmtKML) {
            detail::message("Missing EPSG code (required for KML export)");
            return InvalidParameter;
        }

        // Declared before the data set, which must go first.
        std::pmr::monotonic_buffer_resource arena;
        LS::VectorInterface data;
        if (srs)
            data.setSRS(srs);
        const std::vector<Entity*> entities = workspace.getEntities();
        // A shapefile holds one kind of geometry: one multi-point among the
        // points makes every point a multi-point.
        bool pointsAsMulti = false;
        if (format == FmtShapefile)
            for (const Entity* entity : entities)
                pointsAsMulti = pointsAsMulti || (entity->type == Entity::Point && entity->points.size() > 1);
        // The context holds only a handle to the arena. Being declared after the data set, it is
        // destroyed first, then the data set, then the arena.
        ExportContext context{srs, nullptr, {}, Arena(&arena), {}};
        if (srs) {
            context.srsHolder = std::make_shared<LS::SRSAttribute>();
            context.srsHolder->srs = srs;
        }
        for (const Entity* entity : entities) {
            // The counting must follow the same split as the writing below. For DXF everything
            // shares one layer, so an entity of three points and a line count as 3 + 1 = 4
            // features.
            if (format != FmtDXF)
                ++context.expected[layerNameOf(entity->type)];
            else
                context.expected[std::string()] += entity->type == Entity::Point ? entity->points.size() : 1;
        }
        for (const Entity* entity : entities) {
            if (format == FmtDXF) {
                // DXF has no multi-point: each point is a feature of its own.
                if (entity->type == Entity::Point && entity->points.size() > 1) {
                    Entity single;
                    single.type = Entity::Point;
                    single.attributes = entity->attributes;
                    for (const Point3d& p : entity->points) {
                        // The same entity is used again with its one point exchanged, so the
                        // attributes are copied once and every point's feature receives them.
                        single.points.assign(1, p);
                        if (const ErrorCode e = writeEntity(data, single, std::string(), context, false))
                            return e;
                    }
                } else if (const ErrorCode e = writeEntity(data, *entity, std::string(), context, false)) {
                    return e;
                }
            } else if (const ErrorCode e = writeEntity(data, *entity, layerNameOf(entity->type), context, pointsAsMulti)) {
                return e;
            }
        }

        // Written aside and moved over the target once complete, so that a
        // failed export leaves the old file.
        const ScratchFolder scratch(target);
        const fs::path saved = scratch.path() / target.filename();
        // An empty scratch path has to be caught before saved is used, as it would then be a plain
        // relative name. For a shapefile the saved path is a folder, which must exist before the
        // layers are written into it.
        if (scratch.path().empty() || (format == FmtShapefile && !fs::create_directory(saved, ec)))
            return IOFailed;
        int result = -1;
        try {
            result = data.saveOnFile(format, QRN::FileUtility::utf8_decode(saved.u8string()), kStep);
        } catch (const std::bad_alloc&) {
            // Memory exhaustion is passed to the outer handler to become OutOfMemory. Other
            // exceptions from the library count as a failed save, so they get the same message as
            // a nonzero result.
            throw;
        } catch (...) {
            result = -1;
        }
        if (result != 0 || !moveIntoPlace(saved, target, targetExists)) {
            detail::message("Error writing to " + file);
            return IOFailed;
        }
        return Success;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    } catch (...) {
        return IOFailed;
    }
}

// The try block is needed for widen, which runs before the other overload can catch anything.
ErrorCode Writer::writeFile(const std::u16string& path, const Workspace& workspace, const std::string& format,
                            bool overwrite)
{
    try {
        return writeFile(detail::widen(path), workspace, format, overwrite);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
}

}  // namespace LayerPort
