#pragma once
// Shows the cartography manager's pictures: copies each new one into its
// Cartography (made on the first draw, which needs the OpenGL context) and
// draws it. GUI thread only; never copied.

#include <CoreRT/CoreExport.h>

#include <memory>

namespace OpenGL {
class Renderer;
}

namespace CoreRT {

class Cartography;
class CartographyManager;

class CORE_EXPORT CartographyRenderer {
public:
    explicit CartographyRenderer(CartographyManager* manager);
    ~CartographyRenderer();
    CartographyRenderer(const CartographyRenderer&) = delete;
    CartographyRenderer& operator=(const CartographyRenderer&) = delete;

    void draw(OpenGL::Renderer* renderer);
    // Nothing is drawn until the next new picture.
    void clear();
    // Null before the first draw.
    Cartography* cartography() const { return _cartography.get(); }

private:
    CartographyManager* _manager;
    std::unique_ptr<Cartography> _cartography;
};

}  // namespace CoreRT
