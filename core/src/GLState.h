#pragma once
// OpenGL entry points and scoped state guards of the library's drawing code
// (the display and the targets' drawing): every guard restores what it saved
// when it goes. A current context is required.

#include <GL/gl.h>
#include <GL/glext.h>

#include <QOpenGLContext>

namespace CoreRT {
namespace gl {

inline bool hasContext()
{
    return QOpenGLContext::currentContext() != nullptr;
}

// Saves server attribute groups (glPushAttrib) for its lifetime.
class AttribGuard {
public:
    explicit AttribGuard(GLbitfield mask) { glPushAttrib(mask); }
    ~AttribGuard() { glPopAttrib(); }
    AttribGuard(const AttribGuard&) = delete;
    AttribGuard& operator=(const AttribGuard&) = delete;
};

// Saves client attribute groups (pixel store, vertex arrays).
class ClientAttribGuard {
public:
    explicit ClientAttribGuard(GLbitfield mask) { glPushClientAttrib(mask); }
    ~ClientAttribGuard() { glPopClientAttrib(); }
    ClientAttribGuard(const ClientAttribGuard&) = delete;
    ClientAttribGuard& operator=(const ClientAttribGuard&) = delete;
};

// Tightly packed rows for uploads and read-backs while it lives.
class PackedPixels {
public:
    PackedPixels() : m_guard(GL_CLIENT_PIXEL_STORE_BIT)
    {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    }

private:
    ClientAttribGuard m_guard;
};

// Saves the projection and model-view matrices and the matrix mode, and
// restores them when it goes.
class MatrixGuard {
public:
    MatrixGuard()
    {
        glGetIntegerv(GL_MATRIX_MODE, &m_mode);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    ~MatrixGuard()
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GLenum(m_mode));
    }
    MatrixGuard(const MatrixGuard&) = delete;
    MatrixGuard& operator=(const MatrixGuard&) = delete;

private:
    GLint m_mode = GL_MODELVIEW;
};

}  // namespace gl
}  // namespace CoreRT
