/*
 * Draws the geometries of one or more vector sources as a workspace layer. Create opens a file
 * into sources and sets up a renderer with a default style. Draw reuses the kept picture if
 * possible; otherwise it queries each source for the view, converts the geometries to the view's
 * projection, lets the renderers paint them and queues the result. The first source's projection
 * stands for the whole layer. The layer owns its sources, and its renderers point to the style
 * stored in the layer.
 */
#include <BurnKit/VectorLayer.h>

#include <BurnKit/GeoPixImagePool.h>
#include <BurnKit/VectorRenderer.h>
#include <BurnKit/Workspace.h>

#include <FeatureBase/Geometry.h>
#include <FeatureBase/VectorSource.h>
#include <MapImage/GeoImgBuffer.h>
#include <Mercaton/Projection.h>
#include <Mercaton/ProjectionImpl.h>
#include <PixStore/ImageSupport.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace brn {

// Sets only the shared defaults; the renderer and style come from this class's InitCommon, which
// Create calls afterwards.
CVectorLayer::CVectorLayer(std::vector<CVectorSource*>& sources) : CLayer(eLayerVector), m_sources(sources)
{
    CLayer::InitCommon();
}

CVectorLayer::~CVectorLayer()
{
    for (CVectorSource* source : m_sources)
        UCreateUtils::DestroyVectorSource(source);
    m_sources.clear();
}

void CVectorLayer::Destroy() { delete this; }

EErrorCode CVectorLayer::Create(CLayer** layer, const char* file)
{
    if (!layer)
        return eCantCreateLayer;
    *layer = nullptr;
    CVectorSourceArray array;
    const vgs::EError opened = UCreateUtils::CreateFromFile(file, array);
    // Any answer other than success ends the attempt, so the factory can go on to another type.
    if (opened != vgs::eNoError)
        return FromVectorResult(opened);
    std::vector<CVectorSource*> sources;
    for (std::size_t i = 0; i < array.size(); ++i)
        sources.push_back(array[i]);
    auto* made = new (std::nothrow) CVectorLayer(sources);
    if (!made) {
        // Without a layer to own them, the opened sources must be destroyed here.
        for (CVectorSource* source : sources)
            UCreateUtils::DestroyVectorSource(source);
        return eOutOfMemory;
    }
    made->InitCommon();
    made->SetName(file);
    *layer = made;
    int code = 0;
    // The layer is already handed out at this point, so a missing projection gives a warning
    // together with a usable layer.
    return made->GetProjectionCode(code);
}

void CVectorLayer::InitCommon()
{
    auto* renderer = new CVectorRenderer;
    AddRenderer(renderer);
    SetStyle(SVectorStyle());
}

// Takes ownership in every case. Only vector renderers enter the list, and Draw relies on that for
// its static_cast.
void CVectorLayer::AddRenderer(CRenderer* renderer)
{
    auto* vector = dynamic_cast<CVectorRenderer*>(renderer);
    if (!vector) {
        delete renderer;  // handed over, yet not of this layer's kind
        return;
    }
    // The renderer gets the address of the layer's own style, so it must not outlive the layer.
    vector->SetStyle(&m_style);
    m_renderers->push_back(vector);
}

void CVectorLayer::SetStyle(const SVectorStyle& style)
{
    m_style = style;
    for (CRenderer* renderer : *m_renderers)
        if (auto* vector = dynamic_cast<CVectorRenderer*>(renderer))
            vector->SetStyle(&m_style);
    // The kept picture shows the old style, so the next draw has to make a new one.
    m_invalid = true;
}

SVectorStyle CVectorLayer::GetStyle() const { return m_style; }

GeoRect CVectorLayer::GetBounds() const
{
    if (m_sources.empty())
        return GeoRect();
    // Starts inside out, so the first source's bounds replace every side. Sources spanning 0 to 10
    // and 5 to 20 give 0 to 20.
    GeoRect out(HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
    for (CVectorSource* source : m_sources) {
        GeoRect b;
        source->GetBounds(b);
        out.x0 = std::min(out.x0, b.x0);
        out.y0 = std::min(out.y0, b.y0);
        out.x1 = std::max(out.x1, b.x1);
        out.y1 = std::max(out.y1, b.y1);
    }
    return out;
}

// Needs a valid projection with a positive EPSG code on the first source; otherwise code is left
// unchanged and a warning is returned.
EErrorCode CVectorLayer::GetProjectionCode(int& code) const
{
    const mrc::CProjection* p = m_sources.empty() ? nullptr : m_sources.front()->GetProjection();
    const auto* impl = dynamic_cast<const mrc::CProjectionImpl*>(p);
    if (!impl || !impl->IsValid() || impl->GetEpsgCrsCode() <= 0)
        return eWarnProjectionMissing;
    code = impl->GetEpsgCrsCode();
    return eNoError;
}

EErrorCode CVectorLayer::GetProjection(const mrc::CProjection** projection) const
{
    const mrc::CProjection* p = m_sources.empty() ? nullptr : m_sources.front()->GetProjection();
    if (projection)
        *projection = p;
    return p && p->IsValid() ? eNoError : eInvalidProj;
}

EErrorCode CVectorLayer::HasProjection() const
{
    return !m_sources.empty() && m_sources.front()->GetProjection() ? eNoError : eNoProjection;
}

// Takes over the projection: each source receives its own copy and the original is deleted. Null
// leaves the sources as they are but still forces a redraw.
EErrorCode CVectorLayer::SetProjection(mrc::CProjection* projection)
{
    if (projection)
        for (CVectorSource* source : m_sources)
            source->SetProjection(projection->CreateCopy());
    delete projection;
    m_invalid = true;
    return eNoError;
}

// Reports success without writing a value, so the caller's variable must be initialised
// beforehand.
EErrorCode CVectorLayer::GetMaxResolution(double*) { return eNoError; }

EErrorCode CVectorLayer::Draw(CGeoImgBuffer* stage)
{
    if (!stage || !m_workspace)
        return eNullObject;
    CGeoPixImage* view = stage->GetGeoImage();
    if (!m_invalid) {
        if (CGeoImgBuffer* kept = GetImageFromCache(view->GetBounds(), view))
            return QueuePicture(kept);
    } else {
        DropKeptPicture();
    }
    CGeoImgBuffer* picture = m_workspace->GetGeoImagePool()->GetGeoPixImage(stage->Width(), stage->Height(), view);
    if (!picture)
        return eOutOfMemory;
    // Drawing works on pixel centres, so the picture is switched for the renderers and switched
    // back before it is queued.
    picture->GetGeoImage()->PixelAreaToPoint();
    // White with zero alpha, so whatever no geometry covers stays transparent when the layers are
    // blended.
    std::uint32_t clear = 0x00FFFFFFu;
    SImageSupport::FastImageSet(picture->GetGeoImage(), &clear, nullptr, pxs::eChannelAll, nullptr);

    const mrc::CProjection* layerProjection = m_sources.empty() ? nullptr : m_sources.front()->GetProjection();
    const mrc::CProjection* viewProjection = view->GetProjection();
    const bool convert = layerProjection && viewProjection && !viewProjection->IsTheSame(layerProjection);
    GeoRect query = view->GetBounds();
    // Sources are queried in their own projection, so the view rectangle is converted first; the
    // geometries found are converted the other way before drawing.
    if (convert)
        viewProjection->ProjToProj(layerProjection, query);

    EErrorCode rendered = eNoError;
    EErrorCode queryFailure = eNoError;
    for (CVectorSource* source : m_sources) {
        vgs::CGeometryArray geometries;
        const vgs::EError asked = source->GetGeometries(query, geometries);
        // Only the first failure is remembered, and the other sources are still drawn, so one bad
        // source does not blank the layer.
        if (asked != vgs::eNoError && queryFailure == eNoError)
            queryFailure = FromVectorResult(asked);
        // A member that does not convert keeps its old coordinates and falls outside the view.
        if (convert)
            geometries.Reproject(layerProjection, viewProjection);
        for (CRenderer* renderer : *m_renderers) {
            auto* vector = static_cast<CVectorRenderer*>(renderer);
            vector->SetData(&geometries);
            rendered = vector->Renderer(*picture);
            // The geometry array ends with this pass of the loop, so the renderer must not keep
            // its address.
            vector->SetData(nullptr);
            if (rendered != eNoError)
                break;
        }
    }
    if (rendered != eNoError) {
        // The picture has not been queued yet, so it is still this method's to give back.
        m_workspace->GetGeoImagePool()->RestoreGeoPixImage(picture);
        return rendered;
    }
    picture->GetGeoImage()->PixelPointToArea();
    // QueuePicture clears m_invalid, so a failed query can mark the layer invalid only after this
    // call. It also frees the picture on failure, so nothing is given back to the pool here.
    const EErrorCode queued = QueuePicture(picture);
    if (queued != eNoError)
        return queued;
    // A source that could not answer is asked again at the next draw.
    if (queryFailure != eNoError)
        m_invalid = true;
    return queryFailure;
}

}  // namespace brn
