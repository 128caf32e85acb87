#pragma once
// One map figure of the survey report: its pictures and the targets it
// shows, both owned. The builder numbers the areas (0 for the whole survey,
// 1, 2, ... for the per-target maps); the writer sets the description to the
// figure caption just before it lays the area out.

#include <CoreRT/CoreExport.h>

#include <cstdint>
#include <list>
#include <string>

namespace CoreRT {
namespace Report {

class ImageElement;
class TargetElement;

class CORE_EXPORT Area {
public:
    Area() = default;
    virtual ~Area();
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;

    uint32_t id() const { return _id; }
    void setId(const uint32_t& id) { _id = id; }
    std::wstring name() const { return _name; }
    void setName(const std::wstring& name) { _name = name; }
    std::wstring description() const { return _description; }
    void setDescription(const std::wstring& description) { _description = description; }

    std::list<TargetElement*>& targets() { return _targets; }
    const std::list<TargetElement*>& targets() const { return _targets; }
    std::list<ImageElement*>& images() { return _images; }
    const std::list<ImageElement*>& images() const { return _images; }

    // Append and take ownership (null is ignored).
    void addTarget(TargetElement* target);
    void addImage(ImageElement* image);
    // Destroys every target element and picture.
    void clear();

private:
    std::list<TargetElement*> _targets;
    std::list<ImageElement*> _images;
    uint32_t _id = 0;
    std::wstring _name;
    std::wstring _description;
};

}  // namespace Report
}  // namespace CoreRT
