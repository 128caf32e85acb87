// The T-scan scene on a real view: what postInitialization makes, the axes
// in the user's units, the depth window and the cross-hair drawn, and the
// simulated unit's hyperbolas read back from the picture, live over the
// radar link and in review. Needs an X display (xvfb-run); skipped otherwise.
#include <TestSupport/GLTest.h>
#include <CoreTesting/ProjectSupport.h>
#include "AxisLabelPixels.h"

#include <CoreRT/RadarProgrammingDialog.h>
#include <CoreRT/Application.h>
#include <CoreRT/CartesianAxes.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/MarkerManagerTScan.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/SceneTScan.h>
#include <CoreRT/TScanGL.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>

#include <AppSteward/RadarDriver.h>

#include <Framework/OpenGL/Font.h>
#include <Framework/OpenGL/Renderer.h>
#include <Framework/QtFwk/GLGraphicsView.h>

#include <RadarSimulator/SimulatedUnit.h>
#include <RadarSimulator/SyntheticScene.h>

#include <QApplication>
#include <QGLWidget>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace CoreRT;
using Field = Scan::Field;
using glm::dvec3;
using axispixels::InkBox;
using axispixels::inkIn;

namespace {

// The red byte of the last picture at a world point.
class Picture {
public:
    Picture(QtFwk::GLGraphicsView& view, SceneTScan& scene) : _scene(scene)
    {
        view.viewport()->repaint();
        _image = view.glWidget()->grabFrameBuffer();
    }
    // Image pixel (column, row from the top) of a world point.
    QPoint pixelOf(double wx, double wy) const
    {
        const dvec3 w = _scene.renderer()->convertWorldToWindow(dvec3(wx, wy, 0.0));
        return QPoint(static_cast<int>(std::floor(w.x)), _image.height() - 1 - static_cast<int>(std::floor(w.y)));
    }
    QColor at(double wx, double wy) const { return at(pixelOf(wx, wy)); }
    QColor at(const QPoint& p) const { return QColor(_image.pixel(p)); }
    // World y at the centre of an image row.
    double worldY(int column, int row) const
    {
        return _scene.renderer()->convertWindowTo2D(column + 0.5, row + 0.5, true).y;
    }
    const QImage& image() const { return _image; }

private:
    SceneTScan& _scene;
    QImage _image;
};

class SceneTScanTest : public TestSupport::GLTest {
protected:
    void show(QtFwk::GLGraphicsView& view, SceneTScan& scene, int width = 400, int height = 520)
    {
        view.resize(width, height);
        view.setScene(&scene);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        for (int i = 0; i < 100 && !scene.tscan(); ++i)
            QTest::qWait(10);
        ASSERT_NE(scene.tscan(), nullptr);
    }
};

// A survey over a radar of the test's own (never started).
class Survey {
public:
    Survey()
    {
        project.reset(new ProjectAcquisition);
        project->setName(L"Survey");
        project->setFolder(folder.wide());
        project->setRadarConfiguration(ProjectTest::makeConfiguration(folder.path() + "/config", {{500, 4, 2}}));
    }
    ProjectTest::FakeRadarScope radars;
    ProjectTest::TempFolder folder;
    std::unique_ptr<ProjectAcquisition> project;
};

// Four channels at 0.1 to 0.4 m, 100 samples 0.01 m apart, all white in
// the contrast range (-0.5, 0.5).
Field whiteSection()
{
    Field field(100, 4);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 100; ++i) {
            Field::Cell& cell = field.cell(i, j);
            cell.position.x = 3.0;
            cell.position.y = 0.1 * (j + 1);
            cell.position.z = 0.01 * i;
            cell.value = 32767;
        }
    return field;
}

bool greenish(const QColor& c) { return c.green() - c.red() > 30; }

}  // namespace

TEST_F(SceneTScanTest, InitialisationMakesTheRendererAndMarkerManager)
{
    Survey survey;
    QtFwk::GLGraphicsView view;
    SceneTScan scene(&view);
    scene.setProject(survey.project.get());
    EXPECT_EQ(scene.getType(), Scene::TScan);
    EXPECT_EQ(scene.tscan(), nullptr);
    EXPECT_EQ(scene.getMarkerManager(), nullptr);
    // Nothing to fill before initialisation.
    scene.updateData(true);
    scene.loadData();
    scene.fitToContents();

    show(view, scene);
    EXPECT_EQ(scene.getData(), scene.tscan());
    const auto* markers = dynamic_cast<MarkerManagerTScan*>(scene.getMarkerManager());
    ASSERT_NE(markers, nullptr);
    EXPECT_EQ(markers->project(), survey.project.get());

    // The zoom buttons leave the section alone.
    const double zoom = scene.renderer()->zoom();
    scene.onZoomSceneIn();
    scene.onZoomSceneOut();
    EXPECT_EQ(scene.renderer()->zoom(), zoom);

    // Without a project the data operations do nothing; the paint still runs.
    SceneTScan bare(&view);
    view.setScene(&bare);
    bare.postInitialization();
    bare.updateData(true);
    bare.loadData();
    EXPECT_TRUE(bare.tscan()->isEmpty());
    Picture picture(view, bare);
    EXPECT_FALSE(picture.image().isNull());
}

TEST_F(SceneTScanTest, TheAxesShowCrossTrackPositionsAndDepthsInTheUsersUnits)
{
    Survey survey;
    survey.project->data()->setDepthBoundary(2.4384);
    LocaleSettings& locale = Application::_sharedThis->localeSettings();
    const LocaleSettings saved = locale;
    locale.setDistanceUnits(Distance::centimeters());
    locale.setDepthUnits(Distance::feet());

    QtFwk::GLGraphicsView view;
    SceneTScan scene(&view);
    scene.setProject(survey.project.get());
    show(view, scene);
    Field field = whiteSection();
    scene.tscan()->update(&field);
    scene.fitToContents();
    locale = saved;

    const Axis& x = scene.axes()->xAxis();
    const Axis& y = scene.axes()->yAxis();
    EXPECT_TRUE(scene.axes()->isEnabled());
    // Along the top edge: the leftmost channel lies 40 cm across, the rightmost 10 cm.
    EXPECT_NEAR(x.start().x, -0.4, 1e-12);
    EXPECT_NEAR(x.end().x, -0.1, 1e-12);
    EXPECT_EQ(x.start().y, 0.0);
    EXPECT_EQ(x.end().y, 0.0);
    EXPECT_NEAR(x.minimum(), 40.0, 1e-9);
    EXPECT_NEAR(x.maximum(), 10.0, 1e-9);
    // Down the right edge: 0 to the depth boundary, 8 ft.
    EXPECT_NEAR(y.start().x, -0.1, 1e-12);
    EXPECT_EQ(y.start().y, 0.0);
    EXPECT_NEAR(y.end().y, -0.99, 1e-12);
    EXPECT_EQ(y.minimum(), 0.0);
    EXPECT_NEAR(y.maximum(), 8.0, 1e-9);
    EXPECT_EQ(x.tickSide(), 0);
    EXPECT_EQ(y.tickSide(), 0);
    ASSERT_FALSE(x.tickLabels().empty());
    ASSERT_FALSE(y.tickLabels().empty());
    EXPECT_NE(x.tickLabels().back().text.find("cm"), std::string::npos);
    EXPECT_NE(y.tickLabels().back().text.find("ft"), std::string::npos);
}

TEST_F(SceneTScanTest, TheDepthWindowShadesOutsideItsRange)
{
    Survey survey;
    ProjectData& data = *survey.project->data();
    data.setDepthBoundary(2.0);
    QtFwk::GLGraphicsView view;
    SceneTScan scene(&view);
    scene.setProject(survey.project.get());
    show(view, scene);
    scene.setContrastRange(-0.5, 0.5);
    Field field = whiteSection();
    scene.tscan()->update(&field);
    scene.fitToContents();
    scene.axes()->enable(false);

    // The rows of green line in the middle of the section around a depth.
    auto lineRows = [&](const Picture& p, double depth) {
        const QPoint centre = p.pixelOf(-0.25, -depth);
        int rows = 0;
        for (int dy = -8; dy <= 8; ++dy)
            rows += greenish(p.at(QPoint(centre.x(), centre.y() + dy))) ? 1 : 0;
        return rows;
    };

    const struct {
        double minimum, maximum;
        int shadeAt01, shadeAt04, shadeAt08;
        int lineAtMinimum, lineAtMaximum;
    } cases[] = {
        // Shaded above 0.2 and below 0.6 (black at 77/255 over white), lines 2 wide.
        {0.2, 0.6, 178, 255, 178, 2, 2},
        // One depth: no shading, one line 4 wide.
        {0.5, 0.5, 255, 255, 255, 4, 4},
    };
    for (const auto& c : cases) {
        data.setDepthRange(c.minimum, c.maximum);
        Picture p(view, scene);
        EXPECT_NEAR(p.at(-0.25, -0.1).red(), c.shadeAt01, 3) << c.minimum;
        EXPECT_NEAR(p.at(-0.25, -0.4).red(), c.shadeAt04, 3) << c.minimum;
        EXPECT_NEAR(p.at(-0.25, -0.8).red(), c.shadeAt08, 3) << c.minimum;
        EXPECT_EQ(lineRows(p, c.minimum), c.lineAtMinimum) << c.minimum;
        EXPECT_EQ(lineRows(p, c.maximum), c.lineAtMaximum) << c.maximum;
        if (c.minimum == c.maximum) {
            const QColor line = p.at(-0.25, -c.maximum);
            EXPECT_NEAR(line.green(), 255, 2);
            EXPECT_NEAR(line.red(), 199, 3) << "(128, 255, 128) at 112/255 over white";
        }
    }
}

TEST_F(SceneTScanTest, TheCrossHairFollowsThePointerInTargetMode)
{
    QtFwk::GLGraphicsView view;
    SceneTScan scene(&view);
    show(view, scene, 300, 200);
    view.activateWindow();
    // Xvfb has no window manager to grant the activation, and on a busy
    // machine the server's answer can come late: make the view Qt's active
    // window directly, as the scene's focus follows the active window.
    QApplication::setActiveWindow(&view);
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.hasFocus(); }, 15000));

    QWidget* vp = view.viewport();
    QMouseEvent move(QEvent::MouseMove, QPoint(120, 50), vp->mapToGlobal(QPoint(120, 50)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);

    // The background brightens on the two lines through the pointer only.
    // The brightest of the pixels around `on`, against `off` (the line may
    // fall on either side of its pixel boundary).
    auto lift = [](const QImage& image, QPoint on, QPoint off) {
        int brightest = 0;
        for (int d = -1; d <= 1; ++d) {
            const QPoint q = on.x() == off.x() ? QPoint(on.x(), on.y() + d) : QPoint(on.x() + d, on.y());
            brightest = std::max(brightest, QColor(image.pixel(q)).red());
        }
        return brightest - QColor(image.pixel(off)).red();
    };
    for (unsigned int mode : {0u, 1u}) {
        scene.beginTargetMode(mode);
        Picture p(view, scene);
        const int vertical = lift(p.image(), QPoint(120, 150), QPoint(126, 150));
        const int horizontal = lift(p.image(), QPoint(40, 50), QPoint(40, 56));
        if (mode == 0) {
            EXPECT_LE(vertical, 4);
            EXPECT_LE(horizontal, 4);
        } else {
            EXPECT_GT(vertical, 30);
            EXPECT_GT(horizontal, 30);
        }
    }
    scene.endTargetMode();
}

namespace {


const int kChannels = 8;
const int kSamples = 256;
const double kWindow = 40e-9;

// Where the simulated unit's first pipe shows on channel index c, a sample
// index, when the section lies `along` metres down the track: the pipe is a
// line across the path that channel c passes over at its own crossing, the
// unit sends a direct wave at 5 ns and travels at 1e8 m/s, and its scene
// repeats.
double pipeSample(int c, double along)
{
    const GPRSim::SyntheticScene scene;
    const GPRSim::SyntheticScene::Target& pipe = scene.targets().front();
    double dx = along - GPRSim::SyntheticScene::crossing(pipe, c);
    dx -= scene.period() * std::round(dx / scene.period());
    const double across = dx * std::sin(pipe.angle * 3.14159265358979323846 / 180.0);
    const double range = std::sqrt(pipe.depth * pipe.depth + across * across);
    return (5e-9 + 2.0 * range / 1e8) / (kWindow / kSamples);
}

// The sample at the brightest pixel of the section's column j between two
// samples.
double brightestSample(const Picture& p, const Field& grid, int j, int from, int to)
{
    const double dz = grid.cell(1, 0).position.z;
    const double wx = -grid.cell(0, j).position.y;
    // A pixel inside the section at the outer columns.
    int column = p.pixelOf(wx, 0.0).x();
    if (j == 0)
        column -= 1;
    if (j == grid.secondSize() - 1)
        column += 1;
    const int top = p.pixelOf(wx, -from * dz).y();
    const int bottom = p.pixelOf(wx, -to * dz).y();
    int best = top;
    for (int row = top; row <= bottom; ++row)
        if (p.at(QPoint(column, row)).red() > p.at(QPoint(column, best)).red())
            best = row;
    return -p.worldY(column, best) / dz;
}

// The picture of the scene's section shows the direct wave flat across the
// array and the pipe's echo on every channel where the scene places it.
void expectHyperbola(QtFwk::GLGraphicsView& view, SceneTScan& scene, const char* what)
{
    const TScanGL* scan = scene.tscan();
    ASSERT_FALSE(scan->isEmpty()) << what;
    const Field& grid = *scan->data();
    ASSERT_EQ(grid.firstSize(), kSamples) << what;
    ASSERT_EQ(grid.secondSize(), kChannels) << what;
    const double along = grid.cell(0, 0).position.x;
    scene.fitToContents();
    scene.axes()->enable(false);
    Picture p(view, scene);

    double first = 0.0;
    double last = 0.0;
    for (int j = 0; j < kChannels; ++j) {
        EXPECT_NEAR(brightestSample(p, grid, j, 16, 48), 5e-9 / (kWindow / kSamples), 1.5)
            << what << ": direct wave on channel " << j;
        const double pipe = brightestSample(p, grid, j, 60, 150);
        EXPECT_NEAR(pipe, pipeSample(j, along), 2.0) << what << ": pipe on channel " << j << " at " << along;
        (j == 0 ? first : last) = pipe;
    }
    EXPECT_NEAR(last - first, pipeSample(kChannels - 1, along) - pipeSample(0, along), 2.0) << what;
    // Between the events the picture is the middle grey of a zero sample.
    const double dz = grid.cell(1, 0).position.z;
    EXPECT_NEAR(p.at(-grid.cell(0, 3).position.y, -150 * dz).red(), 127, 6) << what;
}

}  // namespace

TEST_F(SceneTScanTest, TheSimulatedUnitsPipeDrawsItsHyperbolaLiveAndInReview)
{
    ProjectTest::RadarLinkScope link;
    ProjectTest::TempFolder folder;
    GPRSim::UnitSettings settings;
    settings.generation = 2;
    settings.port = 0;
    settings.windowNs = kWindow * 1e9;
    settings.traceRate = 200.0;
    // 51 traces 4 wheel counts apart: the cart stops right above the pipe.
    settings.traceLimit = 51;
    GPRSim::SimulatedUnit unit(settings);

    auto project = std::make_unique<ProjectAcquisition>();
    project->setName(L"Survey");
    project->setFolder(folder.wide());
    auto configuration =
        ProjectTest::makeConfiguration(folder.path() + "/config", {{500, kChannels, 1}}, 0.01, kSamples, unit.port());
    ASSERT_NE(configuration, nullptr);
    project->setRadarConfiguration(configuration);

    QtFwk::GLGraphicsView view;
    SceneTScan scene(&view);
    scene.setProject(project.get());
    show(view, scene);
    scene.setArray(1);
    scene.setDataType(DataManager::RawData);
    scene.setContrastRange(-0.2, 0.2);

    ASSERT_TRUE(project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback, &CoreRT::radarStatusCallback)) << project->errorMessage();
    ASSERT_TRUE(project->startRadarAcquisition(ProjectAcquisition::DefaultMode, ProjectAcquisition::Push, false, 1000))
        << project->getAcquisitionError();

    // The display tick, until the section stands at the last trace.
    ASSERT_TRUE(ProjectTest::waitFor(
        [&] {
            QApplication::processEvents();
            scene.updateData(true);
            return unit.tracesSent() == 51u * kChannels && !scene.tscan()->isEmpty() &&
                   std::fabs(scene.tscan()->getCurrentPosition() - 0.5f) < 1e-4f;
        },
        10000))
        << unit.tracesSent() << " traces sent, section at " << scene.tscan()->getCurrentPosition();
    EXPECT_EQ(scene.tscan()->array(), 1u);
    expectHyperbola(view, scene, "live");
    project->stopRadarAcquisition();

    // In review the section is loaded at the start of the position range.
    ProjectReview review;
    review.setName(L"Survey");
    review.setFolder(folder.wide());
    review.setRadarConfiguration(configuration);
    ASSERT_TRUE(review.initProcessing()) << review.errorMessage();
    review.trackManager()->addTrack(Track::New(1, Track::GPS, Track::Push, -1));
    review.setCurrentTrack(1);
    review.data()->setPositionRange(0.3, 0.5);

    QtFwk::GLGraphicsView reviewView;
    SceneTScan reviewScene(&reviewView);
    reviewScene.setProject(&review);
    show(reviewView, reviewScene);
    reviewScene.setArray(1);
    reviewScene.setDataType(DataManager::RawData);
    reviewScene.setContrastRange(-0.2, 0.2);
    reviewScene.loadData();
    EXPECT_NEAR(reviewScene.tscan()->getCurrentPosition(), 0.3f, 1e-4f);
    expectHyperbola(reviewView, reviewScene, "review");
}

// After the fit both axes' labels lie inside the view, each beside its
// tick: the cross-track labels above the top edge centred on their ticks,
// the depth labels right of the right edge centred on their heights; values
// with two decimals, the last ones followed by their units.
TEST_F(SceneTScanTest, TheFitLeavesRoomForTheLabelsAndEachStandsAtItsTick)
{
    GraphicResources::init(GPR_FONT_DIR);
    Survey survey;
    survey.project->data()->setDepthBoundary(1.0);
    QtFwk::GLGraphicsView view;
    SceneTScan scene(&view);
    scene.setProject(survey.project.get());
    show(view, scene, 400, 520);
    Field field = whiteSection();
    scene.tscan()->update(&field);
    scene.fitToContents();
    const Picture picture(view, scene);
    const QImage& image = picture.image();

    const Axis& lateral = scene.axes()->xAxis();
    const Axis& depth = scene.axes()->yAxis();
    ASSERT_NE(depth.font(), nullptr);
    ASSERT_GE(lateral.tickLabels().size(), 2u);
    ASSERT_GE(depth.tickLabels().size(), 2u);
    // Viewport pixel (origin bottom left) of a world point.
    const auto pixel = [&](const dvec3& p) { return scene.renderer()->convertWorldToWindow(p); };
    for (const Axis::TickLabel& label : lateral.tickLabels()) {
        const dvec3 p = pixel(label.position);
        const double w = lateral.font()->width(label.text, lateral.textSize());
        ASSERT_GE(p.x - w / 2, 0.0) << label.text << " inside the view";
        ASSERT_LE(p.x + w / 2, image.width()) << label.text << " inside the view";
        ASSERT_LE(p.y + 8 + lateral.textSize(), image.height()) << label.text << " inside the view";
        const InkBox box = inkIn(image, static_cast<int>(p.x - w), static_cast<int>(p.y) + 5,
                                 static_cast<int>(p.x + w), static_cast<int>(p.y) + 22);
        ASSERT_FALSE(box.empty()) << label.text;
        EXPECT_NEAR(box.centreX(), p.x, 3.0) << "lateral label " << label.text << " at its tick";
        EXPECT_NEAR(box.width(), w, 4.0) << label.text;
    }
    for (const Axis::TickLabel& label : depth.tickLabels()) {
        const dvec3 p = pixel(label.position);
        const double w = depth.font()->width(label.text, depth.textSize());
        ASSERT_LE(p.x + 8 + w, image.width()) << label.text << " inside the view";
        const InkBox box = inkIn(image, static_cast<int>(p.x) + 5, static_cast<int>(p.y) - 9,
                                 static_cast<int>(p.x + 12 + w), static_cast<int>(p.y) + 9);
        ASSERT_FALSE(box.empty()) << label.text;
        EXPECT_NEAR(box.centreY(), p.y, 3.0) << "depth label " << label.text << " at its tick";
        EXPECT_NEAR(box.width(), w, 4.0) << label.text;
    }
    for (const Axis* axis : {&lateral, &depth})
        for (const Axis::TickLabel& label : axis->tickLabels()) {
            const std::size_t dot = label.text.find('.');
            ASSERT_NE(dot, std::string::npos) << label.text;
            EXPECT_TRUE(label.text.size() >= dot + 3 && std::isdigit(static_cast<unsigned char>(label.text[dot + 2])) &&
                        (label.text.size() == dot + 3 || !std::isdigit(static_cast<unsigned char>(label.text[dot + 3]))))
                << label.text;
        }
    EXPECT_EQ(lateral.tickLabels().back().text.back(), 'm');
    EXPECT_EQ(depth.tickLabels().back().text.back(), 'm');
}
