#pragma once
// One picture of a report: an outside image (owned, destroyed with the
// element), the box of map coordinates it covers (empty for pictures that
// show no map) and the scale denominator it was drawn for (1:scale; 0 means
// "choose when laid out").

#include <CoreRT/Report/Element.h>
#include <CoreRT/CoreExport.h>

#include <GlmBox/box3.h>

#include <memory>

namespace OpenGL {
class Image;
}

namespace CoreRT {
namespace Report {

class CORE_EXPORT ImageElement : public Element {
public:
    // No image, empty box, scale 0.
    ImageElement();
    // Takes the image over (null allowed).
    ImageElement(OpenGL::Image* image, const glm::box3& box, int scale);
    // A new image of width x height from packed rows of width x channels
    // bytes: 3 channels red, green, blue bytes; 4 channels 32-bit words in
    // the layout of QImage::Format_ARGB32. Null pixels give a zero-filled
    // picture. A size or channel count the image cannot take leaves the
    // element without an image. The scale is 1.
    ImageElement(int width, int height, int channels, void* pixels, const glm::box3& box);
    ~ImageElement() override;

    // Null when the element holds none.
    OpenGL::Image* image() const { return _image.get(); }
    // The image's pixel size; 0 without an image.
    int width() const;
    int height() const;
    glm::box3 box() const { return _box; }
    int scale() const { return _scale; }
    void setScale(const int& scale) { _scale = scale; }
    // The box's x extent over its y extent, or its inverse when below 1, so
    // never below 1; an empty box gives NaN.
    double aspect() const;

private:
    std::unique_ptr<OpenGL::Image> _image;
    glm::box3 _box;
    int _scale = 0;
};

}  // namespace Report
}  // namespace CoreRT
