#pragma once
// The map picture as an OpenGL texture of 2048 x 1024 texels with the world
// rectangle it covers: drawn as one textured rectangle at z = 0, its first
// row at the top. Empty (not drawn) until bounds arrive and after clear().
// Needs the OpenGL context current (GUI thread); never copied.

#include <CoreRT/CartographyManager.h>
#include <CoreRT/CoreExport.h>

#include <GlmBox/box3.h>

#include <memory>
#include <vector>

namespace OpenGL {
class Renderer;
class Texture2D;
}

namespace CoreRT {

class CORE_EXPORT Cartography {
public:
    static constexpr int kWidth = CartographyManager::kMaxPictureWidth;
    static constexpr int kHeight = CartographyManager::kMaxPictureHeight;

    Cartography();
    virtual ~Cartography();
    Cartography(const Cartography&) = delete;
    Cartography& operator=(const Cartography&) = delete;

    // kWidth x kHeight x 4 bytes, rows from the top: where a new picture is copied.
    unsigned char* data() { return _buffer.data(); }
    void setBounds(const CartographyManager::Bounds& bounds);
    // The part of the texture in use (at most kWidth x kHeight).
    void setSize(const CartographyManager::Size& size);
    // Uploads the picture's width x height pixels.
    void refreshTexture();
    void clear();
    bool isEmpty() const { return _rect.isEmpty(); }
    glm::box3 rect() const { return _rect; }
    void draw(OpenGL::Renderer* renderer);

private:
    std::vector<unsigned char> _buffer;
    std::shared_ptr<OpenGL::Texture2D> _texture;
    glm::box3 _rect;
    int _width = 0;
    int _height = 0;
};

}  // namespace CoreRT
