/*
 * Shows a map picture as one textured rectangle in the scene. The pixels lie in _buffer, which has
 * the full texture size; setSize() says how much of it is in use, refreshTexture() uploads that
 * part, and draw() stretches it over the rectangle given by setBounds(). setSize() therefore has
 * to come before refreshTexture().
 */
#include <CoreRT/Cartography.h>

#include <CoreRT/Texture2D.h>

#include "GLState.h"

#include <Framework/OpenGL/Renderer.h>

#include <algorithm>

namespace CoreRT {

// The texture is built from _buffer.data(), and members are initialized in the order of their
// declaration, so _buffer must be declared ahead of _texture. The cast makes the size product run
// in std::size_t rather than int.
Cartography::Cartography()
    : _buffer(static_cast<std::size_t>(kWidth) * kHeight * 4),
      _texture(OpenGL::Texture2D::New(4, GL_RGBA, GL_UNSIGNED_BYTE, 0, false, kWidth, kHeight, _buffer.data()))
{
    _texture->setParameter(GL_TEXTURE_MIN_FILTER, static_cast<int>(GL_LINEAR));
    _texture->setParameter(GL_TEXTURE_MAG_FILTER, static_cast<int>(GL_LINEAR));
    // Without clamping, linear filtering at the border would mix in texels from the opposite edge.
    _texture->setParameter(GL_TEXTURE_WRAP_S, static_cast<int>(GL_CLAMP_TO_EDGE));
    _texture->setParameter(GL_TEXTURE_WRAP_T, static_cast<int>(GL_CLAMP_TO_EDGE));
}

Cartography::~Cartography() = default;

void Cartography::setBounds(const CartographyManager::Bounds& bounds)
{
    _rect = glm::box3();
    _rect.min = glm::dvec3(bounds.left, bounds.bottom, 0.0);
    _rect.max = glm::dvec3(bounds.right, bounds.top, 0.0);
}

void Cartography::setSize(const CartographyManager::Size& size)
{
    // Sizes are forced into the range from 0 to the buffer's own, so that an upload cannot read
    // past _buffer; a width of -5 becomes 0.
    _width = std::min(std::max(size.width, 0), kWidth);
    _height = std::min(std::max(size.height, 0), kHeight);
    _texture->setUsedWidth(_width);
    _texture->setUsedHeight(_height);
}

void Cartography::refreshTexture() { _texture->update(0, 0, _width, _height, _buffer.data()); }

// Only the rectangle is reset; the pixels and the texture keep their content.
void Cartography::clear() { _rect = glm::box3(); }

void Cartography::draw(OpenGL::Renderer* renderer)
{
    gl::AttribGuard state(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    // Where no layer covers the view the picture is transparent.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // White leaves the texel colours unchanged under the default modulating texture mode.
    glColor4ub(255, 255, 255, 255);
    const glm::dvec3 lo = _rect.min, hi = _rect.max;
    // Strip order is top left, bottom left, top right, bottom right. The texel pairs below follow
    // the same order and put t = 0 at the top edge, so the first row of the buffer appears
    // uppermost.
    const glm::dvec3 corners[4] = {{lo.x, hi.y, 0.0}, {lo.x, lo.y, 0.0}, {hi.x, hi.y, 0.0}, {hi.x, lo.y, 0.0}};
    const double s = _texture->sRatio(), t = _texture->tRatio();
    const double texels[8] = {0.0, 0.0, 0.0, t, s, 0.0, s, t};
    // GL keeps only the pointer to texels, a local array, and reads it during glDrawArrays; the
    // pointer must not stay in use after this method returns.
    gl::ClientAttribGuard arrays(GL_CLIENT_VERTEX_ARRAY_BIT);
    renderer->beginRendering();
    renderer->setVertex2DArray(corners, 4);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_DOUBLE, 0, texels);
    _texture->bind(0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    _texture->unbind();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    renderer->endRendering();
}

}  // namespace CoreRT
