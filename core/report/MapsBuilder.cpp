/*
 * Turns a project and a template into a Document. build() makes a header from the template and a
 * survey with one Map per track and configured channel, then replaces the document it held. For
 * each map, buildParts() cuts the channel's data into parts, colours them through updateData() and
 * colorIndex(), and adds the resulting pictures. The survey loop switches the project's current
 * track as it goes and puts the earlier one back at the end.
 */
#include <CoreRT/Report/MapsBuilder.h>

#include <CoreRT/Application.h>
#include <CoreRT/ColorMap.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/GraphicsSettings.h>
#include <CoreRT/Project.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/Projection.h>
#include <CoreRT/Report/Document.h>
#include <CoreRT/Report/Header.h>
#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/Report/Map.h>
#include <CoreRT/Report/Survey.h>
#include <CoreRT/Report/Template.h>
#include <CoreRT/TrackManager.h>

#include <AppSteward/PositioningSystem.h>

#include <RadarSetup/RadarConfiguration.h>

#include <Framework/OpenGL/Color.h>
#include "GLState.h"
#include "ReportAssembly.h"
#include <Framework/OpenGL/Renderer.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace CoreRT {
namespace Report {

namespace {

std::wstring mapsBuilderText(const char* text)
{
    return QCoreApplication::translate("CoreRT::Report::MapsBuilder", text).toStdWString();
}

}  // namespace

// Types outside 0 to 3 give an empty string.
std::wstring MapsBuilder::positioningSystemTypeText(int type)
{
    switch (type) {
    case 0:
        return mapsBuilderText("none");
    case 1:
        return mapsBuilderText("with GPS");
    case 2:
        return mapsBuilderText("with GPS and PPS");
    case 3:
        return mapsBuilderText("with TS");
    default:
        return std::wstring();
    }
}

int MapsBuilder::colorIndex(short sample, double minimum, double maximum)
{
    // An empty or reversed range falls back to kSmallestRange, so equal bounds do not divide by
    // zero.
    const float range = maximum > minimum ? static_cast<float>(std::abs(maximum - minimum)) : kSmallestRange;
    const float factor = 1.0f / range;
    float v = static_cast<float>(sample) * kSampleScale;
    // The lower bound is applied last, so it wins when the bounds are reversed. With bounds -1 and
    // 1, a scaled value of 0 gives 1 * 0.5 * 255 = 127.5, cut to index 127.
    v = static_cast<float>(std::min(static_cast<double>(v), maximum));
    v = static_cast<float>(std::max(static_cast<double>(v), minimum));
    const double index = (v - minimum) * factor * 255.0;
    // NaN bounds or rounding must not leave the palette.
    if (!(index > 0.0))
        return 0;
    return std::min(static_cast<int>(index), ColorMap::Size - 1);
}

// Returns four bytes per cell, allocated with new[], which the caller must release with delete[].
// A null grid gives null.
unsigned char* MapsBuilder::updateData(const AppSteward::ChannelData::Grid* grid, const ColorMap& palette,
                                       double minimum, double maximum)
{
    if (!grid)
        return nullptr;
    const int rows = grid->firstSize();
    const int columns = grid->secondSize();
    const std::size_t size = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) * 4;
    unsigned char* pixels = new unsigned char[size];
    std::memset(pixels, 0, size);
    const int colours = palette.colorCount();
    for (int r = 0; r < rows; ++r) {
        // Rows are written bottom up: of three rows, grid row 0 lands in buffer row 2.
        unsigned char* row = pixels + static_cast<std::size_t>(rows - 1 - r) * columns * 4;
        for (int c = 0; c < columns; ++c) {
            unsigned char* pixel = row + static_cast<std::size_t>(c) * 4;
            // Alpha is set before the palette check, so a palette without colours gives opaque
            // black, not transparency.
            pixel[3] = 255;
            if (colours == 0)
                continue;
            // colorIndex() limits the index by ColorMap::Size, but this palette may hold fewer
            // colours.
            const int index = std::min(colorIndex(grid->cell(r, c).value, minimum, maximum), colours - 1);
            const OpenGL::Color colour = palette.color(index);
            pixel[0] = static_cast<unsigned char>(colour.r * 255.0f);
            pixel[1] = static_cast<unsigned char>(colour.g * 255.0f);
            pixel[2] = static_cast<unsigned char>(colour.b * 255.0f);
        }
    }
    return pixels;
}

bool MapsBuilder::build(Project* project, Template* tmpl, int width, int height)
{
    if (!project || !tmpl)
        return false;
    // Both parts are finished before destroy() drops the old document. A null argument returns
    // earlier and leaves the old document in place, while success ends the life of pointers to it.
    Header* header = buildHeader(project, tmpl);
    Survey* survey = buildSurvey(project, tmpl, width, height);

    destroy();
    _document = assembleDocument(*tmpl, header, survey);
    return true;
}

Header* MapsBuilder::buildHeader(Project*, Template* tmpl)
{
    return headerFromTemplate(*tmpl);
}

Survey* MapsBuilder::buildSurvey(Project* project, Template* tmpl, int width, int)
{
    Survey* survey = new Survey;
    survey->setName(project->name());
    if (tmpl->enabledPrintDateTime()) {
        survey->setStartAcquisitionDate(project->startAcquisitionDate());
        survey->setEndAcquisitionDate(project->endAcquisitionDate());
    }
    survey->setNote(tmpl->surveyNote());
    survey->setDate(tmpl->date());
    survey->setLocation(tmpl->location());
    survey->setSurveySynopsis(tmpl->surveySynopsis());
    survey->setSystemImage(tmpl->systemImage());
    survey->setSystemName(tmpl->systemName());
    survey->setOperatorName(tmpl->operatorName());
    survey->setFigures(tmpl->figures());

    TrackManager* tracks = project->trackManager();
    survey->setNumberOfSwaths(tracks ? tracks->trackCount() : 0);
    const AppSteward::PositioningSystem* positioning = project->getPositioningSystem();
    const int positioningType = positioning ? positioning->type() : 0;
    survey->setPositioningSystemType(positioningType);
    survey->setPositioningSystemTypeStr(positioningSystemTypeText(positioningType));
    survey->setBox(tracks ? tracks->boundingBox() : glm::box3());
    if (project->getSRS().hasProjection())
        survey->setProjectionTypeStr(project->getSRS().projection()->name());

    // Without a track manager the survey keeps its descriptive fields but has zero swaths and no
    // maps.
    if (!tracks)
        return survey;

    // Without a width or a GL context the maps are still added, only without pictures.
    const bool drawing = width > 0 && CoreRT::gl::hasContext();
    OpenGL::Renderer renderer;
    if (drawing) {
        renderer.setViewport(0, 0, width, 2 * width / 3);
        renderer.setFont(&GraphicResources::fonts);
        renderer.setClearColor(OpenGL::Color::white());
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
    }

    const int previousTrack = project->currentTrackID();
    // The ids are copied out first, so no iterator into the tracks is held while setCurrentTrack()
    // runs.
    std::vector<int> trackIds;
    for (const auto& entry : tracks->tracks())
        trackIds.push_back(entry.first);
    const std::shared_ptr<RadarSetup::RadarConfiguration> configuration = project->getRadarConfiguration();
    for (const int trackId : trackIds) {
        project->setCurrentTrack(trackId);
        const int swathId = project->currentTrackID();
        const RadarSetup::RadarConfiguration::ChannelMap channels =
            configuration ? configuration->channels() : RadarSetup::RadarConfiguration::ChannelMap();
        // Map ids restart at 1 for every track, so telling maps apart takes the swath id as well.
        uint32_t k = 0;
        for (const auto& entry : channels) {
            Map* map = new Map;
            map->setId(++k);
            map->setSwathId(static_cast<uint32_t>(swathId));
            map->setChannelId(static_cast<uint32_t>(entry.second.id()));
            if (drawing)
                buildParts(project, map, entry.second.id(), renderer);
            survey->addMap(map);
        }
    }
    project->setCurrentTrack(previousTrack);
    return survey;
}

void MapsBuilder::buildParts(Project* project, Map* map, int channel, OpenGL::Renderer& renderer)
{
    ProjectData* data = project->data();
    AppSteward::ChannelData* source = data ? data->getChannel(channel) : nullptr;
    if (!source)
        return;
    const ViewParameters range = GraphicResources::viewParameters[static_cast<DataManager::DataType>(kDataType)];
    // Either branch yields a temporary ColorMap, which the const reference keeps alive to the end
    // of the function, long enough for the callback below.
    const ColorMap& palette = Application::_sharedThis ? Application::_sharedThis->graphicsSettings().channelPalette
                                                       : ColorMap();
    forEachPart(*source, _sweepsPerPart,
                [&](const AppSteward::ChannelData::Grid* grid, const glm::box3& box, int columns, int rows) {
                    // The array form matches the new[] in updateData(). The buffer is freed when
                    // the callback ends, after buildImageMap() has run.
                    std::unique_ptr<unsigned char[]> pixels(updateData(grid, palette, range.minimum, range.maximum));
                    // addImage() ignores null, so a part without an image element is not counted
                    // among the map's parts.
                    map->addImage(buildImageMap(project, channel, pixels.get(), box, columns, rows, renderer));
                });
}

void MapsBuilder::destroy()
{
    delete _document;
    // Reset to null so that a repeated destroy() deletes nothing.
    _document = nullptr;
}

}  // namespace Report
}  // namespace CoreRT
