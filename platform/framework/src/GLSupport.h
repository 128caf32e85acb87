// OpenGL entry points and small state helpers shared by the sources.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <QOpenGLContext>

namespace OpenGL {
namespace gl {

inline bool hasContext()
{
    return QOpenGLContext::currentContext() != nullptr;
}

inline void clearErrors()
{
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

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
}  // namespace OpenGL
