#pragma once
// One straight line of a survey grid (see Grid): a T line (spaced along x)
// or an L line (spaced along y), carried as a polyline drawing object for
// the plan view. The origin (grid frame) and length are metres. Copies share
// the polyline.

#include <CoreRT/CoreExport.h>

#include <Framework/OpenGL/Color.h>
#include <GlmBox/box3.h>

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

class VObject;

namespace CoreRT {

class CORE_EXPORT GridLine {
public:
    GridLine(unsigned id, bool isT, const glm::dvec3& origin, double length, const std::vector<glm::dvec3>& points);
    GridLine(const GridLine&) = default;
    GridLine& operator=(const GridLine&) = default;
    ~GridLine();

    std::shared_ptr<VObject> getPolyLine() const { return _polyLine; }
    unsigned id() const { return _id; }
    bool isT() const { return _isT; }
    bool isL() const { return !_isT; }
    glm::dvec3 origin() const { return _origin; }
    double length() const { return _length; }

    // Whether the polyline is selected in its object manager.
    bool isSelected() const;
    void setColor(const OpenGL::Color& color);
    // The polyline's box; empty without points.
    glm::box3 boundingBox() const;

private:
    std::shared_ptr<VObject> _polyLine;
    unsigned _id;
    bool _isT;
    glm::dvec3 _origin;
    double _length;
};

}  // namespace CoreRT
