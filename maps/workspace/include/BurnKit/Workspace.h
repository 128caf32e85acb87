#pragma once
// BurnKit: the map workspace. brn::InitBurnKit starts the map stack once;
// a brn::CWorkspace holds an ordered list of layer identifiers (the first
// drawn at the bottom), a view (projection, upper-left corner, square pixel
// size, picture size) and draws one RGBA picture of the view.
//
// Calling order (the display's): InitBurnKit; CWorkspace(); CreateLayer per
// file; per view change SetBounds, ResizeImg, Draw, GetDrawnImage,
// GetCurrentBounds. Every call into one workspace is serialised by the
// caller. Results are brn::EErrorCode numbers; no exception leaves.
//
// The pipeline: one stage picture carries the view's geometry to the
// layers; each visible layer, in list order, draws its picture (or reuses
// the one it kept while the window and pixel size stay) and queues it; the
// queue, first in first out, is composed by each layer's opacity into the
// drawn picture. The queue has its own lock and a counting semaphore; the
// drawn picture is handed out under a recursive lock.
//
// Ownership: the workspace owns its view buffer, pool and drawn picture,
// and through the layer factory the layers of its list (they end with it).

#include <BurnKit/BurnKitExport.h>
#include <BurnKit/ErrorCode.h>
#include <BurnKit/VectorStyle.h>
#include <Mercaton/GeoRect.h>

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CGeoImgBuffer;
class CGeoPixImage;

namespace mrc {
class CProjection;
}

namespace brn {

class CGeoPixImagePool;
class CLayer;
class CVectorLayer;

// projectionFolder must exist (41); the cache sizes must not both be small
// (43); the first driver folder must exist and hold a ".so" file (44); else
// the georeferenced raster library's start, mapped.
BURNKIT_EXPORT EErrorCode InitBurnKit(const char* projectionFolder, const char* cacheFolder, int cacheSize1,
                                      int cacheSize2, const char** driverFolders);
BURNKIT_EXPORT EErrorCode ShutdownBurnKit();

struct SStageSlot {
    CGeoImgBuffer* picture = nullptr;  // owned by the slot until composed
    CLayer* layer = nullptr;
};

// A counting semaphore whose counts are only ever taken without waiting
// (the layers queue from the thread that merges): post and try.
class BURNKIT_EXPORT CCountingSemaphore {
public:
    void Post();
    bool TryWait();

private:
    std::mutex m_mutex;
    long m_count = 0;
};

class BURNKIT_EXPORT CWorkspace {
public:
    CWorkspace();
    CWorkspace(const CWorkspace&) = delete;
    CWorkspace& operator=(const CWorkspace&) = delete;
    virtual ~CWorkspace();

    // Layers.
    EErrorCode CreateLayer(const char* file, std::string& id);
    EErrorCode AddLayer(const std::string& id);
    EErrorCode RemoveLayer(const std::string& id);
    EErrorCode DestroyLayer(const std::string& id);
    EErrorCode OrderLayer(const std::string& id, int position);
    EErrorCode GetLayerIdx(const std::string& id, int& position) const;
    EErrorCode GetLayerIdByIdx(int position, std::string& id) const;
    int GetLayersCount() const;
    CLayer* GetLayer(const std::string& id) const;

    // Layer settings.
    EErrorCode GetLayerOpacity(const std::string& id, double& opacity);
    EErrorCode SetLayerOpacity(const std::string& id, double opacity);
    EErrorCode SetLayerProjection(const std::string& id, int epsgCode);
    EErrorCode LayerHasProjection(const std::string& id);
    EErrorCode IsVectorLayer(const std::string& id) const;
    EErrorCode IsRasterLayer(const std::string& id) const;
    EErrorCode GetVectorLayerStyle(const std::string& id, SVectorStyle& style) const;
    EErrorCode SetVectorLayerStyle(const std::string& id, const SVectorStyle& style) const;

    // View.
    EErrorCode SetBounds(const GeoRect& rect);
    EErrorCode GetCurrentBounds(GeoRect* rect) const;
    EErrorCode CalcBounds(GeoRect& rect);
    EErrorCode ResizeImg(int width, int height);
    EErrorCode SetResolution(double pixelSize);
    EErrorCode GetResolution(double* x, double* y);
    EErrorCode GetScale(double* x, double* y);

    // Navigation.
    EErrorCode Zoom(double factor);
    EErrorCode ZoomToFit(const std::string& id);
    EErrorCode ZoomActualPixel(const std::string& id);
    EErrorCode GoTo(double x, double y);
    EErrorCode MoveByPixel(int dx, int dy);

    // Projection of the view.
    EErrorCode SetProjection(const mrc::CProjection* projection);
    EErrorCode SetProjectionCode(int epsgCode);
    EErrorCode GetProjection(const mrc::CProjection** projection) const;
    EErrorCode GetProjectionCode(int& epsgCode) const;

    // Picking.
    EErrorCode GetPickPosition(double* px, double* py, double* x, double* y);
    EErrorCode GetBitmapPosition(double x, double y, double* px, double* py);
    EErrorCode WorkspaceToEPSGProj(int epsgCode, double* x, double* y);
    EErrorCode EPSGProjToWorkspace(int epsgCode, double* x, double* y);

    // Drawing. The drawn picture is RGBA (GetDrawnImageSwap: BGRA, every
    // call swapping again), rows top to bottom, width x 4 bytes each, valid
    // until the next Draw.
    EErrorCode Draw();
    EErrorCode GetDrawnImage(char** rows, int& width, int& height);
    EErrorCode GetDrawnImageSwap(char** rows, int& width, int& height);
    EErrorCode AddToQueue(SStageSlot slot);
    CGeoPixImagePool* GetGeoImagePool();
    static void SetDrawCompleteCallback(void (*callback)(int));

    static void (*sDrawCompleteCallback)(int);

private:
    EErrorCode GetVectorLayer(CVectorLayer** layer, const std::string& id);
    EErrorCode SetVectorLayerWidth(const std::string& id, int width);
    EErrorCode SetVectorLayerLineColor(const std::string& id, int r, int g, int b);
    EErrorCode SetVectorLayerFill(const std::string& id, bool fill);
    EErrorCode SetVectorLayerFillColor(const std::string& id, int r, int g, int b);
    EErrorCode SetVectorLayerPtsDim(const std::string& id, int dimension);
    bool LayerIntersectBound(CLayer* layer, CGeoPixImage* image);
    void SplitInStages(std::vector<CGeoImgBuffer*>& stages, CGeoImgBuffer* model);
    EErrorCode MergeBuffers();

    // The list position of id, or -1.
    int FindLayer(const std::string& id) const;
    // The factory's layer of an identifier in the list, or null.
    CLayer* ListedLayer(const std::string& id) const;
    // 34 when not listed, 37 when not a vector layer.
    EErrorCode ListedVectorLayer(const std::string& id, CVectorLayer*& layer) const;
    // Reads the style, changes it, writes it back.
    EErrorCode EditVectorStyle(const std::string& id, const std::function<void(SVectorStyle&)>& edit);
    void GetViewScale(double& sx, double& sy) const;
    // Converts the view into the projection (taken over) and keeps the view.
    EErrorCode ChangeProjection(mrc::CProjection* projection);

    std::vector<std::string> m_layerIds;
    std::list<SStageSlot> m_stageQueue;
    std::mutex m_queueLock;
    CCountingSemaphore m_queueCounter;
    std::recursive_mutex m_pictureLock;
    CGeoPixImagePool* m_pool = nullptr;
    CGeoImgBuffer* m_viewBuffer = nullptr;
    CGeoPixImage* m_viewImage = nullptr;
    int m_width = 0;
    int m_height = 0;
    CGeoImgBuffer* m_drawnPicture = nullptr;
};

}  // namespace brn
