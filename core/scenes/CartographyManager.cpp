#include <CoreRT/CartographyManager.h>

#include <QString>

#include <filesystem>
#include <iostream>
#include <system_error>

namespace CoreRT {

namespace {

// The map stack's texts for the codes this manager reports.
const char kMissingInitialization[] = "MissingInitializationErr";                   // 14
const char kCantCreateLayer[] = "CantCreateLayer";                                   // 32
const char kNadFolderMissing[] =
    "Initialization error: The folder which should contain nad projections is empty or missing";  // 41
const char kCacheFolderMissing[] = "Initialization error: Input cache folder is empty or missing";  // 42
const char kDriversFolderMissing[] = "Initialization error: Drivers folder not found or empty";    // 44

std::string cartographyUtf8(const std::wstring& text) { return QString::fromStdWString(text).toStdString(); }

bool isCartographyFolder(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// A raster driver plug-in: a shared object whose name contains "Driver".
bool holdsDriver(const std::filesystem::path& folder)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find("Driver") != std::string::npos && it->path().extension() == ".so" &&
            it->is_regular_file(ec))
            return true;
    }
    return false;
}

}  // namespace

CartographyManager::CartographyManager() = default;

CartographyManager::~CartographyManager() = default;

bool CartographyManager::init(const std::wstring& applicationFolder, const std::wstring& cacheFolder)
{
    const std::string application = cartographyUtf8(applicationFolder);
    const std::string cache = cartographyUtf8(cacheFolder);
    const std::filesystem::path nad = std::filesystem::u8path(application + "/nad/");
    const std::filesystem::path drivers = std::filesystem::u8path(application + "/drivers/");

    _lastError.clear();
    if (applicationFolder.empty() || !isCartographyFolder(nad))
        _lastError = kNadFolderMissing;
    else if (cache.empty())
        _lastError = kCacheFolderMissing;
    else if (!isCartographyFolder(drivers) || !holdsDriver(drivers))
        _lastError = kDriversFolderMissing;
    if (!_lastError.empty()) {
        std::cout << "Cartography init ERROR: " << _lastError << std::endl;
        return false;
    }
    std::cout << "Cartography init OK \n"
              << "  App   Path: " << application << "\n"
              << "  Cache Path: " << cache << std::endl;
    _initialized = true;
    return true;
}

bool CartographyManager::openLayer(const std::string&, const std::string&, bool, int*)
{
    // Without a map workspace no layer factory can open the file.
    _lastError = _initialized ? kCantCreateLayer : kMissingInitialization;
    return false;
}

bool CartographyManager::removeLayer(const std::string& id)
{
    for (std::size_t i = 0; i < _layers.size(); ++i)
        if (makeID(_layers[i].id) == id) {
            _layers.erase(_layers.begin() + static_cast<std::ptrdiff_t>(i));
            _opacities.erase(_opacities.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

void CartographyManager::setLayerOpacity(const std::string& id, double opacity)
{
    for (std::size_t i = 0; i < _layers.size(); ++i)
        if (makeID(_layers[i].id) == id)
            _opacities[i] = opacity < 0.0 ? 0.0 : opacity > 1.0 ? 1.0 : opacity;
}

double CartographyManager::layerOpacity(const std::string& id) const
{
    for (std::size_t i = 0; i < _layers.size(); ++i)
        if (makeID(_layers[i].id) == id)
            return _opacities[i];
    return -1.0;
}

CartographyManager::Bounds CartographyManager::computeUTMBoundsFromFile(const std::string& file)
{
    // The file is read the way openLayer reads it: without a map workspace
    // it cannot be, so there are no bounds.
    openLayer(file, std::string(), false, nullptr);
    return Bounds();
}

void CartographyManager::setProjection(int epsg) { _projection = epsg; }

void CartographyManager::setWorkspaceBounds(double top, double right, double bottom, double left)
{
    _workspaceBounds.top = top;
    _workspaceBounds.right = right;
    _workspaceBounds.bottom = bottom;
    _workspaceBounds.left = left;
}

}  // namespace CoreRT
