// Drawing tests: the views' shared OpenGL context and an off-screen target
// read back pixel by pixel.
#pragma once

#include <Framework/OpenGL/FrameBuffer.h>
#include <Framework/OpenGL/Image.h>
#include <Framework/OpenGL/Renderer.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <vector>

namespace scenes {

using Rgba = std::array<int, 4>;

// Skips unless the xcb platform runs; makes the shared context current.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// A frame buffer of width x height with colour and depth, bound while it
// lives; the renderer's viewport is set to it.
class Target {
public:
    Target(OpenGL::Renderer& renderer, int width, int height);
    ~Target();
    bool isReady() const { return m_ready; }
    void clear(float r, float g, float b, float a);
    void grab();
    // (x, y) from the bottom left, of the last grab.
    Rgba at(int x, int y) const;

private:
    OpenGL::Renderer& m_renderer;
    OpenGL::FrameBuffer m_fbo;
    int m_width;
    int m_height;
    bool m_ready = false;
    std::unique_ptr<OpenGL::Image> m_image;
};

// Level 0 of a 2D texture as RGBA bytes, bottom row first.
std::vector<unsigned char> readTexture(unsigned int texture, int width, int height);

bool near(const Rgba& a, const Rgba& b, int tolerance = 2);

}  // namespace scenes

namespace std {
inline ostream& operator<<(ostream& os, const scenes::Rgba& c)
{
    return os << "(" << c[0] << ", " << c[1] << ", " << c[2] << ", " << c[3] << ")";
}
}  // namespace std
