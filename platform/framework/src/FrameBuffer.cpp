/*
 * Wraps an OpenGL frame buffer object whose colour can go to caller-supplied textures or to render
 * buffers created here. Copies share one State, and the last one to go restores an active binding
 * and deletes the GL objects. create() has to succeed before attaching or binding has any effect.
 * Attaching and querying bind the object briefly and put the former binding back, whereas bind()
 * lasts until unbind() and also switches the viewport.
 */
#include "Framework/OpenGL/FrameBuffer.h"

#include "GLSupport.h"

namespace OpenGL {

namespace {

const char* statusText(GLenum status)
{
    switch (status) {
    case GL_FRAMEBUFFER_COMPLETE:
        return "complete";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "incomplete attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "missing attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER:
        return "incomplete draw buffer";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER:
        return "incomplete read buffer";
    case GL_FRAMEBUFFER_UNSUPPORTED:
        return "unsupported combination of formats";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
        return "incomplete multisample";
    default:
        return "unknown status";
    }
}

// Binds `fbo` for the duration of a query and puts back what was bound.
class TemporaryBinding {
public:
    explicit TemporaryBinding(GLuint fbo)
    {
        // Draw and read targets may hold different frame buffers. Binding GL_FRAMEBUFFER replaces
        // both, so both are saved and restored separately.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_read);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }
    ~TemporaryBinding()
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(m_draw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(m_read));
    }

private:
    GLint m_draw = 0;
    GLint m_read = 0;
};

}  // namespace

// The names are 0 while nothing exists, which is what the guards throughout test. The previous*
// fields mean something only while bound is true.
struct FrameBuffer::State {
    unsigned int fbo = 0;
    unsigned int colorBuffer = 0;
    unsigned int depthBuffer = 0;
    bool bound = false;
    int previousDraw = 0;
    int previousRead = 0;
    int previousViewport[4] = {0, 0, 0, 0};
    std::string error;

    ~State()
    {
        // GL calls need a current context; without one nothing is restored or deleted.
        if (!gl::hasContext())
            return;
        // The old binding comes back before release(), because deleting a bound frame buffer makes
        // GL fall back to frame buffer 0 instead of the one that was active before.
        if (bound) {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(previousDraw));
            glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previousRead));
            glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
        }
        release();
    }
    void release()
    {
        if (!gl::hasContext())
            return;
        if (colorBuffer)
            glDeleteRenderbuffers(1, &colorBuffer);
        if (depthBuffer)
            glDeleteRenderbuffers(1, &depthBuffer);
        if (fbo)
            glDeleteFramebuffers(1, &fbo);
        // Zeroed names make a second release harmless and let create() start over; with bound
        // cleared, a later unbind() does nothing.
        fbo = colorBuffer = depthBuffer = 0;
        bound = false;
    }
};

FrameBuffer::FrameBuffer() : m(std::make_shared<State>()) {}
FrameBuffer::~FrameBuffer() = default;
FrameBuffer::FrameBuffer(const FrameBuffer&) = default;
FrameBuffer& FrameBuffer::operator=(const FrameBuffer&) = default;

bool FrameBuffer::isCreated() const
{
    return m->fbo != 0;
}

unsigned int FrameBuffer::id() const
{
    return m->fbo;
}

bool FrameBuffer::isBound() const
{
    return m->bound;
}

bool FrameBuffer::create()
{
    m->error.clear();
    if (!gl::hasContext()) {
        m->error = "no current OpenGL context";
        return false;
    }
    // Repeated calls keep the existing object and its attachments.
    if (m->fbo)
        return true;
    glGenFramebuffers(1, &m->fbo);
    // The name still being 0 after generation is taken as missing support.
    if (!m->fbo) {
        m->error = "frame buffer objects are not supported";
        return false;
    }
    return true;
}

// Uses mip level 0 of a 2D texture; index 2, for example, means GL_COLOR_ATTACHMENT2. The texture
// stays the caller's, as release() does not delete it.
void FrameBuffer::attachTexture(int index, unsigned int texture)
{
    if (!m->fbo || index < 0 || !gl::hasContext())
        return;
    TemporaryBinding binding(m->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + index), GL_TEXTURE_2D, texture, 0);
}

// Attaching name 0 empties the colour slot. A render buffer created here is merely detached: State
// keeps its name until the next attachRenderBuffers() or release().
void FrameBuffer::detach(int index)
{
    if (!m->fbo || index < 0 || !gl::hasContext())
        return;
    TemporaryBinding binding(m->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + index), GL_TEXTURE_2D, 0, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + index), GL_RENDERBUFFER, 0);
}

// Replaces any render buffers from an earlier call, so it also serves for resizing. The result
// tells whether the whole frame buffer is complete, including textures attached to other slots.
bool FrameBuffer::attachRenderBuffers(int width, int height, bool depth)
{
    if (!m->fbo || width <= 0 || height <= 0 || !gl::hasContext())
        return false;
    TemporaryBinding binding(m->fbo);
    if (m->colorBuffer)
        glDeleteRenderbuffers(1, &m->colorBuffer);
    if (m->depthBuffer)
        glDeleteRenderbuffers(1, &m->depthBuffer);
    m->colorBuffer = m->depthBuffer = 0;
    glGenRenderbuffers(1, &m->colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m->colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m->colorBuffer);
    if (depth) {
        glGenRenderbuffers(1, &m->depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m->depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m->depthBuffer);
    } else {
        // Clears the depth slot explicitly, so a request without depth leaves no earlier depth
        // attachment behind.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void FrameBuffer::bind(int width, int height)
{
    if (!m->fbo || !gl::hasContext())
        return;
    // Saves the caller's state on the first bind only. After bind(256, 256) and then bind(128,
    // 128), a single unbind() returns to what preceded the first call; saving again would record
    // this object as its own predecessor.
    if (!m->bound) {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m->previousDraw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m->previousRead);
        glGetIntegerv(GL_VIEWPORT, m->previousViewport);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m->fbo);
    // Sizes of zero or less become 1, as a negative viewport size is a GL error.
    glViewport(0, 0, width > 0 ? width : 1, height > 0 ? height : 1);
    m->bound = true;
}

void FrameBuffer::unbind()
{
    if (!m->bound || !gl::hasContext())
        return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(m->previousDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(m->previousRead));
    glViewport(m->previousViewport[0], m->previousViewport[1], m->previousViewport[2], m->previousViewport[3]);
    m->bound = false;
}

bool FrameBuffer::isComplete() const
{
    if (!m->fbo || !gl::hasContext())
        return false;
    TemporaryBinding binding(m->fbo);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

std::string FrameBuffer::log() const
{
    // A stored create() error takes precedence over the live status; the next create() call clears
    // it.
    if (!m->error.empty())
        return m->error;
    if (!m->fbo)
        return "not created";
    if (!gl::hasContext())
        return "no current OpenGL context";
    TemporaryBinding binding(m->fbo);
    return statusText(glCheckFramebufferStatus(GL_FRAMEBUFFER));
}

void FrameBuffer::release()
{
    m->release();
}

}  // namespace OpenGL
