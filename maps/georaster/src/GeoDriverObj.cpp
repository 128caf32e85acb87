/*
 * Moves a raster's projection between memory and storage. Writing picks the place by the
 * projection's dynamic type: a definition held by the raster itself, or a side file named after
 * the raster. Reading tries the side file first and falls back to the raster's own definition.
 * Exceptions are turned into status codes in both directions, so callers have just the returned
 * value to check.
 */
#include <MapImage/GeoDriverObj.h>

#include <Mercaton/MercatorVariants.h>
#include <Mercaton/ProjectionImpl.h>
#include <PathKit/PathKit.h>

#include <new>
#include <sys/stat.h>

CGeoDriverObj::CGeoDriverObj() : CDriverObj() {}

CGeoDriverObj::CGeoDriverObj(const CGeoDriverObj& other) : CDriverObj(other) {}

CGeoDriverObj& CGeoDriverObj::operator=(const CGeoDriverObj& other)
{
    CDriverObj::operator=(other);
    return *this;
}

CGeoDriverObj::~CGeoDriverObj() = default;

std::string CGeoDriverObj::GetProjectionFileName(const std::string& rasterName)
{
    std::string path = rasterName;
    // A folder, or a name already ending in ".prj", is left as it is.
    if (!PathKit::EnsureExtension(path, ".prj"))
        return rasterName;
    return path;
}

pxs::EPxsError CGeoDriverObj::WriteProjection(const mrc::CProjection& projection)
{
    try {
        // This test comes first because a projection of this type can be reduced to an SProjDefn
        // for the raster itself; the two Mercator kinds below go to a side file instead.
        if (const auto* impl = dynamic_cast<const mrc::CProjectionImpl*>(&projection))
            return WriteProjDefn(impl->GetProjDefn());
        if (dynamic_cast<const mrc::CMercatorNavionics*>(&projection) ||
            dynamic_cast<const mrc::CMercatorLowrance*>(&projection)) {
            const char* name = GetFileName();
            if (!name)
                return pxs::ePxsCannotWrite;
            const std::string side = GetProjectionFileName(name);
            return projection.WriteOnPrj(side.c_str()) ? pxs::ePxsOk : pxs::ePxsCannotWrite;
        }
        return pxs::ePxsProjectionKind;
    } catch (const std::bad_alloc&) {
        return pxs::ePxsNoMemory;
    } catch (...) {
        return pxs::ePxsCannotWrite;
    }
}

pxs::EPxsError CGeoDriverObj::ReadProjection(mrc::CProjection*& projection)
{
    mrc::CProjection* fromSide = nullptr;
    try {
        const char* name = GetFileName();
        if (name) {
            const std::string side = GetProjectionFileName(name);
            struct stat st;
            if (::stat(side.c_str(), &st) == 0) {
                fromSide = mrc::CProjection::CreateFromPrjFile(side.c_str());
                // The caller's pointer is replaced when a side file exists, even by null if the
                // file could not be read. Without one, a valid projection passed in is kept and
                // returned as it is.
                projection = fromSide;
            }
        }
        if (projection && projection->IsValid())
            return pxs::ePxsOk;
        // An unreadable or invalid side file is no error: the raster's own
        // definition takes its place.
        delete fromSide;
        fromSide = nullptr;
        projection = nullptr;
        mrc::SProjDefn defn;
        // The read status is returned once the projection built from defn proves valid; an invalid
        // one gives ePxsInvalidProjection whatever the read reported.
        const pxs::EPxsError read = ReadProjDefn(defn);
        auto* made = new mrc::CProjectionImpl(defn);
        if (!made->IsValid()) {
            delete made;
            return pxs::ePxsInvalidProjection;
        }
        projection = made;
        return read;
    } catch (const std::bad_alloc&) {
        // If the caller's pointer names the side-file object, it is cleared before the delete, so
        // no dangling pointer gets out.
        if (projection == fromSide)
            projection = nullptr;
        delete fromSide;
        return pxs::ePxsNoMemory;
    } catch (...) {
        if (projection == fromSide)
            projection = nullptr;
        delete fromSide;
        return pxs::ePxsInvalidProjection;
    }
}
