/*
 * Turns a project and a report template into a Document: texts come from both, while the maps are
 * drawn with OpenGL into the back buffer and read back as pictures. build() checks its input, has
 * buildHeader() and buildSurvey() make the parts, then replaces the document it held.
 * buildSurvey() makes one overview area and one detail area per target through buildArea(), with a
 * single renderer shared among them. An OpenGL context is needed throughout.
 */
#include <CoreRT/Report/Builder.h>

#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/CartographyManager.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/Marker.h>
#include <CoreRT/Project.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/Projection.h>
#include <CoreRT/Report/Area.h>
#include <CoreRT/Report/Document.h>
#include <CoreRT/Report/Header.h>
#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/Report/Survey.h>
#include <CoreRT/Report/TargetElement.h>
#include <CoreRT/Report/Template.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TargetModelUTM.h>
#include <CoreRT/TrackManager.h>

#include <AppSteward/PositioningSystem.h>

#include <Framework/Objects/VObject.h>
#include <Framework/OpenGL/Camera.h>
#include <Framework/OpenGL/Color.h>
#include "GLState.h"
#include "ReportAssembly.h"
#include <Framework/OpenGL/Image.h>
#include <Framework/OpenGL/Renderer.h>

#include <QCoreApplication>

#include <algorithm>
#include <memory>

namespace CoreRT {
namespace Report {

namespace {

// Scale denominators in ascending order: detailScale() takes the first one that is large enough,
// so an added value must keep the order.
const int kStandardScales[] = {50, 100, 200, 400, 500, 800};

std::wstring builderText(const char* text)
{
    return QCoreApplication::translate("CoreRT::Report::Builder", text).toStdWString();
}

}  // namespace

std::wstring Builder::positioningSystemTypeText(int type)
{
    switch (type) {
    case 0:
        return builderText("none");
    case 1:
        return builderText("with GPS");
    case 2:
        return builderText("with GPS and PPS");
    case 3:
        return builderText("with Total Station");
    default:
        return std::wstring();
    }
}

// Keeps the wanted scale unless the required one is larger, then takes the first standard scale
// strictly above the requirement. With 100 wanted, 80 required gives 100, 130 gives 200, and 800
// gives kLargestScale since no entry exceeds it. The negated test also sends a NaN requirement to
// the wanted scale.
int Builder::detailScale(double required, int wanted)
{
    if (!(required > wanted))
        return wanted;
    for (int scale : kStandardScales)
        if (scale > required)
            return scale;
    return kLargestScale;
}

bool Builder::build(Project* project, Template* tmpl, int width, int height)
{
    if (!project || !tmpl)
        return false;
    // Refused before anything is taken from the template, so that its
    // pictures stay the caller's: a scale or paper size we would divide by,
    // a picture size the read-back cannot take, no context to draw in.
    if (!(tmpl->scale() > 0) || !(tmpl->pageWidth() > 0.0) || !(tmpl->pageHeight() > 0.0))
        return false;
    if (width <= 0 || height <= 0 || !CoreRT::gl::hasContext())
        return false;

    // Both parts are finished before destroy() drops the previous document.
    Header* header = buildHeader(project, tmpl);
    Survey* survey = buildSurvey(project, tmpl, width, height);

    destroy();
    _document = assembleDocument(*tmpl, header, survey);
    return true;
}

Header* Builder::buildHeader(Project*, Template* tmpl)
{
    return headerFromTemplate(*tmpl);
}

Survey* Builder::buildSurvey(Project* project, Template* tmpl, int width, int height)
{
    Survey* survey = new Survey;
    survey->setName(project->name());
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
    if (tmpl->enabledPrintDateTime()) {
        survey->setStartAcquisitionDate(project->startAcquisitionDate());
        survey->setEndAcquisitionDate(project->endAcquisitionDate());
    }

    // A project without a positioning system reports none.
    const AppSteward::PositioningSystem* positioning = project->getPositioningSystem();
    const int positioningType = positioning ? positioning->type() : 0;
    survey->setPositioningSystemType(positioningType);
    survey->setPositioningSystemTypeStr(positioningSystemTypeText(positioningType));

    const glm::box3 box = tracks ? tracks->boundingBox() : glm::box3();
    survey->setBox(box);
    // The name also serves as a flag: Creator takes an empty one to mean unprojected and then
    // shows marker coordinates in the user's distance unit instead of plain metres.
    if (project->getSRS().hasProjection())
        survey->setProjectionTypeStr(project->getSRS().projection()->name());

    OpenGL::Renderer renderer;
    renderer.enableFloatingOrigin(true);
    renderer.setFont(&GraphicResources::fonts);
    renderer.setClearColor(OpenGL::Color::white());

    // The overview map and the targets it shows.
    const glm::box3 overviewBox = box.scaled(kOverviewMarginFactor);
    // Has to be the first area added, since Creator takes the front of the list as the overview
    // and the rest as targets. Scale 0 leaves the choice of scale to Creator::insertImage().
    Area* overview = buildArea(project, width, height, renderer, overviewBox, 0);
    overview->setId(0);
    survey->addArea(overview);
    for (const auto& entry : TargetManager::targets()) {
        const TargetModelUTM model(entry.second);
        if (overviewBox.overlaps2D(model.boundingBox(), kOverlapTolerance))
            overview->addTarget(new TargetElement(entry.second));
    }

    // One detail map per target, at a scale whose box fits the page.
    uint32_t number = 0;
    for (const auto& entry : TargetManager::targets()) {
        Target* target = entry.second;
        glm::box3 frame;
        for (const Marker* marker : target->markers())
            frame.extend(glm::dvec3(marker->x(), marker->y(), 0.0));
        frame.scale(kMarkerBoxFactor);
        const glm::dvec3 size = frame.size();
        // A single marker, or markers close together, would give next to no extent and so a
        // required scale near zero, by which the box is divided below. Adding the centre plus and
        // minus the minimum makes both sides at least twice that minimum.
        if (size.x < kMinimumDetailExtent || size.y < kMinimumDetailExtent) {
            const glm::dvec3 centre = frame.center();
            const glm::dvec3 half(kMinimumDetailExtent, kMinimumDetailExtent, 0.0);
            frame.extend(centre + half);
            frame.extend(centre - half);
        }
        const glm::dvec3 extent = frame.size();
        const double m = std::max(extent.x, extent.y);
        // Ground length over usable paper length, in the same unit, is the smallest scale
        // denominator at which the longer side fits the page both ways.
        const double required = std::max(m / (kUsablePageFraction * tmpl->pageWidth()),
                                          m / (kUsablePageFraction * tmpl->pageHeight()));
        const int scale = detailScale(required, tmpl->scale());
        // Resizes the box to fill the usable page at the chosen scale: with 130 required and 200
        // chosen, its sides grow by 200 / 130, about 1.54.
        const glm::box3 mapBox = frame.scaled(scale / required);

        Area* area = buildArea(project, width, height, renderer, mapBox, scale);
        area->setId(++number);
        area->setName(target->name());
        survey->addArea(area);
        area->addTarget(new TargetElement(target));
    }
    return survey;
}

Area* Builder::buildArea(Project* project, int width, int height, OpenGL::Renderer& renderer, const glm::box3& box,
                         int scale)
{
    const glm::dvec3 size = box.size();
    // Half of the longer side is used both ways, so the square projection takes in the whole box
    // whatever its shape.
    const double half = 0.5 * std::max(size.x, size.y);
    OpenGL::Camera camera;
    glm::box3 imageBox;

    // The caller's state (buffers selected, colours, matrices modes) comes
    // back when the picture is read.
    CoreRT::gl::AttribGuard callerState(GL_ALL_ATTRIB_BITS);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    renderer.setViewport(0, 0, width, height);
    renderer.clearBackground();
    renderer.setOrthographicProjection(-half, half, -half, half, kNearPlane, kFarPlane);
    camera.lookAt(box.center());
    renderer.setModelView(camera.matrix());
    renderer.fitView(box);

    // The map area the picture really covers.
    imageBox.extend(renderer.convertWindowTo3D(0.0, 0.0, false));
    imageBox.extend(renderer.convertWindowTo3D(width, height, false));

    {
        // A guard of its own, so that OpenGL state changed by the drawing calls is undone before
        // the buffer is read.
        CoreRT::gl::AttribGuard drawingState(GL_ALL_ATTRIB_BITS);
        CartographyManager* cartography = project->cartographyManager();
        if (cartography && !cartography->layers().empty())
            cartography->draw(&renderer, CartographyManager::Synchronous);
        if (LayerStore* layers = project->layerStore())
            layers->draw(&renderer);
        if (AssistedTrajectory* trajectory = project->assistedTrajectory()) {
            if (const std::shared_ptr<VObject> line = trajectory->referenceLine()) {
                line->setColor(OpenGL::Color::red().lighter(0.5f));
                line->draw(&renderer);
            }
            trajectory->draw(&renderer);
        }
        if (TrackManager* tracks = project->trackManager())
            tracks->drawTracks(&renderer);
        const ProjectData* data = project->data();
        TargetManager::drawByDepth(data ? data->minDepth() : 0.0, data ? data->maxDepth() : 0.0, &renderer);
        renderer.drawText();
    }

    // Read while the outer guard is still in force, so GL_BACK is the selected read buffer. flip()
    // has to come before compress(): OpenGL rows run from the bottom up, and Creator passes
    // compressed bytes on without mirroring them.
    OpenGL::Image* image = renderer.readBuffer(0, 0, 0, width, height);
    if (image) {
        image->flip();
        image->compress(kCompressionQuality);
    }
    Area* area = new Area;
    area->addImage(new ImageElement(image, imageBox, scale));
    return area;
}

void Builder::destroy()
{
    delete _document;
    _document = nullptr;
}

}  // namespace Report
}  // namespace CoreRT
