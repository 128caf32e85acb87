/*
 * Holds the pictures and targets of one report map as raw pointers it owns: adding takes over a
 * non-null element, and clear(), also run by the destructor, deletes them.
 */
#include <CoreRT/Report/Area.h>

#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/Report/TargetElement.h>

namespace CoreRT {
namespace Report {

Area::~Area() { clear(); }

void Area::addTarget(TargetElement* target)
{
    if (target)
        _targets.push_back(target);
}

void Area::addImage(ImageElement* image)
{
    if (image)
        _images.push_back(image);
}

void Area::clear()
{
    for (TargetElement* target : _targets)
        delete target;
    _targets.clear();
    for (ImageElement* image : _images)
        delete image;
    _images.clear();
}

}  // namespace Report
}  // namespace CoreRT
