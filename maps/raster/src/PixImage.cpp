/*
 * Holds an image as a rectangle, a pixel type, a tile manager that supplies its pixels, and an
 * optional driver object that links it to a file. Pixel access goes through the tile manager or
 * through SImageSupport, and saving sends modified tiles to the driver object. Copies share the
 * manager and driver object by reference count, and a group lists the images that came from one
 * another by copying. When the image that a shared part refers to goes away, the part is pointed
 * at a remaining copy, so leaving the group must come before the parts are let go.
 */
#include <PixStore/PixImage.h>

#include <PixStore/BufferMemoryMgr.h>
#include <PixStore/Driver.h>
#include <PixStore/DriverMgr.h>
#include <PixStore/DriverObj.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/ImageTilizer.h>
#include <PixStore/PixStore.h>
#include <PixStore/SingleTileBufferMgr.h>
#include <PixStore/TileBuffer.h>
#include <PixStore/TileBufferMgr.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

// The images that share one tile manager and driver object through copies.
struct CPixImageGroup {
    // Guards the list below, and is held while shared parts are handed from one image to another.
    std::mutex lock;
    // Plain pointers without ownership: images enter on construction and remove themselves on
    // destruction.
    std::vector<CPixImage*> images;
};

namespace {

// A driver's tile size: the next power of two, kept within 64 to 8192; 0 gives 1024.
int pixImageTileSize(int size)
{
    if (size <= 0)
        return 1024;
    int p = 1;
    while (p < size && p < 8192)
        p <<= 1;
    return std::clamp(p, 64, 8192);
}

// A driver object goes back to the driver that made it and is deleted directly when it has none.
// The null test is needed because a shared_ptr reset to null with a deleter still calls that
// deleter.
void pixImageDestroyDriverObj(CDriverObj* obj)
{
    if (!obj)
        return;
    if (CDriver* driver = obj->GetDriver())
        driver->DestroyDriverObj(obj);
    else
        delete obj;
}

}  // namespace

// A new image starts a group of its own. The other constructors come through here or join an
// existing group, so m_group can be used without a null test.
CPixImage::CPixImage() { JoinGroup(std::make_shared<CPixImageGroup>()); }

CPixImage::CPixImage(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model)
    : CPixImage()
{
    m_rect = rect;
    SetPixelType(depth, channels, model);
    // The default pixel depends on the depth, so the pixel type has to be set first.
    InitDefaultPixel();
}

CPixImage::CPixImage(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model,
                     bool placeholder)
    : CPixImage(rect, depth, channels, model)
{
    if (placeholder)
        SetTileManager(new CTileBufferMgr(this, 0, 0));
}

// Makes a tiled image that takes its pixel type and default pixel from the model, but neither its
// pixels nor its file. Without a model it becomes single-channel 8-bit grey.
CPixImage::CPixImage(const TmplRect<int>& rect, const CPixImage* model, int tileWidth, int tileHeight) : CPixImage()
{
    m_rect = rect;
    if (model) {
        SetPixelType(model->m_depth, model->m_channels, model->m_colorModel);
        SetDefaultPixel(model->GetDefaultPixel());
    } else {
        SetPixelType(pxs::ePixelDepth8, 1, pxs::eColorGrey);
        InitDefaultPixel();
    }
    SetTileManager(new CTileBufferMgr(this, tileWidth, tileHeight));
}

// Wraps a buffer given by the caller as a single-tile image. The size must cover the rows without
// gaps: 100 x 50 pixels of 3 bytes need at least 15000 bytes.
CPixImage::CPixImage(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model,
                     void* data, int size)
    : CPixImage(rect, depth, channels, model)
{
    // Wide integers keep the size product from overflowing: 50000 x 50000 pixels are already 2.5
    // billion.
    const long long w = GetWidth();
    const long long h = GetHeight();
    const long long rowBytes = w * GetPixelByteSize();
    // A stride below the row would make rows overlap and the last ones run past the buffer.
    if (!data || w <= 0 || h <= 0 || size < 0 || static_cast<long long>(size) < rowBytes * h) {
        char text[160];
        std::snprintf(text, sizeof text, "CPixImage: a buffer of %d bytes cannot hold %lld x %lld pixels of %d bytes",
                      size, w, h, GetPixelByteSize());
        CPixStore::RaiseError(text);
        // If RaiseError returns, the image is left without a tile manager, and calls such as
        // GetTileBuffer answer ePxsNotInitialised.
        return;
    }
    SetTileManager(new CSingleTileBufferMgr(this, static_cast<int>(w), static_cast<int>(h), static_cast<char*>(data),
                                            size));
}

// Shares the pixels and does not duplicate them: both images use the same tile manager, so a
// change to a tile through one is seen through the other.
CPixImage::CPixImage(const CPixImage& other)
    : m_defaultPixel(other.GetDefaultPixel()),
      m_rect(other.m_rect),
      m_pTileMgr(other.m_pTileMgr),
      m_pDriverObj(other.m_pDriverObj),
      m_depth(other.m_depth),
      m_channels(other.m_channels),
      m_colorModel(other.m_colorModel),
      m_pRasterSource(other.m_pRasterSource),
      m_fileName(other.m_fileName),
      m_tileMgrHold(other.m_tileMgrHold),
      m_driverObjHold(other.m_driverObjHold)
{
    JoinGroup(other.m_group);
}

CPixImage::~CPixImage()
{
    // Comes first because the hand-over reads the manager and driver pointers, which are cleared
    // below.
    LeaveGroup();
    // The last holder ends the tile manager first, then the driver object.
    m_pTileMgr = nullptr;
    m_tileMgrHold.reset();
    m_pDriverObj = nullptr;
    m_driverObjHold.reset();
}

void CPixImage::JoinGroup(const std::shared_ptr<CPixImageGroup>& group)
{
    m_group = group;
    std::lock_guard<std::mutex> hold(m_group->lock);
    m_group->images.push_back(this);
}

void CPixImage::LeaveGroup()
{
    std::lock_guard<std::mutex> hold(m_group->lock);
    auto& images = m_group->images;
    // This image is removed before the loop, so a shared part cannot be handed back to it.
    images.erase(std::remove(images.begin(), images.end(), this), images.end());
    // Parts made for this image go on serving a copy that still holds them.
    for (CPixImage* other : images) {
        // The first sharing copy takes the part over; after that GetImage no longer equals this,
        // and the remaining copies are passed by.
        if (m_pTileMgr && other->m_pTileMgr == m_pTileMgr && m_pTileMgr->GetImage() == this)
            m_pTileMgr->SetImage(other);
        if (m_pDriverObj && other->m_pDriverObj == m_pDriverObj && m_pDriverObj->GetOwner() == this)
            m_pDriverObj->SetOwner(other);
    }
}

// Gives this image another manager, or none for null, and takes ownership of it. Copies that share
// the old manager keep it.
void CPixImage::SetTileManager(CTileBufferMgr* manager)
{
    // Resetting the holder with the pointer it already owns would delete the manager and then keep
    // the dead pointer.
    if (manager == m_pTileMgr)
        return;
    {
        // The lock ends with this block, so an old manager that loses its last holder is destroyed
        // outside it.
        std::lock_guard<std::mutex> hold(m_group->lock);
        for (CPixImage* other : m_group->images)
            if (other != this && m_pTileMgr && other->m_pTileMgr == m_pTileMgr && m_pTileMgr->GetImage() == this)
                m_pTileMgr->SetImage(other);
    }
    m_pTileMgr = manager;
    m_tileMgrHold.reset(manager);
}

// Works as SetTileManager does, but the owner is what moves to another copy, and the object is
// ended through its driver.
void CPixImage::SetDriverObj(CDriverObj* obj)
{
    if (obj == m_pDriverObj)
        return;
    {
        std::lock_guard<std::mutex> hold(m_group->lock);
        for (CPixImage* other : m_group->images)
            if (other != this && m_pDriverObj && other->m_pDriverObj == m_pDriverObj &&
                m_pDriverObj->GetOwner() == this)
                m_pDriverObj->SetOwner(other);
    }
    m_pDriverObj = obj;
    m_driverObjHold.reset(obj, pixImageDestroyDriverObj);
}

void CPixImage::SetPixelType(pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model)
{
    m_depth = depth;
    m_channels = channels;
    m_colorModel = model;
}

// Brings the image back to an untyped state with no channels, tiles or file. The tile manager is
// let go before the driver object, in the same order as in the destructor.
void CPixImage::InitCommon()
{
    m_pRasterSource = nullptr;
    SetTileManager(nullptr);
    SetDriverObj(nullptr);
    SetPixelType(pxs::ePixelDepth8, 0, pxs::eColorUnset);
    SetDefaultPixelInt(0);
}

// Sets the value that stands for an unset pixel: -32767 for 16-bit and float data, and 0 for other
// depths.
void CPixImage::InitDefaultPixel()
{
    if (m_depth == pxs::ePixelDepth32F)
        SetDefaultPixelFloat(-32767.0f);
    else if (m_depth == pxs::ePixelDepth16)
        SetDefaultPixelInt(-32767);
    else
        SetDefaultPixelInt(0);
}

// Replaces the tile manager, so pixels held by the old one are lost to this image. The driver
// object is given the same tile size, so file and memory agree on the tile grid.
pxs::EPxsError CPixImage::InitTileStructure(CDriverObj* obj, int tileWidth, int tileHeight)
{
    SetTileManager(new CTileBufferMgr(this, tileWidth, tileHeight));
    if (obj)
        obj->SetTileSize(tileWidth, tileHeight);
    return pxs::ePxsOk;
}

// Gives the tile manager a scratch file in the cache folder. It needs a tile manager, a cache
// driver and a configured folder, and each missing one has its own error code.
pxs::EPxsError CPixImage::SetCache(const char*)
{
    if (!m_pTileMgr)
        return pxs::ePxsNotApplicable;
    CDriver* cache = CPixStore::GetCacheDriver();
    if (!cache)
        return pxs::ePxsNoCacheDriver;
    std::string folder = CBufferMemoryMgr::Instance()->GetCacheFolder();
    if (folder.empty())
        return pxs::ePxsCacheFolder;
    if (folder.back() != '/')
        folder += '/';
    // A name of our own, made at once with 0600 in the cache folder: no
    // working-folder switch, no race with another image or process.
    std::string path = folder + "pxs_XXXXXX";
    // mkstemp writes the final name over the X characters, so it needs a writable buffer that ends
    // in a zero byte.
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return pxs::ePxsCacheFolder;
    ::close(fd);
    path.assign(name.data());
    CDriverObj* obj = cache->CreateDriverObj(this, 0);
    if (!obj) {
        ::unlink(path.c_str());
        // The scratch file already exists at this point, so it is removed before giving up.
        return pxs::ePxsNoDriver;
    }
    obj->Open(path.c_str());
    // The scratch raster keeps the image's tiles, one file tile a tile.
    obj->SetTileSize(GetTileWidth(), GetTileHeight());
    m_pTileMgr->SetCacheDriverObj(obj);
    return pxs::ePxsOk;
}

void CPixImage::Release()
{
    SetTileManager(nullptr);
    SetDriverObj(nullptr);
}

int CPixImage::UnloadData() { return m_pTileMgr ? m_pTileMgr->Unload() : 0; }

// Writes the modified tiles that the rectangle touches, or those of the whole image for null, and
// creates the file first if needed. It stops at the first error.
pxs::EPxsError CPixImage::SaveToDisk(const TmplRect<int>* rect, pxs::ProgressCallback)
{
    if (!m_pDriverObj)
        return pxs::ePxsNotWritten;
    if (!m_pDriverObj->IsWritable())
        return pxs::ePxsNotWritable;
    if (!m_pTileMgr)
        return pxs::ePxsNotInitialised;
    const pxs::SImageInfo info = GetImageInfo();
    const pxs::DefaultPixel zero{0};
    pxs::EPxsError result = m_pDriverObj->CreateIfMissing(&info, &zero, nullptr, nullptr);
    if (result != pxs::ePxsOk)
        return result;
    CImageTilizer tiles(this, rect);
    TmplPoint<long> tile;
    TmplRect<int> part;
    while (result == pxs::ePxsOk && tiles.GetNextTile(tile, part)) {
        const int c = static_cast<int>(tile.x);
        const int r = static_cast<int>(tile.y);
        bool modified = false;
        bool cached = false;
        // A tile that the manager has no flags for has nothing to save.
        if (!m_pTileMgr->GetTileFlags(c, r, &modified, &cached))
            continue;
        if (modified) {
            CTileBuffer* buffer = nullptr;
            result = GetTileBuffer(tile, &buffer, eGetTileRead);
            // A single-tile image can answer success with a null buffer, which must not be written
            // from.
            if (result == pxs::ePxsOk && !buffer)
                result = pxs::ePxsNoMemory;
            if (result != pxs::ePxsOk)
                break;
            // The rectangle chooses which tiles are saved, but a chosen tile is written in full,
            // because clearing its dirty flag covers the whole tile.
            TmplRect<int> whole;
            m_pTileMgr->GetTileRect(c, r, whole);
            result = m_pDriverObj->WriteTile(&whole, buffer->GetData(), buffer->GetStride());
            // Cleared after a successful write, so a tile that failed stays dirty and can be saved
            // again.
            if (result == pxs::ePxsOk)
                m_pTileMgr->SetTileDirty(c, r, false);
            // Comes before the error test so that the tile is given back on failure as well.
            m_pTileMgr->ReleaseTile(buffer);
            if (result != pxs::ePxsOk)
                break;
        }
        if (cached)
            m_pTileMgr->UncacheTile(c, r);
    }
    // Writing is ended even after a failed tile. An error from the loop takes precedence over one
    // from here.
    const pxs::EPxsError ended = m_pDriverObj->EndWrite();
    return result != pxs::ePxsOk ? result : ended;
}

// Fetches a tile, which the caller must hand back through ReleaseTileBuffer. Success does not
// promise a buffer, so callers must test the pointer too.
pxs::EPxsError CPixImage::GetTileBuffer(TmplPoint<long>& tile, CTileBuffer** buffer, EGetTileMode mode) const
{
    if (!m_pTileMgr)
        return pxs::ePxsNotInitialised;
    if (!buffer)
        return pxs::ePxsBadParameter;
    // A single-tile image answers other tiles with null and 0 (after its
    // message); a manager that stores no error means no memory. Asked only
    // on failure: the type test cost every tile taken.
    constexpr int kNoneStored = std::numeric_limits<int>::min();
    // A start value that is no real code shows whether the manager stored an error, which a plain
    // 0 could not.
    int error = kNoneStored;
    *buffer = m_pTileMgr->GetTile(static_cast<int>(tile.x), static_cast<int>(tile.y), mode, &error);
    if (*buffer)
        return pxs::ePxsOk;
    if (error == kNoneStored)
        error = IsSingleTile() ? pxs::ePxsOk : pxs::ePxsNoMemory;
    return static_cast<pxs::EPxsError>(error);
}

pxs::EPxsError CPixImage::ReleaseTileBuffer(CTileBuffer* buffer) const
{
    if (!m_pTileMgr)
        return pxs::ePxsNotInitialised;
    if (buffer)
        m_pTileMgr->ReleaseTile(buffer);
    return pxs::ePxsOk;
}

// Nothing has to be loaded beforehand in this class, so enabling succeeds at once and the two
// questions below answer true.
pxs::EPxsError CPixImage::Enable(const TmplRect<int>&, pxs::ProgressCallback) { return pxs::ePxsOk; }

bool CPixImage::IsFullyEnabled(const TmplRect<int>&) const { return true; }

bool CPixImage::HasSomethingEnabled(const TmplRect<int>&) const { return true; }

pxs::EPxsError CPixImage::Copy(const TmplRect<int>* srcRect, CPixImage* dst, const TmplPoint<long>* dstPos,
                               pxs::ProgressCallback progress) const
{
    // The two null pointers are the interval bounds, so no pixel is left out by value;
    // CopyInterval passes real ones to the same function.
    return SImageSupport::ImageCopy(this, srcRect, dst, dstPos, nullptr, nullptr, progress);
}

pxs::EPxsError CPixImage::CopyResize(const TmplRect<double>* srcRect, CPixImage* dst, const TmplRect<int>* dstRect,
                                     pxs::EInterpolation interpolation, pxs::ProgressCallback progress) const
{
    return SImageSupport::ImageCopyResize(this, srcRect, dst, dstRect, interpolation, nullptr, nullptr, progress);
}

pxs::EPxsError CPixImage::CopyResizeInterval(const TmplRect<double>* srcRect, CPixImage* dst,
                                             const TmplRect<int>* dstRect, void* low, void* high,
                                             pxs::EInterpolation interpolation, pxs::ProgressCallback progress) const
{
    return SImageSupport::ImageCopyResize(this, srcRect, dst, dstRect, interpolation, low, high, progress);
}

pxs::EPxsError CPixImage::CopyAffine(CPixImage* dst, const TmplRect<int>* dstRect, const CAffineTransform& transform,
                                     pxs::EInterpolation interpolation, pxs::ProgressCallback progress) const
{
    return SImageSupport::ImageCopyAffine(this, dst, dstRect, transform, interpolation, 1024, progress);
}

pxs::EPxsError CPixImage::CopyInterval(const TmplRect<int>* srcRect, CPixImage* dst, void* low, void* high,
                                       const TmplPoint<long>* dstPos, pxs::ProgressCallback progress) const
{
    return SImageSupport::ImageCopy(this, srcRect, dst, dstPos, low, high, progress);
}

// Opens a file as a tiled image, which the caller then owns. The driver reports the image's type
// and tile size, the image is built from that, and tile structure and driver object are tied to
// it. On failure it returns null and stores the reason if error is given.
CPixImage* CPixImage::LoadPixImage(const char* name, pxs::EPxsError* error, pxs::ProgressCallback)
{
    auto fail = [error](pxs::EPxsError code) -> CPixImage* {
        if (error)
            *error = code;
        return nullptr;
    };
    if (!name)
        return fail(pxs::ePxsNoDriver);
    const char* file = name;
    CDriver* driver = CDriverMgr::GetInstance()->GetDriverByFile(file);
    if (!driver)
        return fail(pxs::ePxsNoDriver);
    pxs::SImageInfo info;
    int tileWidth = 0;
    int tileHeight = 0;
    if (driver->GetImageInfo(file, &info, &tileWidth, &tileHeight) != pxs::ePxsOk)
        return fail(pxs::ePxsBadImageInfo);
    tileWidth = pixImageTileSize(tileWidth);
    tileHeight = pixImageTileSize(tileHeight);
    // Through the library object, so that a derived library loads its own kind.
    std::unique_ptr<CPixImage> image(
        CPixStore::CreateImage(info.rect, info.depth, info.channels, info.colorModel, nullptr));
    if (!image)
        return fail(pxs::ePxsNotFound);
    CDriverObj* obj = driver->CreateDriverObj(image.get(), 0);
    if (!obj)
        return fail(pxs::ePxsNoDriver);
    obj->Open(file);
    // From here on the image owns the driver object, so a failure in the next step frees both.
    image->SetDriverObj(obj);
    image->m_fileName = file;
    const pxs::EPxsError result = image->InitTileStructure(obj, tileWidth, tileHeight);
    if (result != pxs::ePxsOk)
        return fail(result);
    if (error)
        *error = pxs::ePxsOk;
    return image.release();
}

// Ties the image to a file through a new driver object. An image that already has a name is
// refused unless it is a single tile. The old driver object and name stay in place until the new
// object exists.
pxs::EPxsError CPixImage::SetFileName(const char* name)
{
    if (!m_fileName.empty() && !IsSingleTile())
        return pxs::ePxsNotApplicable;
    if (!name)
        return pxs::ePxsNoDriver;
    const char* file = name;
    CDriver* driver = CDriverMgr::GetInstance()->GetDriverByFile(file);
    if (!driver)
        return pxs::ePxsNoDriver;
    CDriverObj* obj = driver->CreateDriverObj(this, 0);
    if (!obj)
        return pxs::ePxsNoDriver;
    obj->Open(file);
    SetDriverObj(obj);
    m_fileName = file;
    return pxs::ePxsOk;
}

namespace {

// Tests that both corners lie within the image, whichever way its rows run. The upper edges count
// as inside because x1 and y1 lie one past the last pixel: in an image from 0 to 100, pixel 99
// gives 99 to 100 and passes, while pixel 100 gives 101 and fails.
bool pixImageHolds(const TmplRect<int>& image, const TmplRect<int>& r)
{
    const int ly = std::min(image.y0, image.y1);
    const int hy = std::max(image.y0, image.y1);
    auto inX = [&](int x) { return x >= image.x0 && x <= image.x1; };
    auto inY = [&](int y) { return y >= ly && y <= hy; };
    return inX(r.x0) && inX(r.x1) && inY(r.y0) && inY(r.y1);
}

}  // namespace

pxs::EPxsError CPixImage::ReadRect(const TmplRect<int>& rect, void* buffer, int stride,
                                   pxs::ProgressCallback progress) const
{
    if (!pixImageHolds(m_rect, rect))
        return pxs::ePxsOutside;
    return SImageSupport::ImageDataExchange(this, &rect, buffer, stride, SImageSupport::eDataRead, nullptr, nullptr,
                                            progress);
}

pxs::EPxsError CPixImage::WriteRect(const TmplRect<int>& rect, void* buffer, int stride,
                                    pxs::ProgressCallback progress)
{
    if (!pixImageHolds(m_rect, rect))
        return pxs::ePxsOutside;
    return SImageSupport::ImageDataExchange(this, &rect, buffer, stride, SImageSupport::eDataWrite, nullptr, nullptr,
                                            progress);
}

pxs::EPxsError CPixImage::GetPixel(int x, int y, void* value) const
{
    // A single pixel is handled as a rectangle of 1 x 1, so it shares the bounds test and the
    // exchange with ReadRect and WriteRect.
    const TmplRect<int> one(x, y, x + 1, y + 1);
    if (!pixImageHolds(m_rect, one))
        return pxs::ePxsOutside;
    return SImageSupport::ImageDataExchange(this, &one, value, 1, SImageSupport::eDataRead, nullptr, nullptr, nullptr);
}

pxs::EPxsError CPixImage::SetPixel(int x, int y, void* value)
{
    const TmplRect<int> one(x, y, x + 1, y + 1);
    if (!pixImageHolds(m_rect, one))
        return pxs::ePxsOutside;
    return SImageSupport::ImageDataExchange(this, &one, value, 1, SImageSupport::eDataWrite, nullptr, nullptr, nullptr);
}

// Gives direct access to the pixels of a single-tile image. Other images get null and the stride
// is not written, so test the pointer first.
char* CPixImage::GetRowDataPtr(int* stride) const
{
    const auto* single = dynamic_cast<const CSingleTileBufferMgr*>(m_pTileMgr);
    if (!single)
        return nullptr;
    if (stride)
        *stride = single->GetRowStride();
    return single->GetData();
}

// Writes one tile to the file, creating the file if it is missing. The tile's dirty flag is not
// changed here, unlike in SaveToDisk.
pxs::EPxsError CPixImage::SaveTileToDisk(CTileBuffer* buffer, pxs::ProgressCallback)
{
    if (!m_pDriverObj)
        return pxs::ePxsNotWritten;
    if (!buffer || !m_pTileMgr)
        return pxs::ePxsBadParameter;
    // Only the tile's part inside the image: an edge tile writes nothing past it.
    TmplRect<int> part;
    m_pTileMgr->GetTileRect(buffer->GetColumn(), buffer->GetRow(), part);
    const pxs::SImageInfo info = GetImageInfo();
    const pxs::DefaultPixel zero{0};
    pxs::EPxsError result = m_pDriverObj->CreateIfMissing(&info, &zero, nullptr, nullptr);
    if (result != pxs::ePxsOk)
        return result;
    result = m_pDriverObj->WriteTile(&part, buffer->GetData(), buffer->GetStride());
    if (result != pxs::ePxsOk)
        return result;
    return m_pDriverObj->EndWrite();
}

pxs::EPxsError CPixImage::GetImageScale(double& scale) const
{
    if (!m_pDriverObj)
        return pxs::ePxsNoFile;
    return m_pDriverObj->GetImageScale(&scale);
}

bool CPixImage::SetDirty(bool dirty)
{
    if (!IsSingleTile())
        return false;
    // A single-tile image has just the tile at (0, 0), and a true IsSingleTile also proves that
    // the manager is not null.
    m_pTileMgr->SetTileDirty(0, 0, dirty);
    return true;
}

// Can switch direct writing off but not on: a request for true is answered with false and changes
// nothing.
bool CPixImage::SetDirectToFile(bool direct)
{
    if (direct || !m_pDriverObj || !m_pTileMgr)
        return false;
    m_pTileMgr->SetWriteThrough(false);
    return true;
}

int CPixImage::GetTileWidth() const { return m_pTileMgr ? m_pTileMgr->GetTileWidth() : 0; }

int CPixImage::GetTileHeight() const { return m_pTileMgr ? m_pTileMgr->GetTileHeight() : 0; }

// The cast gives null for a null manager as well, so an image without tiles answers false.
bool CPixImage::IsSingleTile() const { return dynamic_cast<const CSingleTileBufferMgr*>(m_pTileMgr) != nullptr; }

bool CPixImage::IsDirectToFile() const { return m_pTileMgr && m_pTileMgr->IsWriteThrough(); }

pxs::SImageInfo CPixImage::GetImageInfo() const
{
    pxs::SImageInfo info;
    info.rect = m_rect;
    info.depth = m_depth;
    info.channels = m_channels;
    info.colorModel = m_colorModel;
    return info;
}

// Asks for the same rectangle besides the same pixel type; images of equal size at different
// positions do not match.
bool CPixImage::IsSameType(const CPixImage* other) const
{
    return other && m_rect.x0 == other->m_rect.x0 && m_rect.y0 == other->m_rect.y0 && m_rect.x1 == other->m_rect.x1 &&
           m_rect.y1 == other->m_rect.y1 && IsCompatibleImage(other);
}

// Compares the pixel type and leaves position and size aside, which suits operations that work on
// rectangles within the images.
bool CPixImage::IsCompatibleImage(const CPixImage* other) const
{
    return other && m_depth == other->m_depth && m_channels == other->m_channels &&
           m_colorModel == other->m_colorModel;
}
