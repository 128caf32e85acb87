#pragma once
// One data-analysis figure: the pictures of one part of a swath's channel,
// owned.

#include <CoreRT/CoreExport.h>

#include <cstdint>
#include <list>
#include <string>

namespace CoreRT {
namespace Report {

class ImageElement;

class CORE_EXPORT Map {
public:
    Map() = default;
    virtual ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    uint32_t id() const { return _id; }
    void setId(const uint32_t& id) { _id = id; }
    uint32_t swathId() const { return _swathId; }
    void setSwathId(const uint32_t& id) { _swathId = id; }
    uint32_t channelId() const { return _channelId; }
    void setChannelId(const uint32_t& id) { _channelId = id; }
    std::wstring name() const { return _name; }
    void setName(const std::wstring& name) { _name = name; }
    std::wstring description() const { return _description; }
    void setDescription(const std::wstring& description) { _description = description; }

    std::list<ImageElement*>& images() { return _images; }
    const std::list<ImageElement*>& images() const { return _images; }
    // Appends and takes ownership (null is ignored).
    void addImage(ImageElement* image);
    // Destroys every picture.
    void clear();

private:
    std::list<ImageElement*> _images;
    uint32_t _id = 0;
    uint32_t _swathId = 0;
    uint32_t _channelId = 0;
    std::wstring _name;
    std::wstring _description;
};

}  // namespace Report
}  // namespace CoreRT
