/*
 * Keeps a base image and its ordered list of reduced levels together, so that saving, copying and
 * settings reach both. Copies of a source share one CRasterSourceShared block, and the raw list
 * and mutex pointers in each copy lead into it. Levels are made by _LoadPyramid or _CreatePyramid,
 * which need a driver object and go through MakePyrImage and SetupImageStructure. Copy reads from
 * the base image or a fitting level, then has the destination rebuild its levels in UpdatePyramid,
 * each from the one before. The mutex covers the lock flag, Release and the destructor; Copy and
 * UpdatePyramid run without it.
 */
#include <PixStore/RasterSource.h>

#include <PixStore/BufferMemoryMgr.h>
#include <PixStore/Driver.h>
#include <PixStore/DriverMgr.h>
#include <PixStore/DriverObj.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/ImageTilizer.h>
#include <PixStore/PixImage.h>
#include <PixStore/PixStore.h>
#include <PixStore/TileBufferMgr.h>

#include <cmath>
#include <cstdio>
#include <iterator>

// What copies of one source hold together: base image, pyramid and mutex,
// ended with the last copy.
struct CRasterSourceShared {
    // Owned here: the image given to the CRasterSource constructor is deleted with this block or
    // earlier by Release, so the caller must not delete it.
    CPixImage* image = nullptr;
    CPyrImageList pyramid;
    std::recursive_mutex mutex;

    ~CRasterSourceShared()
    {
        // False keeps the files of the levels on disk; just the objects in memory go.
        pyramid.Release(false);
        delete image;
    }
};

// --- CPyrImageList ---------------------------------------------------------

CPyrImageList::CPyrImageList() = default;

// The map holds plain pointers, so images still in it are not deleted here. The owner of the list
// has to call Release first.
CPyrImageList::~CPyrImageList() = default;

CPixImage* CPyrImageList::GetPyrImage(int index, int* factor) const
{
    if (index < 0 || index >= GetPyrCount())
        return nullptr;
    auto it = std::next(m_levels.begin(), index);
    if (factor)
        *factor = static_cast<int>(it->first);
    return it->second;
}

// Factors are computed doubles, so they are matched within 0.001 instead of exactly: a request for
// 4.0004 finds the level stored at 4.0.
CPixImage* CPyrImageList::GetPyrImage(double factor) const
{
    for (const auto& level : m_levels)
        if (std::fabs(level.first - factor) < 0.001)
            return level.second;
    return nullptr;
}

// Gives the first level whose factor is not below the one asked for, without the tolerance of
// GetPyrImage. With levels 2, 4 and 8, asking for 3 gives 4 and asking for 9 gives the end
// iterator.
CPyrImageList::iterator CPyrImageList::GetPyrImageIterator(double factor) { return m_levels.lower_bound(factor); }

// The list takes ownership on success. If the factor is already present, the stored level stays,
// the end iterator comes back and the image passed in still belongs to the caller.
CPyrImageList::iterator CPyrImageList::Insert(double factor, CPixImage* image)
{
    const auto done = m_levels.emplace(factor, image);
    return done.second ? done.first : m_levels.end();
}

void CPyrImageList::Release(bool deleteFiles)
{
    for (auto& level : m_levels) {
        // Files have to go first, since the driver object that removes them is reached through the
        // image deleted next.
        if (deleteFiles && level.second && level.second->GetDriverObj())
            level.second->GetDriverObj()->RemoveFiles();
        delete level.second;
    }
    // Clearing drops the pointers just deleted, so the list can be filled again or released twice.
    m_levels.clear();
}

// --- construction ----------------------------------------------------------

CRasterSource::CRasterSource(CPixImage* image) : m_shared(std::make_shared<CRasterSourceShared>())
{
    InitCommon();
    m_shared->image = image;
    m_pImage = image;
}

// Sets the defaults and points the list and mutex pointers into the shared block, making that
// block if there is none yet. Every other method relies on both pointers being set.
void CRasterSource::InitCommon()
{
    m_locked = false;
    m_pyramidStep = 2;
    // Multiplies the requested factor in _ChooseImageByFactor; a value above 1.0 lets coarser
    // levels be chosen.
    m_factorBias = 1.0;
    m_pyramidLocked = false;
    m_pyramidAlgorithm = pxs::ePyrWeighted;
    m_referenceCount = 0;
    if (!m_shared)
        m_shared = std::make_shared<CRasterSourceShared>();
    m_pPyrList = &m_shared->pyramid;
    m_pMutex = &m_shared->mutex;
}

// The copied list and mutex pointers stay valid because m_shared is copied with them and keeps the
// block alive. Lock flags, step, bias and algorithm are values of their own in each copy, so
// locking one copy does not lock another.
CRasterSource::CRasterSource(const CRasterSource& other)
    : m_locked(other.m_locked),
      m_pPyrList(other.m_pPyrList),
      m_pImage(other.m_pImage),
      m_pyramidStep(other.m_pyramidStep),
      m_factorBias(other.m_factorBias),
      m_pyramidLocked(other.m_pyramidLocked),
      m_pyramidAlgorithm(other.m_pyramidAlgorithm),
      m_referenceCount(other.m_referenceCount),
      m_pMutex(other.m_pMutex),
      m_levelOptionKey(other.m_levelOptionKey),
      m_shared(other.m_shared)
{
}

CRasterSource& CRasterSource::operator=(const CRasterSource& other)
{
    if (this == &other)
        return *this;
    m_locked = other.m_locked;
    m_pPyrList = other.m_pPyrList;
    m_pImage = other.m_pImage;
    m_pyramidStep = other.m_pyramidStep;
    m_factorBias = other.m_factorBias;
    m_pyramidLocked = other.m_pyramidLocked;
    m_pyramidAlgorithm = other.m_pyramidAlgorithm;
    m_referenceCount = other.m_referenceCount;
    m_pMutex = other.m_pMutex;
    m_levelOptionKey = other.m_levelOptionKey;
    // Comes last because letting go of the old block may delete its image and levels; by now no
    // member of this object points into it.
    m_shared = other.m_shared;
    return *this;
}

CRasterSource::~CRasterSource()
{
    // The shared parts end with the last copy; their mutex ends with them,
    // so it is not held while they go.
    std::shared_ptr<CRasterSourceShared> shared;
    {
        std::lock_guard<std::recursive_mutex> hold(*m_pMutex);
        shared.swap(m_shared);
    }
}

void CRasterSource::Release(bool deleteFiles)
{
    // As sole holder this deletes the image and the levels but keeps the shared block itself, so
    // m_pPyrList and m_pMutex stay usable afterwards. While other copies exist, files stay on disk
    // even with deleteFiles set.
    std::lock_guard<std::recursive_mutex> hold(*m_pMutex);
    // Copies still hold the parts: this one only lets go of its share.
    if (m_shared.use_count() > 1) {
        m_pImage = nullptr;
        return;
    }
    if (m_shared->image) {
        if (deleteFiles && m_shared->image->GetDriverObj())
            m_shared->image->GetDriverObj()->RemoveFiles();
        delete m_shared->image;
        m_shared->image = nullptr;
    }
    // Later calls test this pointer to find that there is no image, so it must not outlive the
    // object it pointed to.
    m_pImage = nullptr;
    ReleasePyramid(deleteFiles);
}

// --- virtual operations ----------------------------------------------------

pxs::EPxsError CRasterSource::Execute(const char*, int* reference, pxs::ProgressCallback)
{
    // The base class runs no operations; the output is still set to 0 so that the caller does not
    // read an unset value.
    if (reference)
        *reference = 0;
    return pxs::ePxsNotSupported;
}

pxs::EPxsError CRasterSource::Save(pxs::ProgressCallback progress)
{
    if (!m_pImage)
        return pxs::ePxsNoFile;
    pxs::EPxsError error = m_pImage->SaveToDisk(nullptr, progress);
    if (error != pxs::ePxsOk)
        return error;
    // Levels are saved one by one just when the driver keeps them apart from the base image. With
    // an internal pyramid, or without a driver object, saving ends with the base.
    if (m_pPyrList->GetPyrCount() == 0 || !m_pImage->GetDriverObj() || m_pImage->GetDriverObj()->HasInternalPyramid())
        return pxs::ePxsOk;
    for (auto it = m_pPyrList->Begin(); it != m_pPyrList->End(); ++it) {
        error = it->second->SaveToDisk(nullptr, progress);
        if (error != pxs::ePxsOk)
            return error;
    }
    return pxs::ePxsOk;
}

int CRasterSource::UnloadData()
{
    {
        // The inner block gives up the mutex once the flag is set, so another thread can ask for
        // the lock state while the unloading runs.
        std::lock_guard<std::recursive_mutex> hold(*m_pMutex);
        m_locked = true;
    }
    const int left = (m_pImage ? m_pImage->UnloadData() : 0) + UnloadPyramid();
    UnLockRasterSource();
    return left;
}

void CRasterSource::SetDefaultPixel(pxs::DefaultPixel value)
{
    // Only the base value is compared, which is enough as long as the levels carry the same one.
    // MakePyrImage sets it on new levels and the loop below keeps them in step.
    if (!m_pImage || m_pImage->GetDefaultPixel().i == value.i)
        return;
    m_pImage->SetDefaultPixel(value);
    for (auto it = m_pPyrList->Begin(); it != m_pPyrList->End(); ++it)
        it->second->SetDefaultPixel(value);
}

bool CRasterSource::SetDirectToFile(bool direct)
{
    if (!m_pImage)
        return false;
    // The mode of the base image decides: if it already matches, the levels are not asked.
    if (m_pImage->IsDirectToFile() == direct)
        return true;
    if (!m_pImage->SetDirectToFile(direct))
        return false;
    for (auto it = m_pPyrList->Begin(); it != m_pPyrList->End(); ++it)
        if (!it->second->SetDirectToFile(direct))
            return false;
    return true;
}

bool CRasterSource::IsDirectToFile() const { return m_pImage && m_pImage->IsDirectToFile(); }

int CRasterSource::_GetPyrCount(bool) const { return m_pPyrList->GetPyrCount(); }

CPixImage* CRasterSource::_GetPyramidImage(int index, int* factor, pxs::EPxsError* error) const
{
    CPixImage* image = m_pPyrList->GetPyrImage(index, factor);
    if (error)
        *error = image ? pxs::ePxsOk : pxs::ePxsNotFound;
    return image;
}

CPixImage* CRasterSource::_GetPyramidImageByFactor(double factor, pxs::EPxsError* error) const
{
    CPixImage* image = m_pPyrList->GetPyrImage(factor);
    if (error)
        *error = image ? pxs::ePxsOk : pxs::ePxsNotFound;
    return image;
}

// Walks up the levels and keeps the last one whose factor is strictly below the biased request, so
// at a bias of 1.0 the result has at least the detail needed. With levels 2, 4 and 8, a factor of
// 5 gives level 4, a factor of 4 gives level 2, and 1.5 gives the base image with *chosen at 1.0.
CPixImage* CRasterSource::_ChooseImageByFactor(double factor, double* chosen, pxs::EPxsError* error) const
{
    CPixImage* image = m_pImage;
    double at = 1.0;
    for (auto it = m_pPyrList->Begin(); it != m_pPyrList->End(); ++it) {
        if (!(it->first < m_factorBias * factor))
            break;
        image = it->second;
        at = it->first;
    }
    if (chosen)
        *chosen = at;
    if (error)
        *error = pxs::ePxsOk;
    return image;
}

void CRasterSource::ReleasePyramid(bool deleteFiles) { m_pPyrList->Release(deleteFiles); }

int CRasterSource::UnloadPyramid()
{
    int left = 0;
    for (auto it = m_pPyrList->Begin(); it != m_pPyrList->End(); ++it)
        left += it->second->UnloadData();
    return left;
}

// --- locks and accessors ---------------------------------------------------

pxs::EPxsError CRasterSource::LockRasterSource()
{
    // The lock is a flag, not a counter: a second call gets ePxsAlreadyLocked, and a single unlock
    // ends it. The mutex is held just for the test and the change, not for as long as the source
    // is locked.
    std::lock_guard<std::recursive_mutex> hold(*m_pMutex);
    if (m_locked)
        return pxs::ePxsAlreadyLocked;
    m_locked = true;
    return pxs::ePxsOk;
}

// Unlocking a source that is not locked succeeds without looking at the driver. Otherwise a
// writable driver object is required, and on either error the flag stays set.
pxs::EPxsError CRasterSource::UnLockRasterSource()
{
    std::lock_guard<std::recursive_mutex> hold(*m_pMutex);
    if (!m_locked)
        return pxs::ePxsOk;
    CDriverObj* obj = GetDriverObj();
    if (!obj)
        return pxs::ePxsNoFile;
    if (!obj->IsWritable())
        return pxs::ePxsNotWritable;
    m_locked = false;
    return pxs::ePxsOk;
}

bool CRasterSource::IsRasterSourceLocked() const
{
    std::lock_guard<std::recursive_mutex> hold(*m_pMutex);
    return m_locked;
}

pxs::EPxsError CRasterSource::LockPyramid()
{
    // While set, both UpdatePyramid overloads refuse to run and Copy leaves the levels of this
    // source as they are.
    m_pyramidLocked = true;
    return pxs::ePxsOk;
}

pxs::EPxsError CRasterSource::UnLockPyramid()
{
    m_pyramidLocked = false;
    return pxs::ePxsOk;
}

// The pointer leads into data the image hands out by reference, so it must not be kept past
// Release.
const TmplRect<int>* CRasterSource::GetImageRect() const { return m_pImage ? &m_pImage->GetImageRect() : nullptr; }

CDriverObj* CRasterSource::GetDriverObj() const { return m_pImage ? m_pImage->GetDriverObj() : nullptr; }

const char* CRasterSource::GetUrl() const { return m_pImage ? m_pImage->GetFileName() : nullptr; }

const char* CRasterSource::GetOptions() const
{
    CDriverObj* obj = GetDriverObj();
    return obj ? obj->GetOptions() : nullptr;
}

const char* CRasterSource::GetOption(const char* key) const
{
    CDriverObj* obj = GetDriverObj();
    return obj ? obj->GetOption(key) : nullptr;
}

pxs::DefaultPixel CRasterSource::GetDefaultPixel() const
{
    return m_pImage ? m_pImage->GetDefaultPixel() : pxs::DefaultPixel{0};
}

pxs::EPxsError CRasterSource::GetFileList(std::vector<std::string>* list) const
{
    CDriverObj* obj = GetDriverObj();
    // A driver object can only come from an image, so m_pImage is known to be set once obj is.
    if (!obj || !m_pImage->GetFileName())
        return pxs::ePxsNoFile;
    return obj->GetFileList(list);
}

pxs::EPxsError CRasterSource::ReadRect(const TmplRect<int>& rect, void* buffer, int stride,
                                       pxs::ProgressCallback progress) const
{
    return m_pImage ? m_pImage->ReadRect(rect, buffer, stride, progress) : pxs::ePxsBadParameter;
}

pxs::EPxsError CRasterSource::WriteRect(const TmplRect<int>& rect, void* buffer, int stride,
                                        pxs::ProgressCallback progress)
{
    return m_pImage ? m_pImage->WriteRect(rect, buffer, stride, progress) : pxs::ePxsBadParameter;
}

// --- copies ----------------------------------------------------------------

double CRasterSource::ComputeInvResizeFactor(const CPixImage* src, const CPixImage* dst,
                                             const TmplRect<double>* srcRect, const TmplRect<int>* dstRect)
{
    // Null rectangles stand for the whole image. The smaller of the two ratios is returned, so a
    // level chosen by it is not too coarse in either direction: 1000 by 600 pixels into 250 by 200
    // gives min(4, 3) = 3.
    const TmplRect<int>& si = src->GetImageRect();
    const TmplRect<double> s = srcRect ? *srcRect : TmplRect<double>(si.x0, si.y0, si.x1, si.y1);
    const TmplRect<int> d = dstRect ? *dstRect : dst->GetImageRect();
    const double sw = s.GetWidth();
    const double sh = s.GetHeight();
    const double dw = d.GetWidth();
    const double dh = d.GetHeight();
    if (sw == dw && sh == dh)
        return 1.0;
    return std::min(sw / dw, sh / dh);
}

// Takes one of three ways by the reduction factor f: a direct copy from the base, a direct copy
// from a level that matches f, or a resize from the nearest finer image. srcRect is given in base
// pixels throughout and is scaled down when a level is read.
pxs::EPxsError CRasterSource::_Copy(CPixImage* dst, const TmplRect<double>* srcRect, const TmplRect<int>* dstRect,
                                    pxs::EInterpolation interpolation, const CRasterSource* reference, CPixImage* aux,
                                    pxs::ProgressCallback progress) const
{
    if (!dst)
        return pxs::ePxsNoDestination;
    if (reference || aux)
        return pxs::ePxsNotSupported;
    if (!m_pImage)
        return pxs::ePxsBadParameter;
    const double f = ComputeInvResizeFactor(m_pImage, dst, srcRect, dstRect);
    const TmplPoint<long> at(dstRect ? dstRect->x0 : 0, dstRect ? dstRect->y0 : 0);
    if (f == 1.0) {
        TmplRect<int> whole = m_pImage->GetImageRect();
        // The casts cut off fractions, so a source edge at 10.7 is read from pixel 10.
        if (srcRect)
            whole = TmplRect<int>(static_cast<int>(srcRect->x0), static_cast<int>(srcRect->y0),
                                  static_cast<int>(srcRect->x1), static_cast<int>(srcRect->y1));
        return m_pImage->Copy(&whole, dst, &at, progress);
    }
    const TmplRect<int>& bi = m_pImage->GetImageRect();
    TmplRect<double> s = srcRect ? *srcRect : TmplRect<double>(bi.x0, bi.y0, bi.x1, bi.y1);
    const CPixImage* from = m_pImage;
    // Levels only help when shrinking; for f below 1 the base image has the most detail and is
    // resized directly.
    if (m_pPyrList->GetPyrCount() > 0 && f > 1) {
        double factor = 1.0;
        if (CPixImage* exact = _GetPyramidImageByFactor(f, nullptr)) {
            from = exact;
            // The lookup returns just the image, so its stored factor is searched for here; it may
            // differ from f by up to 0.001. At factor 4, source columns 400 to 800 become level
            // columns 100 to 200.
            for (auto it = m_pPyrList->Begin(); it != m_pPyrList->End(); ++it)
                if (it->second == exact)
                    factor = it->first;
            const TmplRect<int> level(static_cast<int>(s.x0 / factor), static_cast<int>(s.y0 / factor),
                                      static_cast<int>(s.x1 / factor), static_cast<int>(s.y1 / factor));
            return from->Copy(&level, dst, &at, progress);
        }
        from = _ChooseImageByFactor(f, &factor, nullptr);
        if (from != m_pImage) {
            // The resize must do only what the level has not done yet. With f = 5 and level 4
            // chosen, a source width of 1000 becomes 250, and shrinking that to 200 leaves a ratio
            // of 1.25.
            s.x0 /= factor;
            s.y0 /= factor;
            s.x1 /= factor;
            s.y1 /= factor;
        }
    }
    return SImageSupport::ImageCopyResize(from, &s, dst, dstRect, interpolation, nullptr, nullptr, progress);
}

pxs::EPxsError CRasterSource::Copy(CRasterSource* dst, const TmplRect<double>* srcRect, const TmplRect<int>* dstRect,
                                   pxs::EInterpolation interpolation, const CRasterSource* reference,
                                   CRasterSource* aux, pxs::ProgressCallback progress) const
{
    if (!dst)
        return pxs::ePxsNoDestination;
    pxs::EPxsError error = _Copy(dst->m_pImage, srcRect, dstRect, interpolation, reference,
                                 aux ? aux->m_pImage : nullptr, progress);
    // The lock is tested first because UpdatePyramid would answer ePxsPyramidLocked and turn a
    // good copy into an error. A null dstRect updates the levels over the whole image.
    if (error == pxs::ePxsOk && !dst->m_pyramidLocked)
        error = dst->UpdatePyramid(dstRect, progress);
    if (error == pxs::ePxsOk && aux && !aux->m_pyramidLocked)
        error = aux->UpdatePyramid(dstRect, progress);
    return error;
}

// --- pyramid ---------------------------------------------------------------

int CRasterSource::PyramidBlockSize(std::uint64_t budgetBytes, int pixelBytes)
{
    // Keeps a zero or negative pixel size out of the unsigned division below.
    if (pixelBytes <= 0)
        return 1;
    // Finds the largest power of two, from 1 to 4096, whose square fits a fifth of the pixels the
    // budget holds. For 104857600 bytes and 3 bytes per pixel that is 6990506 pixels, a side of
    // 2643 and a block of 2048. A budget too small for one pixel still gives 1, so the walk over
    // the blocks can advance.
    const std::uint64_t perBlock = budgetBytes / static_cast<std::uint64_t>(pixelBytes) / 5;
    const auto side = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(perBlock)));
    int block = 1;
    while (block < 4096 && static_cast<std::uint64_t>(block) * 2 <= side)
        block *= 2;
    return block;
}

namespace {

// Integer division cuts toward zero, which would round negative values up, so they take a branch
// of their own: with step 2, 5 gives 4 and -3 gives -4.
int sourceFloorTo(int v, int step) { return v >= 0 ? v / step * step : -((-v + step - 1) / step) * step; }

// Rounding up is rounding the negated value down: with step 2, 5 gives 6 and -3 gives -2.
int sourceCeilTo(int v, int step) { return -sourceFloorTo(-v, step); }

// Grows the rectangle outward to multiples of step, so dividing its edges by step leaves no
// remainder. With step 2, 3 to 9 becomes 2 to 10.
TmplRect<int> sourceAligned(const TmplRect<int>& r, int step)
{
    TmplRect<int> a = r;
    a.x0 = sourceFloorTo(r.x0, step);
    a.y0 = sourceFloorTo(r.y0, step);
    a.x1 = sourceCeilTo(r.x1, step);
    a.y1 = sourceCeilTo(r.y1, step);
    return a;
}

}  // namespace

// Clips the changed area to the image and rebuilds the levels block by block, which bounds the
// work of each step by the memory budget. Without levels, or with an area outside the image, there
// is nothing to do and the result is ePxsOk.
pxs::EPxsError CRasterSource::UpdatePyramid(const TmplRect<int>* rect, pxs::ProgressCallback progress)
{
    if (m_pyramidLocked)
        return pxs::ePxsPyramidLocked;
    if (m_pPyrList->GetPyrCount() == 0 || !m_pImage)
        return pxs::ePxsOk;
    TmplRect<int> r = rect ? rect->Intersect(m_pImage->GetImageRect()) : m_pImage->GetImageRect();
    if (r.IsEmpty())
        return pxs::ePxsOk;
    r = sourceAligned(r, m_pyramidStep);
    const int block =
        PyramidBlockSize(CBufferMemoryMgr::Instance()->GetMemoryBudget(), m_pImage->GetPixelByteSize());
    // Blocks over the part inside the image; each block is aligned again
    // and so reaches the pixel an odd size leaves beyond the image.
    const TmplRect<int> inside = r.Intersect(m_pImage->GetImageRect());
    CImageRectizer walk(m_pImage, &inside, block, block);
    const long total = (walk.m_tiles.x1 - walk.m_tiles.x0) * (walk.m_tiles.y1 - walk.m_tiles.y0);
    long done = 0;
    TmplPoint<long> cell;
    TmplRect<int> part;
    pxs::EPxsError error = pxs::ePxsOk;
    while (walk.GetNextTile(cell, part)) {
        ++done;
        // Empty cells are skipped but still counted, so that progress reaches 100.
        if (!part.IsEmpty())
            error = UpdatePyramid(part);
        // A callback returning false cancels; blocks finished before that stay updated in the
        // levels.
        if (progress && !progress(nullptr, static_cast<double>(done) * 100.0 / static_cast<double>(total)))
            return pxs::ePxsCancelled;
        if (error != pxs::ePxsOk)
            return error;
    }
    return error;
}

// Carries one area up through all levels, each computed from the one before, so the list has to
// run from fine to coarse in steps of m_pyramidStep. Unlike the pointer overload this one neither
// clips the area nor checks for a base image; a direct caller must see to both.
pxs::EPxsError CRasterSource::UpdatePyramid(const TmplRect<int>& rect)
{
    if (m_pyramidLocked)
        return pxs::ePxsPyramidLocked;
    const int step = m_pyramidStep;
    TmplRect<int> from = sourceAligned(rect, step);
    TmplRect<int> to(from.x0 / step, from.y0 / step, from.x1 / step, from.y1 / step);
    // Images of depth ePixelDepth32F use nearest, whatever algorithm is set.
    const pxs::EPyramidAlgorithm algorithm =
        m_pImage->GetDepth() == pxs::ePixelDepth32F ? pxs::ePyrNearest : m_pyramidAlgorithm;
    CPixImage* previous = m_pImage;
    pxs::EPxsError error = pxs::ePxsOk;
    for (auto it = m_pPyrList->Begin(); it != m_pPyrList->End() && error == pxs::ePxsOk; ++it) {
        error = SImageSupport::PyrDown(previous, &from, it->second, &to, algorithm, step, nullptr);
        previous = it->second;
        // The area just written is the next source and must be aligned again. With step 2, columns
        // 5 to 11 read 4 to 12 and write 2 to 6; the next level gets 1 to 3, which grows to 0 to 4
        // and gives 0 to 2 above it.
        from = sourceAligned(to, step);
        to = TmplRect<int>(from.x0 / step, from.y0 / step, from.x1 / step, from.y1 / step);
    }
    return error;
}

namespace {

// Makes levels 0 to count - 1 with make (a member making one level) and
// inserts them, ending at the first failing level, whose code is returned.
template <class MakeLevel>
pxs::EPxsError sourceInsertLevels(CPyrImageList& list, int count, pxs::EPxsError error, MakeLevel&& make)
{
    // An error passed in keeps the loop from starting and is returned as it is, which
    // _CreatePyramid relies on. Levels inserted before a failure stay in the list.
    for (int level = 0; level < count && error == pxs::ePxsOk; ++level) {
        double factor = 0;
        CPixImage* image = make(level, factor, &error);
        if (error == pxs::ePxsOk && image) {
            list.Insert(factor, image);
        } else {
            // An image that came with an error was not inserted, so it is deleted here; a null
            // image with an ok code is reported as ePxsNotFound.
            delete image;
            if (error == pxs::ePxsOk)
                error = pxs::ePxsNotFound;
        }
    }
    return error;
}

}  // namespace

// Brings in the levels the driver reports as stored, whereas _CreatePyramid makes those the driver
// plans for the size of the image.
pxs::EPxsError CRasterSource::_LoadPyramid(const char* options)
{
    CDriverObj* obj = GetDriverObj();
    if (!obj)
        return pxs::ePxsNoFile;
    int count = 0;
    const pxs::EPxsError error = obj->GetStoredPyramidCount(&count, nullptr);
    if (error != pxs::ePxsOk)
        return error;
    return sourceInsertLevels(*m_pPyrList, count, error, [&](int level, double& factor, pxs::EPxsError* e) {
        return LoadPyrImage(level, factor, e, options);
    });
}

pxs::EPxsError CRasterSource::_CreatePyramid(const char* options)
{
    CDriverObj* obj = GetDriverObj();
    if (!obj)
        return pxs::ePxsNoFile;
    int count = 0;
    const pxs::EPxsError error = obj->GetPyramidCount(&m_pImage->GetImageRect(), &count);
    return sourceInsertLevels(*m_pPyrList, count, error, [&](int level, double& factor, pxs::EPxsError* e) {
        return CreatePyrImage(level, factor, e, options);
    });
}

CPixImage* CRasterSource::LoadPyrImage(int level, double& factor, pxs::EPxsError* error, const char* options)
{
    TmplRect<int> rect;
    int tw = 0;
    int th = 0;
    // The driver fills in factor, which goes back by reference and becomes the key of the level in
    // the list. Needs a driver object, which _LoadPyramid has checked.
    const pxs::EPxsError info = GetDriverObj()->GetStoredPyramidLevelInfo(level, &factor, &rect, &tw, &th);
    if (info != pxs::ePxsOk) {
        if (error)
            *error = info;
        return nullptr;
    }
    // A tile size of 0 from the driver means none of its own, so the level takes that of the base
    // image.
    if (tw == 0)
        tw = m_pImage->GetTileWidth();
    if (th == 0)
        th = m_pImage->GetTileHeight();
    return MakePyrImage(level, factor, rect, tw, th, options, error, true);
}

CPixImage* CRasterSource::CreatePyrImage(int level, double& factor, pxs::EPxsError* error, const char* options)
{
    TmplRect<int> rect;
    int tw = 0;
    int th = 0;
    const pxs::EPxsError info =
        GetDriverObj()->GetPyramidLevelGeometry(&m_pImage->GetImageRect(), level, &factor, &rect, &tw, &th);
    if (info != pxs::ePxsOk) {
        if (error)
            *error = info;
        return nullptr;
    }
    return MakePyrImage(level, factor, rect, tw, th, options, error, false);
}

CPixImage* CRasterSource::MakePyrImage(int level, double factor, const TmplRect<int>& rect, int tileWidth,
                                       int tileHeight, const char* options, pxs::EPxsError* error, bool keepSetupCode)
{
    std::string text = options ? options : "";
    if (level < 0 && !m_levelOptionKey.empty()) {
        if (const char* value = GetDriverObj()->GetOption(m_levelOptionKey.c_str())) {
            // Options are key=value entries parted by line breaks, so a break is added only after
            // existing text.
            if (!text.empty())
                text += "\n";
            text += m_levelOptionKey + "=" + value;
        }
    }
    CPixImage* image = CPixStore::CreateImage(rect, m_pImage, text.c_str(), tileWidth, tileHeight);
    if (!image) {
        if (error)
            *error = pxs::ePxsNotFound;
        return nullptr;
    }
    image->SetRasterSource(this);
    // No file name is passed on purpose: with one, SetupImageStructure would open it and remove
    // its files, while a level belongs to the file of the base image. That link is made below,
    // once this call has created the driver object.
    const pxs::EPxsError setup = SetupImageStructure(image, m_pImage, nullptr, text.c_str());
    image->SetDefaultPixel(m_pImage->GetDefaultPixel());
    if (image->GetDriverObj() && m_pImage->GetFileName()) {
        image->GetDriverObj()->OpenPyramidLevel(m_pImage->GetFileName(), level, factor);
        image->m_fileName = m_pImage->GetFileName();
    }
    // When loading, a failed set-up is reported and sourceInsertLevels drops the level; when
    // creating, an image that exists counts as success.
    if (error)
        *error = keepSetupCode ? setup : pxs::ePxsOk;
    return image;
}

// Prepares an image in a fixed order: driver object, then tiles, then cache. A missing driver is
// looked up by file name; with neither driver nor name the image just gets tiles and a cache.
pxs::EPxsError CRasterSource::SetupImageStructure(CPixImage* image, CDriver* driver, const char* fileName,
                                                  int tileWidth, int tileHeight, const char* options)
{
    if (!image)
        return pxs::ePxsBadParameter;
    // Set-up names go to the standard error output, as a debugger log would show them.
    if (fileName && *fileName)
        std::fprintf(stderr, "%s\n", fileName);
    const char* name = fileName;
    if (!driver && name && *name) {
        driver = CDriverMgr::GetInstance()->GetDriverByFile(name);
        if (!driver)
            return pxs::ePxsNoDriver;
    }
    CDriverObj* obj = nullptr;
    pxs::EPxsError result = pxs::ePxsOk;
    if (driver) {
        obj = driver->CreateDriverObj(image, 0);
        if (!obj)
            return pxs::ePxsNotFound;
        if (name && *name) {
            result = obj->Open(name);
            // Files already present under this name are removed before the image takes it over, so
            // the name must not be that of data to be kept.
            if (result == pxs::ePxsOk)
                result = obj->RemoveFiles();
        }
        if (result == pxs::ePxsOk) {
            image->SetDriverObj(obj);
            if (name && *name)
                image->m_fileName = name;
            obj->SetOptions(options ? options : "");
            // The image holds the driver object from here on; clearing the pointer keeps the
            // clean-up at the end from destroying it.
            obj = nullptr;
        }
    }
    if (result == pxs::ePxsOk) {
        image->InitTileStructure(image->GetDriverObj(), tileWidth, tileHeight);
        result = image->SetCache(CBufferMemoryMgr::Instance()->GetCacheFolder().c_str());
    }
    // Still set only if opening or removing files failed, so the object never reached the image
    // and has to be destroyed here.
    if (obj)
        driver->DestroyDriverObj(obj);
    return result;
}

pxs::EPxsError CRasterSource::SetupImageStructure(CPixImage* image, const CPixImage* model, const char* fileName,
                                                  const char* options)
{
    if (!image || !model)
        return pxs::ePxsBadParameter;
    CDriver* driver = model->GetDriverObj() ? model->GetDriverObj()->GetDriver() : nullptr;
    // A name without a driver on the model is refused, because the other overload would look one
    // up by file and could pick a format that differs from the model.
    if (!driver && fileName && *fileName)
        return pxs::ePxsIncompatible;
    // A tile size already set on the image wins; the model fills in each side that is missing.
    const int tw = image->GetTileWidth() > 0 ? image->GetTileWidth() : model->GetTileWidth();
    const int th = image->GetTileHeight() > 0 ? image->GetTileHeight() : model->GetTileHeight();
    return SetupImageStructure(image, driver, fileName, tw, th, options);
}
