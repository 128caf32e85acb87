/*
 * Keeps a survey's areas, maps and pictures and deletes them when they are replaced, cleared or
 * the survey ends, so callers hand over heap objects and must not delete them afterwards.
 */
#include <CoreRT/Report/Survey.h>

#include <CoreRT/Report/Area.h>
#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/Report/Map.h>

#include <algorithm>
#include <atomic>

namespace CoreRT {
namespace Report {

namespace {

// Atomic, so that surveys created on different threads do not draw the same id.
std::atomic<uint32_t> nextSurveyId{0};

}  // namespace

Survey::Survey() : _id(nextSurveyId++) {}

Survey::~Survey() { clear(); }

void Survey::setSystemImage(ImageElement* const& image)
{
    if (image == _systemImage)
        return;
    delete _systemImage;
    _systemImage = image;
}

void Survey::addArea(Area* area)
{
    if (area)
        _areas.push_back(area);
}

void Survey::addMap(Map* map)
{
    if (map)
        _maps.push_back(map);
}

void Survey::setFigures(const std::list<Figure>& figures)
{
    // Pictures found in both lists survive: going from A, B to B, C deletes only A. Comparing
    // pointers means a changed caption frees nothing.
    for (const Figure& old : _figures) {
        const bool kept = std::any_of(figures.begin(), figures.end(),
                                      [&old](const Figure& figure) { return figure.first == old.first; });
        if (!kept)
            delete old.first;
    }
    _figures = figures;
}

void Survey::clear()
{
    for (Area* area : _areas)
        delete area;
    _areas.clear();
    for (Map* map : _maps)
        delete map;
    _maps.clear();
    delete _systemImage;
    _systemImage = nullptr;
    for (const Figure& figure : _figures)
        delete figure.first;
    _figures.clear();
}

}  // namespace Report
}  // namespace CoreRT
