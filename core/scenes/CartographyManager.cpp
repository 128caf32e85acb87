/*
 * Manages the layers of a map workspace and renders them into pictures for the scene. init() has
 * to succeed before layers can be opened; draw() then compares the view with the last picture and,
 * if it has moved, queues a request that a worker thread answers through update(). Pixels travel
 * in two steps: _drawnPixels is borrowed from the workspace under _lock, and swapBuffer() copies
 * it to _picture under _pictureLock, where copyData() fetches it. _lock must be recursive, since
 * openLayer() calls other locking methods while holding it, and where both locks are needed _lock
 * is taken first.
 */
#include <CoreRT/CartographyManager.h>

#include <CoreRT/CartographyRenderer.h>

#include <BurnKit/Layer.h>
#include <BurnKit/Workspace.h>
#include <Framework/OpenGL/Renderer.h>
#include <Framework/Threads/Event.h>
#include <Framework/Threads/MutexLocker.h>
#include <Framework/Threads/Thread.h>
#include <LayerPort/LayerPort.h>

#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <iostream>

namespace CoreRT {

namespace {

const char kNoProjection[] = "Layer has no projection data";
const char kUnableToAdapt[] = "Unable to adapt workspace";
const char kInvalidLayerId[] = "Invalid layer ID";
// The map stack's code for a call before its start.
const int kMissingInitialization = 14;
const int kCacheSize1 = 1024;
const int kCacheSize2 = 512;
// How far (map units) a corner of the view may move before a new picture is asked for.
const double kRedrawDistance = 5.0;

// Zero means success and is neither error nor warning; 14 is an error, 3001 a warning.
bool isMapError(int code) { return code > 0 && code < 3000; }
bool isMapWarning(int code) { return code > 3000; }

// A picture of at most the texture's size, scaled alike in both directions
// so that it covers the same rectangle.
CartographyManager::Size pictureSize(int width, int height)
{
    // The inner std::max avoids a division by zero for an empty view. If the limits were 2000 by
    // 1000, a view of 4000 by 1000 would get scale 0.5 and a picture of 2000 by 500.
    const double scale = std::min({1.0, double(CartographyManager::kMaxPictureWidth) / std::max(width, 1),
                                   double(CartographyManager::kMaxPictureHeight) / std::max(height, 1)});
    if (scale >= 1.0)
        return {width, height};
    // Rounding down keeps the result within the limits, and the lower bound of 1 keeps a very thin
    // view from losing a whole dimension.
    return {std::max(1, static_cast<int>(std::floor(width * scale))),
            std::max(1, static_cast<int>(std::floor(height * scale)))};
}

// The two y values may come in either order and are sorted here; x0 and x1 are taken as left and
// right as they stand.
CartographyManager::Bounds boundsOf(const GeoRect& r)
{
    CartographyManager::Bounds b;
    b.top = std::max(r.y0, r.y1);
    b.bottom = std::min(r.y0, r.y1);
    b.left = r.x0;
    b.right = r.x1;
    return b;
}

}  // namespace

// Renders the newest request; older ones queued meanwhile are dropped.
class CartographyManager::UpdateThread : public Thread {
public:
    struct Request {
        Bounds bounds;
        int width = 0;
        int height = 0;
        bool wait = false;
    };

    explicit UpdateThread(CartographyManager& manager) : _manager(manager) {}
    ~UpdateThread() override { stop(); }

    // Calling this while the thread runs does nothing. _running must be set before start(),
    // because run() tests it at once and would otherwise leave its loop.
    void launch()
    {
        if (isRunning())
            return;
        _running = true;
        start();
    }
    // The worker sees the flag only between two rounds, so wait() lasts until a render or sleep in
    // progress has ended.
    void stop()
    {
        _running = false;
        _busy = false;
        wait();
    }
    void push(const Request& request)
    {
        MutexLocker hold(_queueLock);
        _queue.push_back(request);
    }
    void waitRendered() { _done.wait(); }
    bool busy() const { return _busy; }

protected:
    void run() override
    {
        _busy = false;
        while (_running) {
            try {
                MutexLocker hold(_queueLock);
                _busy = false;
                if (_queue.empty()) {
                    // Unlock before sleeping, or push() would block for the whole pause.
                    hold.unlock();
                    Thread::sleep(100);
                    continue;
                }
                // This has to be a copy, since clear() destroys the queue's elements.
                const Request r = _queue.back();
                _queue.clear();
                _busy = true;
                // A request with a waiting caller is rendered with the queue still locked, so
                // push() blocks until the picture is done. For the others the lock is dropped
                // first, and callers can go on queueing while the map is drawn.
                if (r.wait) {
                    render(r);
                    _done.release();
                } else {
                    hold.unlock();
                    render(r);
                }
            } catch (const std::exception& e) {
                // An exception must not end the thread. Releasing _done keeps a caller in
                // waitRendered() from hanging when its render has thrown.
                std::cout << "Cartography update failed: " << e.what() << std::endl;
                _done.release();
            } catch (...) {
                std::cout << "Cartography update failed" << std::endl;
                _done.release();
            }
            Thread::yield();
        }
        _busy = false;
    }

private:
    // update() takes its edges as top, right, bottom, left, all doubles, so a swapped pair would
    // compile unnoticed.
    void render(const Request& r)
    {
        _manager.update(r.width, r.height, r.bounds.top, r.bounds.right, r.bounds.bottom, r.bounds.left);
    }

    CartographyManager& _manager;
    Mutex _queueLock;
    std::deque<Request> _queue;
    Event _done;
    std::atomic<bool> _running{false};
    std::atomic<bool> _busy{false};
};

// The thread object exists from the start but does not run until openLayer() has accepted a layer.
CartographyManager::CartographyManager() : _thread(new UpdateThread(*this)) {}

CartographyManager::~CartographyManager() { destroy(); }

void CartographyManager::destroy()
{
    // Stop the worker before taking _lock: it may be inside update() and need that lock to finish,
    // and waiting for it with the lock held would deadlock.
    if (_thread)
        _thread->stop();
    MutexLocker hold(_lock);
    // This pointer refers to memory of the workspace, so it is dropped before the workspace is.
    // Workspace and renderer in turn go before the library is shut down. A second call finds
    // everything null and _started false, and does nothing more.
    _drawnPixels = nullptr;
    _lastError.clear();
    _workspace.reset();
    _renderer.reset();
    _thread.reset();
    if (_started) {
        brn::ShutdownBurnKit();
        _started = false;
    }
}

// Returns true when the caller has to give up, and leaves the reason in _lastError. Callers hold
// _lock.
bool CartographyManager::failWithoutWorkspace()
{
    if (_workspace)
        return false;
    _lastError = cartographyErrorText(kMissingInitialization);
    return true;
}

// A repeated call after success returns true at once and ignores the new folders. After a failure
// no workspace exists, so init() may be called again.
bool CartographyManager::init(const std::wstring& applicationFolder, const std::wstring& cacheFolder)
{
    MutexLocker hold(_lock);
    if (_workspace)
        return true;
    const std::string application = toNarrowString(applicationFolder);
    const std::string cache = toNarrowString(cacheFolder);
    // These named strings must live until InitBurnKit returns, because it gets raw pointers into
    // them; the driver list ends with a null pointer.
    const std::string drivers = application + "/drivers/";
    const std::string nad = application + "/nad/";
    const char* driverFolders[] = {drivers.c_str(), nullptr};
    const int code = brn::InitBurnKit(nad.c_str(), cache.c_str(), kCacheSize1, kCacheSize2, driverFolders);
    _lastError.clear();
    if (code != 0) {
        _lastError = cartographyErrorText(code);
        std::cout << "Cartography init ERROR: " << _lastError << std::endl;
        return false;
    }
    // Set only after success, so destroy() does not shut down a library that never started.
    _started = true;
    std::cout << "Cartography init OK \n"
              << "  App   Path: " << application << "\n"
              << "  Cache Path: " << cache << std::endl;
    _applicationFolder = application;
    _renderer.reset(new CartographyRenderer(this));
    _workspace.reset(new brn::CWorkspace);
    return true;
}

// Only a bare file name of a tile source is moved to the program folder: "tiles.xml" becomes
// "<folder>/tiles.xml", while "maps/tiles.xml" and ordinary layers stay as given.
std::string CartographyManager::layerPath(const std::string& file, bool wms) const
{
    // Tile-source descriptions ship beside the program; the working folder
    // is anyone's.
    if (wms && !file.empty() && file.find('/') == std::string::npos)
        return _applicationFolder + "/" + file;
    return file;
}

// If path is given, it is what gets opened, while file is still recorded in the Layer entry. A
// layer that is refused after its creation is destroyed again, so the workspace and _layers stay
// in step. *id is written only on success, and id may be null.
bool CartographyManager::openLayer(const std::string& file, const std::string& name, bool wms, int* id,
                                   const std::string& path)
{
    MutexLocker hold(_lock);
    _lastError.clear();
    if (failWithoutWorkspace())
        return false;
    std::string layerId;
    const std::string opened = path.empty() ? file : path;
    const int code = _workspace->CreateLayer(layerPath(opened, wms).c_str(), layerId);
    if (isMapError(code)) {
        _lastError = cartographyErrorText(code);
        return false;
    }
    // A warning also refuses the layer, but unlike in the error case above there is one to
    // destroy.
    if (isMapWarning(code)) {
        _lastError = cartographyErrorText(code);
        _workspace->DestroyLayer(layerId);
        return false;
    }
    brn::CLayer* layer = _workspace->GetLayer(layerId);
    // HasProjection() answers with a status code, so 0 means that a projection is present.
    if (!layer || layer->HasProjection() != 0) {
        _lastError = kNoProjection;
        _workspace->DestroyLayer(layerId);
        return false;
    }
    int epsg = 0;
    layer->GetProjectionCode(epsg);
    std::cout << "Added layer " << name << " [EPSG: " << epsg << "]" << std::endl;
    // The first layer gives the workspace its projection and bounds; for later ones
    // adaptWorkspace() leaves both alone. The pending projection must be applied afterwards, or
    // the layer's own would overwrite it.
    adaptWorkspace();
    if (_pendingProjection != 0) {
        _workspace->SetProjectionCode(_pendingProjection);
        _pendingProjection = 0;
    }
    // _layers is keyed by the number in the workspace's ID text; makeID() turns it back into text
    // when the workspace is asked for the layer.
    const int number = std::atoi(layerId.c_str());
    _layers[number] = Layer{number, name, file, wms, opened};
    if (id)
        *id = number;
    _thread->launch();
    refresh();
    return true;
}

bool CartographyManager::removeLayer(const std::string& id)
{
    MutexLocker hold(_lock);
    const auto it = _layers.find(std::atoi(id.c_str()));
    if (it == _layers.end() || !_workspace)
        return false;
    _workspace->DestroyLayer(makeID(it->first));
    _layers.erase(it);
    // Once the last layer is gone the renderer is cleared, and refresh() below publishes a blank
    // picture.
    if (_workspace->GetLayersCount() == 0 && _renderer)
        _renderer->clear();
    refresh();
    return true;
}

std::vector<CartographyManager::Layer> CartographyManager::layers() const
{
    std::vector<Layer> copy;
    copy.reserve(_layers.size());
    for (const auto& entry : _layers)
        copy.push_back(entry.second);
    return copy;
}

int CartographyManager::layersCount() const
{
    MutexLocker hold(_lock);
    return _workspace ? _workspace->GetLayersCount() : 0;
}

// Counts as empty without layers or without a picture of positive extent. The comparison is
// negated as a whole, so NaN bounds also count as empty. layersCount() has released _lock again
// before _pictureLock is taken.
bool CartographyManager::isEmpty() const
{
    if (layersCount() == 0)
        return true;
    MutexLocker hold(_pictureLock);
    return !(_pictureBounds.left < _pictureBounds.right && _pictureBounds.bottom < _pictureBounds.top);
}

bool CartographyManager::isReady() const { return !_thread || !_thread->busy(); }

// A workspace without layers gets no projection yet; the code is kept until openLayer() adds one.
void CartographyManager::setProjection(int epsg)
{
    MutexLocker hold(_lock);
    _projection = epsg;
    if (_workspace && _workspace->GetLayersCount() > 0)
        _workspace->SetProjectionCode(epsg);
    else
        _pendingProjection = epsg;
}

void CartographyManager::setWorkspaceBounds(double top, double right, double bottom, double left)
{
    _workspaceBounds.top = top;
    _workspaceBounds.right = right;
    _workspaceBounds.bottom = bottom;
    _workspaceBounds.left = left;
}

CartographyManager::Bounds CartographyManager::workspaceBounds() const { return _workspaceBounds; }

CartographyManager::Bounds CartographyManager::currentBounds() const
{
    MutexLocker hold(_pictureLock);
    return _pictureBounds;
}

CartographyManager::Size CartographyManager::currentSize() const
{
    MutexLocker hold(_pictureLock);
    return _pictureSize;
}

// Hands out each published picture once: true means new pixels were copied, and further calls
// return false until the next swapBuffer(). The destination needs room for width * height * 4
// bytes of the current picture.
bool CartographyManager::copyData(unsigned char* destination)
{
    MutexLocker hold(_pictureLock);
    if (!_newPicture || !destination)
        return false;
    std::memcpy(destination, _picture.data(), _picture.size());
    _newPicture = false;
    return true;
}

void CartographyManager::draw(OpenGL::Renderer* renderer, const DrawMode& mode)
{
    if (!renderer)
        return;
    const glm::ivec4 viewport = renderer->viewport();
    const int width = viewport[2], height = viewport[3];
    glm::box3 view;
    // All four corners are converted, so the box covers the view even if window and scene axes do
    // not run the same way.
    for (const glm::dvec2& corner : {glm::dvec2(0, 0), glm::dvec2(width, 0), glm::dvec2(0, height),
                                     glm::dvec2(width, height)}) {
        const glm::dvec2 p = renderer->convertWindowTo2D(corner.x, corner.y, false);
        view.extend(glm::dvec3(p.x, p.y, 0.0));
    }
    const Bounds picture = currentBounds();
    // The lower left and upper right corners are checked separately, which catches zooming as well
    // as panning. A corner shifted by (3, 4) is exactly 5.0 away and asks for nothing; one shifted
    // by (3, 5) is about 5.83 away and does.
    const bool moved =
        std::hypot(view.min.x - picture.left, view.min.y - picture.bottom) > kRedrawDistance ||
        std::hypot(view.max.x - picture.right, view.max.y - picture.top) > kRedrawDistance;
    if (moved && width > 0 && height > 0)
        requestUpdate(width, height, view.max.y, view.max.x, view.min.y, view.min.x, mode);
    if (_renderer)
        _renderer->draw(renderer);
}

void CartographyManager::requestUpdate(int width, int height, double top, double right, double bottom,
                                       double left, const DrawMode& mode)
{
    UpdateThread::Request request;
    request.bounds.top = top;
    request.bounds.bottom = bottom;
    request.bounds.left = left;
    request.bounds.right = right;
    request.width = width;
    request.height = height;
    request.wait = mode == Synchronous;
    // Without a running thread nobody would answer a waiting request.
    if (request.wait && !_thread->isRunning()) {
        update(width, height, top, right, bottom, left);
        return;
    }
    _thread->push(request);
    if (request.wait)
        _thread->waitRendered();
}

// Runs on the worker thread, or on the caller's for a synchronous request without a worker. _lock
// is held through the whole drawing, so other methods that need the workspace wait for it.
void CartographyManager::update(int width, int height, double top, double right, double bottom, double left)
{
    MutexLocker hold(_lock);
    if (!_workspace)
        return;
    const Size size = pictureSize(width, height);
    if (width >= 0 && height >= 0)
        _workspace->ResizeImg(size.width, size.height);
    _workspace->SetBounds(GeoRect(left, bottom, right, top));
    if (_workspace->GetLayersCount() == 0)
        return;
    if (drawWorkspace() != 0)
        return;
    // Leaving here, or after a failed draw, publishes nothing, so the last picture stays
    // available.
    if (!fetchDrawnImage())
        return;
    swapBuffer();
}

// Records the image of the last draw without copying it; the pixels still belong to the workspace.
// The bounds are those the workspace reports, which need not equal the ones requested. On failure
// the recorded size and bounds keep their earlier values.
bool CartographyManager::fetchDrawnImage()
{
    char* pixels = nullptr;
    int width = 0, height = 0;
    if (_workspace->GetDrawnImage(&pixels, width, height) != 0 || !pixels || width > kMaxPictureWidth ||
        height > kMaxPictureHeight)
        return false;
    GeoRect covered;
    _workspace->GetCurrentBounds(&covered);
    _drawnPixels = pixels;
    _drawnSize = Size{width, height};
    _drawnBounds = boundsOf(covered);
    return true;
}

int CartographyManager::drawWorkspace()
{
    // Drawing replaces the workspace's image: the borrowed pointer goes
    // with it.
    _drawnPixels = nullptr;
    return _workspace->Draw();
}

// Redraws at the workspace's present size and bounds after a change to the layers. Unlike update()
// it publishes even if drawing fails: _drawnPixels is then null, and swapBuffer() produces a
// zeroed picture of the previous size.
void CartographyManager::refresh()
{
    MutexLocker hold(_lock);
    if (!_workspace)
        return;
    if (_workspace->GetLayersCount() == 0) {
        if (!_drawnPixels)
            return;
        // The old picture goes blank; the workspace keeps its pixels until
        // its next Draw.
        std::memset(const_cast<char*>(_drawnPixels), 0,
                    static_cast<std::size_t>(_drawnSize.width) * _drawnSize.height * 4);
        GeoRect covered;
        _workspace->GetCurrentBounds(&covered);
        _drawnBounds = boundsOf(covered);
        swapBuffer();
        return;
    }
    drawWorkspace();
    fetchDrawnImage();
    swapBuffer();
}

// Copying is needed because the next draw invalidates _drawnPixels. Readers of _picture need only
// _pictureLock, so they wait for this copy but not for a map being rendered. A picture of 800 by
// 600 takes 1,920,000 bytes.
void CartographyManager::swapBuffer()
{
    MutexLocker hold(_pictureLock);
    _pictureSize = _drawnSize;
    _pictureBounds = _drawnBounds;
    const std::size_t bytes = static_cast<std::size_t>(_drawnSize.width) * _drawnSize.height * 4;
    if (_drawnPixels)
        _picture.assign(_drawnPixels, _drawnPixels + bytes);
    else
        _picture.assign(bytes, 0);
    _newPicture = true;
}

// Works only while the workspace holds exactly one layer, so that a later layer cannot change the
// projection and bounds already in use. Each step stops at the first non-zero code and leaves its
// text in _lastError.
void CartographyManager::adaptWorkspace()
{
    MutexLocker hold(_lock);
    _lastError.clear();
    if (!_workspace || _workspace->GetLayersCount() != 1) {
        _lastError = kUnableToAdapt;
        return;
    }
    std::string id;
    _workspace->GetLayerIdByIdx(0, id);
    brn::CLayer* layer = _workspace->GetLayer(id);
    if (!layer) {
        _lastError = kInvalidLayerId;
        return;
    }
    const mrc::CProjection* projection = nullptr;
    if (const int code = layer->GetProjection(&projection)) {
        _lastError = cartographyErrorText(code);
        return;
    }
    if (const int code = _workspace->SetProjection(projection)) {
        _lastError = cartographyErrorText(code);
        return;
    }
    if (const int code = _workspace->SetBounds(layer->GetBounds()))
        _lastError = cartographyErrorText(code);
}

// Opens the file as a temporary layer and converts its bounds first to longitude and latitude
// (EPSG 4326), then to the UTM zone of their centre. Any failure yields a default Bounds; a failed
// conversion or a missing projection sets no error text.
CartographyManager::Bounds CartographyManager::computeUTMBoundsFromFile(const std::string& file)
{
    MutexLocker hold(_lock);
    _lastError.clear();
    if (failWithoutWorkspace())
        return Bounds();
    std::string id;
    const int code = _workspace->CreateLayer(file.c_str(), id);
    if (isMapError(code)) {
        _lastError = cartographyErrorText(code);
        return Bounds();
    }
    brn::CLayer* layer = _workspace->GetLayer(id);
    if (isMapWarning(code) || !layer || layer->HasProjection() != 0) {
        if (isMapWarning(code))
            _lastError = cartographyErrorText(code);
        _workspace->DestroyLayer(id);
        return Bounds();
    }
    int epsg = 0;
    layer->GetProjectionCode(epsg);
    // The bounds are copied out before DestroyLayer(), since the layer pointer must not be used
    // after it.
    const GeoRect r = layer->GetBounds();
    // A temporary layer: the factory forgets it too.
    _workspace->DestroyLayer(id);
    LayerPort::BBox2d geo{r.x0, r.x1, std::min(r.y0, r.y1), std::max(r.y0, r.y1)};
    if (geo.convert(epsg, 4326, &geo) != LayerPort::Success)
        return Bounds();
    // The zone is chosen by the centre alone, so a wide layer is expressed in one zone even where
    // it reaches into its neighbours.
    const int utm = utmEpsgCode((geo.xMin + geo.xMax) / 2, (geo.yMin + geo.yMax) / 2);
    LayerPort::BBox2d box;
    if (utm <= 0 || geo.convert(4326, utm, &box) != LayerPort::Success)
        return Bounds();
    Bounds b;
    b.top = box.yMax;
    b.bottom = box.yMin;
    b.left = box.xMin;
    b.right = box.xMax;
    b.epsg = utm;
    return b;
}

// Only layers whose x range has 0 strictly inside count: -10 to 20 does, 5 to 20 does not. Of
// several, the last one visited in _layers wins; they are not merged. Without a match the result
// is a default Bounds.
CartographyManager::Bounds CartographyManager::layersBounds()
{
    MutexLocker hold(_lock);
    Bounds found;
    if (!_workspace)
        return found;
    for (const auto& entry : _layers) {
        const brn::CLayer* layer = _workspace->GetLayer(makeID(entry.first));
        if (!layer)
            continue;
        const GeoRect r = layer->GetBounds();
        if (r.x0 < 0 && r.x1 > 0)
            found = boundsOf(r);
    }
    return found;
}

std::string CartographyManager::lastError() const
{
    MutexLocker hold(_lock);
    return _lastError;
}

// Like the navigation methods that follow, this changes only the workspace; the published picture
// stays as it is until a later refresh() or update().
void CartographyManager::moveTo(double x, double y)
{
    MutexLocker hold(_lock);
    if (_workspace)
        _workspace->GoTo(x, y);
}

void CartographyManager::moveBy(int dx, int dy)
{
    MutexLocker hold(_lock);
    if (_workspace)
        _workspace->MoveByPixel(dx, dy);
}

void CartographyManager::zoom(double factor)
{
    MutexLocker hold(_lock);
    if (_workspace)
        _workspace->Zoom(factor);
}

void CartographyManager::setResolution(double resolution)
{
    MutexLocker hold(_lock);
    if (_workspace)
        _workspace->SetResolution(resolution);
}

void CartographyManager::zoomToFit(const std::string& id)
{
    MutexLocker hold(_lock);
    if (_workspace)
        _workspace->ZoomToFit(id);
}

void CartographyManager::zoomActualPixel(const std::string& id)
{
    MutexLocker hold(_lock);
    if (_workspace)
        _workspace->ZoomActualPixel(id);
}

// A result of -1 stands for an unknown opacity, as when there is no workspace or the query fails.
double CartographyManager::layerOpacity(const std::string& id)
{
    MutexLocker hold(_lock);
    double opacity = -1.0;
    if (!_workspace || _workspace->GetLayerOpacity(id, opacity) != 0)
        return -1.0;
    return opacity;
}

void CartographyManager::setLayerOpacity(const std::string& id, double opacity)
{
    MutexLocker hold(_lock);
    if (!_workspace)
        return;
    // Opacity is clamped to the range 0 to 1, so 1.7 is stored as 1; the redraw then makes the
    // change visible.
    _workspace->SetLayerOpacity(id, std::min(1.0, std::max(0.0, opacity)));
    refresh();
}

// Runs the call under _lock and only with a workspace present, so the lambdas passed in may use
// _workspace without checks of their own. A code of 0 becomes true; any other becomes false with
// its text in _lastError.
bool CartographyManager::workspaceAnswer(const std::function<int()>& call)
{
    MutexLocker hold(_lock);
    _lastError.clear();
    if (failWithoutWorkspace())
        return false;
    if (const int code = call()) {
        _lastError = cartographyErrorText(code);
        return false;
    }
    return true;
}

bool CartographyManager::setLayerProjection(const std::string& id, int epsg)
{
    return workspaceAnswer([&] { return int(_workspace->SetLayerProjection(id, epsg)); });
}

// A plain "no" arrives as a non-zero code as well, so it also leaves a text in _lastError.
bool CartographyManager::layerHasProjection(const std::string& id)
{
    return workspaceAnswer([&] { return int(_workspace->LayerHasProjection(id)); });
}

bool CartographyManager::isVectorLayer(const std::string& id)
{
    return workspaceAnswer([&] { return int(_workspace->IsVectorLayer(id)); });
}

void CartographyManager::vectorLayerStyle(const std::string& id, brn::SVectorStyle& style)
{
    MutexLocker hold(_lock);
    if (_workspace)
        _workspace->GetVectorLayerStyle(id, style);
}

void CartographyManager::setVectorLayerStyle(const std::string& id, const brn::SVectorStyle& style)
{
    MutexLocker hold(_lock);
    if (_workspace)
        _workspace->SetVectorLayerStyle(id, style);
}

// Moves a layer by delta places, or not at all if that would leave the list. With three layers,
// index 2 and delta 1 give target 3, which is refused; delta -1 gives 1 and is carried out.
void CartographyManager::orderLayer(const std::string& id, int delta)
{
    MutexLocker hold(_lock);
    int index = 0;
    if (!_workspace || _workspace->GetLayerIdx(id, index) != 0)
        return;
    const int target = index + delta;
    if ((delta < 0 && target >= 0) || (delta > 0 && target < _workspace->GetLayersCount()))
        _workspace->OrderLayer(id, target);
}

std::string cartographyErrorText(int code) { return brn::GetErrorText(code); }

int utmEpsgCode(double longitude, double latitude)
{
    // Written as a negated comparison so that a NaN latitude is refused too. Latitudes outside the
    // UTM range give -1, which computeUTMBoundsFromFile() treats as failure.
    if (!(latitude < 84.0) || latitude < -80.0 || !std::isfinite(longitude))
        return -1;
    // Zones are 6 degrees wide and counted outwards from Greenwich. Longitude 2.35 gives 31 + 0 =
    // 31, and with latitude 48.9 the code 32631; longitude -70.6 gives 30 - 11 = 19, and with
    // latitude -33.4 the code 32719.
    const int zone = longitude > 0.0 ? 31 + static_cast<int>(std::trunc(longitude / 6.0))
                                     : 30 - static_cast<int>(std::trunc(-longitude / 6.0));
    return (latitude >= 0.0 ? 32600 : 32700) + zone;
}

// QString's toStdString() yields UTF-8, so folder names outside ASCII keep their characters.
std::string toNarrowString(const std::wstring& text) { return QString::fromStdWString(text).toStdString(); }

}  // namespace CoreRT
