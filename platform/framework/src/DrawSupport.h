// Drawing and hit-test helpers shared by the drawing objects.
#pragma once

#include "Framework/OpenGL/Color.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace OpenGL {
class Renderer;
}

namespace draw {

// Saves the state the objects change (enable bits, line and point sizes,
// colour, blending, polygon mode is left alone) and sets blending for alpha
// colours with texturing off; restores on destruction.
class ObjectState {
public:
    ObjectState();
    ~ObjectState();
    ObjectState(const ObjectState&) = delete;
    ObjectState& operator=(const ObjectState&) = delete;
};

// Primitives through the renderer's vertex arrays (floating origin aware).
// `mode` is an OpenGL primitive (GL_LINE_STRIP, GL_TRIANGLES, ...).
void arrays(OpenGL::Renderer* renderer, unsigned int mode, const std::vector<glm::dvec3>& points,
            const OpenGL::Color& color, const std::vector<glm::vec4>* colors = nullptr);
void elements(OpenGL::Renderer* renderer, unsigned int mode, const std::vector<glm::dvec3>& points,
              const std::vector<unsigned int>& indices, const OpenGL::Color& color,
              const std::vector<glm::vec4>* colors = nullptr);
void setLineWidth(float pixels);
void setPointSize(float pixels);

// Geometry in the x-y plane.
double distanceToSegment(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b);
double distanceToPolyline(const glm::dvec3& p, const std::vector<glm::dvec3>& points, bool closed);
bool insidePolygon(const glm::dvec3& p, const std::vector<glm::dvec3>& points);
bool insideTriangle(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c);

}  // namespace draw
