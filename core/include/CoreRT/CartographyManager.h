#pragma once
// The project's map background: the map workspace with the raster and
// vector layers the user opened, the projection and bounds the project gives
// it, and the texts of the map stack's errors.
//
// This build has no map workspace (the map stack is not part of it), so the
// manager does what the project needs of it and answers plainly otherwise:
// - init checks what the map stack would need below the application folder
//   ("/nad/" must be a folder; "/drivers/" must hold a driver plug-in, a
//   file whose name contains "Driver" and ends in ".so"; the cache folder
//   must be named) and reports the map stack's own texts for each;
// - no layer can be opened: openLayer fails ("MissingInitializationErr"
//   before a successful init, "CantCreateLayer" after) and the layer table
//   stays empty;
// - setProjection keeps the EPSG code until a layer could take it;
// - the workspace bounds are stored and returned.
// Rectangles given as four doubles come in the order top, right, bottom,
// left, in map units of the projection. Texts are narrow (UTF-8); folders are
// wide. GUI thread only.

#include <CoreRT/CoreExport.h>

#include <string>
#include <vector>

namespace OpenGL {
class Renderer;
}

namespace CoreRT {

class CORE_EXPORT CartographyManager {
public:
    struct Bounds {
        double top = 0.0;
        double bottom = 0.0;
        double left = 0.0;
        double right = 0.0;
        int epsg = 0;
    };
    struct Layer {
        int id = 0;
        std::string name;
        std::string file;
        bool wms = false;
    };

    CartographyManager();
    ~CartographyManager();
    CartographyManager(const CartographyManager&) = delete;
    CartographyManager& operator=(const CartographyManager&) = delete;

    // True when the map stack's folders are in place ("Cartography init OK"
    // and the two folders on standard output); otherwise false, the map
    // stack's text in lastError() and "Cartography init ERROR: <text>" on
    // standard output.
    bool init(const std::wstring& applicationFolder, const std::wstring& cacheFolder);

    // Opens a file as a new layer; writes its number through `id` when not
    // null. False with lastError() (see above).
    bool openLayer(const std::string& file, const std::string& name, bool wms, int* id);
    // The layer table in ascending number order.
    std::vector<Layer> layers() const { return _layers; }
    // The identifier text of layer `number`: its decimal text.
    static std::string makeID(int number) { return std::to_string(number); }
    // Removes the layer of that identifier text; false when there is none.
    bool removeLayer(const std::string& id);
    // The opacity (0.0 to 1.0, clamped) of the layer of that identifier
    // text; nothing for an unknown identifier. layerOpacity answers -1 then.
    void setLayerOpacity(const std::string& id, double opacity);
    double layerOpacity(const std::string& id) const;
    // The file's extent as bounds of the UTM zone of its centre, with that
    // zone's code; epsg 0 and zero bounds when the file cannot be opened as
    // a layer (lastError() tells why) or has no projection.
    Bounds computeUTMBoundsFromFile(const std::string& file);

    // With layers the workspace takes the code at once; without, it is kept
    // for the first layer. projection() is the code given last (0: none).
    void setProjection(int epsg);
    int projection() const { return _projection; }

    void setWorkspaceBounds(double top, double right, double bottom, double left);
    Bounds workspaceBounds() const { return _workspaceBounds; }

    // Empty when the last operation that reports errors succeeded.
    std::string lastError() const { return _lastError; }

    // No map picture is pending (without a map workspace nothing ever is).
    bool isReady() const { return true; }
    // Draws the map picture behind the plan view; without a map workspace
    // there is none, so nothing is drawn.
    void draw(OpenGL::Renderer* renderer) const { (void)renderer; }

private:
    std::vector<Layer> _layers;
    std::vector<double> _opacities;  // beside _layers
    Bounds _workspaceBounds;
    std::string _lastError;
    int _projection = 0;
    bool _initialized = false;
};

}  // namespace CoreRT
