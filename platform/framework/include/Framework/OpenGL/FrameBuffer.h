// An OpenGL frame buffer object for drawing off screen.
//
// Attach textures (by OpenGL texture name) as colour attachments, or let the
// frame buffer make its own colour and depth render buffers for an off-screen
// picture; bind() draws into it with a viewport of the given size (pixels,
// origin bottom left) and unbind() returns to the frame buffer and viewport
// that were bound before. Renderer::readBuffer() reads from it while bound.
// Everything needs a current OpenGL context. Copies share the one frame
// buffer; the last copy to go, or release(), deletes it (and its own render
// buffers) when a context is current.
#pragma once

#include "Framework/FrameworkExport.h"

#include <memory>
#include <string>

namespace OpenGL {

class FRAMEWORK_EXPORT FrameBuffer {
public:
    FrameBuffer();
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&);
    FrameBuffer& operator=(const FrameBuffer&);

    // Makes the frame buffer object; false without a context or when frame
    // buffers are not supported (log() says so).
    bool create();
    bool isCreated() const;
    unsigned int id() const;

    // Attaches level 0 of a 2D texture as colour attachment `index`.
    void attachTexture(int index, unsigned int texture);
    // Removes whatever is attached as colour attachment `index`.
    void detach(int index);
    // Own render buffers of width x height: RGBA8 colour on attachment 0 and,
    // when asked, a 24-bit depth buffer. Replaces earlier own buffers.
    bool attachRenderBuffers(int width, int height, bool depth);

    // Binds for drawing and reading and sets the viewport to (0, 0, width,
    // height). Remembers what was bound and the viewport before.
    void bind(int width, int height);
    void unbind();
    bool isBound() const;

    // Whether the attachments make a complete frame buffer (binds briefly).
    bool isComplete() const;
    // The completeness status in words, or the reason create() failed.
    std::string log() const;

    void release();

    struct State;

private:
    std::shared_ptr<State> m;
};

}  // namespace OpenGL
