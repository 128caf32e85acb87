/*
 * Holds what the layer kinds share: renderers, opacity, visibility and one kept picture from an
 * earlier draw. A drawing layer asks GetImageFromCache for that picture or makes a new one, then
 * passes it to QueuePicture, which puts it in the workspace's queue. DrawBuffer blends a picture
 * onto a target and makes it the kept one. Reuse hangs on m_invalid, which QueuePicture clears,
 * and on m_keptPicture, which the layer owns.
 */
#include <BurnKit/Layer.h>

#include <BurnKit/GeoPixImagePool.h>
#include <BurnKit/Renderer.h>
#include <BurnKit/Workspace.h>

#include <MapImage/GeoImgBuffer.h>
#include <Mercaton/Projection.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/IppImage.h>

#include <algorithm>
#include <cstdint>

namespace brn {

namespace {

// On a little-endian machine the bytes in memory are FF FF FF 00: white with zero in the fourth
// channel, the alpha of an RGBA pixel.
constexpr std::uint32_t kLayerClearWhite = 0x00FFFFFFu;
constexpr std::uint32_t kLayerOpaqueWhite = 0xFFFFFFFFu;

// A failed projection answer: an error of the workspace's ranges.
bool LayerProjectionFailed(EErrorCode code) { return IsError(code); }

}  // namespace

CLayer::CLayer(ELayerType type) : m_renderers(new std::list<CRenderer*>), m_type(type) {}

// Renderers and the kept picture belong to the layer, so nothing else may delete them while they
// are held here.
CLayer::~CLayer()
{
    for (CRenderer* renderer : *m_renderers)
        delete renderer;
    delete m_renderers;
    delete m_keptPicture;
}

void CLayer::InitCommon()
{
    m_opacity = 1.0;
    m_invalid = true;
    m_visible = true;
}

void CLayer::DropKeptPicture()
{
    delete m_keptPicture;
    m_keptPicture = nullptr;
}

bool CLayer::KeepsPicture(const CGeoImgBuffer* picture) const { return picture && picture == m_keptPicture; }

void CLayer::SetVisibility(bool visible) { m_visible = visible; }

EErrorCode CLayer::SetOpacity(double opacity)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(opacity >= 0.0 && opacity <= 1.0))
        return eOutOfRange;
    m_opacity = opacity;
    return eNoError;
}

void CLayer::SetWorkSpace(CWorkspace* workspace)
{
    if (!workspace)
        DropKeptPicture();
    m_workspace = workspace;
}

EErrorCode CLayer::GetMaxResolution(double*) { return eIncompatibleParameter; }

// Without a workspace only the flag is set; the picture then goes when a later draw finds the
// flag.
EErrorCode CLayer::InvalidateLayer()
{
    if (m_workspace)
        DropKeptPicture();
    m_invalid = true;
    return eNoError;
}

void CLayer::AddRenderer(CRenderer* renderer)
{
    if (renderer)
        m_renderers->push_back(renderer);
}

CGeoImgBuffer* CLayer::GetImage(double sx, double, const GeoRect& view) const
{
    if (!m_keptPicture || !m_keptPicture->GetGeoImage())
        return nullptr;
    double kx = 0, ky = 0;
    if (!m_keptPicture->GetGeoImage()->GetScale(&kx, &ky) || kx != sx || ky != sx)
        return nullptr;
    const GeoRect& b = m_keptPicture->GetGeoImage()->GetBounds();
    // Edges count as inside: kept bounds of 0 to 100 serve a view of 10 to 90 but not one of 10 to
    // 110. The layer still owns the picture it returns.
    const auto inside = [&b](double x, double y) { return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1; };
    return inside(view.x0, view.y0) && inside(view.x1, view.y1) ? m_keptPicture : nullptr;
}

// A miss, or a null stage, frees the kept picture, so pointers to it taken before the call are no
// longer valid.
CGeoImgBuffer* CLayer::GetImageFromCache(const GeoRect& view, CGeoPixImage* stage)
{
    double sx = 0, sy = 0;
    if (stage)
        stage->GetScale(&sx, &sy);
    CGeoImgBuffer* found = stage ? GetImage(sx, sy, view) : nullptr;
    if (!found)
        DropKeptPicture();
    return found;
}

// Compares the view with the layer's bounds in one projection. With layer bounds 0 to 100 on both
// axes, a view of 10 to 20 is full and one of 90 to 110 is partial. eSectNone with eNoError means
// out of view, while eInvalidProj means the two could not be compared.
ESectStatus CLayer::IntersectWorkSpace(CGeoPixImage* stage, EErrorCode& error) const
{
    error = eNoError;
    GeoRect layerBounds = GetBounds();
    const mrc::CProjection* projection = nullptr;
    if (LayerProjectionFailed(GetProjection(&projection)) || !projection || !stage || !stage->GetProjection()) {
        error = eInvalidProj;
        return eSectNone;
    }
    GeoRect view = stage->GetBounds();
    if (stage->ProjToProj(projection, view) != pxs::ePxsOk) {
        // The view is read afresh because the failed conversion worked on this variable; the
        // layer's bounds are then taken to the stage's projection instead.
        view = stage->GetBounds();
        if (!projection->ProjToProj(stage->GetProjection(), layerBounds)) {
            error = eInvalidProj;
            return eSectNone;
        }
    }
    GeoRect cut;
    cut.x0 = std::max(view.x0, layerBounds.x0);
    cut.y0 = std::max(view.y0, layerBounds.y0);
    cut.x1 = std::min(view.x1, layerBounds.x1);
    cut.y1 = std::min(view.y1, layerBounds.y1);
    // The comparison is strict, so rectangles that merely share an edge count as a partial hit.
    if (cut.x0 > cut.x1 || cut.y0 > cut.y1)
        return eSectNone;
    const bool whole = cut.x0 == view.x0 && cut.y0 == view.y0 && cut.x1 == view.x1 && cut.y1 == view.y1;
    return whole ? eSectFull : eSectPartial;
}

// Prepares the image's alpha before drawing: all clear for elevation, all opaque when the layer
// fills the view, otherwise opaque only inside the layer's bounds. If those bounds cannot be
// converted, the image stays clear and the result is still eNoError.
EErrorCode CLayer::SetMask(CGeoPixImage* image, ESectStatus status) const
{
    if (!image)
        return eNullObject;
    std::uint32_t clear = kLayerClearWhite;
    std::uint32_t opaque = kLayerOpaqueWhite;
    if (m_type == eLayerElevation || status != eSectFull)
        SImageSupport::FastImageSet(image, &clear, nullptr, pxs::eChannelAll, nullptr);
    if (m_type == eLayerElevation)
        return eNoError;
    if (status == eSectFull) {
        SImageSupport::FastImageSet(image, &opaque, nullptr, pxs::eChannelAll, nullptr);
        return eNoError;
    }
    const mrc::CProjection* projection = nullptr;
    if (LayerProjectionFailed(GetProjection(&projection)) || !projection)
        return eInvalidProj;
    GeoRect bounds = GetBounds();
    if (projection->ProjToProj(image->GetProjection(), bounds)) {
        TmplRect<int> pixels;
        if (image->ProjToBitmap(bounds, pixels) == pxs::ePxsOk) {
            TmplRect<int> inside = pixels.Intersect(image->GetImageRect());
            if (!inside.IsEmpty())
                SImageSupport::FastImageSet(image, &opaque, &inside, pxs::eChannelAll, nullptr);
        }
    }
    return eNoError;
}

// Takes over *picture once the arguments pass, even when the formats do not fit and nothing is
// blended; the caller's pointer is then null.
EErrorCode CLayer::DrawBuffer(CGeoImgBuffer* target, CGeoImgBuffer** picture)
{
    if (!target || !picture || !*picture)
        return eImageOperation;
    CGeoImgBuffer* source = *picture;
    int targetStride = 0, sourceStride = 0;
    char* targetRows = target->GetGeoImage()->GetRowDataPtr(&targetStride);
    char* sourceRows = source->GetGeoImage()->GetRowDataPtr(&sourceStride);
    const TmplRect<int> targetRect(0, 0, target->Width(), target->Height());
    const TmplRect<int> sourceRect(0, 0, source->Width(), source->Height());
    int status = -5;  // the primitives' bad-argument status
    if (target->GetGeoImage()->GetChannelCount() == 4 && source->GetGeoImage()->GetChannelCount() == 4 &&
        target->GetGeoImage()->GetDepth() == pxs::ePixelDepth8 && source->GetGeoImage()->GetDepth() == pxs::ePixelDepth8)
        status = IppImageAlphaChannelCompositeRGBA(targetRows, targetStride, &targetRect, sourceRows, sourceStride,
                                                   &sourceRect, m_opacity);
    // The source may already be the kept picture, and dropping it then would free what is stored
    // just below.
    if (m_keptPicture != source)
        DropKeptPicture();
    m_keptPicture = source;
    *picture = nullptr;
    return FromComposeStatus(status);
}

// Takes over a non-null picture. Without a workspace it is deleted, unless it is the kept one,
// which the layer still owns.
EErrorCode CLayer::QueuePicture(CGeoImgBuffer* picture)
{
    if (!m_workspace) {
        if (picture != m_keptPicture)
            delete picture;
        return eNullObject;
    }
    if (picture->GetGeoImage()->GetRasterType() == pxs::eRasterPixelIsPoint)
        picture->GetGeoImage()->PixelPointToArea();
    m_workspace->AddToQueue(SStageSlot{picture, this});
    m_invalid = false;
    return eNoError;
}

}  // namespace brn
