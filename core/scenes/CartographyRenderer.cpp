/*
 * Draws the map picture of a CartographyManager into the current view. The manager is asked at
 * each draw, but bounds, size and texture are renewed only when copyData reports new pixels;
 * otherwise the last texture is drawn again.
 */
#include <CoreRT/CartographyRenderer.h>

#include <CoreRT/Cartography.h>
#include <CoreRT/CartographyManager.h>

#include "GLState.h"

namespace CoreRT {

CartographyRenderer::CartographyRenderer(CartographyManager* manager) : _manager(manager) {}

CartographyRenderer::~CartographyRenderer() = default;

void CartographyRenderer::draw(OpenGL::Renderer* renderer)
{
    if (!_manager)
        return;
    // Made at the first draw, not in the constructor, so clear() may run before it exists and has
    // to test the pointer.
    if (!_cartography)
        _cartography = std::make_unique<Cartography>();
    if (_manager->copyData(_cartography->data())) {
        _cartography->setBounds(_manager->currentBounds());
        _cartography->setSize(_manager->currentSize());
        _cartography->refreshTexture();
    }
    gl::AttribGuard state(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glEnable(GL_TEXTURE_2D);
    if (!_cartography->isEmpty())
        _cartography->draw(renderer);
    glDisable(GL_TEXTURE_2D);
}

void CartographyRenderer::clear()
{
    if (_cartography)
        _cartography->clear();
}

}  // namespace CoreRT
