#pragma once
// The markers collected so far, shared by every view of the process, and the
// colour the views draw them in. Base of the B-scan and T-scan marker
// managers, which pick, compare and draw markers in their own view.
//
// The list and the colour are class-wide and unlocked: the GUI thread alone
// uses them. The list is emptied only by clearMarkers().

#include <CoreRT/Marker.h>
#include <CoreRT/CoreExport.h>

#include <glm/vec3.hpp>

#include <cstdint>
#include <list>

namespace OpenGL {
class Renderer;
}

namespace CoreRT {

class Project;
class Scan;

class CORE_EXPORT MarkerManager {
public:
    struct Color {
        uint8_t red, green, blue;
    };

    // Also sets the marker colour back to orange (255, 160, 0).
    explicit MarkerManager(Project* project);
    virtual ~MarkerManager();

    MarkerManager(const MarkerManager&) = delete;
    MarkerManager& operator=(const MarkerManager&) = delete;

    // A marker at a world position of the channel's view; false here.
    virtual bool collectMarker(int channel, const glm::dvec3& world, Scan* scan);
    // Whether two markers fall on one place of the view; false here.
    virtual bool checkEqualMarkers(const Marker& a, const Marker& b, Scan* scan);
    // Draws the markers of the channel; nothing here.
    virtual void draw(OpenGL::Renderer* renderer, int channel, Scan* scan);

    Project* project() const { return _project; }

    static std::list<Marker>& markers() { return _markerList; }
    static void collect(const Marker& marker) { _markerList.push_back(marker); }
    static void clearMarkers() { _markerList.clear(); }
    static void setMarkersColor(uint8_t red, uint8_t green, uint8_t blue) { _mkrColor = Color{red, green, blue}; }
    static Color markersColor() { return _mkrColor; }

protected:
    Project* _project;

    static std::list<Marker> _markerList;
    static Color _mkrColor;
};

}  // namespace CoreRT
