#pragma once
// What every OpenGL view of the radar data shares: the two bitmap fonts the
// views write with and the default contrast range of each data type.
//
// All members are static and live for the whole run. The program calls
// init() once, from the GUI thread, with the application folder followed by
// "/Resources/", before it builds its first scene; the fonts are then read
// from that folder + "arial_small.fnt" ("Arial small", `fonts`) and
// + "sans.fnt" ("Black fonts", `blackfonts`). A folder holding no "/" or "\"
// at all gets a "/" appended; any other is used as given, so pass it with
// its trailing separator.
//
// init() counts its callers: only the first of a run (or the first after
// destroy() brought the count to zero) loads; the others return true at
// once. destroy() only counts down. releaseUnused(), called once no window
// is left, frees the fonts' glyph atlases when the count is at zero; the
// scenes point at the two font objects, so while any user lives they stay
// loaded. A window holds its share as a User. A missing
// "arial_small.fnt" makes that first init() return false (the count still
// rises, so later calls do not retry); a missing "sans.fnt" is not reported.
//
// viewParameters after init(): data type 1 (-10, 10), 2 (-0.125, 0.125),
// 3 (-0.15, 0.15), 4 (0, 0.000122), in the data's own amplitude unit. An
// absent type looked up with operator[] is added as (-1, 1).
//
// Not locked: GUI thread only.

#include <CoreRT/ViewParameters.h>
#include <CoreRT/CoreExport.h>

#include <DataManager/DataType.h>
#include <Framework/OpenGL/FontTexture.h>

#include <map>
#include <string>

namespace CoreRT {

class CORE_EXPORT GraphicResources {
public:
    GraphicResources() = delete;

    static bool init(const std::string& folder);
    // True when the count of users dropped to zero (or below).
    static bool destroy();
    // With no user left, the fonts become unloaded objects without a name
    // again (as at start) and their atlases go; the next init() loads them
    // anew. True when they went; nothing happens while the count is above 0.
    static bool releaseUnused();

    // One window's share: its first take() is an init(), and the share goes
    // back with a destroy() when the User goes (after the window's views).
    class CORE_EXPORT User {
    public:
        User() = default;
        ~User();
        User(const User&) = delete;
        User& operator=(const User&) = delete;

        // init(folder) the first time; later calls give that first answer.
        bool take(const std::string& folder);

    private:
        bool _taken = false;
        bool _loaded = false;
    };

    // Made when the library loads and never destroyed: a font object may
    // only go while Qt still runs, and the library outlives Qt at exit.
    static OpenGL::FontTexture& fonts;
    static OpenGL::FontTexture& blackfonts;
    static int initialized;
    static std::map<DataManager::DataType, ViewParameters> viewParameters;
};

}  // namespace CoreRT
