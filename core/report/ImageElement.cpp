/*
 * Holds a picture with its box and scale, owning the image and reporting a size of 0 when there is
 * none.
 */
#include <CoreRT/Report/ImageElement.h>

#include <Framework/OpenGL/Image.h>

namespace CoreRT {
namespace Report {

ImageElement::ImageElement() = default;

ImageElement::ImageElement(OpenGL::Image* image, const glm::box3& box, int scale)
    : _image(image), _box(box), _scale(scale)
{
}

ImageElement::ImageElement(int width, int height, int channels, void* pixels, const glm::box3& box)
    : _box(box), _scale(1)
{
    std::unique_ptr<OpenGL::Image> image(new OpenGL::Image);
    // The image is kept only when create() succeeds.
    if (image->create(width, height, channels, pixels))
        _image = std::move(image);
}

ImageElement::~ImageElement() = default;

int ImageElement::width() const { return _image ? _image->width() : 0; }

int ImageElement::height() const { return _image ? _image->height() : 0; }

double ImageElement::aspect() const
{
    // Long side over short side: 4 by 2 and 2 by 4 both give 2.
    const glm::dvec3 size = _box.size();
    const double r = size.x / size.y;
    return r >= 1.0 ? r : 1.0 / r;
}

}  // namespace Report
}  // namespace CoreRT
