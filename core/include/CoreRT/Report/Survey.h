#pragma once
// The body of a report: the survey's facts, its map areas, its
// data-analysis maps, the picture of the radar system and the figures with
// their captions, all owned.
//
// Dates are seconds since 1970-01-01 UTC, 0 meaning "not shown". The
// positioning type is 0 none, 1 GPS, 2 GPS with PPS, 3 total station. The
// identifier comes from a process-wide counter: the first survey of the run
// gets 0, each further one the next number.

#include <CoreRT/CoreExport.h>

#include <GlmBox/box3.h>

#include <cstdint>
#include <list>
#include <string>
#include <utility>

namespace CoreRT {
namespace Report {

class Area;
class ImageElement;
class Map;

class CORE_EXPORT Survey {
public:
    using Figure = std::pair<ImageElement*, std::wstring>;

    Survey();
    virtual ~Survey();
    Survey(const Survey&) = delete;
    Survey& operator=(const Survey&) = delete;

    uint32_t id() const { return _id; }

    glm::box3& box() { return _box; }
    const glm::box3& box() const { return _box; }
    void setBox(const glm::box3& box) { _box = box; }

    std::wstring name() const { return _name; }
    void setName(const std::wstring& text) { _name = text; }
    std::wstring date() const { return _date; }
    void setDate(const std::wstring& text) { _date = text; }
    std::wstring path() const { return _path; }
    void setPath(const std::wstring& text) { _path = text; }
    std::wstring note() const { return _note; }
    void setNote(const std::wstring& text) { _note = text; }
    std::wstring surveySynopsis() const { return _surveySynopsis; }
    void setSurveySynopsis(const std::wstring& text) { _surveySynopsis = text; }
    std::wstring operatorName() const { return _operatorName; }
    void setOperatorName(const std::wstring& text) { _operatorName = text; }
    std::wstring location() const { return _location; }
    void setLocation(const std::wstring& text) { _location = text; }
    std::wstring systemName() const { return _systemName; }
    void setSystemName(const std::wstring& text) { _systemName = text; }
    std::wstring positioningSystemTypeStr() const { return _positioningSystemTypeStr; }
    void setPositioningSystemTypeStr(const std::wstring& text) { _positioningSystemTypeStr = text; }
    std::string projectionTypeStr() const { return _projectionTypeStr; }
    void setProjectionTypeStr(const std::string& text) { _projectionTypeStr = text; }

    int numberOfSwaths() const { return _numberOfSwaths; }
    void setNumberOfSwaths(const int& count) { _numberOfSwaths = count; }
    int64_t startAcquisitionDate() const { return _startAcquisitionDate; }
    void setStartAcquisitionDate(const int64_t& date) { _startAcquisitionDate = date; }
    int64_t endAcquisitionDate() const { return _endAcquisitionDate; }
    void setEndAcquisitionDate(const int64_t& date) { _endAcquisitionDate = date; }
    int positioningSystemType() const { return _positioningSystemType; }
    void setPositioningSystemType(const int& type) { _positioningSystemType = type; }

    ImageElement* systemImage() const { return _systemImage; }
    // Takes the picture over; one held before is destroyed.
    void setSystemImage(ImageElement* const& image);

    std::list<Area*>& areas() { return _areas; }
    const std::list<Area*>& areas() const { return _areas; }
    std::list<Map*>& maps() { return _maps; }
    const std::list<Map*>& maps() const { return _maps; }
    // Append and take ownership (null is ignored).
    void addArea(Area* area);
    void addMap(Map* map);

    std::list<Figure> figures() const { return _figures; }
    // Replaces the list and takes its pictures over; pictures of the old
    // list that the new one does not hold are destroyed.
    void setFigures(const std::list<Figure>& figures);

    // Destroys the areas, then the maps, then the system picture, then the
    // figures' pictures, and empties the lists.
    void clear();

private:
    glm::box3 _box;
    std::list<Area*> _areas;
    std::list<Map*> _maps;
    std::wstring _name;
    std::wstring _date;
    std::wstring _path;
    std::wstring _note;
    std::wstring _surveySynopsis;
    std::wstring _operatorName;
    std::wstring _location;
    std::wstring _systemName;
    std::wstring _positioningSystemTypeStr;
    std::string _projectionTypeStr;
    int _numberOfSwaths = 0;
    int64_t _startAcquisitionDate = 0;
    int64_t _endAcquisitionDate = 0;
    int _positioningSystemType = 0;
    ImageElement* _systemImage = nullptr;
    std::list<Figure> _figures;
    uint32_t _id;
};

}  // namespace Report
}  // namespace CoreRT
