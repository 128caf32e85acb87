// Viewing camera: an eye looking at a target with an up direction, in world
// units (metres or map units). matrix() is the model-view matrix that maps
// world coordinates into eye coordinates (right-handed, looking along -z).
//
// The camera keeps an unrotated eye offset (eye - target) and up vector, and a
// rotation applied to both; rotate() composes rotations and may turn the
// target about a pivot, setRotation() replaces the rotation. A fresh camera
// sits at (0, 0, 1) looking at the origin with y up.
#pragma once

#include "Framework/FrameworkExport.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace OpenGL {

class FRAMEWORK_EXPORT Camera {
public:
    Camera();

    // Moves the target to `target`, keeping the eye offset and the rotation:
    // the eye moves along.
    void lookAt(const glm::dvec3& target);
    // Sets eye, target and up; the rotation is reset. An up vector parallel
    // to the viewing direction (or zero) is replaced by one perpendicular to it.
    void lookAt(const glm::dvec3& eye, const glm::dvec3& target, const glm::dvec3& up);

    const glm::dvec3& target() const { return m_target; }
    // The eye position in world units.
    glm::dvec3 position() const;
    // The current up direction (unit length).
    glm::dvec3 up() const;

    // Turns the camera (its eye offset and up vector) by `degrees`,
    // counter-clockwise seen from the tip of the axis, about `axis` through
    // the target; the picture on screen turns the other way. A zero axis does
    // nothing.
    void rotate(double degrees, const glm::dvec3& axis);
    // The same about `axis` through `pivot`: the target turns about the pivot too.
    void rotate(double degrees, const glm::dvec3& axis, const glm::dvec3& pivot);
    // Replaces the accumulated rotation by `degrees` about `axis` through the
    // target (setRotation(0, z) takes every rotation off).
    void setRotation(double degrees, const glm::dvec3& axis);
    // The accumulated rotation.
    const glm::dmat3& rotation() const { return m_rotation; }

    // World to eye coordinates.
    glm::dmat4 matrix() const;

private:
    glm::dvec3 m_target{0.0};
    glm::dvec3 m_offset{0.0, 0.0, 1.0};
    glm::dvec3 m_up{0.0, 1.0, 0.0};
    glm::dmat3 m_rotation{1.0};
};

}  // namespace OpenGL
