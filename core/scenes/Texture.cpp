/*
 * Owns one OpenGL texture name and ties it to the context share group it was made in.
 * generateName() records the group, and deleteObject() compares it before giving the name back,
 * since names mean something only within their group. bind() and unbind() work as a pair through
 * _unit.
 */
#include <CoreRT/Texture.h>

#include "GLState.h"

#include <Framework/QtFwk/GLGraphicsView.h>

#include <QCoreApplication>
#include <QGLContext>
#include <QGLWidget>
#include <QOpenGLContext>

namespace OpenGL {

Texture::~Texture() { deleteObject(); }

void Texture::generateName()
{
    glGenTextures(1, &_name);
    const QOpenGLContext* context = QOpenGLContext::currentContext();
    // Without a current context the group stays null, and deleteObject() then makes no GL call for
    // the name.
    _shareGroup = context ? context->shareGroup() : nullptr;
}

void Texture::deleteObject()
{
    if (_name != 0 && _shareGroup) {
        const QOpenGLContext* context = QOpenGLContext::currentContext();
        // If a context of another group is current, nothing is deleted: the same number could name
        // a different texture there.
        if (context && context->shareGroup() == _shareGroup) {
            glDeleteTextures(1, &_name);
        } else if (!context && !QCoreApplication::closingDown()) {
            // A texture of the views outlives the views (the project's, say):
            // their shared context, while it lives, takes it back, else it
            // would stay with that context for good.
            QGLWidget* shared = QtFwk::GLGraphicsView::getSharedGLWidget();
            if (shared && shared->context() && shared->context()->contextHandle() &&
                shared->context()->contextHandle()->shareGroup() == _shareGroup) {
                shared->makeCurrent();
                glDeleteTextures(1, &_name);
                shared->doneCurrent();
            }
        }
    }
    _name = 0;
    _shareGroup = nullptr;
    _created = false;
}

// Releases the former name first, so the object can be created anew, and leaves the new texture
// bound for the calls that set it up.
void Texture::create()
{
    release();
    generateName();
    glBindTexture(target(), _name);
}

void Texture::release() { deleteObject(); }

void Texture::setParameter(GLenum name, const float* values) { glTexParameterfv(target(), name, values); }

void Texture::setParameter(GLenum name, const int* values) { glTexParameteriv(target(), name, values); }

void Texture::setParameter(GLenum name, float value) { glTexParameterf(target(), name, value); }

// Like its overloads, acts on whatever texture is bound to the target on the active unit, so this
// one has to be bound beforehand.
void Texture::setParameter(GLenum name, int value) { glTexParameteri(target(), name, value); }

void Texture::save(const std::string&) {}

void Texture::bind(int unit)
{
    _unit = unit;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(target(), _name);
    // Unit 0 is made active again because other code here binds and sets parameters without
    // choosing a unit.
    glActiveTexture(GL_TEXTURE0);
}

void Texture::unbind()
{
    // Clears the unit of the latest bind(); without a bind() before it, nothing happens.
    if (_unit >= 0) {
        glActiveTexture(GL_TEXTURE0 + _unit);
        glBindTexture(target(), 0);
        glActiveTexture(GL_TEXTURE0);
    }
    _unit = -1;
}

}  // namespace OpenGL
