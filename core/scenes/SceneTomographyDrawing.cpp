// The plan view's paint: layers, swaths and the live slice, the overlays
// (trajectory points, alarm map, the B-scans' stretch, the radar), the
// status texts and the target-mode veil; in full-screen mode the strip of
// the latest rows of the slice. Runs inside the base's paint, under the
// scene lock, with the world matrices current.
#include <CoreRT/SceneTomography.h>

#include "GLState.h"
#include "application/DisplayUnits.h"

#include <CoreRT/Application.h>
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/CScanGL.h>
#include <CoreRT/CartographyManager.h>
#include <CoreRT/CoordinateConverter.h>
#include <CoreRT/DistanceValue.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TrackManager.h>
#include <CoreRT/UtmProjection.h>

#include <AppSteward/AlarmMap.h>
#include <AppSteward/Trajectory.h>

#include <Framework/Objects/VObjectManager.h>
#include <Framework/OpenGL/Renderer.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>


namespace CoreRT {

namespace {

// Cycles " ", ".", "..", "..." while the map picture is pending.
int waitingDots = 0;

const OpenGL::Color kLightGreen = OpenGL::Color::green().lighter(0.5f);

// A length in metres in the user's distance unit: value and symbol.
std::string distanceText(double metres) { return distanceValueText(metres, displayDistanceUnits()); }

// Viewport pixels (origin bottom left) while it lives; the renderer's
// projection and model-view come back afterwards.
class ScreenSpace {
public:
    // The mode and both matrices are captured in the initialisers, before the body replaces them.
    // The caller's view can only come back because of that order.
    explicit ScreenSpace(OpenGL::Renderer* renderer)
        : _renderer(renderer),
          _mode(renderer->projectionMode()),
          _projection(renderer->projectionMatrix()),
          _modelView(renderer->modelViewMatrix())
    {
        _renderer->setScreenSpaceProjection();
        _renderer->setModelView(glm::dmat4(1.0));
    }
    ~ScreenSpace()
    {
        // Orthographic and screen-space modes are re-entered through their own setters, so the
        // renderer's mode is put back along with its matrix. For the other modes the saved matrix
        // is loaded. The model-view goes last, after the projection is in place.
        if (_mode == OpenGL::Renderer::OrthographicProjection)
            _renderer->setOrthographicProjection();
        else if (_mode == OpenGL::Renderer::ScreenSpaceProjection)
            _renderer->setScreenSpaceProjection();
        else
            _renderer->setProjection(_projection);
        _renderer->setModelView(_modelView);
    }
    // A copy would run the destructor a second time and put back a view that no longer applies.
    ScreenSpace(const ScreenSpace&) = delete;
    ScreenSpace& operator=(const ScreenSpace&) = delete;

private:
    OpenGL::Renderer* _renderer;
    OpenGL::Renderer::ProjectionMode _mode;
    glm::dmat4 _projection;
    glm::dmat4 _modelView;
};

// Draws the first count points, so count must not exceed the size of points. Point size and colour
// are left changed: callers hold an AttribGuard with GL_POINT_BIT and GL_CURRENT_BIT around the
// call.
void drawPoints(OpenGL::Renderer* renderer, const std::vector<glm::dvec3>& points, size_t count, float size,
                const OpenGL::Color& color)
{
    glPointSize(size);
    glColor4fv(color.data());
    renderer->beginRendering();
    renderer->setVertex2DArray(points.data(), count);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(count));
    renderer->endRendering();
}

}  // namespace

void SceneTomography::drawData()
{
    OpenGL::Renderer* r = renderer();
    // Full screen replaces the whole plan view: map, layers, tracks, overlays and veil are all
    // skipped by this return.
    if (_viewMode == FullScreen) {
        drawFullScreen();
        return;
    }

    if (_project) {
        CartographyManager* maps = _project->cartographyManager();
        // The order from here on is the stacking: maps first, then layers, tracks, the assisted
        // trajectory, the managed objects and the live data, with the overlays after them.
        if (!maps->layers().empty())
            maps->draw(r, CartographyManager::Asynchronous);
        _project->layerStore()->draw(r);
        TrackManager* tracks = _project->trackManager();
        if (tracks->isMerged())
            tracks->drawTracks(r);
        if (const AssistedTrajectory* assisted = _project->assistedTrajectory())
            assisted->draw(r);
    }
    getObjectManager()->drawObjects();
    if (_data)
        _data->draw(r);

    {
        // The inner block bounds the guard's life, so smoothing, blending, shading and line width
        // are undone before the alarm map is drawn. GL_LIGHTING_BIT is there for glShadeModel.
        gl::AttribGuard state(GL_ENABLE_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
        if (_wireframe) {
            glEnable(GL_POINT_SMOOTH);
            glEnable(GL_LINE_SMOOTH);
            glEnable(GL_BLEND);
            glShadeModel(GL_SMOOTH);
            glPointSize(3.0f);
            glLineWidth(static_cast<float>(r->pixelToWorldSize(4.0)));
            drawTrajectory(true);
        }
    }

    drawAlarmMap();
    // This sets its own state and does not depend on the smoothing enabled for the radar below.
    drawPositionRange();
    {
        gl::AttribGuard state(GL_ENABLE_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
        glEnable(GL_POINT_SMOOTH);
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_BLEND);
        glShadeModel(GL_SMOOTH);
        drawRadar();
    }

    if (_project && !_project->cartographyManager()->isReady()) {
        static const char* const dots[] = {" ", ".", "..", "..."};
        r->addText(glm::dvec3(10.0, 20.0, 0.0), dots[waitingDots], kLightGreen, false, nullptr, 18.0,
                   glm::dvec2(0.0));
        // The step is taken once per paint, not by a clock, so the dots move only as often as the
        // view is repainted. The modulo keeps the index within the four strings.
        waitingDots = (waitingDots + 1) % 4;
    }

    // projection() is dereferenced only after hasProjection() has confirmed it. Zone 33 in the
    // north reads "UTM Zone 33N", followed by two spaces.
    if (_project && _project->getSRS().hasProjection()) {
        const uint32_t code = _project->getSRS().projection()->EPSGCode();
        const std::string zone = "UTM Zone " + std::to_string(UtmProjection::zoneOf(code)) +
                                 (UtmProjection::isNorth(code) ? "N" : "S") + "  ";
        r->addText(glm::dvec3(r->viewport()[2], 14.0, 0.0), zone, OpenGL::Color::white(), false, nullptr, 12.0,
                   glm::dvec2(-1.0, 0.0));
    }

    if (_targetMode != 0) {
        // The guard is declared after the screen space and so is released first: attributes
        // return, then the matrices.
        ScreenSpace screen(r);
        // GL_COLOR_BUFFER_BIT covers the blend function and GL_POLYGON_BIT the polygon mode, both
        // of which are changed below.
        gl::AttribGuard state(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // With line mode left on, the veil would be only an outline.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        // Black at alpha 0.5 halves what is already in the frame: a channel of 0.8 becomes 0.4.
        // The veil must therefore come after the drawing it dims.
        glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
        const double w = r->viewport()[2];
        const double h = r->viewport()[3];
        const std::vector<glm::dvec3> veil{{0.0, 0.0, 0.0}, {w, 0.0, 0.0}, {w, h, 0.0}, {0.0, h, 0.0}};
        r->beginRendering();
        r->setVertex2DArray(veil);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        r->endRendering();
    }
}

void SceneTomography::drawTargets()
{
    if (_viewMode == FullScreen || !_project || !_project->data())
        return;
    // Takes the targets from the surface, depth 0, down to the project's depth boundary.
    TargetManager::drawByDepth(0.0, _project->data()->depthBoundary(), renderer());
}

void SceneTomography::drawTrajectory(bool show)
{
    if (!show || !_trajectory || _trajectory->points().empty())
        return;
    // The trajectory's own position type is copied into glm vectors, the form drawPoints takes.
    std::vector<glm::dvec3> points;
    points.reserve(_trajectory->points().size());
    for (const DataManager::Position<double>& p : _trajectory->points())
        points.emplace_back(p.x, p.y, p.z);
    gl::AttribGuard state(GL_POINT_BIT | GL_CURRENT_BIT);
    drawPoints(renderer(), points, points.size(), 8.0f, OpenGL::Color::green());
}

void SceneTomography::drawAlarmMap()
{
    if (!_alarmMap || _alarmMap->isEmpty() || !_project || !_project->coordinateConverter())
        return;
    OpenGL::Renderer* r = renderer();
    const CoordinateConverter* converter = _project->coordinateConverter();
    std::vector<glm::dvec3> positions;
    for (const AppSteward::AlarmPoint& anomaly : _alarmMap->getPoints()) {
        // An anomaly that has no plan position is not drawn.
        double easting = 0.0;
        double northing = 0.0;
        // The converter turns distance along the survey and lateral offset into easting and
        // northing. On failure both the label and the point are dropped, so they stay in step.
        if (!converter->getUTMCoords(anomaly.along, anomaly.lateral, easting, northing))
            continue;
        // Depth counts downwards and z upwards: a depth of 1.5 is placed at z = -1.5.
        const glm::dvec3 at(easting, northing, -anomaly.depth);
        positions.push_back(at);
        r->addText(at, std::to_string(anomaly.index) + "(" + std::to_string(anomaly.probability) + "%)",
                   OpenGL::Color::red(), true, nullptr, 12.0, glm::dvec2(0.0));
    }
    if (positions.empty())
        return;
    gl::AttribGuard state(GL_POINT_BIT | GL_CURRENT_BIT);
    drawPoints(r, positions, positions.size(), 8.0f, OpenGL::Color::red());
}

void SceneTomography::drawPositionRange()
{
    // Besides saving work, this protects front() and the one-point draws below, which need at
    // least one vertex.
    if (_rangeOutline.empty())
        return;
    OpenGL::Renderer* r = renderer();
    {
        gl::AttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
        glDisable(GL_DEPTH_TEST);
        glLineWidth(2.0f);
        glColor4fv(kLightGreen.data());
        r->beginRendering();
        r->setVertex2DArray(_rangeOutline);
        // GL_LINES takes vertices in pairs, so the count is rounded down to an even number: 4
        // stays 4, 3 becomes 2, and a lone point draws no line.
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(_rangeOutline.size() / 2 * 2));
        r->endRendering();
        // The black point of 8 pixels lies under a green one of 6, which leaves a dark rim of one
        // pixel. The depth test is off, so the drawing order decides which is on top.
        drawPoints(r, _rangeOutline, 1, 8.0f, OpenGL::Color::black());
        drawPoints(r, _rangeOutline, 1, 6.0f, kLightGreen);
    }
    r->addText(_rangeOutline.front(), distanceText(_rangeStart), OpenGL::Color::yellow(), true, nullptr, 12.0,
               glm::dvec2(0.0));
    // Only an outline of exactly four points has an end to label, at its last vertex. Any other
    // size shows the start distance alone.
    if (_rangeOutline.size() == 4)
        r->addText(_rangeOutline[3], distanceText(_rangeEnd), OpenGL::Color::yellow(), true, nullptr, 12.0,
                   glm::dvec2(0.0));
}

void SceneTomography::drawRadar()
{
    if (!_radarVisible || !_data)
        return;
    OpenGL::Renderer* r = renderer();
    // The fan and the line loop both read these four corners in sequence, so they have to run
    // round the outline and not cross over.
    const std::vector<glm::dvec3> corners = radarCorners(_radarPosition);
    const std::vector<glm::dvec3> centre{_radarPosition};
    gl::AttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    r->beginRendering();
    r->setVertex2DArray(corners);
    glColor4fv(OpenGL::Color::yellow().withAlpha(0.5f).data());
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glLineWidth(2.0f);
    glColor4fv(OpenGL::Color::yellow().data());
    glDrawArrays(GL_LINE_LOOP, 0, 4);
    r->endRendering();
    drawPoints(r, centre, 1, 8.0f, OpenGL::Color::black());
    drawPoints(r, centre, 1, 6.0f, OpenGL::Color::red().lighter(0.5f));
}

void SceneTomography::drawFullScreen()
{
    CScanGL* scan = scanRenderer();
    if (!scan || !scan->data() || scan->data()->isEmpty())
        return;
    OpenGL::Renderer* r = renderer();
    const Scan::Field& grid = *scan->data();
    const int P = grid.firstSize();

    // Zoom 0.25 shows 512 rows, zoom 2 shows 64.
    const double zoom = std::clamp(r->zoom(), 0.25, 2.0);
    // b runs from 0 at zoom 0.25 to 1 at zoom 2 and blends the two row counts. Zoom 1 gives b =
    // 0.75 / 1.75, about 0.43, and N = 320.
    const double b = (zoom - 0.25) / 1.75;
    const int N = static_cast<int>(std::lround((1.0 - b) * 512.0 + b * 64.0));
    // A factor of 0 keeps every row, as the renderer takes it.
    const int rows = grid.secondSize() / std::max(1, scan->subsamplingFactor());
    const double width = r->viewport()[2];
    const double height = r->viewport()[3];
    // A single channel fills the width.
    const double cellWidth = P > 1 ? width / (P - 1) : width;
    const double cellHeight = height / N;
    // N bands need N + 1 rows, hence the extra 1. With 1000 rows and N = 512, first is 487 and the
    // bands start at rows 487 to 998, which is 512 of them. With fewer rows the strip starts at 0
    // and leaves the top empty.
    const int first = std::max(0, rows - N - 1);

    ScreenSpace screen(r);
    gl::AttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    gl::ClientAttribGuard arrays(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);

    // Greys of the rows shown only: the whole mesh's lists would follow the
    // survey's length.
    if (rows > 2 && scan->columnCount() >= rows) {
        // A triangle strip needs two columns to have any width, so a single channel is drawn
        // twice, at the left and right edges.
        const int across = P > 1 ? P : 2;
        std::vector<glm::dvec3> strip(2 * static_cast<size_t>(across));
        std::vector<glm::vec3> stripColours(strip.size());
        r->beginRendering();
        glEnableClientState(GL_COLOR_ARRAY);
        // Each pass draws the band between row j and row j + 1, oldest at the bottom, and stops at
        // rows - 2 because of that j + 1.
        for (int j = first; j <= rows - 2; ++j) {
            const double y0 = (j - first) * cellHeight;
            for (int i = 0; i < across; ++i) {
                const int channel = P > 1 ? i : 0;
                const double x = P > 1 ? i * cellWidth : i * width;
                // Lower and upper vertices alternate, as a triangle strip needs; colours use the
                // same indices, so the grey blends between neighbouring channels and rows.
                strip[2 * i] = glm::dvec3(x, y0, 0.0);
                strip[2 * i + 1] = glm::dvec3(x, y0 + cellHeight, 0.0);
                stripColours[2 * i] = glm::vec3(scan->cellGrey(channel, j));
                stripColours[2 * i + 1] = glm::vec3(scan->cellGrey(channel, j + 1));
            }
            glColorPointer(3, GL_FLOAT, 0, stripColours.data());
            r->setVertex2DArray(strip);
            // glDrawArrays has finished with client arrays when it returns, so the same two
            // vectors can be refilled for the next band.
            glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(strip.size()));
        }
        // Left enabled, the colour array would override the colour set for the cart's line.
        glDisableClientState(GL_COLOR_ARRAY);
        r->endRendering();
    }

    // The cart's line, where the marker lies between the first and the last
    // row shown.
    const auto* acquisition = dynamic_cast<const ProjectAcquisition*>(_project);
    const auto configuration = _project ? _project->getRadarConfiguration() : nullptr;
    // The cast of a null project gives null, so a non-null acquisition also proves _project for
    // the calls that follow.
    if (!acquisition || !configuration || !_project->coordinateConverter())
        return;
    const std::vector<int32_t> channels = configuration->array(static_cast<uint32_t>(_array)).channelsID();
    const int k = channels.empty() ? 0 : channels.front();
    // The engine numbers sweeps from 0; a shown row is every factor-th sweep.
    const int factor = std::max(1, scan->subsamplingFactor());
    float x1 = 0.0f;
    float x2 = 0.0f;
    // Row indices are multiplied back to sweep numbers: with a factor of 4, row 10 is sweep 40. If
    // the first conversion fails the second is not tried, and the line is still drawn, but in red.
    const bool converted = _project->coordinateConverter()->getXFromSweep(k, first * factor, x1) &&
                           _project->coordinateConverter()->getXFromSweep(k, (rows - 1) * factor, x2);
    const double marker = scan->markerPosition();
    const double span = static_cast<double>(x2) - x1;
    // No distance between the rows: the cart is at the newest one.
    const double t = std::min(span != 0.0 ? (marker - x1) / span : 1.0, 1.0);
    // With x1 = 10, x2 = 60 and the marker at 35, t is 0.5 and the line lies halfway up the rows
    // shown. A marker past the newest row is held at 1; one before the oldest gives a negative y,
    // which is reported below.
    const double y = t * std::min(N, rows) * cellHeight;
    if (y < 0.0) {
        std::ostringstream diagnostic;
        // The classic locale keeps the numbers free of local decimal commas and digit grouping.
        diagnostic.imbue(std::locale::classic());
        diagnostic << "xTop " << x2 << "(" << (rows - 1) << ")\n"
                   << "xBot " << x1 << "(" << first << ")\n"
                   << "marker " << marker << "\n"
                   << "channelID " << k << "\n"
                   << "arrayID " << _array << "\n";
        std::cout << diagnostic.str() << std::flush;
    }
    const std::vector<glm::dvec3> line{{0.0, y, 0.0}, {width, y, 0.0}};
    glLineWidth(1.0f);
    glColor4fv((converted ? OpenGL::Color::yellow() : OpenGL::Color::red()).data());
    r->beginRendering();
    r->setVertex2DArray(line);
    glDrawArrays(GL_LINES, 0, 2);
    r->endRendering();
    r->addText(glm::dvec3(10.0, y - cellHeight, 0.0), fixedText(marker, 2), OpenGL::Color::yellow(), false, nullptr, 12.0,
               glm::dvec2(0.0));
}

}  // namespace CoreRT
