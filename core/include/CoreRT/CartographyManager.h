#pragma once
// The project's map background: one map workspace (BurnKit) with the raster
// and vector layers the user opened, the last picture the workspace
// rendered with the map rectangle it covers, and the renderer that shows it
// as a texture under the plan view. Pictures are rendered by an update
// thread: draw() only asks for a new one when the view has moved by more
// than 5 map units at a corner and keeps showing the last one meanwhile;
// queued requests collapse to the newest.
//
// Calling order: init once (it starts the map stack); then openLayer,
// setProjection, setWorkspaceBounds, draw, ... Before a successful init
// there is no workspace: operations that report errors answer false (or
// zero bounds) with "MissingInitializationErr", the others do nothing.
//
// Threads: every public operation is called from the GUI thread; the update
// thread calls update() only. Locks, taken in this order and never two at
// once except manager then picture inside refresh: the update thread's
// queue lock, the manager lock (re-entrant; guards the workspace and the
// layer table) and the picture lock (the published picture). A Synchronous
// draw blocks the caller until its picture is rendered.
//
// Rectangles given as four doubles come in the order top, right, bottom,
// left, in map units of the workspace's projection. Texts are narrow
// (UTF-8), folders wide. Map-stack failures reach callers as lastError() and
// boolean results, never as exceptions.

#include <CoreRT/CoreExport.h>

#include <Framework/Threads/Mutex.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OpenGL {
class Renderer;
}

namespace brn {
class CWorkspace;
struct SVectorStyle;
}

namespace CoreRT {

class CartographyRenderer;

class CORE_EXPORT CartographyManager {
public:
    struct Bounds {
        double top = 0.0;
        double bottom = 0.0;
        double left = 0.0;
        double right = 0.0;
        int epsg = 0;
    };
    struct Size {
        int width = 0;
        int height = 0;
    };
    struct Layer {
        int id = 0;        // its decimal text is the workspace's identifier
        std::string name;  // display name
        std::string file;  // as given to openLayer (a web map's description by bare name)
        bool wms = false;
        std::string path;  // what was opened: `file`, or where a project file's relative path led
    };
    enum DrawMode { Synchronous = 0, Asynchronous = 1 };

    // The largest picture: the renderer's texture.
    static constexpr int kMaxPictureWidth = 2048;
    static constexpr int kMaxPictureHeight = 1024;

    CartographyManager();
    ~CartographyManager();
    CartographyManager(const CartographyManager&) = delete;
    CartographyManager& operator=(const CartographyManager&) = delete;

    // Starts the map stack over "<application>/nad/" and
    // "<application>/drivers/" with the cache folder, then makes the
    // renderer and the workspace. False with the map stack's text in
    // lastError() ("Cartography init ERROR: <text>" on standard output).
    bool init(const std::wstring& applicationFolder, const std::wstring& cacheFolder);

    // Opens a raster file or a tile-source description as a new layer and
    // writes its number through `id` when not null. A web map's bare file
    // name is looked up in the application folder. False, with lastError(),
    // when the workspace refuses the file, warns about it, or the layer has
    // no projection ("Layer has no projection data"); such a layer never
    // stays in the workspace. `path`, when not empty, is where `file` lies:
    // a project file keeps its layers' paths as it stores them (relative to
    // the project folder) and opens them resolved.
    bool openLayer(const std::string& file, const std::string& name, bool wms, int* id,
                   const std::string& path = std::string());
    // False (lastError untouched) when no layer has that identifier text.
    bool removeLayer(const std::string& id);
    // The layer table in ascending number order.
    std::vector<Layer> layers() const;
    int layersCount() const;
    // No layer, or a published picture without area.
    bool isEmpty() const;
    // The update thread is not rendering.
    bool isReady() const;

    // With layers the workspace takes the code at once; without, it is kept
    // for the first layer opened.
    void setProjection(int epsg);
    // The code given last (0: none).
    int projection() const { return _projection; }
    void setWorkspaceBounds(double top, double right, double bottom, double left);
    Bounds workspaceBounds() const;

    // The published picture's bounds and size.
    Bounds currentBounds() const;
    Size currentSize() const;
    // Copies a picture published since the last copy (width x height x 4
    // bytes, rows from the top) and answers true; false when there is none.
    bool copyData(unsigned char* destination);

    // Asks for a picture of the renderer's view when it has moved (rendered
    // by the update thread; waited for when Synchronous), then draws the
    // current picture.
    void draw(OpenGL::Renderer* renderer, const DrawMode& mode);
    // Renders and publishes a picture of the rectangle at that size (the
    // update thread's call).
    void update(int width, int height, double top, double right, double bottom, double left);
    // Renders the current rectangle again and publishes it; without layers
    // publishes a blank picture of the old size.
    void refresh();
    // With exactly one layer the workspace takes its projection and bounds.
    void adaptWorkspace();

    // The file's extent in the WGS 84 UTM zone of its centre, with that
    // zone's code; zero bounds when the file cannot be opened (lastError()
    // says why), has no projection or lies outside the UTM zones.
    Bounds computeUTMBoundsFromFile(const std::string& file);
    // The highest-numbered layer whose bounds reach from below 0 to above 0
    // in x; zero bounds when none does.
    Bounds layersBounds();

    std::string lastError() const;
    static std::string makeID(int number) { return std::to_string(number); }

    // View moves forwarded to the workspace (no picture is requested).
    void moveTo(double x, double y);
    void moveBy(int dx, int dy);
    void zoom(double factor);
    void setResolution(double resolution);
    void zoomToFit(const std::string& id);
    void zoomActualPixel(const std::string& id);

    // Layer settings. The opacity runs from 0.0 (transparent) to 1.0;
    // layerOpacity answers -1 for an unknown layer. The three queries set
    // lastError() and answer false on a workspace refusal.
    double layerOpacity(const std::string& id);
    void setLayerOpacity(const std::string& id, double opacity);
    bool setLayerProjection(const std::string& id, int epsg);
    bool layerHasProjection(const std::string& id);
    bool isVectorLayer(const std::string& id);
    // Vector layers only (ask isVectorLayer first).
    void vectorLayerStyle(const std::string& id, brn::SVectorStyle& style);
    void setVectorLayerStyle(const std::string& id, const brn::SVectorStyle& style);
    // Exchanges the layer with the one `delta` places away in the drawing
    // order; nothing when that place is outside the list.
    void orderLayer(const std::string& id, int delta);

    CartographyRenderer* renderer() const { return _renderer.get(); }
    brn::CWorkspace* workspace() const { return _workspace.get(); }

private:
    class UpdateThread;
    friend class UpdateThread;

    void requestUpdate(int width, int height, double top, double right, double bottom, double left,
                       const DrawMode& mode);
    void swapBuffer();
    void destroy();
    // The drawn image and its bounds from the workspace; false when there is none.
    bool fetchDrawnImage();
    // The workspace's Draw.
    int drawWorkspace();
    // The file path the workspace opens: a web map's bare name in the application folder.
    std::string layerPath(const std::string& file, bool wms) const;
    bool failWithoutWorkspace();
    // Under the lock: the workspace's answer, its text as the last error.
    bool workspaceAnswer(const std::function<int()>& call);

    mutable Mutex _lock;         // the workspace and the layer table
    mutable Mutex _pictureLock;  // the published picture
    std::unique_ptr<UpdateThread> _thread;
    std::unique_ptr<brn::CWorkspace> _workspace;
    std::map<int, Layer> _layers;
    int _pendingProjection = 0;
    int _projection = 0;
    // The workspace's last rendered image (borrowed) and what it covers.
    const char* _drawnPixels = nullptr;
    Bounds _drawnBounds;
    Size _drawnSize;
    // The published copy.
    std::vector<unsigned char> _picture;
    Bounds _pictureBounds;
    Size _pictureSize;
    bool _newPicture = false;
    Bounds _workspaceBounds;
    std::string _lastError;
    std::unique_ptr<CartographyRenderer> _renderer;
    std::string _applicationFolder;
    bool _started = false;  // this manager holds a start of the map stack
};

// The text of a map-stack code (0 success, 1 to 2999 errors, above 3000 warnings).
CORE_EXPORT std::string cartographyErrorText(int code);
// The EPSG code of the WGS 84 UTM zone of a point: latitude below 84 and
// from -80 on; zone 31 + trunc(lon / 6) east of 0, 30 - trunc(-lon / 6)
// from 0 westwards; 326zz on and north of the equator, 327zz south. -1
// outside that latitude range.
CORE_EXPORT int utmEpsgCode(double longitude, double latitude);
// UTF-8 form of a wide text.
CORE_EXPORT std::string toNarrowString(const std::wstring& text);

}  // namespace CoreRT
