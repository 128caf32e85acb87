/*
 * Shows one transversal section of the project with its distance and depth axes, the selected
 * depth window and a pointer cross-hair. loadData and updateData take the scene lock and call
 * fetchTransversal, which has the project refresh its section and passes the result to the TScanGL
 * held in _data, the object that drawing and fitting read. postInitialization must come first:
 * loading, drawData and fitting do nothing while _data is null. World y is the depth negated and
 * world x the cross-track position mirrored, and the axis labels and depth lines rely on both.
 */
#include <CoreRT/SceneTScan.h>

#include <CoreRT/Application.h>
#include <CoreRT/CartesianAxes.h>
#include <CoreRT/DistanceValue.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/MarkerManagerTScan.h>
#include <CoreRT/Project.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/TScanGL.h>
#include <CoreRT/TargetManager.h>

#include <AppSteward/Transversal.h>

#include <Framework/OpenGL/Font.h>
#include <Framework/OpenGL/Renderer.h>

#include "GLState.h"
#include "application/DisplayUnits.h"


#include <atomic>
#include <cmath>

namespace CoreRT {

namespace {

// Set at start; the first transversal shown in the process clears it and
// fits its view.
std::atomic<bool> firstSection{true};

// Pixels between an edge of the section and its axis labels, and beyond.
const double tScanLabelGap = 8.0;

void horizontalLine(double x0, double x1, double y)
{
    glBegin(GL_LINES);
    glVertex2d(x0, y);
    glVertex2d(x1, y);
    glEnd();
}

// The strip's vertices zigzag top left, top right, bottom left, bottom right, so its two triangles
// share a diagonal and fill the rectangle. Listing them around the outline would leave part of it
// unfilled.
void band(double x0, double x1, double top, double bottom)
{
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2d(x0, top);
    glVertex2d(x1, top);
    glVertex2d(x0, bottom);
    glVertex2d(x1, bottom);
    glEnd();
}

}  // namespace

SceneTScan::SceneTScan(QtFwk::GLGraphicsView* view) : Scene(view) {}

SceneTScan::~SceneTScan()
{
    // The renderer's texture goes with the view's context.
    makeCurrent();
    delete _markerManager;
    _markerManager = nullptr;
    delete _data;
    _data = nullptr;
}

// The cast is unchecked and relies on _data holding the TScanGL that postInitialization creates;
// the result is null until then.
TScanGL* SceneTScan::tscan() const { return static_cast<TScanGL*>(_data); }

void SceneTScan::postInitialization()
{
    Scene::postInitialization();
    makeCurrent();
    if (!_data)
        _data = new TScanGL;
    if (!_markerManager)
        _markerManager = new MarkerManagerTScan(_project);
}

void SceneTScan::updateDrawables()
{
    CartesianAxes* a = axes();
    a->enable(true);
    if (!_data)
        return;
    // An empty section has no extent to label, so the axes are enabled but keep the ranges they
    // had.
    const glm::box3 box = _data->getBoundingBox();
    if (box.isEmpty())
        return;
    a->enable(true);
    a->xAxis().setTickSide(0);
    a->yAxis().setTickSide(0);

    const LocaleSettings locale = currentLocaleSettings();
    const Distance distance = locale.distanceUnits();
    const Distance depth = locale.depthUnits();
    const double x0 = box.min.x;
    const double y0 = box.min.y;
    const double x1 = box.max.x;
    const double y1 = box.max.y;
    const ProjectData* data = _project ? _project->data() : nullptr;
    // Without project data the section's own lower edge gives the depth: y0 = -3 reads as a
    // boundary of 3 m.
    const double boundary = data ? data->depthBoundary() : -y0;

    // World x is the cross-track position mirrored: the left end shows -x0.
    a->setXAxis(glm::dvec3(x0, y1, 0.0), glm::dvec3(x1, y1, 0.0), metresIn(-x0, distance), metresIn(-x1, distance),
                true, true);
    // The depth axis runs down the right edge, from 0 at the top to the boundary at the bottom.
    // The x axis above it reads mirrored: a box from -1.5 to 1.5 is labelled 1.5 at its left end
    // and -1.5 at its right.
    a->setYAxis(glm::dvec3(x1, y1, 0.0), glm::dvec3(x1, y0, 0.0), metresIn(0.0, depth), metresIn(boundary, depth),
                false, true);
    a->xAxis().setLabelText(distance.symbol());
    a->yAxis().setLabelText(depth.symbol());
    a->update(worldBox(), renderer()->pixelToWorldSize(1.0));
}

// The label margins are fixed in pixels, so their share of the view changes with its size and the
// fit has to be worked out again.
void SceneTScan::resizeScene(int width, int height)
{
    Scene::resizeScene(width, height);
    fitToContents();
}

void SceneTScan::fitToContents()
{
    Locker locker(_lock);
    fitToSection();
}

// Expects the caller to hold _lock, as fitToContents and updateData do. It finds the zoom at which
// the section fits between the pixel margins, then widens the box by those margins in world units.
// With text size 12, a depth label 48 wide and an 800 x 600 view, 700 x 560 pixels remain; a
// section of 2 x 4 m gets min(350, 140) = 140 pixels per metre, and the framed height is 4 + 40 /
// 140 = 600 / 140 m.
void SceneTScan::fitToSection()
{
    if (!_data || _data->isEmpty() || _data->getBoundingBox().isEmpty())
        return;
    const glm::box3 box = _data->getBoundingBox();
    const glm::dvec3 size = box.size();
    const glm::ivec4 viewport = renderer()->viewport();
    // Room in pixels for the axes' labels: the lateral axis's above the
    // top edge (its end labels centred on the corners), the depth axis's
    // right of the right edge, as wide as its widest label.
    const Axis& depthAxis = axes()->yAxis();
    const double textSize = depthAxis.textSize();
    double depthLabel = 4.0 * textSize;
    if (OpenGL::Font* font = depthAxis.font()) {
        const ProjectData* data = _project ? _project->data() : nullptr;
        const Distance depth = currentLocaleSettings().depthUnits();
        const double boundary = data ? data->depthBoundary() : -box.min.y;
        // The deepest value is measured because it has the most digits, with the same boundary and
        // unit that updateDrawables gives the axis.
        depthLabel = font->width(fixedText(metresIn(boundary, depth), 2) + depth.symbol(), textSize);
    }
    const double top = textSize + 2.0 * tScanLabelGap;
    const double right = depthLabel + 2.0 * tScanLabelGap;
    const double left = 3.0 * textSize;
    const double bottom = textSize;
    const double width = viewport.z - left - right;
    const double height = viewport.w - top - bottom;
    // A view too small for the margins gets the bare box, which also keeps the divisions below
    // away from a zero or negative zoom.
    if (!(width > 0.0) || !(height > 0.0)) {
        fitToBox(box);
        return;
    }
    double zoom = 0.0;
    if (size.x > 0.0)
        zoom = width / size.x;
    // A direction without extent sets no limit. If both are flat, zoom stays 0 and the plain box
    // is fitted instead.
    if (size.y > 0.0)
        zoom = zoom > 0.0 ? std::min(zoom, height / size.y) : height / size.y;
    if (!(zoom > 0.0) || !std::isfinite(zoom)) {
        fitToBox(box);
        return;
    }
    glm::box3 framed = box;
    framed.min.x -= left / zoom;
    framed.max.x += right / zoom;
    framed.min.y -= bottom / zoom;
    framed.max.y += top / zoom;
    fitToBox(framed);
}

// Later calls paint over earlier ones: the section, its axes, the depth window's shading and last
// the cross-hair.
void SceneTScan::drawData()
{
    if (!_data)
        return;
    _data->draw(renderer());
    axes()->draw(renderer());
    drawDepthWindow();
    if (_targetMode != NoTarget && hasFocus())
        drawCrossHair();
}

// Relies on drawData having checked _data. A window from 0.5 to 1.0 m shades the section from its
// top edge to y = -0.5 and from y = -1.0 to its bottom edge, leaving the selected depths unshaded
// between two lines.
void SceneTScan::drawDepthWindow()
{
    const ProjectData* data = _project ? _project->data() : nullptr;
    if (!data || _data->isEmpty())
        return;
    const glm::box3 box = _data->getBoundingBox();
    const double x0 = box.min.x;
    const double y0 = box.min.y;
    const double x1 = box.max.x;
    const double y1 = box.max.y;
    const double top = -data->minDepth();
    const double bottom = -data->maxDepth();

    gl::AttribGuard state(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // When both limits practically coincide there is no interval to leave clear, so one thicker
    // line marks the depth and nothing is shaded.
    if (std::fabs(data->maxDepth() - data->minDepth()) > 0.00001) {
        glColor4ub(0, 0, 0, 77);
        band(x0, x1, y1, top);
        band(x0, x1, bottom, y0);
        glColor4ub(128, 255, 128, 112);
        glLineWidth(2.0f);
        horizontalLine(x0, x1, top);
        horizontalLine(x0, x1, bottom);
    } else {
        glColor4ub(128, 255, 128, 112);
        glLineWidth(4.0f);
        horizontalLine(x0, x1, bottom);
    }
}

void SceneTScan::drawCrossHair()
{
    OpenGL::Renderer* r = renderer();
    // Both matrices and the mode are read before the switch to screen space replaces them; the
    // drawing that follows in world coordinates needs them back.
    const glm::dmat4 projection = r->projectionMatrix();
    const glm::dmat4 modelView = r->modelViewMatrix();
    const OpenGL::Renderer::ProjectionMode mode = r->projectionMode();
    r->setScreenSpaceProjection();
    r->setModelView(glm::dmat4(1.0));
    {
        gl::AttribGuard state(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4ub(255, 255, 255, 112);
        glLineWidth(1.0f);
        const glm::dvec2 p = pointerPixel();
        const glm::ivec4 viewport = r->viewport();
        glBegin(GL_LINES);
        glVertex2d(p.x, 0.0);
        glVertex2d(p.x, viewport[3]);
        glVertex2d(0.0, p.y);
        glVertex2d(viewport[2], p.y);
        glEnd();
    }
    // The zoom-driven projection is rebuilt rather than set, so that it
    // keeps following the zoom.
    if (mode == OpenGL::Renderer::OrthographicProjection)
        r->setOrthographicProjection();
    else
        r->setProjection(projection);
    r->setModelView(modelView);
}

void SceneTScan::drawMarkers()
{
    if (_markerManager)
        _markerManager->draw(renderer(), _channel, _data);
}

void SceneTScan::drawTargets() { TargetManager::drawByT(0.0, renderer(), _data); }

// The caller must hold _lock and have checked _project, its data and _data, which are used here
// untested. True means that a new section reached the renderer; on false the renderer keeps what
// it showed.
bool SceneTScan::fetchTransversal(Fetch how)
{
    ProjectData* data = _project->data();
    TScanGL* scan = tscan();
    const bool fresh = how == Fetch::Load ? data->loadTransversalData(_array, scan->getDataType())
                                          : data->updateTransversalData(_array, scan->getDataType());
    if (!fresh)
        return false;
    AppSteward::Transversal* section = data->getTransversal();
    if (!section)
        return false;
    scan->update(section->data());
    scan->setCurrentPosition(section->t());
    scan->setArray(static_cast<unsigned>(section->arrayID()));
    return true;
}

void SceneTScan::loadData()
{
    if (!_project || !_project->data() || !_data)
        return;
    Locker locker(_lock);
    fetchTransversal(Fetch::Load);
}

void SceneTScan::updateData(bool)
{
    if (!_project || !_project->data() || !_data)
        return;
    Locker locker(_lock);
    // The flag is exchanged only after a successful fetch, so ticks without a section do not use
    // up the one automatic fit. fitToSection is called directly because the lock is already held.
    if (fetchTransversal(Fetch::Update) && firstSection.exchange(false))
        fitToSection();
}

// Zoom steps have no effect in this scene.
void SceneTScan::onZoomSceneIn() {}

void SceneTScan::onZoomSceneOut() {}

}  // namespace CoreRT
