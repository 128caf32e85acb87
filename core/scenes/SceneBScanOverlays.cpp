// What the B-scan scene draws over its image (strips, depth band, cursor,
// cross-hair, axes, targets, markers, readouts) and how it answers a click:
// tooltips and the marker operations of the target modes.
#include <CoreRT/SceneBScan.h>

#include <CoreRT/BScanGL.h>
#include <CoreRT/CartesianAxes.h>
#include <CoreRT/MarkerManagerBScan.h>
#include <CoreRT/Project.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/Tooltip.h>

#include "GLState.h"
#include "SceneBScanSupport.h"
#include "application/DisplayUnits.h"

#include <Framework/Objects/VCircle.h>
#include <Framework/Objects/VStyle.h>
#include <Framework/OpenGL/Renderer.h>

#include <QPainter>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace CoreRT {

using bscan::contains;
using bscan::boxHeight;
using bscan::boxWidth;

namespace {

// The corners go round the rectangle in turn; in any crossed order GL_QUADS would draw a bow tie.
// Colour and polygon mode are those set by the caller.
void quad(double left, double bottom, double right, double top)
{
    glBegin(GL_QUADS);
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    glVertex2d(right, top);
    glVertex2d(left, top);
    glEnd();
}

void quad(const glm::box3& box) { quad(box.min.x, box.min.y, box.max.x, box.max.y); }

// A quad shaded from one grey at the bottom to another at the top.
void shadedQuad(double left, double bottom, double right, double top, int bottomGrey, int topGrey)
{
    glBegin(GL_QUADS);
    glColor4ub(bottomGrey, bottomGrey, bottomGrey, 255);
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    // OpenGL blends between the colours of the vertices. This grey stays the current colour
    // afterwards, so whatever is drawn next has to set its own.
    glColor4ub(topGrey, topGrey, topGrey, 255);
    glVertex2d(right, top);
    glVertex2d(left, top);
    glEnd();
}

void line(double x0, double y0, double x1, double y1)
{
    glBegin(GL_LINES);
    glVertex2d(x0, y0);
    glVertex2d(x1, y1);
    glEnd();
}

// A velocity in cm/ns shown in the depth unit's system.
std::string velocityText(double cmPerNs, const Distance& depthUnit)
{
    // Only the unit system of depthUnit matters, not the unit itself: 10 cm/ns is shown as 3.9
    // in/ns for any imperial depth unit.
    if (depthUnit.isImperialUnit())
        return fixedText(DistanceValue(cmPerNs, Distance::centimeters()).convertTo(Distance::inches()).value(), 1) +
               " in/ns";
    return fixedText(cmPerNs, 1) + " cm/ns";
}

const OpenGL::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const OpenGL::Color kYellow(1.0f, 1.0f, 0.0f, 1.0f);
const OpenGL::Color kShadow(0.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

// When the image is lower than the area, adjustRects raises the bottom of _dataArea to the image,
// so a pointer in the empty zone does not count as inside.
bool SceneBScan::pointerInDataArea() const { return contains(_dataArea, pointerPixel()); }

// --------------------------------------------------------------------- paint

void SceneBScan::drawBackground(QPainter* painter, const QRectF&)
{
    // The layout boxes, the pan and the page of data change under this lock, from loading and
    // acquisition as well. The drawing methods called below read them without locking and rely on
    // this hold.
    Locker locker(_lock);
    makeCurrent();
    painter->beginNativePainting();
    {
        // The inner block ends before endNativePainting, so the guard is gone while the context is
        // still in native use, before QPainter takes over again.
        gl::AttribGuard saved(GL_ALL_ATTRIB_BITS);
        OpenGL::Renderer* r = renderer();
        r->setClearColor(OpenGL::Color(195.0f / 255.0f, 205.0f / 255.0f, 239.0f / 255.0f, 1.0f),
                         OpenGL::Color(111.0f / 255.0f, 142.0f / 255.0f, 215.0f / 255.0f, 1.0f));
        r->clearBackground();
        // Pixels are the unit for all that follows, with y growing upwards: the scrollbar strip
        // starts at 0 and the distance axis lies at the top. Only drawData changes the model view,
        // and it puts it back.
        r->setScreenSpaceProjection();
        r->setModelView(glm::dmat4(1.0));
        // Everything lies in the plane z = 0, in the order drawn.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

        if (_wireframe)
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        drawData();
        drawMarkers();
        drawTargets();
        // Comes after data, markers and targets, so the strips cover whatever of a panned image,
        // or of a circle near the edge, sticks out of the data area.
        drawDrawables();
        drawCursor();
        if (_wireframe) {
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            glColor4f(1.0f, 1.0f, 1.0f, 0.2f);
            drawGrid();
        }
        if (_project && _project->data())
            queueReadouts();
        // Puts out the target names from drawTargets together with the readouts, so text lies over
        // all the shapes.
        r->drawText();
    }
    painter->endNativePainting();
}

void SceneBScan::drawData()
{
    if (!hasData())
        return;
    OpenGL::Renderer* r = renderer();
    const glm::dmat4 saved = r->modelViewMatrix();
    // The model matrix stretches a unit square to the size of the image and sets it at the top of
    // the data area; the view matrix then shifts it by the pan. An image of 800 by 400 pixels is
    // thus scaled by 800 and 400.
    r->setModelView(viewMatrix() * modelMatrix());
    _data->draw(r);
    // The overlays drawn next are placed in plain pixels, with the pan already included by
    // metersToPixels and depthToPixels.
    r->setModelView(saved);
}

void SceneBScan::drawGrid()
{
    glLineWidth(0.5f);
    glBegin(GL_LINES);
    // One hundred lines each way, 10 pixels apart, from 0 to 990. Both directions share the
    // counter, so the grid covers a fixed square of 1000 pixels whatever the size of the scene.
    for (int v = 0; v <= 990; v += 10) {
        glVertex2d(v, 0.0);
        glVertex2d(v, 1000.0);
        glVertex2d(0.0, v);
        glVertex2d(1000.0, v);
    }
    glEnd();
}

void SceneBScan::drawDrawables()
{
    const int W = static_cast<int>(sceneRect().width());
    const int H = static_cast<int>(sceneRect().height());
    const double top = H - kDistanceAxisHeight;

    // The axis strips.
    glColor4ub(240, 240, 240, 255);
    // Runs on to the full width W to fill the corner above the depth axis as well; the depth strip
    // below goes down to 0 for the corner beside the scrollbar.
    quad(_distanceAxisStrip.min.x, _distanceAxisStrip.min.y, W, _distanceAxisStrip.max.y);
    quad(_depthAxisStrip.min.x, 0.0, _depthAxisStrip.max.x, _depthAxisStrip.max.y);

    // Shading on the depth strip where the image goes on below or above.
    if (!_dataImage.isEmpty()) {
        // The boxes hold the image without its pan, so the pan is added to find its real edge.
        // Each shade is darkest at the edge where the image goes on and fades to 240, the grey of
        // the strip.
        if (_dataImage.min.y + _panY < kScrollbarHeight)
            shadedQuad(_depthAxisStrip.min.x, kScrollbarHeight, _depthAxisStrip.max.x, 50.0, 128, 240);
        if (_dataImage.max.y + _panY > top)
            shadedQuad(_depthAxisStrip.min.x, H - 72.0, _depthAxisStrip.max.x, top, 240, 128);
    }

    if (!_emptyZone.isEmpty()) {
        glColor4ub(240, 240, 240, 255);
        quad(_emptyZone);
    }

    // The selected depth band: what lies outside it is darkened.
    ProjectData* projectData = _project ? _project->data() : nullptr;
    if (hasData() && projectData) {
        const int areaTop = static_cast<int>(_dataArea.max.y);
        const int areaBottom = static_cast<int>(_dataArea.min.y);
        // Depth grows downwards while y grows upwards, so the greatest depth gives the lower edge
        // yd and the least depth the upper edge ys. With an unpanned image from y = 20 to 420
        // showing 4 m, a band from 1 m to 3 m has ys near 320 and yd near 120; 20 to 120 and 320
        // to 420 are darkened.
        const int yd = std::min(areaTop, depthToPixels(projectData->maxDepth()));
        const int ys = std::max(depthToPixels(projectData->minDepth()), areaBottom);
        const double left = _dataArea.min.x;
        const double right = _dataArea.max.x;
        if (std::abs(yd - ys) > 1e-5) {
            glLineWidth(2.0f);
            // yd is limited only at the top of the area. When the band's end lies below the area,
            // this test fails and nothing is darkened at the bottom; when it lies above, the whole
            // area is darkened and the line is left out. The test of ys mirrors this.
            if (areaBottom < yd) {
                glColor4ub(0, 0, 0, 80);
                quad(left, areaBottom, right, yd);
                if (areaTop > yd) {
                    glColor4ub(128, 255, 128, 112);
                    line(left, yd, right, yd);
                }
            }
            if (areaTop > ys) {
                glColor4ub(0, 0, 0, 80);
                quad(left, ys, right, areaTop);
                if (areaBottom < ys) {
                    glColor4ub(128, 255, 128, 112);
                    line(left, ys, right, ys);
                }
            }
        } else {
            // Both ends fall on the same pixel, so there is no inside to leave bright; one thicker
            // line marks the place.
            glLineWidth(4.0f);
            glColor4ub(128, 255, 128, 80);
            line(left, yd, right, yd);
        }
    }

    axes()->update(_dataArea, 1.0);
    axes()->draw(renderer());
}

void SceneBScan::drawCursor()
{
    const int W = static_cast<int>(sceneRect().width());
    const int H = static_cast<int>(sceneRect().height());
    // The cart's position while recording.
    if (_acquiring && hasData()) {
        const int x = metersToPixels(_data->markerPosition());
        glLineWidth(2.0f);
        glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
        // Runs on to the top of the scene, across the distance axis, which is why the cursor is
        // drawn after the strips. The cross-hair does the same on both axes.
        line(x, _dataArea.min.y, x, H);
    }
    if (hasFocus() && hasData() && pointerInDataArea()) {
        const glm::dvec2 p = pointerPixel();
        // _dataImage leaves out the pan, yet the test holds for a panned image: adjustPanPoint
        // keeps the pan at 0 in a direction where the image fits, and where it is larger its
        // unpanned box already covers the area.
        const bool dotted = !contains(_dataImage, p);
        glLineWidth(1.0f);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        if (dotted) {
            glEnable(GL_LINE_STIPPLE);
            // The pattern sets one bit in eight, so one pixel is drawn and seven are skipped.
            glLineStipple(1, 0x0101);
        }
        line(_dataArea.min.x, p.y, W, p.y);
        line(p.x, _dataArea.min.y, p.x, H);
        if (dotted)
            glDisable(GL_LINE_STIPPLE);
    }
}

void SceneBScan::updateDrawables()
{
    Locker locker(_lock);
    refreshDrawables();
}

// Sets the ends and labels of both axes from the layout and the shown range. The caller holds
// _lock, as updateDrawables, refreshData, loadData and translateScene do. Without data the axes
// stay as they were.
void SceneBScan::refreshDrawables()
{
    if (_dataImage.isEmpty() || !hasData())
        return;
    const LocaleSettings locale = currentLocaleSettings();
    const Distance distanceUnit = locale.distanceUnits();
    const Distance depthUnit = locale.depthUnits();
    const double x0 = metresIn(pixelsToMeters(static_cast<int>(_dataArea.min.x)), distanceUnit);
    const double x1 = metresIn(pixelsToMeters(static_cast<int>(_dataArea.max.x)), distanceUnit);
    const double z0 = metresIn(pixelsToDepth(static_cast<int>(_dataArea.max.y)), depthUnit);
    const double z1 = metresIn(pixelsToDepth(static_cast<int>(_dataArea.min.y)), depthUnit);
    // No range yet (a load or an acquisition just began).
    if (!std::isfinite(x0) || !std::isfinite(x1))
        return;
    const int H = static_cast<int>(sceneRect().height());

    CartesianAxes* a = axes();
    a->enable(true);
    a->setXAxis(glm::dvec3(_distanceAxisStrip.min.x, _distanceAxisStrip.min.y, 0.0),
                glm::dvec3(_distanceAxisStrip.max.x, _distanceAxisStrip.min.y, 0.0), x0, x1, false, false);
    // With an empty zone the axis ends at the lower edge of the image, the pixel that z1 was read
    // at. Ending it further down would put every depth label at the wrong height.
    const double depthEnd = _emptyZone.isEmpty() ? kScrollbarHeight : _emptyZone.max.y;
    a->setYAxis(glm::dvec3(_depthAxisStrip.min.x, H - kDistanceAxisHeight, 0.0),
                glm::dvec3(_depthAxisStrip.min.x, depthEnd, 0.0), z0, z1, false, false);
    a->xAxis().layoutLabel(distanceUnit.symbol(), 0.5);
    a->yAxis().layoutLabel(depthUnit.symbol(), 0.5);
    // The last value of each axis carries its unit too.
    a->xAxis().setLabelText(distanceUnit.symbol());
    a->yAxis().setLabelText(depthUnit.symbol());
    for (Axis* axis : {&a->xAxis(), &a->yAxis()}) {
        axis->setColor(OpenGL::Color(0.5f, 0.5f, 0.5f, 1.0f));
        axis->setTickSide(0);
        axis->setStyle(2);
    }
}

void SceneBScan::drawTargets()
{
    ProjectData* projectData = _project ? _project->data() : nullptr;
    if (TargetManager::isEmpty() || !projectData || !hasData())
        return;
    // A marker's depth is worked out anew from the project's present velocity, so the circles move
    // up or down when that velocity changes.
    const PropagationVelocity velocity = projectData->propagationVelocity();
    const int swath = _project->currentTrackID();
    const double radius = 4.0 * renderer()->zoom();
    for (Target* target : TargetManager::targetsByChannel(_channel)) {
        const uint8_t* rgb = target->color();
        const std::string name = QString::fromStdWString(target->name()).toStdString();
        for (const Marker* marker : target->markers()) {
            // A target can have markers from several swaths and channels; only those on the
            // picture now shown are drawn.
            if (marker->swath() != swath || marker->channel() != _channel)
                continue;
            const glm::dvec3 p(metersToPixels(marker->tCoord()), depthToPixels(marker->depth(velocity)), 0.0);
            // Tests the centre only, so a circle may reach over the edge until the strips are
            // drawn.
            if (!contains(_dataArea, glm::dvec2(p)))
                continue;
            float alpha = 128.0f / 255.0f;
            if (!contains(_dataImage, glm::dvec2(p)))
                alpha /= 4.0f;
            VStyle style(VStyle::Fill);
            style.setBaseColor(OpenGL::Color(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, alpha));
            VCircle circle(p, radius);
            circle.setStyle(style);
            circle.draw(renderer());
            renderer()->addText(p, name, kWhite, true, nullptr, 16.0, glm::dvec2(-0.5, 1.0));
        }
    }
}

void SceneBScan::drawMarkers()
{
    if (MarkerManagerBScan* manager = markerManager())
        manager->draw(renderer(), _channel, _data);
}

// Expects a project with data, which drawBackground checks first. Each readout goes to the
// renderer's text, which comes out with the drawText call that follows.
void SceneBScan::queueReadouts()
{
    const ProjectData* projectData = _project->data();
    const LocaleSettings locale = currentLocaleSettings();
    const Distance distanceUnit = locale.distanceUnits();
    const Distance depthUnit = locale.depthUnits();
    const double y0 = static_cast<int>(boxHeight(_scrollbarStrip));
    OpenGL::Renderer* r = renderer();
    // The readouts may fall on the image or on the light frame around it
    // (after a stop): a dark shadow keeps the light colours legible on both.
    const auto readout = [r](const glm::dvec3& at, const std::string& text, const OpenGL::Color& color) {
        r->addText(at + glm::dvec3(1.0, -1.0, 0.0), text, kShadow, false, nullptr, 16.0, glm::dvec2(0.0));
        r->addText(at, text, color, false, nullptr, 16.0, glm::dvec2(0.0));
    };

    readout(glm::dvec3(4.0, y0 + 20.0, 0.0),
            "PropVel: " + velocityText(projectData->propagationVelocity().asCM_NS(), depthUnit) + "\n", kWhite);
    // Only a project that is being recorded has a current position to show; for any other project
    // the cast gives null.
    if (dynamic_cast<ProjectAcquisition*>(_project) && _data)
        readout(glm::dvec3(4.0, y0 + 40.0, 0.0),
                "Current X: " + fixedText(metresIn(_data->markerPosition(), distanceUnit), 2) + " " +
                    distanceUnit.symbol() + "\n",
                kYellow);
    if (hasFocus() && hasData() && pointerInDataArea()) {
        const glm::dvec2 p = pointerPixel();
        const std::string text =
            distanceValueText(pixelsToMeters(static_cast<int>(p.x)), distanceUnit) + " " +
            distanceValueText(pixelsToDepth(static_cast<int>(p.y)), depthUnit);
        // The text has to end before the depth axis, and its width is estimated at 10 pixels a
        // character plus a margin of 4: 20 characters start 204 pixels to the left of the strip.
        readout(glm::dvec3(_depthAxisStrip.min.x - 10.0 * text.size() - 4.0, y0 + 20.0, 0.0), text, kWhite);
    }
}

// ------------------------------------------------------------------ pointer

void SceneBScan::onMouseMoved() { Scene::onMouseMoved(); }

void SceneBScan::onMousePressed()
{
    Scene::onMousePressed();
    // Remembers where the click began; addToolTip compares it with the pointer at release to tell
    // a click from a drag.
    setTooltipLocation(pointerPixel());
}

void SceneBScan::onMouseReleased()
{
    Scene::onMouseReleased();
    if (!(pointerStatus().releasedButtons & Qt::LeftButton))
        return;
    // prepareTooltip expects the lock to be held, so only this case takes it. The marker methods
    // lock for themselves and emit their signals after letting go.
    switch (_targetMode) {
    case NoTarget: {
        Locker locker(_lock);
        prepareTooltip();
        break;
    }
    case CollectMarker:
        collectMarker();
        break;
    case RemoveMarker:
        removeMarker();
        break;
    case ModifyMarker:
        modifyMarker();
        break;
    default:
        break;
    }
}

// Replaces the base handler, which would zoom through the camera. This scene is placed by its own
// pan and zoom and never uses the camera when painting.
void SceneBScan::onMouseWheel() {}

void SceneBScan::onMouseDoubleClick() { Scene::onMouseDoubleClick(); }

void SceneBScan::beginTargetMode(unsigned int mode)
{
    Scene::beginTargetMode(mode);
    // Qt sends no mouse events to hidden items, so a click where a button was reaches the picture.
    // endTargetMode shows the buttons again.
    showTouchButtons(false);
}

void SceneBScan::endTargetMode()
{
    Scene::endTargetMode();
    showTouchButtons(true);
}

void SceneBScan::showTouchButtons(bool visible)
{
    for (QGraphicsItem* item : items())
        if (item->type() == TouchButtonItemType)
            item->setVisible(visible);
}

// ------------------------------------------------------------------ markers

bool SceneBScan::collectMarker()
{
    if (!_project || !_project->data())
        return false;
    // Both results are carried out of the locked block, so that a directly connected receiver of
    // the signals runs without the lock and can call methods that take it.
    bool inImage = false;
    bool collected = false;
    {
        Locker locker(_lock);
        const glm::dvec2 pixel = pointerPixel();
        const glm::dvec3 p(static_cast<int>(pixel.x), static_cast<int>(pixel.y), 0.0);
        inImage = contains(_dataImage, glm::dvec2(p));
        if (inImage) {
            MarkerManagerBScan* manager = markerManager();
            collected = manager && manager->collectMarker(_channel, p, _data);
        }
    }
    // A click beside the image is no failed attempt: it returns false without emitting either
    // signal.
    if (!inImage)
        return false;
    if (collected)
        emit markerCollected();
    else
        emit markerCollectionFailed();
    return collected;
}

// Gives null without data or when no marker is near enough. The caller holds _lock, since the
// conversions read the layout and the pan.
Marker* SceneBScan::markerUnderPointer() const
{
    if (!_project || !_project->data() || !hasData())
        return nullptr;
    const double dx = _data->sweepXSize();
    const int samples = _data->data()->firstSize();
    if (!(dx > 0.0) || samples <= 0)
        return nullptr;
    const glm::dvec2 pixel = pointerPixel();
    const double x = pixelsToMeters(static_cast<int>(pixel.x));
    const double z = pixelsToDepth(static_cast<int>(pixel.y));
    // Makes the reach the same number of pixels in both directions, because a trace and a sample
    // are drawn equally large. With traces 0.0125 m apart, 0.0625 m is 5 traces; with samples
    // 0.005 m apart the depth tolerance becomes 0.025 m, which is 5 samples.
    const double depthTolerance = 0.0625 * (_data->sweepZSize() / samples) / dx;
    return TargetManager::findMarker(_project->currentTrackID(), _channel, x, z, 0.0625, depthTolerance);
}

bool SceneBScan::removeMarker()
{
    Marker* marker = nullptr;
    {
        Locker locker(_lock);
        marker = markerUnderPointer();
    }
    if (!marker)
        return false;
    // Nothing is removed here: the marker is only found, and its pointer goes to the receivers of
    // the signal. modifyMarker works the same way.
    emit markerRemoved(marker);
    return true;
}

bool SceneBScan::modifyMarker()
{
    Marker* marker = nullptr;
    {
        Locker locker(_lock);
        marker = markerUnderPointer();
    }
    if (!marker)
        return false;
    emit markerModified(marker);
    return true;
}

// ----------------------------------------------------------------- tooltips

void SceneBScan::prepareTooltip()
{
    QString text;
    // Without a marker under the pointer the text stays empty, and createTooltip shows distance
    // and depth alone.
    if (const Marker* marker = markerUnderPointer()) {
        const QString name = marker->target() ? QString::fromStdWString(marker->target()->name()) : QString();
        const std::string velocity =
            velocityText(marker->propagationVelocity().asCM_NS(), currentLocaleSettings().depthUnits());
        text = QStringLiteral("\n%1: %2\n%3: %4\n%5: %6\n%7: %8")
                   .arg(tr("Target"), name, tr("X-UTM"), QString::number(marker->x(), 'f', 2), tr("Y-UTM"),
                        QString::number(marker->y(), 'f', 2), tr("Propagation Velocity"),
                        QString::fromStdString(velocity));
    }
    createTooltip(text);
}

void SceneBScan::createTooltip(const QString& text)
{
    // Removes the tooltip of the previous click, so at most one is in the scene and updateTooltip
    // can stop at the first it finds.
    addToolTip(nullptr);
    const int lx = static_cast<int>(_tooltipLocation.x);
    const int ly = static_cast<int>(_tooltipLocation.y);
    const double x = pixelsToMeters(lx);
    const double z = pixelsToDepth(ly);
    Tooltip* tooltip = nullptr;
    if (!contains(_dataImage, _tooltipLocation)) {
        tooltip = new Tooltip(tr("No Data"));
        // Tooltips are placed in Qt's coordinates, with y growing downwards, so the pixel height
        // is taken from H. This one gets no world position, as there is no data point for it to
        // follow.
        tooltip->setScreenCoordinates(glm::ivec2(lx, static_cast<int>(sceneRect().height()) - ly));
    } else {
        const LocaleSettings locale = currentLocaleSettings();
        const Distance distanceUnit = locale.distanceUnits();
        const Distance depthUnit = locale.depthUnits();
        const QString distance = QString::number(metresIn(x, distanceUnit), 'f', 2);
        const QString depth = QString::number(metresIn(z, depthUnit), 'f', 2);
        const QString format = text.isEmpty() ? QStringLiteral("%1: %2%3\n%4: %5%6")
                                              : QStringLiteral("%1: %2%3\n%4: %5%6\n%7");
        QString content = format.arg(tr("Distance"), distance, QString::fromStdString(distanceUnit.symbol()),
                                     tr("Depth"), depth, QString::fromStdString(depthUnit.symbol()));
        // The call above fills %1 to %6 in one pass and leaves %7, which is now the lowest marker
        // left and takes the text.
        if (!text.isEmpty())
            content = content.arg(text);
        tooltip = new Tooltip(content);
        // Kept in metres, so that updateTooltip can move the tooltip with its data point after a
        // pan, a zoom or a resize.
        tooltip->setWorldCoordinates(glm::dvec3(x, z, 0.0));
    }
    // Has to be passed explicitly: the tooltip is not in the scene yet, so a search of items()
    // would not find it.
    updateTooltip(tooltip);
    addToolTip(tooltip);
}

// Null removes all tooltips. Otherwise this takes over the tooltip: it goes to the scene or is
// deleted at once after a drag, so the caller must not use the pointer afterwards.
void SceneBScan::addToolTip(Tooltip* tooltip)
{
    if (!tooltip) {
        std::vector<QGraphicsItem*> tooltips;
        for (QGraphicsItem* item : items())
            if (item->type() == TooltipItemType)
                tooltips.push_back(item);
        // Deleting a QGraphicsItem also takes it out of its scene.
        for (QGraphicsItem* item : tooltips)
            delete item;
        return;
    }
    // Only for a click: a press and a release in the same place.
    if (contains(_dataArea, _tooltipLocation) &&
        glm::distance(_tooltipLocation, pointerPixel()) < kTooltipMoveLimit)
        addItem(tooltip);
    else
        delete tooltip;
}

// Places a tooltip for the present pan and zoom; null stands for the one in the scene, if there is
// one. The caller holds _lock.
void SceneBScan::updateTooltip(Tooltip* tooltip)
{
    if (!tooltip) {
        for (QGraphicsItem* item : items())
            if (item->type() == TooltipItemType) {
                tooltip = static_cast<Tooltip*>(item);
                break;
            }
        if (!tooltip)
            return;
    }
    const int H = static_cast<int>(sceneRect().height());
    const glm::dvec3 world = tooltip->worldCoordinates();
    if (world.x > 0.0 && world.y > 0.0)
        tooltip->setScreenCoordinates(glm::ivec2(metersToPixels(world.x), H - depthToPixels(world.y)));
    const glm::ivec2 screen = tooltip->screenCoordinates();
    // Starts from left and top each time, so a tooltip that was flipped at an edge flips back once
    // a pan gives it room again.
    tooltip->alignLeft();
    tooltip->alignTop();
    const QRectF box = tooltip->boundingRect();
    if (screen.x + box.width() > _dataArea.max.x)
        tooltip->alignRight();
    if (screen.y + box.height() > H - kDistanceAxisHeight)
        tooltip->alignBottom();
    tooltip->setScreenCoordinates(screen);
    // Turned back to y growing upwards for the test. A tooltip whose point is panned out of the
    // area is only hidden, and shows again when the point returns.
    tooltip->setVisible(contains(_dataArea, glm::dvec2(screen.x, H - screen.y)));
}

}  // namespace CoreRT
