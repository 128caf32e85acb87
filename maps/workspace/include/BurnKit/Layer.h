#pragma once
// brn::CLayer: one source of map pixels (a raster or a set of vector
// sources) with the renderers that make its picture of the workspace's view.
// A layer keeps the picture of its last composition and queues it again
// while the view's window and pixel size stay and nothing invalidated it.
//
// Ownership: the layer owns its renderers and its kept picture; the layer
// factory owns the layer, which ends through Destroy(). No locks: a layer is
// used only from calls the workspace's client serialises.

#include <BurnKit/BurnKitExport.h>
#include <BurnKit/ErrorCode.h>
#include <Mercaton/GeoRect.h>

#include <list>
#include <string>

class CGeoImgBuffer;
class CGeoPixImage;

namespace mrc {
class CProjection;
}

namespace brn {

class CRenderer;
class CWorkspace;

enum ELayerType : int { eLayerElevation = 0, eLayerImage = 1, eLayerVector = 2 };

// 0 the layer misses the view (or has no usable projection), 1 it covers
// the whole view, 2 part of it.
enum ESectStatus : int { eSectNone = 0, eSectFull = 1, eSectPartial = 2 };

class BURNKIT_EXPORT CLayer {
public:
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;

    virtual ~CLayer();
    // Renders the picture for the stage's geometry and queues it in the
    // workspace.
    virtual EErrorCode Draw(CGeoImgBuffer* stage) = 0;
    // Deletes the layer.
    virtual void Destroy() = 0;
    virtual GeoRect GetBounds() const = 0;
    virtual EErrorCode GetProjectionCode(int& code) const = 0;
    // The projection stays the layer's.
    virtual EErrorCode GetProjection(const mrc::CProjection** projection) const = 0;
    virtual EErrorCode HasProjection() const = 0;
    // Takes ownership.
    virtual EErrorCode SetProjection(mrc::CProjection* projection) = 0;
    // Composes the picture onto the target with the layer's opacity; the
    // picture becomes the kept picture and *picture is set to null.
    virtual EErrorCode DrawBuffer(CGeoImgBuffer* target, CGeoImgBuffer** picture);
    virtual void SetVisibility(bool visible);
    // 21 outside 0..1 (the old value stays).
    virtual EErrorCode SetOpacity(double opacity);
    // Null drops the kept picture.
    virtual void SetWorkSpace(CWorkspace* workspace);
    // 3 here: a layer kind without a resolution of its own.
    virtual EErrorCode GetMaxResolution(double* resolution);
    virtual EErrorCode InvalidateLayer();
    // Takes ownership.
    virtual void AddRenderer(CRenderer* renderer);

    bool IsVisible() const { return m_visible; }
    double GetOpacity() const { return m_opacity; }
    std::string GetName() const { return m_name; }
    ELayerType GetLayerType() const { return m_type; }
    bool IsInvalid() const { return m_invalid; }
    CWorkspace* GetWorkSpace() const { return m_workspace; }
    // The picture is this layer's kept picture (a queued reuse).
    bool KeepsPicture(const CGeoImgBuffer* picture) const;

protected:
    explicit CLayer(ELayerType type);
    void SetName(const char* name) { m_name = name ? name : ""; }
    void InitCommon();
    // The kept picture when its pixel scales equal sx exactly and both view
    // corners lie inside its bounds; else null.
    CGeoImgBuffer* GetImage(double sx, double sy, const GeoRect& view) const;
    // As GetImage with the stage's scale; a kept picture that does not fit
    // is destroyed.
    CGeoImgBuffer* GetImageFromCache(const GeoRect& view, CGeoPixImage* stage);
    ESectStatus IntersectWorkSpace(CGeoPixImage* stage, EErrorCode& error) const;
    // Transparent white, opaque white over the layer's footprint (status 2)
    // or everywhere (status 1); elevation layers stay transparent.
    EErrorCode SetMask(CGeoPixImage* image, ESectStatus status) const;
    // Appends (picture, this) to the workspace's queue and clears the
    // invalid flag; without a workspace the picture is released and 22 given.
    EErrorCode QueuePicture(CGeoImgBuffer* picture);
    void DropKeptPicture();

    std::list<CRenderer*>* m_renderers;
    CWorkspace* m_workspace = nullptr;
    CGeoImgBuffer* m_keptPicture = nullptr;
    bool m_invalid = true;
    double m_opacity = 1.0;
    bool m_visible = true;
    ELayerType m_type;
    std::string m_name;
};

}  // namespace brn
