/*
 * Owns the logo image: setting another one deletes the old, while setting the same one changes
 * nothing.
 */
#include <CoreRT/Report/Header.h>

#include <CoreRT/Report/ImageElement.h>

namespace CoreRT {
namespace Report {

Header::~Header() { delete _logoImage; }

void Header::setLogoImage(ImageElement* const& image)
{
    if (image == _logoImage)
        return;
    delete _logoImage;
    _logoImage = image;
}

}  // namespace Report
}  // namespace CoreRT
