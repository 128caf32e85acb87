#pragma once
// The project's tracks and antenna arrays for the plan view: the current
// array and track, the colours and outline of the current track, the box of
// what is drawn, and drawing, directly or through the swath merger.
//
// Bounding box: the union of the current array's swath of every track;
// recomputed by addTrack and setCurrentArray only (removeTrack leaves it).
// Colours: ordinary tracks trackBaseColor() (bytes 0, 128, 255, 255), the
// current track trackCurrentColor() (1, 1, 0, 1); the current track's
// swath outline goes to the merger (pen 8 for a single channel).
// Merging: the current array's swaths of type-1 tracks form the T family,
// of type-2 tracks the L family; others are left out.
//
// The model keeps tracks, arrays and the current choices
// (src/project/TrackManager.cpp); what it does with the swaths and the
// merger is the display's half (scenes/TrackDisplay.cpp).
//
// init() needs the OpenGL context (for the merger). GUI thread only; the
// plan-view scene draws the tracks under its lock. Copies share tracks and
// arrays.

#include <CoreRT/Array.h>
#include <CoreRT/Track.h>
#include <CoreRT/CoreExport.h>

#include <Framework/OpenGL/Color.h>
#include <GlmBox/box3.h>

#include <map>
#include <memory>

namespace OpenGL {
class Renderer;
}

namespace CoreRT {

class SwathMerger;

class CORE_EXPORT TrackManager {
public:
    TrackManager();
    // Copies share tracks and arrays and have a merger of their own.
    TrackManager(const TrackManager& other);
    TrackManager& operator=(const TrackManager& other);
    ~TrackManager();

    bool init();
    bool isMerged() const;

    const std::map<unsigned int, std::shared_ptr<Track>>& tracks() const { return _tracks; }
    const std::map<unsigned int, std::shared_ptr<Array>>& arrays() const { return _arrays; }
    int trackCount() const { return static_cast<int>(_tracks.size()); }
    int arrayCount() const { return static_cast<int>(_arrays.size()); }
    bool isEmpty() const { return _tracks.empty(); }
    glm::box3 boundingBox() const { return _boundingBox; }

    // An empty pointer is ignored; a track of a present identifier replaces
    // the old one.
    void addTrack(const std::shared_ptr<Track>& track);
    void removeTrack(unsigned int id);
    std::shared_ptr<Track> track(unsigned int id) const;
    // Files the array under its id (replacing); an empty pointer is ignored.
    void addArray(const std::shared_ptr<Array>& array);
    std::shared_ptr<Array> array(unsigned int id) const;
    std::shared_ptr<Array> currentArray() const;
    int currentArrayId() const { return _currentArray; }
    void setCurrentArray(int id);
    // Empties box, tracks and arrays; the current array id stays.
    void clear();

    // 0: every track gets the base colour. An id no track has: nothing.
    // Otherwise the base colour for all, the current colour for that track,
    // and its current-array swath's outline to the merger.
    void setCurrentTrackID(int id);
    void mergeTracks(bool merge);
    // Every swath is recoloured; merged tracks are merged again.
    void updateContrastRange(double minimum, double maximum);
    void drawTracks(OpenGL::Renderer* renderer);

    const SwathMerger& merger() const { return *_merger; }

    static OpenGL::Color trackBaseColor();
    static OpenGL::Color trackCurrentColor();

private:
    void updateBoundingBox();

    glm::box3 _boundingBox;
    std::map<unsigned int, std::shared_ptr<Track>> _tracks;
    std::map<unsigned int, std::shared_ptr<Array>> _arrays;
    // Made and dropped by the display half (scenes/TrackDisplay.cpp).
    std::unique_ptr<SwathMerger> _merger;
    int _currentArray = -1;
};

}  // namespace CoreRT
