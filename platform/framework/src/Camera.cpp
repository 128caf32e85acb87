/*
 * Keeps a view as a target, an unrotated offset from it to the eye, an up vector and an
 * accumulated rotation, from which position, up and matrix are computed on demand. The
 * three-argument lookAt sets a new base and clears the rotation; the rotate calls then turn that
 * base about the target or a pivot.
 */
#include "Framework/OpenGL/Camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace OpenGL {

namespace {

glm::dmat3 axisRotation(double degrees, const glm::dvec3& axis)
{
    const double len = glm::length(axis);
    // The negated test also catches a NaN length, which gives the identity just as a zero axis
    // does.
    if (!(len > 0.0))
        return glm::dmat3(1.0);
    return glm::dmat3(glm::rotate(glm::dmat4(1.0), glm::radians(degrees), axis / len));
}

// A unit vector perpendicular to d (d non-zero).
glm::dvec3 perpendicular(const glm::dvec3& d)
{
    // z is the helper unless d points nearly along it, where the cross product would shrink
    // towards zero; then y is used. For d = (0,0,-1) the result is (0,1,0).
    const glm::dvec3 helper = std::abs(d.z) < 0.9 * glm::length(d) ? glm::dvec3(0, 0, 1) : glm::dvec3(0, 1, 0);
    return glm::normalize(glm::cross(glm::cross(d, helper), d));
}

}  // namespace

Camera::Camera() = default;

void Camera::lookAt(const glm::dvec3& target)
{
    m_target = target;
}

void Camera::lookAt(const glm::dvec3& eye, const glm::dvec3& target, const glm::dvec3& up)
{
    m_target = target;
    m_offset = eye - target;
    if (!(glm::length(m_offset) > 0.0))
        m_offset = glm::dvec3(0.0, 0.0, 1.0);
    const glm::dvec3 dir = -m_offset;
    const glm::dvec3 side = glm::cross(dir, up);
    // Scaling by both lengths makes this a test of the angle alone. An up vector that is zero or
    // parallel to the view defines no sideways direction, so it is replaced.
    if (glm::length(side) > 1e-12 * glm::length(dir) * glm::length(up))
        m_up = glm::normalize(up);
    else
        m_up = perpendicular(dir);
    m_rotation = glm::dmat3(1.0);
}

glm::dvec3 Camera::position() const
{
    return m_target + m_rotation * m_offset;
}

glm::dvec3 Camera::up() const
{
    return glm::normalize(m_rotation * m_up);
}

void Camera::rotate(double degrees, const glm::dvec3& axis)
{
    // Multiplying on the left makes the axis a world axis, not one that turns with the camera.
    m_rotation = axisRotation(degrees, axis) * m_rotation;
}

void Camera::rotate(double degrees, const glm::dvec3& axis, const glm::dvec3& pivot)
{
    const glm::dmat3 r = axisRotation(degrees, axis);
    // The target circles the pivot while the offset turns by the same matrix, so the eye circles
    // it too.
    m_target = pivot + r * (m_target - pivot);
    m_rotation = r * m_rotation;
}

void Camera::setRotation(double degrees, const glm::dvec3& axis)
{
    m_rotation = axisRotation(degrees, axis);
}

glm::dmat4 Camera::matrix() const
{
    return glm::lookAt(position(), m_target, up());
}

}  // namespace OpenGL
