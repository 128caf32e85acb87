#pragma once
// One finished pass of an antenna array in the plan view: the amplitude of
// every kept element of the pass and the drawing objects built from the
// plan-view renderer's mesh, held in one drawing group:
// - several channels: a mesh coloured per vertex, then the outline
//   (a polyline in the swath's colour);
// - one channel: a spline strip of the radar's width along the track.
// Layer depth: every vertex lies at z = -0.001 * (index + 1), so every
// swath has a plane of its own (index 0 at -0.001, 999 at -1).
//
// Colours are grey levels (g, g, g, 1), g = (clamped value - minimum) / r of
// the contrast range (see Scan). A value class: copies share the drawing
// group. Held by std::shared_ptr. GUI thread only.

#include <CoreRT/CoreExport.h>

#include <Framework/OpenGL/Color.h>
#include <GlmBox/box3.h>

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

class VObject;

namespace CoreRT {

class CScanGL;

class CORE_EXPORT Swath {
public:
    Swath();
    Swath(const Swath&) = default;
    Swath& operator=(const Swath&) = default;
    ~Swath();

    // Builds the drawing objects from a renderer that holds the finished
    // pass (it needs data; without any nothing happens). The renderer's
    // vertices and border points get the layer depth in place. The values
    // are those of the thinned grid the mesh was built from (for a single
    // channel too, so that the strip has one colour per point).
    void create(unsigned int index, CScanGL* scan, const OpenGL::Color& color);
    // Recolours the mesh or strip (the group's first one).
    void updateContrastRange(float minimum, float maximum);

    void setValues(const std::vector<float>& values) { _values = values; }
    std::vector<float> values() const { return _values; }
    int dataSize() const { return static_cast<int>(_values.size()); }
    bool isEmpty() const { return _values.empty(); }

    // The strip's centre line and the polylines' points, in group order: the
    // outline of a multi-channel swath, the track of a single channel.
    std::vector<glm::dvec3> borders() const;
    glm::box3 boundingBox() const;
    void setColor(const OpenGL::Color& color);
    void enableSelection(bool enable);
    bool isSelected() const;
    // The drawing group (a VGroup).
    std::shared_ptr<VObject> getGeometry() const { return _geometry; }

    int arrayId() const { return _arrayId; }
    int subsamplingFactor() const { return _subsamplingFactor; }
    int channelCount() const { return _channelCount; }

private:
    std::vector<float> _values;
    std::shared_ptr<VObject> _geometry;
    int _arrayId = -1;
    int _subsamplingFactor = 1;
    int _channelCount = 0;
};

}  // namespace CoreRT
