// The plan view on a real view: the scene without a project, swaths on
// planes of their own, the full-screen strip and the target-mode veil; over
// the acquisition engine with a radar of the test's own: the live slice,
// the radar and the trajectory, the view following the radar head-up and
// north-up, the B-scans' stretch, the swaths of a finished pass, a loading
// and a closing thread beside the paints; and against the simulated
// acquisition unit on 127.0.0.1, the hyperbolas of its buried pipes in the
// depth slice. Needs an X display (xvfb-run); skipped otherwise.
#include "PlanViewSupport.h"
#include <CoreTesting/ProjectSupport.h>
#include "ViewTest.h"
#include <TestSupport/ResidentMemory.h>

#include <CoreRT/RadarProgrammingDialog.h>
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/CScanGL.h>
#include <CoreRT/Compass.h>
#include <CoreRT/CoordinateConverter.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/SceneTomography.h>
#include <CoreRT/Swath.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>
#include <CoreRT/UtmProjection.h>

#include <AppSteward/AlarmMap.h>
#include <AppSteward/ApplicationInterface.h>
#include <AppSteward/RadarDriver.h>
#include <AppSteward/Tomography.h>
#include <AppSteward/Trajectory.h>

#include <RadarSimulator/SimulatedUnit.h>

#include <Framework/Objects/VGroup.h>
#include <Framework/Objects/VMesh.h>
#include <Framework/Objects/VObjectManager.h>
#include <Framework/Objects/VPolyLine.h>
#include <Framework/Objects/VSplineStrip.h>
#include <Framework/OpenGL/Camera.h>
#include <Framework/OpenGL/Renderer.h>
#include <Framework/QtFwk/GLGraphicsView.h>

#include <QCoreApplication>
#include <QGLWidget>
#include <QImage>
#include <QtTest/QTest>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <set>
#include <thread>

using CoreRT::Scene;
using CoreRT::SceneTomography;
using CoreRT::Swath;
using CoreRT::Track;
using glm::dvec3;
using TestSupport::Rgba;
using TestSupport::anonymousKiB;

namespace {

const int kSamples = 64;

class Tomography : public ViewTest {
protected:
    void show(QtFwk::GLGraphicsView& view, SceneTomography& scene, int width = 400, int height = 300)
    {
        view.resize(width, height);
        view.setScene(&scene);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.getData() != nullptr; }, 2000));
        QTest::qWait(20);
    }

    // The picture of a paint done now.
    QImage shot(QtFwk::GLGraphicsView& view)
    {
        view.viewport()->repaint();
        return view.glWidget()->grabFrameBuffer();
    }

    // The pixel at viewport pixels (origin bottom left).
    static Rgba at(const QImage& image, int x, int y)
    {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
            return {-1, -1, -1, -1};
        const QRgb p = image.pixel(x, image.height() - 1 - y);
        return {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
    }

    // The pixel under a world point, through the matrices of the last paint.
    static Rgba atWorld(const SceneTomography& scene, const QImage& image, const dvec3& world)
    {
        const dvec3 w = scene.renderer()->convertWorldToWindow(world);
        return at(image, static_cast<int>(w.x), static_cast<int>(w.y));
    }
};

std::vector<std::shared_ptr<VObject>> objectsOf(const Swath& swath)
{
    return std::static_pointer_cast<VGroup>(swath.getGeometry())->objects();
}

// The one depth of every point of the swath's drawing objects; NaN when
// they differ.
double planeOf(const Swath& swath)
{
    double z = std::nan("");
    bool first = true;
    for (const auto& object : objectsOf(swath))
        for (const dvec3& p : object->getPoints()) {
            if (first)
                z = p.z;
            else if (p.z != z)
                return std::nan("");
            first = false;
        }
    return z;
}

}  // namespace

TEST_F(Tomography, WithoutAProjectItDrawsAndIgnoresDataOperations)
{
    QtFwk::GLGraphicsView view;
    SceneTomography scene(&view);
    EXPECT_EQ(scene.viewMode(), Scene::NorthUp);
    EXPECT_TRUE(scene.isRadarVisible());
    EXPECT_EQ(scene.getType(), Scene::Tomography);
    show(view, scene);
    ASSERT_NE(scene.scanRenderer(), nullptr);
    EXPECT_EQ(scene.camera()->position(), dvec3(0, 0, 4));
    EXPECT_EQ(scene.camera()->target(), dvec3(0, 0, 0));
    EXPECT_TRUE(scene.renderer()->isFloatingOriginEnabled());

    scene.updateData(true);
    scene.loadData();
    scene.updateAlarmMap();
    scene.onEndAcquisition();
    scene.onRangeChanged(1.0, 2.0);
    EXPECT_EQ(scene.rangeStart(), 1.0);
    EXPECT_EQ(scene.rangeEnd(), 2.0);
    EXPECT_TRUE(scene.rangeOutline().empty());
    EXPECT_EQ(scene.trajectory(), nullptr);
    EXPECT_EQ(scene.alarmMap(), nullptr);
    EXPECT_TRUE(scene.createSwath()->isEmpty());

    // Nothing to show: the view looks at the origin.
    scene.camera()->lookAt(dvec3(5, 5, 0));
    scene.fitToContents();
    EXPECT_EQ(scene.camera()->target(), dvec3(0, 0, 0));
    EXPECT_FALSE(scene.isMovedByHand());

    // The radar's place (light red) on the background, and the veil of
    // target mode over both.
    QImage image = shot(view);
    EXPECT_PRED3(TestSupport::near, at(image, 200, 150), (Rgba{255, 128, 128, 255}), 2);
    const Rgba plain = at(image, 100, 100);
    EXPECT_GT(plain[2], 150);
    scene.beginTargetMode(1);
    image = shot(view);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(at(image, 100, 100)[c], plain[c] / 2, 3) << c;
        EXPECT_NEAR(at(image, 200, 150)[c], (c == 0 ? 255 : 128) / 2, 3) << c;
    }
    scene.endTargetMode();
    EXPECT_PRED3(TestSupport::near, at(shot(view), 100, 100), plain, 2);
}

TEST_F(Tomography, SwathsMadeHereNeverShareAPlane)
{
    QtFwk::GLGraphicsView view;
    SceneTomography scene(&view);
    show(view, scene);
    scene.scanRenderer()->setRadarSize(0.5, 1.0);

    // Several channels (a mesh and its outline) and one channel (a strip).
    std::set<double> planes;
    for (int channels : {3, 1, 3, 1}) {
        auto field = scenes::planGrid(channels, 4, 0, 1, 0, 1, [](int i, int j) { return 0.05 * (i + j); });
        scene.scanRenderer()->setContrastRange(0.0, 1.0);
        scene.scanRenderer()->update(&field);
        const std::shared_ptr<Swath> swath = scene.createSwath();
        EXPECT_TRUE(scene.scanRenderer()->isEmpty()) << "the live slice is handed over";
        ASSERT_EQ(swath->dataSize(), channels * 4);
        const double z = planeOf(*swath);
        EXPECT_LT(z, 0.0) << "below the live slice";
        EXPECT_GT(z, -1.0);
        planes.insert(z);

        // The objects keep their kind, order, colours and width.
        const auto objects = objectsOf(*swath);
        if (channels == 3) {
            ASSERT_EQ(objects.size(), 2u);
            ASSERT_EQ(objects[0]->type(), VObject::MeshType);
            ASSERT_EQ(objects[1]->type(), VObject::PolyLineType);
            const auto& colours = std::static_pointer_cast<VMesh>(objects[0])->vertexColors();
            ASSERT_EQ(colours.size(), 12u);
            EXPECT_NEAR(colours[2 + 3 * 3].r, 0.25, 1e-4);
            EXPECT_EQ(objects[1]->color(), CoreRT::TrackManager::trackBaseColor());
            EXPECT_EQ(swath->borders().size(), 12u);
        } else {
            ASSERT_EQ(objects.size(), 1u);
            ASSERT_EQ(objects[0]->type(), VObject::SplineStripType);
            const auto strip = std::static_pointer_cast<VSplineStrip>(objects[0]);
            EXPECT_EQ(strip->width(), 0.5);
            EXPECT_EQ(strip->colors().size(), 4u);
        }
        EXPECT_FALSE(swath->getGeometry()->isSelectionEnabled());
    }
    EXPECT_EQ(planes.size(), 4u);
}

TEST_F(Tomography, FullScreenShowsTheLatestRowsByZoom)
{
    QtFwk::GLGraphicsView view;
    SceneTomography scene(&view);
    show(view, scene, 200, 256);
    // Rows 536 and later are white, the ones before black.
    auto field = scenes::planGrid(2, 600, 0, 0.01, 0, 0.1, [](int, int j) { return j >= 536 ? 0.4 : 0.0; });
    scene.setContrastRange(0.0, 0.4);
    scene.scanRenderer()->update(&field);
    scene.setViewMode(Scene::FullScreen);
    EXPECT_EQ(scene.renderer()->zoom(), 2.0);

    // Zoom 2: 64 rows from row 535, 4 pixels each: white but for the lowest.
    QImage image = shot(view);
    EXPECT_LT(at(image, 100, 0)[0], 128);
    EXPECT_GT(at(image, 100, 10)[0], 240);
    EXPECT_GT(at(image, 100, 250)[0], 240);
    EXPECT_GT(at(image, 3, 128)[0], 240) << "the whole width";

    // Zoom 0.25: 512 rows from row 87, half a pixel each: black up to 224.
    scene.renderer()->setZoom(0.25);
    image = shot(view);
    EXPECT_LT(at(image, 100, 200)[0], 16);
    EXPECT_GT(at(image, 100, 232)[0], 240);

    // Zoom steps stop beyond the ends.
    scene.renderer()->setZoom(2.1);
    scene.onZoomSceneIn();
    EXPECT_EQ(scene.renderer()->zoom(), 2.1);
    EXPECT_FALSE(scene.isMovedByHand());
    scene.renderer()->setZoom(0.2);
    scene.onZoomSceneOut();
    EXPECT_EQ(scene.renderer()->zoom(), 0.2);
    scene.onZoomSceneIn();
    EXPECT_DOUBLE_EQ(scene.renderer()->zoom(), 0.25);
    EXPECT_TRUE(scene.isMovedByHand());
}

namespace {

// A live survey over a radar of the test's own: two antenna arrays of two
// channels each (ids 1, 2 and 3, 4), a sweep of every channel at every
// encoder step of 1 cm, 64 samples over 40 ns.
class LiveSurvey {
public:
    LiveSurvey() : project(new CoreRT::ProjectAcquisition)
    {
        radar = radars.last();
        project->setName(L"Survey");
        project->setFolder(folder.wide());
        configuration = ProjectTest::makeConfiguration(folder.path() + "/config", {{500, 2, 1}, {250, 2, 1}}, 0.01);
        project->setRadarConfiguration(configuration);
    }

    bool start()
    {
        return project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback, &CoreRT::radarStatusCallback) &&
               project->startRadarAcquisition(CoreRT::ProjectAcquisition::DefaultMode,
                                              CoreRT::ProjectAcquisition::Push, false, 1000);
    }

    // Sweeps `from` to `to` - 1 of every channel, each of constant samples;
    // waits until the engine took them.
    void sweep(int from, int to, const std::function<double(int channel, int k)>& amplitude)
    {
        for (int k = from; k < to; ++k)
            for (int id = 1; id <= 4; ++id)
                radar->queue(id, static_cast<uint16_t>(4 * k),
                             std::vector<int16_t>(kSamples, scenes::sampleOf(amplitude(id, k))));
        ASSERT_TRUE(ProjectTest::waitFor([&] { return radar->drained(); }));
    }

    ProjectTest::FakeRadarScope radars;
    ProjectTest::TempFolder folder;
    std::unique_ptr<CoreRT::ProjectAcquisition> project;
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    ProjectTest::FakeRadar* radar = nullptr;
};

// Dark before 1 m, bright (0.3 of a contrast range of 0.4) from there on.
double stepAtOneMetre(int, int k) { return k >= 100 ? 0.3 : 0.0; }

bool isYellowish(const Rgba& c) { return c[0] > 200 && c[1] > 200 && c[2] < 170; }

}  // namespace

TEST_F(Tomography, ALivePassIsShownAndItsEndMakesATrackWithASwathPerArray)
{
    LiveSurvey survey;
    QtFwk::GLGraphicsView view;
    SceneTomography scene(&view);
    scene.setProject(survey.project.get());
    show(view, scene);
    EXPECT_EQ(scene.scanRenderer()->color(), OpenGL::Color::yellow());
    float width = 0.0f, length = 0.0f;
    survey.configuration->size(width, length);
    EXPECT_EQ(scene.scanRenderer()->width(), width);
    EXPECT_EQ(scene.scanRenderer()->height(), length);

    // Without a current swath the end makes no track.
    scene.onEndAcquisition();
    EXPECT_TRUE(survey.project->trackManager()->isEmpty());

    ASSERT_TRUE(survey.start()) << survey.project->getAcquisitionError();
    scene.setArray(1);
    scene.setDataType(DataManager::RawData);
    // One depth shows the raw samples as they are (a band takes the
    // ground's mean sweep off).
    survey.project->data()->setDepthRange(1.0, 1.0);
    scene.setContrastRange(0.0, 0.4);
    scene.onBeginAcquisition();
    survey.sweep(0, 200, stepAtOneMetre);
    scene.updateData(false);

    // The slice of array 1: channels across, sweeps along north (local
    // frame); the radar where the trajectory ends.
    const CoreRT::Scan::Field* slice = scene.scanRenderer()->data();
    ASSERT_NE(slice, nullptr);
    EXPECT_EQ(slice->firstSize(), 2);
    EXPECT_EQ(slice->secondSize(), 200);
    ASSERT_NE(scene.trajectory(), nullptr);
    const auto& last = scene.trajectory()->points().back();
    EXPECT_EQ(scene.trajectoryPosition(), dvec3(last.x, last.y, last.z));
    EXPECT_NEAR(scene.trajectoryPosition().y, 1.99, 1e-4);
    EXPECT_EQ(scene.radarPosition(), scene.trajectoryPosition()) << "no antenna offset";
    const double across = 0.5 * (slice->cell(0, 0).position.x + slice->cell(1, 0).position.x);

    QImage image = shot(view);
    EXPECT_LT(atWorld(scene, image, dvec3(across, 0.5, 0))[0], 20);
    EXPECT_PRED3(TestSupport::near, atWorld(scene, image, dvec3(across, 1.5, 0)), (Rgba{191, 191, 191, 255}), 3);
    // The radar: a translucent yellow rectangle ahead of its place.
    EXPECT_TRUE(isYellowish(atWorld(scene, image, scene.radarPosition() + dvec3(0.6 * width / 2, 0.6 * length, 0))));
    // The trajectory points show in wireframe mode only.
    const dvec3 onTrajectory(scene.trajectory()->points()[3].x, scene.trajectory()->points()[3].y, 0);
    EXPECT_LT(atWorld(scene, image, onTrajectory)[1], 250);
    scene.setWireframeRendering();
    image = shot(view);
    EXPECT_PRED3(TestSupport::near, atWorld(scene, image, onTrajectory), (Rgba{0, 255, 0, 255}), 2);
    scene.setWireframeRendering();

    // The stretch the B-scans show: its corners across the slice.
    scene.onRangeChanged(0.5, 1.5);
    ASSERT_EQ(scene.rangeOutline().size(), 4u);
    double e = 0.0, n = 0.0;
    const float y1 = survey.project->data()->getChannelYPosition(1);
    ASSERT_TRUE(survey.project->coordinateConverter()->getUTMCoords(1.5, y1, e, n));
    EXPECT_EQ(scene.rangeOutline()[3], dvec3(e, n, 0));
    EXPECT_NEAR(scene.rangeOutline()[0].y, 0.5, 1e-4);
    EXPECT_NEAR(scene.rangeOutline()[2].y, 1.5, 1e-4);
    image = shot(view);
    const dvec3 middle = 0.5 * (scene.rangeOutline()[2] + scene.rangeOutline()[3]);
    EXPECT_PRED3(TestSupport::near, atWorld(scene, image, middle), (Rgba{128, 255, 128, 255}), 3);

    // Full screen: the latest 64 rows; the marker, 0.32 m behind the
    // newest sweep, half-way up them (rows 135 to 199) on a yellow line.
    survey.project->setPositionOffset(-0.32);
    scene.updateData(false);
    scene.setViewMode(Scene::FullScreen);
    image = shot(view);
    EXPECT_NEAR(scene.scanRenderer()->markerPosition(), 1.67, 1e-4);
    const Rgba cart = at(image, 100, 150);
    const Rgba beside = at(image, 100, 149);
    EXPECT_TRUE(isYellowish(cart) || isYellowish(beside)) << cart << beside;
    EXPECT_FALSE(isYellowish(at(image, 100, 140)));
    scene.setViewMode(Scene::NorthUp);

    // The end: one track of the current swath with a swath per array; the
    // slice of the array shown before stays current.
    scene.onEndAcquisition();
    EXPECT_FALSE(scene.isAcquiring());
    EXPECT_EQ(scene.getArray(), 1);
    EXPECT_EQ(scene.scanRenderer()->array(), 1u);
    EXPECT_TRUE(scene.scanRenderer()->isEmpty());
    ASSERT_EQ(survey.project->trackManager()->trackCount(), 1);
    const std::shared_ptr<Track> track = survey.project->trackManager()->track(1);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->type(), Track::GPS);
    EXPECT_EQ(track->direction(), Track::Push);
    EXPECT_EQ(track->gridIndex(), -1);
    ASSERT_EQ(track->swaths().size(), 2u);
    for (unsigned int array : {1u, 2u}) {
        ASSERT_NE(track->swath(array), nullptr) << array;
        EXPECT_EQ(track->swath(array)->channelCount(), 2);
        EXPECT_EQ(track->swath(array)->dataSize(), 400);
    }
    EXPECT_NE(planeOf(*track->swath(1)), planeOf(*track->swath(2)));
    survey.project->stopRadarAcquisition();

    // Shown as a swath, then taken away with its track.
    image = shot(view);
    EXPECT_GT(atWorld(scene, image, dvec3(across, 1.2, 0))[2], 200) << "only the background";
    scene.addSwath(track->swath(1));
    image = shot(view);
    EXPECT_PRED3(TestSupport::near, atWorld(scene, image, dvec3(across, 1.2, 0)), (Rgba{191, 191, 191, 255}), 3);
    scene.removeSwath(1);
    EXPECT_EQ(scene.getObjectManager()->objectCount(), 0u);
}

namespace {

// The bytes this thread has read so far (the kernel's count, sockets and
// files alike).
long long bytesReadByThisThread()
{
    std::ifstream io("/proc/thread-self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

// The bytes of the files under `folder`.
std::uintmax_t bytesInFolder(const std::string& folder)
{
    std::uintmax_t bytes = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file(ec))
            bytes += entry.file_size(ec);
    return bytes;
}

}  // namespace

// With a sample cache far smaller than the swath every slice built whole
// reads the swath file. The end builds only the other array's slice, on the
// closing thread when that prepared it and the band stayed; the shown
// array's slice stays as it was built; the other array's swath is the one a
// slice switched to that array makes.
TEST_F(Tomography, TheEndOfAPassReadsOnlyTheOtherArraysAndKeepsTheShownSlice)
{
    struct Case {
        const char* name;
        bool prepared;        // by another thread, once the radar stopped
        double laterDepth;    // then the band moves to this depth (< 0: stays)
        bool readsAtTheEnd;   // the end reads the other array's samples
    };
    const Case cases[] = {
        {"built at the end", false, -1.0, true},
        {"prepared by the closing thread", true, -1.0, false},
        {"prepared, then the band moved", true, 1.2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveSurvey survey;
        survey.project->engine()->setSampleCacheSize(64 << 10);
        QtFwk::GLGraphicsView view;
        SceneTomography scene(&view);
        scene.setProject(survey.project.get());
        show(view, scene);
        ASSERT_TRUE(survey.start()) << survey.project->getAcquisitionError();
        scene.setArray(1);
        scene.setDataType(DataManager::RawData);
        // One depth: no value depends on the background, which settles at
        // the stop.
        survey.project->data()->setDepthRange(1.0, 1.0);
        scene.onBeginAcquisition();
        // The cache lets a chunk go only once the file holds it, and looks
        // only when a chunk comes: each batch waits for the writer.
        for (int from = 0; from < 3000; from += 250) {
            survey.sweep(from, from + 250,
                         [](int channel, int k) { return 0.01 * channel + (k % 300 >= 150 ? 0.3 : 0.0); });
            const std::uintmax_t samples = std::uintmax_t(from + 250) * 4 * kSamples * 2;
            ProjectTest::waitFor([&] { return bytesInFolder(survey.folder.path()) >= samples; });
        }
        scene.updateData(false);
        // As the acquisition window stops: the radar first, then a last tick.
        survey.project->stopRadarAcquisition();
        if (c.prepared)
            std::thread([&] { scene.prepareEndOfAcquisition(); }).join();
        scene.updateData(false);
        if (c.laterDepth >= 0.0)
            survey.project->data()->setDepthRange(c.laterDepth, c.laterDepth);

        const AppSteward::Tomography* live = survey.project->data()->getTomography();
        ASSERT_EQ(live->arrayID(), 1);
        ASSERT_EQ(live->data()->secondSize(), 3000);
        const AppSteward::Tomography::Grid shown = *live->data();
        const int kept = live->keptColumns();
        EXPECT_EQ(kept, 3000) << "the last tick had nothing new";

        const long long before = bytesReadByThisThread();
        ASSERT_GE(before, 0);
        scene.onEndAcquisition();
        const long long atTheEnd = bytesReadByThisThread() - before;
        EXPECT_EQ(live->arrayID(), 1);
        EXPECT_EQ(live->keptColumns(), kept) << "the shown array's slice was built again";
        ASSERT_EQ(live->data()->secondSize(), 3000);
        for (int j = 0; j < 3000; j += 7)
            for (int i = 0; i < 2; ++i)
                ASSERT_EQ(live->data()->cell(i, j).value, shown.cell(i, j).value) << i << " " << j;
        const std::shared_ptr<Track> track = survey.project->trackManager()->track(1);
        ASSERT_NE(track, nullptr);
        ASSERT_NE(track->swath(2), nullptr);
        EXPECT_EQ(scene.scanRenderer()->array(), 1u);
        EXPECT_TRUE(scene.scanRenderer()->isEmpty());

        // One array's slice built whole, the way the view switches to it.
        const long long switchFrom = bytesReadByThisThread();
        scene.setArray(2);
        const long long oneArray = bytesReadByThisThread() - switchFrom;
        EXPECT_GT(oneArray, 100000) << "the cache held the swath: the reads say nothing";
        if (c.readsAtTheEnd) {
            EXPECT_GT(atTheEnd, oneArray / 2);
            EXPECT_LT(atTheEnd, oneArray + oneArray / 4) << "more than one array read at the end";
        } else {
            EXPECT_LT(atTheEnd, oneArray / 10) << "the end built a prepared slice again";
        }
        const std::shared_ptr<Swath> reference = scene.createSwath();
        ASSERT_FALSE(reference->isEmpty());
        EXPECT_EQ(track->swath(2)->arrayId(), 2);
        EXPECT_EQ(track->swath(2)->values(), reference->values());
        // Each swath lies on a plane of its own: only the plan positions
        // match.
        const std::vector<dvec3> made = track->swath(2)->borders();
        const std::vector<dvec3> remade = reference->borders();
        ASSERT_EQ(made.size(), remade.size());
        ASSERT_FALSE(made.empty());
        for (std::size_t b = 0; b < made.size(); ++b) {
            EXPECT_EQ(made[b].x, remade[b].x) << b;
            EXPECT_EQ(made[b].y, remade[b].y) << b;
        }
    }
}

TEST_F(Tomography, NorthUpRefitsUntilTheUserMovesTheViewThenFollowsTheRadar)
{
    LiveSurvey survey;
    QtFwk::GLGraphicsView view;
    SceneTomography scene(&view);
    scene.setProject(survey.project.get());
    show(view, scene);
    ASSERT_TRUE(survey.start());
    scene.setArray(1);
    survey.sweep(0, 100, stepAtOneMetre);
    scene.updateData(false);
    const double firstZoom = scene.renderer()->zoom();
    survey.sweep(100, 200, stepAtOneMetre);
    scene.updateData(false);
    EXPECT_LT(scene.renderer()->zoom(), firstZoom) << "refitted to the longer pass";

    scene.onZoomSceneIn();
    EXPECT_TRUE(scene.isMovedByHand());
    const double zoom = scene.renderer()->zoom();
    const dvec3 target = scene.camera()->target();
    const dvec3 from = scene.trajectoryPosition();
    survey.sweep(200, 300, stepAtOneMetre);
    scene.updateData(false);
    EXPECT_EQ(scene.renderer()->zoom(), zoom);
    const dvec3 moved = scene.camera()->target() - target;
    const dvec3 travelled = scene.trajectoryPosition() - from;
    EXPECT_NEAR(moved.x, travelled.x, 1e-9);
    EXPECT_NEAR(moved.y, travelled.y, 1e-9);
    EXPECT_NEAR(travelled.y, 1.0, 1e-4);

    scene.fitToContents();
    EXPECT_FALSE(scene.isMovedByHand());
    EXPECT_LT(scene.renderer()->zoom(), zoom);
    survey.project->stopRadarAcquisition();
}

TEST_F(Tomography, HeadUpTurnsWithTheHeadingAndNorthUpTurnsBack)
{
    // An assisted survey along the L line 1 of a grid whose reference line
    // runs east: the heading is 90 degrees.
    LiveSurvey survey;
    CoreRT::AssistedTrajectory* grid = survey.project->enableAssistedTrajectoryManager();
    grid->setReferenceLine(VPolyLine::New({dvec3(0, 0, 0), dvec3(10, 0, 0)}), false);
    ASSERT_GT(grid->updateGrid(4.0, 10.0, 1.0, 2.0), 0);
    grid->setCurrentTrajectory(false, 1);
    ASSERT_NE(grid->currentTrajectory(), nullptr);

    QtFwk::GLGraphicsView view;
    SceneTomography scene(&view);
    auto* compass = new CoreRT::Compass(80, 80.0);
    scene.addGraphicsItem("Compass", compass);
    scene.setProject(survey.project.get());
    show(view, scene);
    ASSERT_TRUE(survey.start());
    scene.setArray(1);
    survey.sweep(0, 100, stepAtOneMetre);
    scene.updateData(false);
    scene.setViewModeHeadUp(true);
    EXPECT_EQ(scene.viewMode(), Scene::HeadUp);
    EXPECT_NEAR(compass->angle(), 90.0, 1e-6);

    // East points up on every tick (the turn does not add up).
    auto screen = [&](const dvec3& world) { return scene.renderer()->convertWorldToWindow(world); };
    for (int tick = 1; tick <= 3; ++tick) {
        survey.sweep(100 * tick, 100 * tick + 50, stepAtOneMetre);
        scene.updateData(false);
        shot(view);
        const dvec3 p = scene.trajectoryPosition();
        const dvec3 ahead = screen(p + dvec3(1, 0, 0)) - screen(p);
        EXPECT_NEAR(ahead.x, 0.0, 1e-6 * std::abs(ahead.y)) << tick;
        EXPECT_GT(ahead.y, 0.0) << tick;
        const dvec3 north = screen(p + dvec3(0, 1, 0)) - screen(p);
        EXPECT_LT(north.x, 0.0) << "north to the left";
        // The view follows the radar: it stays in the middle.
        EXPECT_NEAR(screen(p).x, 200.0, 1.0);
        EXPECT_NEAR(screen(p).y, 150.0, 1.0);
    }
    // The radar framed by its own diagonal.
    float width = 0.0f, length = 0.0f;
    survey.configuration->size(width, length);
    const double diagonal = std::hypot(width, length);
    const double framed = std::min(400.0 / (width * diagonal), 300.0 / (length * diagonal));
    EXPECT_NEAR(scene.renderer()->zoom(), framed, 1e-6 * framed);

    scene.setViewModeHeadUp(false);
    EXPECT_EQ(scene.viewMode(), Scene::NorthUp);
    shot(view);
    const dvec3 p = scene.trajectoryPosition();
    const dvec3 north = screen(p + dvec3(0, 1, 0)) - screen(p);
    EXPECT_NEAR(north.x, 0.0, 1e-6 * std::abs(north.y));
    EXPECT_GT(north.y, 0.0);

    // The end records the grid line.
    scene.onEndAcquisition();
    const std::shared_ptr<Track> track = survey.project->trackManager()->track(1);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->type(), Track::Longitudinal);
    EXPECT_EQ(track->gridIndex(), 1);
    survey.project->stopRadarAcquisition();
}

TEST_F(Tomography, AnEmptySurveyFitsItsBoundsAndShowsItsUtmZone)
{
    CoreRT::ProjectReview review;
    review.setBounds(110.0, 220.0, 90.0, 180.0);  // top, right, bottom, left
    QtFwk::GLGraphicsView view;
    SceneTomography scene(&view);
    scene.setProject(&review);
    show(view, scene);
    scene.fitToContents();
    EXPECT_EQ(scene.camera()->target(), dvec3(200, 100, 0));
    EXPECT_NEAR(scene.renderer()->zoom(), std::min(400.0 / 42.0, 300.0 / 21.0), 1e-9);

    // "UTM Zone 32N" in white at the bottom right.
    auto whiteAtBottomRight = [&] {
        const QImage image = shot(view);
        int white = 0;
        for (int x = 250; x < 400; ++x)
            for (int y = 14; y < 28; ++y)
                white += at(image, x, y)[2] > 250 && at(image, x, y)[0] > 250;
        return white;
    };
    EXPECT_EQ(whiteAtBottomRight(), 0);
    testing::internal::CaptureStdout();
    review.setUTMZone(new CoreRT::UtmProjection(32632));
    testing::internal::GetCapturedStdout();
    EXPECT_GT(whiteAtBottomRight(), 10);
}

namespace {


}  // namespace

TEST_F(Tomography, TheSimulatedUnitsPipesShowInTheDepthSlice)
{
    ProjectTest::RadarLinkScope link;
    ProjectTest::TempFolder folder;
    GPRSim::UnitSettings settings;
    settings.port = 0;
    settings.windowNs = 40.0;
    settings.traceRate = 200.0;
    GPRSim::SimulatedUnit unit(settings);
    CoreRT::ProjectAcquisition project;
    project.setName(L"Survey");
    project.setFolder(folder.wide());
    const auto configuration = ProjectTest::makeConfiguration(folder.path() + "/config", {{500, 3, 1}, {250, 2, 1}},
                                                              0.01, 256, unit.port());
    project.setRadarConfiguration(configuration);

    QtFwk::GLGraphicsView view;
    SceneTomography scene(&view);
    scene.setProject(&project);
    show(view, scene);
    ASSERT_TRUE(project.initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback, &CoreRT::radarStatusCallback)) << project.errorMessage();
    ASSERT_TRUE(project.startRadarAcquisition(CoreRT::ProjectAcquisition::DefaultMode,
                                              CoreRT::ProjectAcquisition::Push, false, 1000))
        << project.getAcquisitionError();
    // The band around the apex of the shallowest pipe (0.4 m under the
    // surface, its echo 0.65 m down the sweep at 1e8 m/s).
    project.data()->setDepthRange(0.5, 0.8);
    scene.setArray(1);
    scene.setDataType(DataManager::RawData);
    scene.setContrastRange(0.0, 0.08);
    scene.onBeginAcquisition();

    // The display ticks of a few seconds, until the cart has passed the
    // pipe's second copy (the scene repeats every 3 m).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            scene.updateData(false);
            view.viewport()->repaint();
            return project.getCurrentX(1) > 4.5f;
        },
        15000))
        << project.getCurrentX(1) << " m after " << unit.tracesSent() << " traces";
    scene.updateAlarmMap();
    scene.setWireframeRendering();
    const QImage image = shot(view);
    scene.setWireframeRendering();

    // Bright over the pipes at 0.5 m and 3.5 m, dark half-way at 2 m.
    const CoreRT::Scan::Field* slice = scene.scanRenderer()->data();
    ASSERT_NE(slice, nullptr);
    ASSERT_EQ(slice->firstSize(), 3);
    const double across = slice->cell(1, 0).position.x;
    auto grey = [&](double along) { return atWorld(scene, image, dvec3(across, along, 0))[0]; };
    EXPECT_GT(grey(0.5), 150);
    EXPECT_GT(grey(3.5), 150);
    EXPECT_LT(grey(2.0), 60);
    EXPECT_LT(grey(2.0), grey(0.5) / 2);

    // The trajectory points in green, the anomalies found in red.
    const auto& points = scene.trajectory()->points();
    ASSERT_GT(points.size(), 10u);
    EXPECT_PRED3(TestSupport::near, atWorld(scene, image, dvec3(points[5].x, points[5].y, 0)), (Rgba{0, 255, 0, 255}), 2);
    ASSERT_NE(scene.alarmMap(), nullptr);
    ASSERT_FALSE(scene.alarmMap()->isEmpty());
    const AppSteward::AlarmPoint anomaly = scene.alarmMap()->getPoints().front();
    double e = 0.0, n = 0.0;
    ASSERT_TRUE(project.coordinateConverter()->getUTMCoords(anomaly.along, anomaly.lateral, e, n));
    const Rgba alarm = atWorld(scene, image, dvec3(e, n, -anomaly.depth));
    EXPECT_GT(alarm[0], 200);
    EXPECT_LT(alarm[1], 60);

    // The end: one track with a swath of every array.
    scene.onEndAcquisition();
    project.stopRadarAcquisition();
    ASSERT_EQ(project.trackManager()->trackCount(), 1);
    const std::shared_ptr<Track> track = project.trackManager()->track(static_cast<unsigned>(project.currentTrackID()));
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->swaths().size(), 2u);
    EXPECT_EQ(track->swath(1)->channelCount(), 3);
    EXPECT_EQ(track->swath(2)->channelCount(), 2);
}

TEST_F(Tomography, TheClosingAndTheLoadingThreadKeepClearOfThePaints)
{
    LiveSurvey survey;
    {
        QtFwk::GLGraphicsView view;
        SceneTomography scene(&view);
        scene.setProject(survey.project.get());
        show(view, scene);
        ASSERT_TRUE(survey.start());
        scene.setArray(1);
        scene.onBeginAcquisition();
        survey.sweep(0, 300, stepAtOneMetre);
        scene.updateData(false);

        // The acquisition window's closing thread ends the pass while the
        // display ticks and paints go on.
        std::atomic<bool> closed{false};
        std::thread closing([&] {
            for (int i = 0; i < 5; ++i)
                scene.onEndAcquisition();
            closed = true;
        });
        while (!closed) {
            scene.updateData(false);
            view.viewport()->repaint();
        }
        closing.join();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !scene.isAcquiring(); }, 2000)) << "ended in the GUI thread";
        const std::shared_ptr<Track> track = survey.project->trackManager()->track(1);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->swaths().size(), 2u);
        survey.project->stopRadarAcquisition();
    }

    // The review window's loading thread builds the recorded swath of every
    // array and shows the first, while the view paints and fits.
    CoreRT::ProjectReview review;
    review.setName(L"Survey");
    review.setFolder(survey.folder.wide());
    review.setRadarConfiguration(survey.configuration);
    ASSERT_TRUE(review.initProcessing()) << review.errorMessage();
    const std::shared_ptr<Track> track = Track::New(1, Track::GPS, Track::Push, -1);
    review.trackManager()->addTrack(track);
    review.setCurrentTrack(1);

    QtFwk::GLGraphicsView view;
    SceneTomography scene(&view);
    scene.setProject(&review);
    show(view, scene);
    scene.setDataType(DataManager::RawData);
    // One depth shows the raw samples as they are (a band takes the
    // ground's mean sweep off).
    review.data()->setDepthRange(1.0, 1.0);
    scene.setContrastRange(0.0, 0.4);
    std::atomic<bool> loaded{false};
    std::thread loading([&] {
        for (int array : {2, 1}) {
            scene.setArray(array);
            scene.loadData();
            track->addSwath(scene.createSwath());
        }
        scene.addSwath(track->swath(1));
        loaded = true;
    });
    while (!loaded) {
        scene.fitToContents();
        view.viewport()->repaint();
    }
    loading.join();
    ASSERT_EQ(track->swaths().size(), 2u);
    for (unsigned int array : {1u, 2u}) {
        ASSERT_NE(track->swath(array), nullptr);
        EXPECT_EQ(track->swath(array)->dataSize(), 600) << array;
    }
    EXPECT_EQ(scene.getObjectManager()->objectCount(), 1u);
    EXPECT_NE(planeOf(*track->swath(1)), planeOf(*track->swath(2)));

    // Shown where it was recorded.
    scene.fitToContents();
    const QImage image = shot(view);
    const glm::box3 box = track->swath(1)->boundingBox();
    EXPECT_PRED3(TestSupport::near, atWorld(scene, image, dvec3(box.center().x, 2.0, 0)), (Rgba{191, 191, 191, 255}), 3);
    EXPECT_LT(atWorld(scene, image, dvec3(box.center().x, 0.5, 0))[0], 20);
}


namespace {

// The share of pixels whose channels differ by more than `tolerance`.
double differingShare(const QImage& a, const QImage& b, int tolerance)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++differing;
        }
    return static_cast<double>(differing) / (a.width() * a.height());
}

}  // namespace

// A finished 1,000 m swath seen whole has some 25 of its columns to a pixel:
// its mesh gives the driver about a pixel's worth of them, which keeps each
// triangle it is given until the next frame (all of them: 20 MB here). The
// picture stays that of the whole mesh; zoomed in, every column is drawn.
TEST_F(Tomography, ASwathSeenWholeDrawsAboutAColumnAPixel)
{
    if (anonymousKiB() < 0)
        GTEST_SKIP() << "no /proc/self/smaps_rollup here";
    // Bands of 50 m along the swath, the channels apart in grey.
    auto field = scenes::planGrid(6, 100000, 0, 0.01, 0, 0.1,
                                  [](int i, int j) { return (j / 5000) % 2 ? 0.3 : 0.03 * i; });
    CoreRT::CScanGL scan;
    scan.setSubsamplingFactor(10);
    scan.setContrastRange(0.0, 0.4);
    scan.update(&field);
    auto swath = std::make_shared<Swath>();
    swath->create(0, &scan, OpenGL::Color::yellow());
    const auto mesh = std::static_pointer_cast<VMesh>(objectsOf(*swath)[0]);
    // The swath's mesh alone (its outline lies on its plane), and the whole
    // mesh as a plain one draws it.
    auto lod = VGroup::New();
    lod->addObject(mesh);
    auto whole = VGroup::New();
    {
        auto plain = VMesh::New(mesh->points(), mesh->indices());
        plain->setVertexColors(mesh->vertexColors());
        whole->addObject(plain);
    }

    QtFwk::GLGraphicsView view;
    SceneTomography scene(&view);
    show(view, scene);
    shot(view);
    malloc_trim(0);
    const long before = anonymousKiB();
    scene.addSwath(swath);
    scene.fitToContents();
    QImage drawn;
    for (int k = 0; k < 3; ++k)
        drawn = shot(view);
    malloc_trim(0);
    EXPECT_LT(anonymousKiB() - before, 4 * 1024) << "the driver keeps the swath's triangles";

    struct View {
        const char* name;
        double zoom;  // pixels a metre; 0: the whole swath
        double share; // of pixels that may differ
    };
    for (const View& v : {View{"whole", 0.0, 0.02}, View{"zoomed in on a band's edge", 40.0, 0.0}}) {
        SCOPED_TRACE(v.name);
        if (v.zoom > 0.0) {
            scene.camera()->lookAt(dvec3(50.0, 0.25, 0.0));
            scene.renderer()->setZoom(v.zoom);
        }
        scene.getObjectManager()->removeObject(swath->getGeometry()->id());
        scene.getObjectManager()->addObject(lod);
        drawn = shot(view);
        scene.getObjectManager()->removeObject(lod->id());
        scene.getObjectManager()->addObject(whole);
        const QImage reference = shot(view);
        scene.getObjectManager()->removeObject(whole->id());
        scene.addSwath(swath);
        EXPECT_LE(differingShare(drawn, reference, 3), v.share);
        if (v.zoom > 0.0) {
            // Both sides of the edge in view.
            int bright = 0, dark = 0;
            for (int x = 0; x < drawn.width(); x += 4) {
                const int grey = qGreen(drawn.pixel(x, drawn.height() / 2));
                bright += grey > 170;
                dark += grey < 120;
            }
            EXPECT_GT(bright, 5);
            EXPECT_GT(dark, 5);
        }
    }
}
