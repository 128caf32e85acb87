#include "Framework/OpenGL/Camera.h"

#include <gtest/gtest.h>

#include <glm/vec4.hpp>

using glm::dvec3;

namespace {

void expectNear(const dvec3& a, const dvec3& b, double eps = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

dvec3 toEye(const OpenGL::Camera& c, const dvec3& p)
{
    const glm::dvec4 e = c.matrix() * glm::dvec4(p, 1.0);
    return dvec3(e);
}

}  // namespace

TEST(Camera, LookAtTargetKeepsTheEyeOffset)
{
    OpenGL::Camera camera;
    camera.lookAt(dvec3(0, 0, 4), dvec3(0, 0, 0), dvec3(0, 1, 0));
    camera.lookAt(dvec3(500000, 4000000, 0));
    expectNear(camera.position(), dvec3(500000, 4000000, 4));
    // The target sits on the axis of view, 4 units ahead.
    expectNear(toEye(camera, camera.target()), dvec3(0, 0, -4), 1e-6);
    expectNear(toEye(camera, dvec3(500001, 4000000, 0)), dvec3(1, 0, -4), 1e-6);
}

TEST(Camera, RotationTurnsThePictureAndCanBeReset)
{
    OpenGL::Camera camera;
    camera.lookAt(dvec3(0, 0, 4), dvec3(0, 0, 0), dvec3(0, 1, 0));
    camera.rotate(90.0, dvec3(0, 0, 1));
    expectNear(camera.up(), dvec3(-1, 0, 0));
    // With the camera's up turned to the west, a point east of the target
    // appears below it: the picture turned clockwise.
    expectNear(toEye(camera, dvec3(1, 0, 0)), dvec3(0, -1, -4));

    camera.setRotation(0.0, dvec3(0, 0, 1));
    expectNear(camera.up(), dvec3(0, 1, 0));
    expectNear(toEye(camera, dvec3(1, 0, 0)), dvec3(1, 0, -4));
}

TEST(Camera, RotationAboutAPivotMovesTheTarget)
{
    OpenGL::Camera camera;
    camera.lookAt(dvec3(10, 0, 4), dvec3(10, 0, 0), dvec3(0, 1, 0));
    camera.rotate(90.0, dvec3(0, 0, 1), dvec3(0, 0, 0));
    expectNear(camera.target(), dvec3(0, 10, 0));
    expectNear(camera.position(), dvec3(0, 10, 4));
    // A zero axis does nothing.
    camera.rotate(45.0, dvec3(0, 0, 0), dvec3(5, 5, 0));
    expectNear(camera.target(), dvec3(0, 10, 0));
}
