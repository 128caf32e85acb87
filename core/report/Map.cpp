/*
 * Owns its images: addImage() takes a pointer over and ignores null, and clear(), also run on
 * destruction, deletes them.
 */
#include <CoreRT/Report/Map.h>

#include <CoreRT/Report/ImageElement.h>

namespace CoreRT {
namespace Report {

Map::~Map() { clear(); }

void Map::addImage(ImageElement* image)
{
    if (image)
        _images.push_back(image);
}

void Map::clear()
{
    for (ImageElement* image : _images)
        delete image;
    _images.clear();
}

}  // namespace Report
}  // namespace CoreRT
