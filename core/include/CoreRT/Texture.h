#pragma once
// One OpenGL texture object: creation, parameters, binding to a texture
// unit. The kinds (Texture2D) add the size, uploads and saving.
//
// Textures are held by std::shared_ptr (with shared_from_this) or as plain
// owned objects. Every operation needs the OpenGL context current (GUI
// thread); OpenGL errors are not checked. The destructor deletes the
// texture object only when a context is current (without one the object
// dies with its context).

#include <CoreRT/CoreExport.h>

#include <GL/gl.h>

#include <QPointer>

#include <memory>
#include <string>

class QOpenGLContextGroup;

namespace OpenGL {

class CORE_EXPORT Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture();

    // release(), then a new texture object bound to the target.
    virtual void create();
    // Deletes the texture object when one exists.
    virtual void release();
    virtual void setParameter(GLenum name, const float* values);
    virtual void setParameter(GLenum name, const int* values);
    virtual void setParameter(GLenum name, float value);
    virtual void setParameter(GLenum name, int value);
    // Writes the texture as an image file; the base does nothing.
    virtual void save(const std::string& file);
    // Binds to texture unit GL_TEXTURE0 + unit (unit 0 is active again after).
    virtual void bind(int unit);
    virtual void unbind();
    virtual bool isCreated() const { return _created; }
    virtual bool isBound() const { return _unit >= 0; }
    virtual int unit() const { return _unit; }
    virtual int width() const { return -1; }
    virtual int height() const { return -1; }
    virtual GLenum target() const = 0;

    // The OpenGL texture name; 0 while none exists.
    GLuint id() const { return _name; }
    GLenum pixelFormat() const { return _pixelFormat; }
    GLenum pixelType() const { return _pixelType; }

protected:
    // Deletes the object (if any) without virtual dispatch: in the current
    // context when it shares the object, else (no context current) in the
    // shared context of the views when the object is one of theirs; an
    // object of a share group that is gone died with it and is only
    // forgotten (its name may be another object's by then).
    void deleteObject();
    // A new texture name in the current context.
    void generateName();

    GLuint _name = 0;
    QPointer<QOpenGLContextGroup> _shareGroup;  // of the context the name was made in; null once gone
    GLenum _pixelFormat = 0;
    GLenum _pixelType = 0;
    bool _created = false;
    int _unit = -1;
};

}  // namespace OpenGL
