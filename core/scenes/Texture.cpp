#include <CoreRT/Texture.h>

#include "GLState.h"

namespace OpenGL {

Texture::~Texture() { deleteObject(); }

void Texture::deleteObject()
{
    // Without a context the object cannot be deleted; it dies with its
    // context.
    if (_name != 0 && CoreRT::gl::hasContext())
        glDeleteTextures(1, &_name);
    _name = 0;
    _created = false;
}

void Texture::create()
{
    release();
    glGenTextures(1, &_name);
    glBindTexture(target(), _name);
}

void Texture::release() { deleteObject(); }

void Texture::setParameter(GLenum name, const float* values) { glTexParameterfv(target(), name, values); }

void Texture::setParameter(GLenum name, const int* values) { glTexParameteriv(target(), name, values); }

void Texture::setParameter(GLenum name, float value) { glTexParameterf(target(), name, value); }

void Texture::setParameter(GLenum name, int value) { glTexParameteri(target(), name, value); }

void Texture::save(const std::string&) {}

void Texture::bind(int unit)
{
    _unit = unit;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(target(), _name);
    glActiveTexture(GL_TEXTURE0);
}

void Texture::unbind()
{
    if (_unit >= 0) {
        glActiveTexture(GL_TEXTURE0 + _unit);
        glBindTexture(target(), 0);
        glActiveTexture(GL_TEXTURE0);
    }
    _unit = -1;
}

}  // namespace OpenGL
