#pragma once
// Drawing tests: the views' shared OpenGL context and off-screen targets
// read back pixel by pixel.

#include <TestSupport/TestSupportExport.h>

#include <Framework/OpenGL/FrameBuffer.h>
#include <Framework/OpenGL/Image.h>
#include <Framework/OpenGL/Renderer.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <vector>

namespace TestSupport {

using Rgba = std::array<int, 4>;

// Skips unless the xcb platform runs (an X display, e.g. Xvfb); makes the
// shared OpenGL context current.
class TESTSUPPORT_EXPORT GLTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// A frame buffer of width x height pixels with colour and depth, bound while
// it lives; the renderer's viewport is set to it.
class TESTSUPPORT_EXPORT Target {
public:
    Target(OpenGL::Renderer& renderer, int width, int height);
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    bool isReady() const { return m_ready; }
    void clear(float r, float g, float b, float a);
    // Reads everything back (call after drawing).
    void grab();
    // The pixel at (x, y), viewport pixels from the bottom left, of the last grab.
    Rgba at(int x, int y) const;
    // Whether any pixel of the rectangle [x0, x1) x [y0, y1) matches.
    template <class Pred>
    bool any(int x0, int y0, int x1, int y1, Pred pred) const
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pred(at(x, y)))
                    return true;
        return false;
    }

private:
    OpenGL::Renderer& m_renderer;
    OpenGL::FrameBuffer m_fbo;
    int m_width;
    int m_height;
    bool m_ready = false;
    std::unique_ptr<OpenGL::Image> m_image;
};

// Level 0 of a 2D texture as RGBA bytes, bottom row first.
TESTSUPPORT_EXPORT std::vector<unsigned char> readTexture(unsigned int texture, int width, int height);

TESTSUPPORT_EXPORT bool near(const Rgba& a, const Rgba& b, int tolerance = 2);

}  // namespace TestSupport

namespace std {
inline ostream& operator<<(ostream& os, const TestSupport::Rgba& c)
{
    return os << "(" << c[0] << ", " << c[1] << ", " << c[2] << ", " << c[3] << ")";
}
}  // namespace std
