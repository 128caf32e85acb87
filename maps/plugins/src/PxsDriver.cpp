/*
 * Answers file-level questions by binding a short-lived driver object to the named file, and
 * supplies the behaviour that driver objects share whatever their format. Open stores the name and
 * loads a header if there is one; m_info and the tile size then feed the pyramid and tile
 * arithmetic. A missing header is no error in Open, so an object can be bound first and its raster
 * made later through CreateIfMissing. LoadHeader and Create do the format's own work.
 */
#include "PxsDriver.h"

#include <PathKit/PathKit.h>
#include <PixStore/PixImage.h>

#include <algorithm>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace {

// A driver object bound to one file for the length of a file-level call.
class PxsTemporaryObj {
public:
    PxsTemporaryObj(CDriver* driver, const char* file) : m_driver(driver)
    {
        // Made without an owning image, so DefaultPixelValue falls back on the object's own value.
        m_obj = driver->CreateDriverObj(nullptr, 0);
        if (m_obj)
            m_open = m_obj->Open(file);
    }
    ~PxsTemporaryObj()
    {
        // Goes back to the driver that made it, which decides how its objects are released.
        if (m_obj)
            m_driver->DestroyDriverObj(m_obj);
    }
    // A copy would hand the same object to DestroyDriverObj twice.
    PxsTemporaryObj(const PxsTemporaryObj&) = delete;
    PxsTemporaryObj& operator=(const PxsTemporaryObj&) = delete;
    // 53 without an object, else Open's answer.
    pxs::EPxsError status() const { return m_obj ? m_open : pxs::ePxsNotFound; }
    CDriverObj* operator->() const { return m_obj; }

private:
    CDriver* m_driver;
    CDriverObj* m_obj = nullptr;
    pxs::EPxsError m_open = pxs::ePxsOk;
};

bool pxsIsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat does not follow links, so a link whose target is gone still counts as existing and
// DestroyFiles removes it.
bool pxsExists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

pxs::EPxsError CPxsDriver::GetImageInfo(const char* file, pxs::SImageInfo* info, int* tileWidth, int* tileHeight)
{
    PxsTemporaryObj obj(this, file);
    if (obj.status() != pxs::ePxsOk)
        return obj.status();
    return obj->GetImageInfo(info, tileWidth, tileHeight);
}

pxs::EPxsError CPxsDriver::GetPyramidCount(const char* file, int* count)
{
    PxsTemporaryObj obj(this, file);
    if (obj.status() != pxs::ePxsOk)
        return obj.status();
    return obj->GetStoredPyramidCount(count, nullptr);
}

pxs::EPxsError CPxsDriver::GetPyramidLevelInfo(const char* file, int level, double* factor, TmplRect<int>* rect,
                                               int* tileWidth, int* tileHeight)
{
    PxsTemporaryObj obj(this, file);
    if (obj.status() != pxs::ePxsOk)
        return obj.status();
    return obj->GetStoredPyramidLevelInfo(level, factor, rect, tileWidth, tileHeight);
}

pxs::EPxsError CPxsDriver::CopyFiles(const char* file, const char* destination, pxs::ProgressCallback progress)
{
    pxs::EPxsError result;
    {
        PxsTemporaryObj obj(this, file);
        // A source that cannot be bound returns here, before the clean-up below, even when the
        // code is ePxsNotFound; the destination stays as it was.
        if (obj.status() != pxs::ePxsOk)
            return obj.status();
        // The surrounding block destroys the temporary object before DestroyFiles can run, which
        // then binds a new one to the destination.
        result = obj->CopyFilesTo(destination, progress);
    }
    // Only a copy that had begun leaves files to take away; a refused one
    // (18, 2, 13) must not touch what already lies at the destination.
    if (result == pxs::ePxsNotFound && destination)
        DestroyFiles(destination, progress);
    return result;
}

pxs::EPxsError CPxsDriver::GetFileList(const char* file, std::vector<std::string>* list)
{
    PxsTemporaryObj obj(this, file);
    if (obj.status() != pxs::ePxsOk)
        return obj.status();
    return obj->GetFileList(list);
}

pxs::EPxsError CPxsDriver::DestroyFiles(const char* file, pxs::ProgressCallback)
{
    // The whole list is gathered before the first deletion, since it comes from an object bound to
    // the very file that is about to go.
    std::vector<std::string> list;
    const pxs::EPxsError listed = GetFileList(file, &list);
    if (listed != pxs::ePxsOk)
        return listed;
    for (const std::string& entry : list) {
        if (!pxsExists(entry))
            continue;  // nothing of that kind was made
        const bool ok = pxsIsFolder(entry) ? PathKit::DeleteFolderTree(entry.c_str(), true)
                                           : PathKit::DeleteFileAt(entry);
        if (!ok)
            return pxs::ePxsCannotRemoveFiles;
    }
    return pxs::ePxsOk;
}

CPxsDriverObj::CPxsDriverObj(CPxsDriver* driver, CPixImage* owner) : CDriverObj(owner), m_driver(driver)
{
    // Until a header is loaded, the empty rectangle makes GetTileRange clip every request to
    // nothing, and zero channels and depth make GetBytesPerPixel answer 0.
    m_info.rect = TmplRect<int>(0, 0, 0, 0);
    m_info.channels = 0;
    m_info.depth = static_cast<pxs::EPixelChannelDepth>(0);
    m_info.colorModel = pxs::eColorUnset;
}

CPxsDriverObj::~CPxsDriverObj() = default;

bool CPxsDriverObj::HeaderExists() const
{
    // An empty file is no header: the raster library names its scratch
    // rasters by making an empty file (mkstemp) for the driver to fill.
    struct stat st;
    return !m_fileName.empty() && ::stat(m_fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

pxs::EPxsError CPxsDriverObj::EnsureHeader()
{
    // The flag is tested and the header loaded under one lock, so two threads calling this cannot
    // both find it unloaded and load it twice.
    SAutoLock guard(m_lock);
    return m_headerLoaded ? pxs::ePxsOk : LoadHeader();
}

pxs::DefaultPixel CPxsDriverObj::DefaultPixelValue() const
{
    // The owning image's value wins; m_ownDefault counts only for objects without an owner.
    return GetOwner() ? GetOwner()->GetDefaultPixel() : m_ownDefault;
}

void CPxsDriverObj::SetDefaultPixelValue(pxs::DefaultPixel value)
{
    // Kept in the object as well as passed to the owner, so both hold the same value after the
    // call.
    m_ownDefault = value;
    if (GetOwner())
        GetOwner()->SetDefaultPixel(value);
}

pxs::EPxsError CPxsDriverObj::CheckFileExists()
{
    // Tells an object that was never given a name (ePxsNoFile) from one whose header is absent or
    // empty (ePxsFileMissing).
    if (m_fileName.empty())
        return pxs::ePxsNoFile;
    return HeaderExists() ? pxs::ePxsOk : pxs::ePxsFileMissing;
}

pxs::EPxsError CPxsDriverObj::GetImageInfo(pxs::SImageInfo* info, int* tileWidth, int* tileHeight)
{
    const pxs::EPxsError loaded = EnsureHeader();
    if (loaded != pxs::ePxsOk)
        return loaded;
    if (info)
        *info = m_info;
    if (tileWidth)
        *tileWidth = m_tileWidth;
    if (tileHeight)
        *tileHeight = m_tileHeight;
    return pxs::ePxsOk;
}

pxs::EPxsError CPxsDriverObj::Open(const char* name)
{
    if (!name)
        return pxs::ePxsNullText;
    m_fileName = name;
    if (HeaderExists())
        return LoadHeader();
    return pxs::ePxsOk;
}

pxs::EPxsError CPxsDriverObj::GetImageScale(double* scale)
{
    if (scale)
        *scale = m_scale;
    return pxs::ePxsOk;
}

pxs::EPxsError CPxsDriverObj::GetPyramidCount(const TmplRect<int>* imageRect, int* count)
{
    if (!imageRect || !count)
        return pxs::ePxsBadParameter;
    long side = std::max<long>(imageRect->GetWidth(), imageRect->GetHeight());
    int levels = 0;
    // A factor of 1 would never shrink the side and the loop below would not end, so anything
    // under 2 is replaced by 2.
    const int factor = m_pyramidFactor > 1 ? m_pyramidFactor : 2;
    // The longer side decides. With factor 2, a side of 1000 goes to 500 and then 250, giving 2
    // levels; a side of 256 gives none.
    while (side > 256) {
        side /= factor;
        ++levels;
    }
    *count = levels;
    return pxs::ePxsOk;
}

pxs::EPxsError CPxsDriverObj::GetPyramidLevelGeometry(const TmplRect<int>* imageRect, int level, double* factor,
                                                      TmplRect<int>* levelRect, int* tileWidth, int* tileHeight)
{
    int count = 0;
    const pxs::EPxsError counted = GetPyramidCount(imageRect, &count);
    if (counted != pxs::ePxsOk)
        return counted;
    if (level < 0 || level >= count)
        return pxs::ePxsLevelOutOfRange;
    TmplRect<int> r = *imageRect;
    double f = 1;
    // Level 0 is already one reduction, hence "<=". Level 1 with factor 2 turns 0 to 1000 into 0
    // to 250 and gives a factor of 4. Each step drops the remainder, so 1001 also ends at 250.
    for (int i = 0; i <= level; ++i) {
        r.x0 /= m_pyramidFactor;
        r.y0 /= m_pyramidFactor;
        r.x1 /= m_pyramidFactor;
        r.y1 /= m_pyramidFactor;
        f *= m_pyramidFactor;
    }
    if (levelRect)
        *levelRect = r;
    if (tileWidth)
        *tileWidth = m_tileWidth;
    if (tileHeight)
        *tileHeight = m_tileHeight;
    if (factor)
        *factor = f;
    return pxs::ePxsOk;
}

CDriver* CPxsDriverObj::GetDriver() { return m_driver; }

// Null stands for "no name yet"; CountHighResLevels tests for it before looking for a header.
const char* CPxsDriverObj::GetFileName() { return m_fileName.empty() ? nullptr : m_fileName.c_str(); }

pxs::EPxsError CPxsDriverObj::CreateIfMissing(const pxs::SImageInfo* info, const pxs::DefaultPixel* fill,
                                              const int* tileWidth, const int* tileHeight)
{
    SAutoLock guard(m_lock);
    // Checked under the same lock as the creation, so of two threads sharing this object only one
    // creates. An existing header is kept without comparing it with the arguments.
    if (HeaderExists())
        return pxs::ePxsOk;
    return Create(info, fill, tileWidth, tileHeight);
}

pxs::EPxsError CPxsDriverObj::EndWrite() { return pxs::ePxsOk; }

pxs::EPxsError CPxsDriverObj::SetTileSize(int width, int height)
{
    // Taken unchecked; GetTileRange and GetTilesInRect refuse sizes of zero or less when they are
    // used.
    m_tileWidth = width;
    m_tileHeight = height;
    return pxs::ePxsOk;
}

pxs::EPxsError CPxsDriverObj::GetTileRange(const TmplRect<int>* rect, TmplRect<int>* tiles)
{
    if (m_tileWidth <= 0 || m_tileHeight <= 0)
        return pxs::ePxsNotInitialised;
    if (!rect || !tiles)
        return pxs::ePxsBadParameter;
    TmplRect<int> r = *rect;
    const TmplRect<int>& image = m_info.rect;
    r.x0 = std::max(r.x0, image.x0);
    r.y0 = std::max(r.y0, image.y0);
    r.x1 = std::min(r.x1, image.x1);
    r.y1 = std::min(r.y1, image.y1);
    // A request outside the image becomes all zeros, which the divisions below turn into the empty
    // range 0 to 0 instead of a reversed one.
    if (r.x0 >= r.x1 || r.y0 >= r.y1)
        r.x0 = r.y0 = r.x1 = r.y1 = 0;
    // Start rounds down and end rounds up, with the end exclusive. For tiles 256 wide, pixels 300
    // to 600 give 300 / 256 = 1 and 855 / 256 = 3, so columns 1 and 2.
    r.x0 /= m_tileWidth;
    r.y0 /= m_tileHeight;
    r.x1 = (r.x1 + m_tileWidth - 1) / m_tileWidth;
    r.y1 = (r.y1 + m_tileHeight - 1) / m_tileHeight;
    *tiles = r;
    return pxs::ePxsOk;
}

pxs::EPxsError CPxsDriverObj::GetTilesInRect(const TmplRect<int>* rect, std::vector<TmplPoint<long>>* tiles)
{
    if (m_tileWidth <= 0 || m_tileHeight <= 0)
        return pxs::ePxsNotInitialised;
    if (!tiles)
        return pxs::ePxsBadParameter;
    TmplRect<int> range;
    const pxs::EPxsError ranged = GetTileRange(rect, &range);
    if (ranged != pxs::ePxsOk)
        return ranged;
    // Cleared only once the range is known, so on an error the caller's list is unchanged. An
    // empty range gives an empty list and ePxsOk.
    tiles->clear();
    // Tiles come row by row, with x running fastest.
    for (long y = range.y0; y < range.y1; ++y)
        for (long x = range.x0; x < range.x1; ++x)
            tiles->emplace_back(x, y);
    return pxs::ePxsOk;
}

// The numeric value of the depth counts as bytes per channel: 4 channels of depth 2 make 8 bytes.
int CPxsDriverObj::GetBytesPerPixel() { return static_cast<int>(m_info.depth) * m_info.channels; }

pxs::EPxsError CPxsDriverObj::EnsureFolder()
{
    std::string folder;
    if (!PathKit::SplitPath(m_fileName, &folder, nullptr))
        return pxs::ePxsNotFound;
    if (!pxsIsFolder(folder))
        PathKit::CreateDirectoryTree(folder);
    // Success is judged by the folder being there, not by the result of creating it, so one made
    // by another process in the meantime is accepted.
    return pxsIsFolder(folder) ? pxs::ePxsOk : pxs::ePxsCannotWrite;
}

pxs::EPxsError CPxsDriverObj::CheckCopyTarget(const char* destination)
{
    if (m_fileName.empty())
        return pxs::ePxsNoFile;
    if (!HeaderExists())
        return pxs::ePxsFileMissing;
    std::string mine, theirs;
    PathKit::SplitExtension(m_fileName, nullptr, &mine);
    // A null destination is treated as a name without extension, so it is refused unless the
    // source has none either.
    PathKit::SplitExtension(destination ? destination : "", nullptr, &theirs);
    // The extensions must be equal as text. This refusal and the two above differ from
    // ePxsNotFound, so passing them on does not make CPxsDriver::CopyFiles clear the destination.
    return mine == theirs ? pxs::ePxsOk : pxs::ePxsIncompatible;
}
