#pragma once
// One vector file shown over the plan view: the path it was read from, the
// EPSG code given for the file's own coordinate system (0 or less: none), a
// drawing group of the graphics framework with one object per point, line
// or area, and an enabled flag (true at construction; a disabled layer is
// not drawn). Copies share the group.
//
// A layer made from a workspace of the vector import library holds one
// circle (radius 0.025) per point, one polyline per line and one polygon per
// area; an entity's "Color" attribute ("RRGGBB" in hexadecimal; five
// characters or fewer: opaque blue) colours its objects. Shared by the layer
// stores of a reviewed survey and of the acquisition project that resumes it
// (std::shared_ptr). GUI thread only.

#include <CoreRT/CoreExport.h>

#include <GlmBox/box3.h>

#include <memory>
#include <string>

class VGroup;

namespace LayerPort {
class Workspace;
}

namespace OpenGL {
class Renderer;
}

namespace CoreRT {

class CORE_EXPORT VectorLayer {
public:
    // A layer without objects.
    VectorLayer(const std::wstring& filename, int epsg);
    // The workspace's entities as drawing objects (the workspace may go).
    VectorLayer(const std::wstring& filename, const LayerPort::Workspace& workspace, int epsg);
    VectorLayer(const VectorLayer&) = default;
    VectorLayer& operator=(const VectorLayer&) = default;
    ~VectorLayer();

    std::wstring filename() const { return _filename; }
    int epsg() const { return _epsg; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }

    // The group draws itself when it holds objects and the layer is enabled.
    void draw(OpenGL::Renderer* renderer) const;
    // The group's box (spelled so by its callers); empty without objects.
    glm::box3 boudingBox() const;
    std::shared_ptr<VGroup> group() const { return _group; }

private:
    std::wstring _filename;
    int _epsg;
    std::shared_ptr<VGroup> _group;
    bool _enabled = true;
};

}  // namespace CoreRT
