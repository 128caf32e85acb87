/*
 * Keeps an ordered list of layer identifiers and a map view, and composes the visible layers into
 * one picture. The layers themselves live in CLayerFactory; the list holds only their names, so
 * each use looks the layer up again and copes with one that has gone. The view is an upper-left
 * corner and a pixel size held by m_viewImage, while the picture size is kept apart in m_width and
 * m_height; navigation computes a new rectangle and passes it to SetBounds. Draw takes a fresh
 * picture from the pool, lets the layers draw, and then MergeBuffers composes the queued slots
 * into it. Picking and GetDrawnImage work on that last drawn picture, so they need an earlier
 * Draw.
 */
#include <BurnKit/Workspace.h>

#include <BurnKit/GeoPixImagePool.h>
#include <BurnKit/Layer.h>
#include <BurnKit/LayerFactory.h>
#include <BurnKit/RasterLayer.h>
#include <BurnKit/VectorLayer.h>

#include <MapImage/GeoImgBuffer.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>
#include <Mercaton/ProjectionImpl.h>
#include <PixStore/ImageSupport.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace brn {

// Static, so one callback serves all workspaces in the process.
void (*CWorkspace::sDrawCompleteCallback)(int) = nullptr;

void CCountingSemaphore::Post()
{
    std::lock_guard<std::mutex> hold(m_mutex);
    ++m_count;
}

// Never blocks: it takes one count if there is one and otherwise reports false, so the count
// cannot fall below 0.
bool CCountingSemaphore::TryWait()
{
    std::lock_guard<std::mutex> hold(m_mutex);
    if (m_count <= 0)
        return false;
    --m_count;
    return true;
}

CWorkspace::CWorkspace() : m_pool(new CGeoPixImagePool)
{
    const double tie[3] = {0, 0, 0};
    const double scale[3] = {1, 1, 1};
    const CLinearTransform transform(tie, tie, scale);
    const std::unique_ptr<mrc::CProjection> projection(new mrc::CProjectionImpl(4326, nullptr));
    // A buffer of one pixel is enough, because it only carries the view's pixel format, projection
    // and transform. The real picture size is set by ResizeImg below.
    m_viewBuffer = new CGeoImgBuffer(pxs::ePixelDepth8, 4, pxs::eColorRGBA, pxs::eRasterPixelIsArea, 1, 1,
                                     *projection, transform, false);
    // Obtained from m_viewBuffer, which must therefore outlive every use of it; the destructor
    // deletes only the buffer.
    m_viewImage = m_viewBuffer->GetGeoImage();
    ResizeImg(512, 512);
}

CWorkspace::~CWorkspace()
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_pictureLock);
        delete m_drawnPicture;
        m_drawnPicture = nullptr;
    }
    delete m_viewBuffer;
    // Destroys the layers still listed here. One taken out earlier with RemoveLayer is not
    // touched.
    for (const std::string& id : m_layerIds)
        CLayerFactory::Destroy(id);
    m_layerIds.clear();
    for (SStageSlot& slot : m_stageQueue)
        delete slot.picture;  // queued pictures never outlive a Draw; a leftover is this queue's
    m_stageQueue.clear();
    delete m_pool;
}

// ---- layer list -------------------------------------------------------

int CWorkspace::FindLayer(const std::string& id) const
{
    const auto it = std::find(m_layerIds.begin(), m_layerIds.end(), id);
    return it == m_layerIds.end() ? -1 : static_cast<int>(it - m_layerIds.begin());
}

// Finds a layer only if this workspace lists it, whereas GetLayer returns whatever the factory
// knows under the identifier. It is also null when the identifier is listed but the factory no
// longer has the layer.
CLayer* CWorkspace::ListedLayer(const std::string& id) const
{
    return FindLayer(id) < 0 ? nullptr : CLayerFactory::GetLayer(id);
}

EErrorCode CWorkspace::CreateLayer(const char* file, std::string& id)
{
    std::pair<std::string, CLayer*> made;
    const EErrorCode code = CLayerFactory::Create(file, made);
    // Success is judged by the layer pointer, not by the code, so a code other than eNoError that
    // comes with a layer still reaches the caller at the end.
    if (!made.second)
        return eCantCreateLayer;
    id = made.first;
    // Guards against listing the same identifier twice if the factory answers with one that is
    // already here.
    if (FindLayer(id) < 0) {
        m_layerIds.push_back(id);
        made.second->SetWorkSpace(this);
    }
    return code;
}

EErrorCode CWorkspace::AddLayer(const std::string& id)
{
    if (FindLayer(id) >= 0)
        return eLayerAlreadyPresent;
    CLayer* layer = CLayerFactory::GetLayer(id);
    if (!layer)  // an identifier without a layer would only be dropped by the next Draw
        return eLayerNotFound;
    m_layerIds.push_back(id);
    layer->SetWorkSpace(this);
    return eNoError;
}

// Only unlinks the layer: it stays in the factory and can be listed again with AddLayer.
// DestroyLayer also ends the layer itself.
EErrorCode CWorkspace::RemoveLayer(const std::string& id)
{
    const int at = FindLayer(id);
    if (at < 0)
        return eLayerNotFound;
    m_layerIds.erase(m_layerIds.begin() + at);
    if (CLayer* layer = CLayerFactory::GetLayer(id))
        layer->SetWorkSpace(nullptr);
    return eNoError;
}

EErrorCode CWorkspace::DestroyLayer(const std::string& id)
{
    // An identifier that is not listed is no error here; the factory is still asked to destroy it.
    const int at = FindLayer(id);
    if (at >= 0) {
        m_layerIds.erase(m_layerIds.begin() + at);
        if (CLayer* layer = CLayerFactory::GetLayer(id))
            layer->SetWorkSpace(nullptr);
    }
    CLayerFactory::Destroy(id);
    return eNoError;
}

EErrorCode CWorkspace::OrderLayer(const std::string& id, int position)
{
    const int count = GetLayersCount();
    if (count < 2 || position < 0 || position >= count)
        return eInvalidChangeOrder;
    const int at = FindLayer(id);
    if (at < 0)
        return eLayerNotFound;
    // Exchanges two entries and does not shift those between: with a, b, c, moving a to position 2
    // gives c, b, a.
    std::swap(m_layerIds[at], m_layerIds[position]);
    return eNoError;
}

EErrorCode CWorkspace::GetLayerIdx(const std::string& id, int& position) const
{
    const int at = FindLayer(id);
    if (at < 0)
        return eLayerNotFound;
    position = at;
    return eNoError;
}

EErrorCode CWorkspace::GetLayerIdByIdx(int position, std::string& id) const
{
    id.clear();
    if (position < 0 || position >= GetLayersCount())
        return eLayerIndexNotValid;
    id = m_layerIds[position];
    return eNoError;
}

int CWorkspace::GetLayersCount() const { return static_cast<int>(m_layerIds.size()); }

CLayer* CWorkspace::GetLayer(const std::string& id) const { return CLayerFactory::GetLayer(id); }

// ---- layer settings ---------------------------------------------------

EErrorCode CWorkspace::GetLayerOpacity(const std::string& id, double& opacity)
{
    CLayer* layer = ListedLayer(id);
    if (!layer)
        return eLayerNotFound;
    opacity = layer->GetOpacity();
    return eNoError;
}

EErrorCode CWorkspace::SetLayerOpacity(const std::string& id, double opacity)
{
    CLayer* layer = ListedLayer(id);
    return layer ? layer->SetOpacity(opacity) : eLayerNotFound;
}

EErrorCode CWorkspace::SetLayerProjection(const std::string& id, int epsgCode)
{
    CLayer* layer = ListedLayer(id);
    if (!layer)
        return eLayerNotFound;
    mrc::CProjection* projection = mrc::CProjection::CreateFromEpsgCode(epsgCode);
    if (!projection)
        return eInvalidProj;
    layer->SetProjection(projection);
    return eNoError;
}

EErrorCode CWorkspace::LayerHasProjection(const std::string& id)
{
    CLayer* layer = ListedLayer(id);
    return layer ? layer->HasProjection() : eLayerNotFound;
}

// The answer is the code itself: eNoError means yes, eNotOfThisKind means the layer is listed but
// of another kind.
EErrorCode CWorkspace::IsVectorLayer(const std::string& id) const
{
    CLayer* layer = ListedLayer(id);
    if (!layer)
        return eLayerNotFound;
    return dynamic_cast<CVectorLayer*>(layer) ? eNoError : eNotOfThisKind;
}

EErrorCode CWorkspace::IsRasterLayer(const std::string& id) const
{
    CLayer* layer = ListedLayer(id);
    if (!layer)
        return eLayerNotFound;
    return dynamic_cast<CRasterLayer*>(layer) ? eNoError : eNotOfThisKind;
}

// Sets the layer pointer to null together with eNotOfThisKind, and leaves it untouched when the
// layer is not found. Callers may use the pointer only after eNoError.
EErrorCode CWorkspace::ListedVectorLayer(const std::string& id, CVectorLayer*& layer) const
{
    CLayer* found = ListedLayer(id);
    if (!found)
        return eLayerNotFound;
    layer = dynamic_cast<CVectorLayer*>(found);
    return layer ? eNoError : eNotOfThisKind;
}

EErrorCode CWorkspace::GetVectorLayerStyle(const std::string& id, SVectorStyle& style) const
{
    CVectorLayer* vector = nullptr;
    const EErrorCode found = ListedVectorLayer(id, vector);
    if (found == eNoError)
        style = vector->GetStyle();
    return found;
}

EErrorCode CWorkspace::SetVectorLayerStyle(const std::string& id, const SVectorStyle& style) const
{
    CVectorLayer* vector = nullptr;
    const EErrorCode found = ListedVectorLayer(id, vector);
    if (found == eNoError)
        vector->SetStyle(style);
    return found;
}

// Unlike ListedVectorLayer, a listed layer of another kind yields eNoError with a null pointer, so
// callers have to test the pointer as well.
EErrorCode CWorkspace::GetVectorLayer(CVectorLayer** layer, const std::string& id)
{
    CLayer* found = ListedLayer(id);
    if (!found)
        return eLayerNotFound;
    *layer = dynamic_cast<CVectorLayer*>(found);
    return eNoError;
}

namespace {

// Packs opaque ARGB: 255, 128, 0 gives 0xFFFF8000. Components must lie in 0 to 255, since a larger
// one would carry into the next channel. The unsigned arithmetic avoids signed overflow from the
// top byte.
int PackedWorkspaceColor(int r, int g, int b)
{
    return static_cast<int>(0xFF000000u + static_cast<unsigned>(r) * 65536u + static_cast<unsigned>(g) * 256u +
                            static_cast<unsigned>(b));
}

}  // namespace

// Reads the whole style, lets the callback change its part and writes the style back, so the other
// settings survive. The callback runs before this returns, which is why the setters below can
// capture their arguments by reference.
EErrorCode CWorkspace::EditVectorStyle(const std::string& id, const std::function<void(SVectorStyle&)>& edit)
{
    CVectorLayer* vector = nullptr;
    const EErrorCode found = ListedVectorLayer(id, vector);
    if (found != eNoError)
        return found;
    SVectorStyle style = vector->GetStyle();
    edit(style);
    vector->SetStyle(style);
    return eNoError;
}

EErrorCode CWorkspace::SetVectorLayerWidth(const std::string& id, int width)
{
    return EditVectorStyle(id, [&](SVectorStyle& s) { s.lineWidth = width; });
}

EErrorCode CWorkspace::SetVectorLayerLineColor(const std::string& id, int r, int g, int b)
{
    return EditVectorStyle(id, [&](SVectorStyle& s) {
        s.lineRed = r;
        s.lineGreen = g;
        s.lineBlue = b;
        // The packed colour repeats the three components, so both forms must be changed together.
        s.lineColor = PackedWorkspaceColor(r, g, b);
    });
}

EErrorCode CWorkspace::SetVectorLayerFill(const std::string& id, bool fill)
{
    return EditVectorStyle(id, [&](SVectorStyle& s) { s.fill = fill ? 1 : 0; });
}

EErrorCode CWorkspace::SetVectorLayerFillColor(const std::string& id, int r, int g, int b)
{
    return EditVectorStyle(id, [&](SVectorStyle& s) {
        s.fillRed = r;
        s.fillGreen = g;
        s.fillBlue = b;
        s.fillColor = PackedWorkspaceColor(r, g, b);
    });
}

EErrorCode CWorkspace::SetVectorLayerPtsDim(const std::string& id, int dimension)
{
    return EditVectorStyle(id, [&](SVectorStyle& s) { s.pointDim = dimension; });
}

// ---- view -------------------------------------------------------------

void CWorkspace::GetViewScale(double& sx, double& sy) const
{
    sx = sy = 0;
    m_viewImage->GetScale(&sx, &sy);
}

EErrorCode CWorkspace::SetBounds(const GeoRect& rect)
{
    // A width or height of 0 or less, or a picture without pixels, would give
    // a pixel size of 0 or infinity: a singular view.
    if (!(rect.GetWidth() > 0) || !(rect.GetHeight() > 0) || m_width <= 0 || m_height <= 0)
        return eWrongParameter;
    if (!mrc::CProjection::IsValidRect(rect))
        return eWrongParameter;
    // One pixel size serves both axes, and the larger one is taken so that the whole rectangle
    // fits. For 200 x 100 units on 100 x 100 pixels the candidates are 2 and 1; with 2 the view
    // covers 200 x 200.
    const double s = std::max(rect.GetWidth() / m_width, rect.GetHeight() / m_height);
    if (!(s > 0) || !std::isfinite(s))
        return eWrongParameter;
    // Pixel (0, 0) is tied to the upper-left corner, so any spare space falls to the right or at
    // the bottom, and the rectangle is not centred.
    const double mapTie[3] = {rect.x0, rect.y1, 0};
    const double pixelTie[3] = {0, 0, 0};
    const double scale[3] = {s, s, 1};
    m_viewImage->SetTransform(new CLinearTransform(mapTie, pixelTie, scale));
    return eNoError;
}

EErrorCode CWorkspace::GetCurrentBounds(GeoRect* rect) const
{
    if (!rect)
        return eWrongParameter;
    double sx = 0, sy = 0;
    GetViewScale(sx, sy);
    // Only the upper-left corner is taken from the view image; the extent comes from the picture
    // size. With corner (10, 90), 100 x 50 pixels and pixel size 2, the result is (10, -10, 210,
    // 90).
    const GeoRect& b = m_viewImage->GetBounds();
    *rect = GeoRect(b.x0, b.y1 - m_height * sy, b.x0 + m_width * sx, b.y1);
    return eNoError;
}

EErrorCode CWorkspace::CalcBounds(GeoRect& rect)
{
    // Starts inverted so that the first layer's bounds replace every side. The rectangle is left
    // like this if there are no layers, or if none of the identifiers still has one.
    rect = GeoRect(HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
    if (m_layerIds.empty())
        return eNoLayers;
    for (const std::string& id : m_layerIds) {
        CLayer* layer = CLayerFactory::GetLayer(id);
        if (!layer)
            continue;
        const GeoRect b = layer->GetBounds();
        rect.x0 = std::min(rect.x0, b.x0);
        rect.y0 = std::min(rect.y0, b.y0);
        rect.x1 = std::max(rect.x1, b.x1);
        rect.y1 = std::max(rect.y1, b.y1);
    }
    return eNoError;
}

EErrorCode CWorkspace::ResizeImg(int width, int height)
{
    // The view transform is not changed: the upper-left corner and pixel size stay, and the
    // visible extent grows or shrinks with the picture. Sizes are not checked here; SetBounds
    // refuses those of 0 or less.
    m_width = width;
    m_height = height;
    for (const std::string& id : m_layerIds)
        if (CLayer* layer = CLayerFactory::GetLayer(id))
            layer->InvalidateLayer();
    return eNoError;
}

EErrorCode CWorkspace::SetResolution(double pixelSize)
{
    double sx = 0, sy = 0;
    GetViewScale(sx, sy);
    const GeoRect& b = m_viewImage->GetBounds();
    // Keeps the centre of the view fixed. With corner (10, 90), 100 x 50 pixels and pixel size 2
    // the centre is (110, 40); a new size of 1 then gives the rectangle (60, 15, 160, 65).
    const double cx = b.x0 + m_width * sx / 2;
    const double cy = b.y1 - m_height * sy / 2;
    const double hw = m_width * pixelSize / 2;
    const double hh = m_height * pixelSize / 2;
    return SetBounds(GeoRect(cx - hw, cy - hh, cx + hw, cy + hh));
}

EErrorCode CWorkspace::GetResolution(double* x, double* y)
{
    double sx = 0, sy = 0;
    GetViewScale(sx, sy);
    if (x && y) {
        *x = sx;
        *y = sy;
    } else if (x) {
        *x = std::max(sx, sy);
    }
    return eNoError;
}

EErrorCode CWorkspace::GetScale(double* x, double* y)
{
    if (m_layerIds.empty())
        return eNoLayers;
    return GetResolution(x, y);
}

// ---- navigation -------------------------------------------------------

EErrorCode CWorkspace::Zoom(double factor)
{
    if (m_layerIds.empty())
        return eNoLayers;
    if (factor == 0)
        return eWrongParameter;
    double sx = 0, sy = 0;
    GetViewScale(sx, sy);
    // A factor above 1 zooms in: a pixel size of 4 with factor 2 becomes 2.
    return SetResolution(std::max(sx, sy) / factor);
}

EErrorCode CWorkspace::ZoomToFit(const std::string& id)
{
    CLayer* layer = ListedLayer(id);
    if (!layer)
        return eLayerNotFound;
    GeoRect bounds = layer->GetBounds();
    const mrc::CProjection* projection = nullptr;
    // The view needs the bounds in its own projection. A layer without a projection has its bounds
    // used as they are.
    if (!IsError(layer->GetProjection(&projection)) && projection)
        projection->ProjToProj(m_viewImage->GetProjection(), bounds);
    return SetBounds(bounds);
}

EErrorCode CWorkspace::ZoomActualPixel(const std::string& id)
{
    CLayer* layer = ListedLayer(id);
    if (!layer)
        return eLayerNotFound;
    const mrc::CProjection* projection = nullptr;
    if (IsError(layer->GetProjection(&projection)) || !projection)
        return eInvalidProj;
    // A vector layer has no resolution of its own: nothing to zoom to.
    if (layer->GetLayerType() == eLayerVector)
        return eIncompatibleParameter;
    double r = NAN;
    const EErrorCode got = layer->GetMaxResolution(&r);
    if (IsError(got))
        return got;
    // Written as a negation so that NaN, the starting value of r, is refused as well as 0 and
    // negative sizes.
    if (!(r > 0) || !std::isfinite(r))
        return eIncompatibleParameter;
    if (m_viewImage->GetProjection()->IsTheSame(projection))
        return SetResolution(r);
    const GeoRect b = layer->GetBounds();
    const double cx = (b.x0 + b.x1) / 2;
    const double cy = (b.y0 + b.y1) / 2;
    // The resolution is in the layer's units, so it cannot be used directly in another projection.
    // A square of one pixel at the layer's centre is converted instead, and its longer side
    // becomes the view's pixel size. The result is therefore exact only around that centre.
    GeoRect pixel(cx, cy - r, cx + r, cy);
    projection->ProjToProj(m_viewImage->GetProjection(), pixel);
    return SetResolution(std::max(pixel.GetWidth(), pixel.GetHeight()));
}

EErrorCode CWorkspace::GoTo(double x, double y)
{
    GeoRect r;
    GetCurrentBounds(&r);
    // Shifts the rectangle by the distance from its present centre to the target, which leaves its
    // size and so the pixel size alone.
    const double dx = x - (r.x0 + r.x1) / 2;
    const double dy = y - (r.y0 + r.y1) / 2;
    return SetBounds(GeoRect(r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy));
}

EErrorCode CWorkspace::MoveByPixel(int dx, int dy)
{
    if (m_layerIds.empty())
        return eNoLayers;
    double sx = 0, sy = 0;
    GetViewScale(sx, sy);
    GeoRect r;
    GetCurrentBounds(&r);
    // Offsets are in pixels but follow the map axes: with pixel size 2, dx = 10 moves the view 20
    // units towards larger x, and a positive dy moves it towards larger y.
    return SetBounds(GeoRect(r.x0 + dx * sx, r.y0 + dy * sy, r.x1 + dx * sx, r.y1 + dy * sy));
}

// ---- projection -------------------------------------------------------

EErrorCode CWorkspace::ChangeProjection(mrc::CProjection* projection)
{
    GeoRect r;
    GetCurrentBounds(&r);
    // The bounds must be read and converted before the projection is replaced, because the
    // conversion starts from the view image's current one. SetBounds then rebuilds the transform
    // in the new units.
    m_viewImage->ProjToProj(projection, r);
    m_viewImage->SetProjection(projection);
    SetBounds(r);
    return eNoError;
}

EErrorCode CWorkspace::SetProjectionCode(int epsgCode)
{
    mrc::CProjection* projection = mrc::CProjection::CreateFromEpsgCode(epsgCode);
    if (!projection)
        return eInvalidProj;
    return ChangeProjection(projection);
}

EErrorCode CWorkspace::SetProjection(const mrc::CProjection* projection)
{
    if (!projection)
        return eInvalidProj;
    // The view image is handed the projection it is to use, so the caller's const object is copied
    // and stays with the caller.
    mrc::CProjection* copy = projection->CreateCopy();
    if (!copy)
        return eInvalidProj;
    return ChangeProjection(copy);
}

EErrorCode CWorkspace::GetProjection(const mrc::CProjection** projection) const
{
    if (projection)
        *projection = m_viewImage->GetProjection();
    return eNoError;
}

EErrorCode CWorkspace::GetProjectionCode(int& epsgCode) const
{
    const auto* impl = dynamic_cast<const mrc::CProjectionImpl*>(m_viewImage->GetProjection());
    const int code = impl ? impl->GetEpsgCrsCode() : 0;
    // A projection of another class, or one without a positive code, gives the warning and leaves
    // epsgCode unchanged.
    if (code <= 0)
        return eWarnProjectionMissing;
    epsgCode = code;
    return eNoError;
}

// ---- picking ----------------------------------------------------------

EErrorCode CWorkspace::GetPickPosition(double* px, double* py, double* x, double* y)
{
    if (m_layerIds.empty() || !m_drawnPicture || !px || !py || !x || !y)
        return eNoLayers;
    double u = *px, v = *py;
    // Uses the georeference of the drawn picture, not of the current view, so positions match what
    // was last drawn even if the view has moved since. The input pixel position is left unchanged.
    const pxs::EPxsError r = m_drawnPicture->GetGeoImage()->BitmapToProj(1, &u, &v, 1);
    *x = u;
    *y = v;
    return FromRasterResult(r);
}

EErrorCode CWorkspace::GetBitmapPosition(double x, double y, double* px, double* py)
{
    if (m_layerIds.empty() || !m_drawnPicture || !px || !py)
        return eNoLayers;
    double u = x, v = y;
    const pxs::EPxsError r = m_drawnPicture->GetGeoImage()->ProjToBitmap(1, &u, &v, 1);
    if (r == pxs::ePxsOk) {
        *px = u;
        *py = v;
    }
    return FromRasterResult(r);
}

EErrorCode CWorkspace::WorkspaceToEPSGProj(int epsgCode, double* x, double* y)
{
    const std::unique_ptr<mrc::CProjection> target(mrc::CProjection::CreateFromEpsgCode(epsgCode));
    if (!target || !target->IsValid() || !x || !y)
        return eInvalidProj;
    // Converts x and y in place, so the caller's values are overwritten.
    m_viewImage->GetProjection()->ProjToProj(*target, x, y, 1, 1);
    return eNoError;
}

EErrorCode CWorkspace::EPSGProjToWorkspace(int epsgCode, double* x, double* y)
{
    const std::unique_ptr<mrc::CProjection> source(mrc::CProjection::CreateFromEpsgCode(epsgCode));
    if (!source || !source->IsValid() || !x || !y)
        return eInvalidProj;
    source->ProjToProj(*m_viewImage->GetProjection(), x, y, 1, 1);
    return eNoError;
}

bool CWorkspace::LayerIntersectBound(CLayer* layer, CGeoPixImage* image)
{
    const mrc::CProjection* projection = nullptr;
    if (!layer || !image || IsError(layer->GetProjection(&projection)) || !projection)
        return false;
    GeoRect r = image->GetBounds();
    // The picture's bounds are brought into the layer's projection, where the layer's own bounds
    // already are.
    m_viewImage->ProjToProj(projection, r);
    if (!mrc::CProjection::IsValidRect(r))
        return false;
    const GeoRect b = layer->GetBounds();
    // Strict comparison: rectangles that only share an edge do not intersect, as there is no area
    // to draw.
    return std::max(r.x0, b.x0) < std::min(r.x1, b.x1) && std::max(r.y0, b.y0) < std::min(r.y1, b.y1);
}

// ---- drawing ----------------------------------------------------------

EErrorCode CWorkspace::AddToQueue(SStageSlot slot)
{
    std::lock_guard<std::mutex> hold(m_queueLock);
    // The slot goes in before the count is raised, so a successful TryWait means there is a slot
    // to take.
    m_stageQueue.push_back(slot);
    m_queueCounter.Post();
    return eNoError;
}

// Adds at most one stage, with the size and georeference of the model. An empty list tells Draw
// that the pool could not supply one.
void CWorkspace::SplitInStages(std::vector<CGeoImgBuffer*>& stages, CGeoImgBuffer* model)
{
    CGeoImgBuffer* stage = m_pool->GetGeoPixImage(model->Width(), model->Height(), model->GetGeoImage());
    if (stage)
        stages.push_back(stage);
}

EErrorCode CWorkspace::MergeBuffers()
{
    EErrorCode result = eNoError;
    const auto queueSize = [this] {
        std::lock_guard<std::mutex> hold(m_queueLock);
        return m_stageQueue.size();
    };
    // Slots are composed first in, first out, so later ones are drawn over earlier ones. The loop
    // ends at the first result other than eNoError.
    while (queueSize() > 0 && result == eNoError) {
        if (!m_queueCounter.TryWait())
            break;
        SStageSlot slot;
        {
            std::lock_guard<std::mutex> hold(m_queueLock);
            slot = m_stageQueue.front();
            m_stageQueue.pop_front();
        }
        // The picture is passed by address because the layer may change it; the check below looks
        // at the pointer as it is after the call.
        result = slot.layer->DrawBuffer(m_drawnPicture, &slot.picture);
        if (slot.picture && !slot.layer->KeepsPicture(slot.picture))
            m_pool->RestoreGeoPixImage(slot.picture);
    }
    // Discarded slots: a picture a layer keeps stays with that layer.
    while (m_queueCounter.TryWait()) {
        SStageSlot slot;
        {
            std::lock_guard<std::mutex> hold(m_queueLock);
            if (m_stageQueue.empty())
                break;
            slot = m_stageQueue.front();
            m_stageQueue.pop_front();
        }
        if (!slot.layer || !slot.layer->KeepsPicture(slot.picture))
            m_pool->RestoreGeoPixImage(slot.picture);
    }
    if (sDrawCompleteCallback)
        sDrawCompleteCallback(0);
    return result;
}

EErrorCode CWorkspace::Draw()
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_pictureLock);
        // The previous picture ends here, along with any row pointer GetDrawnImage gave out for
        // it.
        delete m_drawnPicture;
        m_drawnPicture = m_pool->GetGeoPixImage(m_width, m_height, m_viewImage);
        if (!m_drawnPicture)
            return eOutOfMemory;
        // All four channels start at 0, so areas no layer covers stay fully transparent.
        unsigned char zero[4] = {0, 0, 0, 0};
        SImageSupport::FastImageSet(m_drawnPicture->GetGeoImage(), zero, nullptr, pxs::eChannelAll, nullptr);
    }
    std::vector<CGeoImgBuffer*> stages;
    SplitInStages(stages, m_drawnPicture);
    if (stages.empty())
        return eOutOfMemory;
    EErrorCode layerFailure = eNoError;
    for (CGeoImgBuffer* stage : stages) {
        for (std::size_t i = 0; i < m_layerIds.size() && layerFailure == eNoError;) {
            CLayer* layer = CLayerFactory::GetLayer(m_layerIds[i]);
            if (!layer) {
                // A layer destroyed elsewhere is dropped from the list. The index stays put
                // because the next identifier slides into its place: with b gone from a, b, c at
                // index 1, c is looked at next.
                m_layerIds.erase(m_layerIds.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (layer->IsVisible())
                layerFailure = layer->Draw(stage);
            ++i;
        }
    }
    // Runs even when a layer failed, since the queue must be emptied before the stages go back to
    // the pool.
    const EErrorCode merged = MergeBuffers();
    for (CGeoImgBuffer* stage : stages)
        m_pool->RestoreGeoPixImage(stage);
    // What was queued before a failing layer is composed; its code is the answer.
    return layerFailure != eNoError ? layerFailure : merged;
}

EErrorCode CWorkspace::GetDrawnImage(char** rows, int& width, int& height)
{
    // The lock covers only this call. The rows point into the picture itself, so they must not be
    // used once another Draw has replaced it.
    std::lock_guard<std::recursive_mutex> hold(m_pictureLock);
    if (!m_drawnPicture || !rows)
        return eNoLayers;
    int stride = 0;
    *rows = m_drawnPicture->GetGeoImage()->GetRowDataPtr(&stride);
    width = m_drawnPicture->Width();
    height = m_drawnPicture->Height();
    return eNoError;
}

EErrorCode CWorkspace::GetDrawnImageSwap(char** rows, int& width, int& height)
{
    std::lock_guard<std::recursive_mutex> hold(m_pictureLock);
    if (!m_drawnPicture || !rows)
        return eNoLayers;
    int stride = 0;
    char* base = m_drawnPicture->GetGeoImage()->GetRowDataPtr(&stride);
    const int w = m_drawnPicture->Width();
    const int h = m_drawnPicture->Height();
    for (int y = 0; y < h; ++y) {
        char* p = base + static_cast<std::ptrdiff_t>(y) * stride;
        // Exchanges the first and third byte of each four-byte pixel, turning RGBA into BGRA. This
        // happens in the drawn picture itself, so a second call without a Draw in between turns it
        // back.
        for (int x = 0; x < w; ++x, p += 4)
            std::swap(p[0], p[2]);
    }
    // Locks m_pictureLock a second time on the same thread, which is why that mutex has to be
    // recursive.
    return GetDrawnImage(rows, width, height);
}

CGeoPixImagePool* CWorkspace::GetGeoImagePool() { return m_pool; }

void CWorkspace::SetDrawCompleteCallback(void (*callback)(int)) { sDrawCompleteCallback = callback; }

}  // namespace brn
