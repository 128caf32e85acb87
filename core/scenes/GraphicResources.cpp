/*
 * Keeps the fonts and view parameters that the whole display shares, under a count of users. The
 * first init fills them, destroy only lowers the count, and releaseUnused empties the fonts once
 * nobody counts as a user.
 */
#include <CoreRT/GraphicResources.h>

namespace CoreRT {

// Allocated and never deleted, so the references stay valid while other static objects are torn
// down at exit; releaseUnused assigns empty textures to them for the same reason.
OpenGL::FontTexture& GraphicResources::fonts = *new OpenGL::FontTexture;
OpenGL::FontTexture& GraphicResources::blackfonts = *new OpenGL::FontTexture;
int GraphicResources::initialized = 0;
std::map<DataManager::DataType, ViewParameters> GraphicResources::viewParameters;

bool GraphicResources::init(const std::string& folder)
{
    ++initialized;
    if (initialized > 1)
        return true;

    std::string path = folder;
    if (path.find_last_of("/\\") == std::string::npos)
        path += '/';

    viewParameters[DataManager::RawData] = ViewParameters(-10.0, 10.0);
    viewParameters[DataManager::ProcessedData] = ViewParameters(-0.125, 0.125);
    viewParameters[DataManager::GainedData] = ViewParameters(-0.15, 0.15);
    viewParameters[DataManager::EnvelopeData] = ViewParameters(0.0, 0.000122);

    fonts = OpenGL::FontTexture("Arial small");
    const bool loaded = fonts.isLoaded() || fonts.load(path + "arial_small.fnt");

    blackfonts = OpenGL::FontTexture("Black fonts");
    blackfonts.load(path + "sans.fnt");

    return loaded;
}

bool GraphicResources::destroy()
{
    --initialized;
    return initialized <= 0;
}

bool GraphicResources::releaseUnused()
{
    if (initialized > 0 || (!fonts.isLoaded() && !blackfonts.isLoaded()))
        return false;
    fonts = OpenGL::FontTexture();
    blackfonts = OpenGL::FontTexture();
    return true;
}

GraphicResources::User::~User()
{
    if (_taken)
        destroy();
}

bool GraphicResources::User::take(const std::string& folder)
{
    if (!_taken) {
        // Set before init, which raises the count before it loads: the destructor then gives the
        // count back even when loading failed.
        _taken = true;
        _loaded = init(folder);
    }
    return _loaded;
}

}  // namespace CoreRT
