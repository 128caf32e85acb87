/*
 * Draws a georeferenced raster file as a workspace layer. Create opens the file and decides
 * between a picture layer and an elevation layer by its pixel format. Draw reuses the kept picture
 * if it can; otherwise it picks a pyramid level, resamples it into the stage's projection, brings
 * it to the form the renderers need, runs them and queues the result. The layer owns its raster
 * source, and buffers pass between the steps through owning pointers, so early returns free them.
 */
#include <BurnKit/RasterLayer.h>

#include <BurnKit/DemRenderer.h>
#include <BurnKit/GeoPixImagePool.h>
#include <BurnKit/RasterOpener.h>
#include <BurnKit/Renderer.h>
#include <BurnKit/Workspace.h>

#include <MapImage/GeoImageSupport.h>
#include <MapImage/GeoImgBuffer.h>
#include <MapImage/GeoRasterSource.h>
#include <MapImage/LinearTransform.h>
#include <MapImage/MapImage.h>
#include <Mercaton/Projection.h>
#include <PathKit/PathKit.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/IppImage.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>

namespace brn {

namespace {

// Atomic, so the opener can be exchanged while another thread is creating a layer; null selects
// OpenThroughMapImage.
std::atomic<RasterOpener> gRasterOpener{nullptr};

CGeoRasterSource* OpenThroughMapImage(const char* file, pxs::EPxsError* error)
{
    return CMapImage::RasterOpen(file, nullptr, error, nullptr);
}

constexpr float kRasterNoDataHeight = -32767.0f;

// The last four characters are compared without regard to case, so "Roads.SHP" matches. A name of
// four characters or fewer, such as ".kml", does not.
bool EndsWithVectorSuffix(const char* file)
{
    if (!file)
        return false;
    const std::size_t n = std::strlen(file);
    if (n <= 4)
        return false;
    std::string tail(file + n - 4);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".kml" || tail == ".dxf" || tail == ".shp";
}

// Strips the folder and the last extension: "maps/town.v2.tif" gives "town.v2". A name that is all
// extension, such as ".tif", would end up empty, so the path is returned as given.
std::string RasterBaseName(const char* file)
{
    std::string path;
    PathKit::NormalizeSlashes(file, path);
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name.empty() ? std::string(file) : name;
}

struct RasterBufferDeleter {
    void operator()(CGeoImgBuffer* buffer) const { delete buffer; }
};
using RasterBuffer = std::unique_ptr<CGeoImgBuffer, RasterBufferDeleter>;

}  // namespace

// Returns the opener that was set before, so a caller can put it back later.
RasterOpener SetRasterOpener(RasterOpener opener) { return gRasterOpener.exchange(opener); }

CRasterLayer::CRasterLayer(CGeoRasterSource* source) : CLayer(eLayerImage), m_source(source)
{
    CLayer::InitCommon();
}

CRasterLayer::~CRasterLayer() { CMapImage::RasterClose(m_source, nullptr); }

void CRasterLayer::Destroy() { delete this; }

bool CRasterLayer::CanManage(const char* file) { return !EndsWithVectorSuffix(file); }

EErrorCode CRasterLayer::Create(CLayer** layer, const char* file)
{
    if (!layer)
        return eCantCreateLayer;
    *layer = nullptr;
    // Refused before the file is opened, which leaves these suffixes to another layer type.
    if (EndsWithVectorSuffix(file))
        return eNotOfThisKind;
    // This start value is what a null file name reports, as no opener runs then.
    pxs::EPxsError error = pxs::ePxsNoDriver;
    const RasterOpener installed = gRasterOpener.load();
    const RasterOpener opener = installed ? installed : &OpenThroughMapImage;
    CGeoRasterSource* source = file ? opener(file, &error) : nullptr;
    if (!source)
        return FromRasterResult(error);
    auto* made = new (std::nothrow) CRasterLayer(source);
    if (!made) {
        // No layer exists yet to own the source, so it must be closed here.
        CMapImage::RasterClose(source, nullptr);
        return eOutOfMemory;
    }
    made->SetName(RasterBaseName(file).c_str());
    const CGeoPixImage* base = source->GetGeoImage();
    // One channel of 32-bit floats is taken to be heights; every other format is treated as a
    // picture.
    if (base && base->GetChannelCount() == 1 && base->GetDepth() == pxs::ePixelDepth32F) {
        made->SetType(eLayerElevation);
        made->m_interpolation = pxs::eInterLinear;
        made->AddRenderer(new CDemRenderer);
    } else {
        made->m_interpolation = pxs::eInterCubic;
        made->AddRenderer(new CRasterRenderer);
    }
    *layer = made;
    return eNoError;
}

GeoRect CRasterLayer::GetBounds() const { return m_source ? m_source->GetBounds() : GeoRect(); }

// The caller's code is written only on success; on a warning it keeps its old value.
EErrorCode CRasterLayer::GetProjectionCode(int& code) const
{
    int c = 0;
    if (!m_source || m_source->GetProjectionCode(c) != pxs::ePxsOk)
        return eWarnProjectionMissing;
    code = c;
    return eNoError;
}

// The pointer is handed out even when the projection is invalid, so the return code has to be
// checked too.
EErrorCode CRasterLayer::GetProjection(const mrc::CProjection** projection) const
{
    const mrc::CProjection* p = m_source ? m_source->_GetProjection() : nullptr;
    if (projection)
        *projection = p;
    return p && p->IsValid() ? eNoError : eInvalidProj;
}

// Only the source's explicit "no projection" answer counts as missing; another failure to give a
// code does not.
EErrorCode CRasterLayer::HasProjection() const
{
    int c = 0;
    return m_source && m_source->GetProjectionCode(c) == pxs::ePxsNoProjection ? eNoProjection : eNoError;
}

// Takes over the projection: it goes to the source, or is deleted if there is none. The kept
// picture was made with the old projection, hence the invalidation.
EErrorCode CRasterLayer::SetProjection(mrc::CProjection* projection)
{
    if (!m_source) {
        delete projection;
        return eNullObject;
    }
    m_source->_SetProjection(projection);
    InvalidateLayer();
    return eNoError;
}

EErrorCode CRasterLayer::GetMaxResolution(double* resolution)
{
    if (!m_source || !m_source->GetGeoImage())
        return eNullObject;
    double sx = 0, sy = 0;
    m_source->GetGeoImage()->GetScale(&sx, &sy);
    m_source->GetBasePixelScale(&sx, &sy);
    // The larger pixel side is reported, so pixels of 2 by 3 units give 3.
    if (resolution)
        *resolution = std::max(sx, sy);
    return eNoError;
}

void CRasterLayer::SetInterpolation(int interpolation) { m_interpolation = interpolation; }

// Picks the level to resample from and sets wanted to the size of a stage pixel in the layer's
// units. The result belongs to the source and must not be deleted.
CGeoPixImage* CRasterLayer::GetScaleAndPyramidLevel(CGeoPixImage* stage, double& wanted)
{
    double sx = 0, sy = 0;
    stage->GetScale(&sx, &sy);
    wanted = std::min(sx, sy);
    const mrc::CProjection* own = m_source->_GetProjection();
    if (own && stage->GetProjection() && !stage->GetProjection()->IsTheSame(own)) {
        const GeoRect& b = stage->GetBounds();
        const double cx = (b.x0 + b.x1) / 2;
        const double cy = (b.y0 + b.y1) / 2;
        // One stage pixel at the centre of the view is converted to measure its size in the
        // layer's projection. If that fails, wanted stays in stage units.
        GeoRect pixel(cx, cy - sy, cx + sx, cy);
        if (stage->GetProjection()->ProjToProj(own, pixel))
            wanted = std::min(pixel.GetWidth(), pixel.GetHeight());
    }
    CGeoPixImage* base = m_source->GetGeoImage();
    double bx = 0, by = 0;
    base->GetScale(&bx, &by);
    // The view is at least as fine as the base image, so no reduced level could add detail.
    if (wanted <= bx)
        return base;
    const int n = m_source->_GetPyrCount(true);
    if (n < 0)
        return base;
    CGeoPixImage* chosen = nullptr;
    for (int i = 0; i <= n; ++i) {
        CGeoPixImage* level = m_source->GetPyramidImageByIndex(i, nullptr);
        if (!level)
            continue;
        chosen = level;
        double lx = 0, ly = 0;
        level->GetScale(&lx, &ly);
        // The first level whose pixels exceed wanted / 1.4 is taken. With levels of 2, 4 and 8 and
        // wanted 5, 2.8 is too small and 5.6 passes, so level 4 is used; wanted 6 goes on to level
        // 8. This relies on levels running from fine to coarse.
        if (lx * 1.4 > wanted)
            return level;
    }
    // When every level is finer than asked for, the last one found, the coarsest, is used.
    return chosen ? chosen : base;
}

CGeoImgBuffer* CRasterLayer::GetMask(CGeoPixImage* level, CGeoPixImage* stage)
{
    CGeoPixImage* cover = SGeoImageSupport::CreateTiledGeoImage(level, pxs::ePixelDepth8, 1, pxs::eColorGrey);
    if (!cover)
        return nullptr;
    cover->SetDefaultPixelInt(255);
    auto* mask = new (std::nothrow)
        CGeoImgBuffer(pxs::ePixelDepth8, 1, pxs::eColorGrey, stage->GetRasterType(), stage->GetWidth(),
                      stage->GetHeight(), *stage->GetProjection(), *stage->GetTransform(), false);
    if (mask && mask->GetGeoImage()) {
        unsigned char zero = 0;
        // Zeroed first, because the copy below leaves pixels outside the raster untouched.
        SImageSupport::FastImageSet(mask->GetGeoImage(), &zero, nullptr, pxs::eChannelAll, nullptr);
        // The remap a tolerance of -1 asks for stands in the copy's own
        // choice where the remap is not built yet.
        if (cover->CopyByPixel(mask->GetGeoImage(), nullptr, pxs::eInterNearest, -1.0, nullptr, nullptr, nullptr) ==
            pxs::ePxsNotSupported)
            cover->CopyByPixel(mask->GetGeoImage(), nullptr, pxs::eInterNearest, 0.8, nullptr, nullptr, nullptr);
    }
    delete cover;
    return mask;
}

// Makes a new four-channel picture from a three-channel or grey one, with alpha from GetMask. The
// caller owns the result and still owns work; on null, code holds the reason.
CGeoImgBuffer* CRasterLayer::ExpandToRgba(CGeoImgBuffer* work, CGeoPixImage* level, CGeoPixImage* stage,
                                          EErrorCode& code)
{
    CGeoPixImage* w = work->GetGeoImage();
    RasterBuffer out(new (std::nothrow) CGeoImgBuffer(pxs::ePixelDepth8, 4, pxs::eColorRGBA, w->GetRasterType(),
                                                      work->Width(), work->Height(), *w->GetProjection(),
                                                      *w->GetTransform(), false));
    if (!out || !out->GetGeoImage()) {
        code = eOutOfMemory;
        return nullptr;
    }
    CGeoPixImage* o = out->GetGeoImage();
    unsigned char zero[4] = {0, 0, 0, 0};
    SImageSupport::FastImageSet(o, zero, nullptr, pxs::eChannelAll, nullptr);
    if (w->GetChannelCount() == 3) {
        const pxs::EPxsError copied = w->Copy(nullptr, o, nullptr, nullptr);
        if (copied != pxs::ePxsOk) {
            code = FromRasterResult(copied);
            return nullptr;
        }
    } else {
        // Grey: the one channel in red, green and blue.
        for (pxs::EChannelSelection c : {pxs::eChannel1, pxs::eChannel2, pxs::eChannel3})
            if (IppImageCopy(w, o, nullptr, nullptr, c, nullptr, nullptr) != 0) {
                code = FromRasterResult(pxs::ePxsPrimitiveFailed);
                return nullptr;
            }
    }
    // Alpha is written last and comes from the raster's outline, not from colour, so black pixels
    // inside the raster stay visible.
    RasterBuffer mask(GetMask(level, stage));
    if (!mask) {
        code = eOutOfMemory;
        return nullptr;
    }
    if (IppImageCopy(mask->GetGeoImage(), o, nullptr, nullptr, pxs::eChannel4, nullptr, nullptr) != 0) {
        code = FromRasterResult(pxs::ePxsPrimitiveFailed);
        return nullptr;
    }
    code = eNoError;
    return out.release();
}

// Returns eNoError without queuing anything when the layer lies outside the view. Once a new
// picture is made, the first renderer result other than eNoError, warnings included, ends the draw
// and frees it.
EErrorCode CRasterLayer::Draw(CGeoImgBuffer* stageBuffer)
{
    if (!stageBuffer || !m_workspace || !m_source || !m_source->GetGeoImage())
        return eNullObject;
    CGeoPixImage* stage = stageBuffer->GetGeoImage();
    EErrorCode error = eNoError;
    const ESectStatus status = IntersectWorkSpace(stage, error);
    if (status == eSectNone)
        return error;
    // While the layer is valid, GetImageFromCache drops a picture that does not fit; an invalid
    // layer drops it unconditionally, as its content is out of date.
    if (!m_invalid) {
        if (CGeoImgBuffer* kept = GetImageFromCache(stage->GetBounds(), stage))
            return QueuePicture(kept);
    } else {
        DropKeptPicture();
    }

    double wanted = 0;
    CGeoPixImage* level = GetScaleAndPyramidLevel(stage, wanted);
    int margin = 0;
    // The widest margin any renderer asks for is added on all four sides: a 256 by 256 stage with
    // margin 2 is resampled at 260 by 260, so a renderer that reads neighbouring pixels finds real
    // data at the edges.
    for (CRenderer* renderer : *m_renderers)
        margin = std::max(margin, renderer->GetMargin());
    TmplRect<int> pixels;
    stage->ProjToBitmap(stage->GetBounds(), pixels);
    pixels.x0 -= margin;
    pixels.y0 -= margin;
    pixels.x1 += margin;
    pixels.y1 += margin;
    GeoRect grown;
    stage->BitmapToProj(pixels, grown);
    double sx = 0, sy = 0;
    stage->GetScale(&sx, &sy);
    // Pixel (0, 0) is tied to the left and upper edge of the grown rectangle, y1 being the larger
    // y, as rows run downwards.
    const double mapTie[3] = {grown.x0, grown.y1, 0};
    const double pixelTie[3] = {0, 0, 0};
    const double scale[3] = {sx, sy, 1};
    const CLinearTransform transform(mapTie, pixelTie, scale);

    const bool elevation = m_type == eLayerElevation;
    const pxs::EColorModel model = level->GetColorModel();
    const bool rgb = level->GetDepth() == pxs::ePixelDepth8 && level->GetChannelCount() == 3;
    const bool grey = level->GetDepth() == pxs::ePixelDepth8 && level->GetChannelCount() == 1;
    const bool rgba = level->GetDepth() == pxs::ePixelDepth8 && level->GetChannelCount() == 4;
    if (!elevation && !rgb && !grey && !rgba)
        return eNoError;  // a pixel format with no picture of its own (16-bit and the like)

    RasterBuffer work(new (std::nothrow) CGeoImgBuffer(level->GetDepth(), level->GetChannelCount(), model,
                                                       level->GetRasterType(), pixels.GetWidth(), pixels.GetHeight(),
                                                       *stage->GetProjection(), transform, false));
    if (!work || !work->GetGeoImage())
        return eOutOfMemory;
    CGeoPixImage* w = work->GetGeoImage();
    // Both images must agree on whether a coordinate means a pixel's corner or its centre, or the
    // result would be shifted by half a pixel.
    if (w->GetRasterType() != stage->GetRasterType()) {
        if (w->GetRasterType() == pxs::eRasterPixelIsPoint)
            w->PixelPointToArea();
        else
            w->PixelAreaToPoint();
    }
    // Pixels the raster does not reach keep this fill: the no-data height, which differs from a
    // real height of 0, or transparent black for RGBA.
    if (elevation) {
        float noData = kRasterNoDataHeight;
        SImageSupport::FastImageSet(w, &noData, nullptr, pxs::eChannelAll, nullptr);
    } else if (rgba) {
        unsigned char zero[4] = {0, 0, 0, 0};
        SImageSupport::FastImageSet(w, zero, nullptr, pxs::eChannelAll, nullptr);
    }
    const pxs::EPxsError copied = level->CopyByPixel(w, nullptr, static_cast<pxs::EInterpolation>(m_interpolation),
                                                     0.8, nullptr, nullptr, nullptr);
    EErrorCode result = FromRasterResult(copied);
    // Only errors stop here; a warning from the copy still leaves a picture to draw.
    if (IsError(result))
        return result;

    RasterBuffer picture;
    if (rgba) {
        // Already in the final format, so the buffer is moved without a copy, and work is empty
        // from here on.
        picture = std::move(work);
    } else if (!elevation) {
        picture.reset(ExpandToRgba(work.get(), level, stage, result));
        work.reset();
        if (!picture)
            return result;
    } else {
        // Heights are not a picture themselves: work keeps them as input for the renderer, and a
        // separate buffer in the stage's format receives the output.
        picture.reset(m_workspace->GetGeoImagePool()->GetGeoPixImage(stageBuffer->Width(), stageBuffer->Height(),
                                                                     stage));
        if (!picture)
            return eOutOfMemory;
        SetMask(picture->GetGeoImage(), status);
    }
    for (CRenderer* renderer : *m_renderers) {
        auto* dem = dynamic_cast<CDemRenderer*>(renderer);
        if (dem)
            dem->SetData(work.get());
        result = renderer->Renderer(*picture);
        // The data pointer is cleared after each run because work is freed when Draw returns,
        // while the renderer lives on with the layer.
        if (dem)
            dem->SetData(nullptr);
        if (result != eNoError)
            return result;
    }
    // Ownership goes to QueuePicture, which also deletes the picture if it cannot be queued.
    return QueuePicture(picture.release());
}

// Returns either the picture itself or a new buffer with the model's channels and colour model.
// The original is not freed, so the caller must compare the pointers to know whether it now has
// two. A failed copy still returns the new buffer, with the error in code.
CGeoImgBuffer* CRasterLayer::ConvertFormat(CGeoImgBuffer* picture, CGeoImgBuffer* model, EErrorCode& code,
                                           ESectStatus& status)
{
    code = eNoError;
    if (!picture || !model)
        return picture;
    const pxs::SImageInfo a = picture->GetGeoImage()->GetImageInfo();
    const pxs::SImageInfo b = model->GetGeoImage()->GetImageInfo();
    const bool same = a == b;
    if (same || m_type == eLayerElevation)
        return picture;
    CGeoPixImage* p = picture->GetGeoImage();
    auto* out = new (std::nothrow)
        CGeoImgBuffer(p->GetDepth(), model->GetGeoImage()->GetChannelCount(), model->GetGeoImage()->GetColorModel(),
                      p->GetRasterType(), picture->Width(), picture->Height(), *p->GetProjection(),
                      *p->GetTransform(), false);
    if (!out || !out->GetGeoImage()) {
        delete out;
        code = eOutOfMemory;
        return nullptr;
    }
    // Must come before the copy, as the mask fills all channels and would overwrite copied pixels.
    SetMask(out->GetGeoImage(), status);
    code = FromRasterResult(p->Copy(nullptr, out->GetGeoImage(), nullptr, nullptr));
    return out;
}

}  // namespace brn
