// The B-scan scene's layout, paging, scrolling, zoom and pan on real views,
// over the acquisition engine fed by the simulated unit on 127.0.0.1: live
// data, the survey it recorded opened in review, and loading and painting
// on two threads.
#include "BScanSupport.h"

#include <CoreRT/ProjectReview.h>
#include <CoreRT/Scan.h>
#include <CoreRT/Scrollbar.h>
#include <CoreRT/TouchButton.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>

#include <Framework/OpenGL/Renderer.h>

#include <QSignalSpy>

#include <atomic>
#include <cmath>
#include <thread>

using bscan::BScanView;
using bscan::LiveSurvey;
using CoreRT::Scrollbar;

namespace {

// Rounds to whole centimetres, so 2.4384 gives 2.44. Expected positions go through it because the
// scene's followed range is compared as centimetre values.
double cm(double metres) { return std::round(metres * 100.0) / 100.0; }
// The product is cast back to float before rounding, so a value near half a centimetre can land on
// the other side than in the double overload. The argument's type picks the overload: `tMax -
// spacing * 300.0f` comes here, while a sum with a double in it goes to the one above.
double cm(float metres) { return std::round(static_cast<float>(metres * 100.0f)) / 100.0; }

// Boxes are in pixels with y growing upwards, so `bottom` is the smaller y. The checks are
// non-fatal: a wrong layout reports each bad edge, labelled with `what`, and the test goes on.
void expectBox(const glm::box3& box, double left, double bottom, double right, double top, const char* what)
{
    EXPECT_DOUBLE_EQ(box.min.x, left) << what;
    EXPECT_DOUBLE_EQ(box.min.y, bottom) << what;
    EXPECT_DOUBLE_EQ(box.max.x, right) << what;
    EXPECT_DOUBLE_EQ(box.max.y, top) << what;
}

// Gives these tests their own suite name over the shared fixture. A test calls recorded() first
// and asserts `_ready` before it uses the survey.
class BScanScene : public bscan::RecordedTest {};

// Once added, the bar is what scene.scrollbar() returns. The tests that use it add it before
// show(), so it is there when the strips are laid out.
Scrollbar* addScrollbar(BScanView& v)
{
    Scrollbar* bar = new Scrollbar;
    v.scene.addGraphicsItem("Scrollbar", bar);
    return bar;
}

}  // namespace

TEST_F(BScanScene, LaysOutItsStripsAndIgnoresDataOperationsWithoutAProject)
{
    BScanView v(nullptr, 1000, 600);
    Scrollbar* bar = addScrollbar(v);
    ASSERT_TRUE(v.show());
    EXPECT_EQ(v.scene.getType(), CoreRT::Scene::BScan);
    EXPECT_EQ(v.scene.scrollbar(), bar);
    // The depth strip takes 48 pixels on the right, the distance strip 40 at the top and the
    // scroll bar 18 at the bottom: 1000 - 48 = 952 and 600 - 40 = 560. The other expected widths
    // and heights in these tests follow from these three sizes.
    expectBox(v.scene.dataArea(), 0, 18, 952, 560, "data area");
    expectBox(v.scene.distanceAxisStrip(), 0, 560, 952, 600, "distance strip");
    expectBox(v.scene.depthAxisStrip(), 952, 18, 1000, 560, "depth strip");
    expectBox(v.scene.scrollbarStrip(), 0, 0, 952, 18, "scroll-bar strip");
    // Item rectangles count y downwards from the top, unlike the scene's boxes, so the strip from
    // 0 to 18 starts here at 600 - 18 = 582.
    EXPECT_EQ(bar->boundingRect(), QRectF(0, 582, 952, 18));
    EXPECT_TRUE(v.scene.dataImage().isEmpty());
    EXPECT_TRUE(v.scene.emptyZone().isEmpty());

    // With a null project each of these calls has to return without touching the state: the range
    // stays 0 to 0, the zoom stays 1 although a zoom step is asked for, and the conversions give 0
    // instead of dividing by a missing trace spacing.
    v.tick();
    v.scene.loadData();
    v.scene.onRangeChanged(1.0, 2.0);
    v.scene.onZoomSceneIn();
    EXPECT_FALSE(v.scene.collectMarker());
    EXPECT_FALSE(v.scene.removeMarker());
    EXPECT_FALSE(v.scene.modifyMarker());
    EXPECT_EQ(v.scene.rangeStart(), 0.0);
    EXPECT_EQ(v.scene.rangeEnd(), 0.0);
    EXPECT_DOUBLE_EQ(v.scene.renderer()->zoom(), 1.0);
    EXPECT_EQ(v.scene.metersToPixels(3.0), 0);
    EXPECT_EQ(v.scene.pixelsToMeters(300), 0.0);
    EXPECT_EQ(v.scene.depthToPixels(1.0), 0);
    EXPECT_EQ(v.scene.pixelsToDepth(300), 0.0);
}

TEST_F(BScanScene, ShowsAllTracesUntilAPageFillsThenTheLastPage)
{
    LiveSurvey& survey = recorded();
    ASSERT_TRUE(_ready);
    AppSteward::ChannelData* channel = survey.channel();
    channel->updateInfo(DataManager::ProcessedData);
    const float tMin = channel->tMin();
    const float tMax = channel->tMax();
    const float spacing = channel->sweepSize();
    ASSERT_EQ(channel->sweepCount(), 600);
    ASSERT_NEAR(spacing, 0.01, 1e-4);

    // `page` is the number of traces asked for at zoom 1, one for each pixel of the data area, so
    // it is `width` less the 48 pixels of the depth strip. `traces` is how many of them the survey
    // can fill.
    struct Case {
        int width;
        int page;
        double start, end;
        int traces;
    };
    const Case cases[] = {
        // A page of 952 holds all 600 traces: the whole survey.
        {1000, 952, cm(tMin), cm(tMax), 600},
        // A page of 300: the last 300 traces, ending at the newest.
        {348, 300, cm(tMax - spacing * 300.0f), cm(tMax), 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        BScanView v(survey.project.get(), c.width, 600);
        ASSERT_TRUE(v.show());
        v.tick();
        v.tick();
        EXPECT_EQ(channel->pageSize(), c.page);
        // The data limits cover the whole survey in both cases; only the range shrinks to the
        // page. With 300 of the 600 traces shown, the range is about 3 m long and the data about 6
        // m.
        EXPECT_DOUBLE_EQ(v.scene.dataStart(), cm(tMin));
        EXPECT_DOUBLE_EQ(v.scene.dataEnd(), cm(tMax));
        EXPECT_DOUBLE_EQ(v.scene.rangeStart(), c.start);
        EXPECT_DOUBLE_EQ(v.scene.rangeEnd(), c.end);
        // The scene also writes the start of its range into the project data, which other views of
        // the project can read.
        EXPECT_DOUBLE_EQ(survey.project->data()->minPosition(), c.start);

        // 256 samples at zoom 1 leave an empty zone under the image, which
        // the data area's bottom moves up to.
        expectBox(v.scene.dataImage(), 0, 304, c.traces, 560, "image");
        expectBox(v.scene.emptyZone(), 0, 18, c.width - 48, 304, "empty zone");
        EXPECT_DOUBLE_EQ(v.scene.dataArea().min.y, 304);
        EXPECT_FALSE(v.scene.isWider());
        EXPECT_FALSE(v.scene.isTaller());

        // Conversions: the range starts at the left edge, depth 0 at the top.
        EXPECT_EQ(v.scene.metersToPixels(c.start), 0);
        EXPECT_DOUBLE_EQ(v.scene.pixelsToMeters(0), c.start);
        // At zoom 1 a pixel is one trace, so 100 pixels are 100 spacings of 1 cm, about 1 m past
        // the start.
        EXPECT_DOUBLE_EQ(v.scene.pixelsToMeters(100), cm(c.start + 100 * static_cast<double>(spacing)));
        EXPECT_EQ(v.scene.depthToPixels(0.0), 560);
        EXPECT_EQ(v.scene.depthToPixels(2.0), 304) << "256 samples over 2 m at 1e8 m/s";
        // Pixel 432 is 128 below the top at 560, half of the 256 samples, and so half of the 2 m.
        EXPECT_DOUBLE_EQ(v.scene.pixelsToDepth(432), 1.0);

        // The image is drawn over its box, the empty zone light grey.
        const QImage picture = v.grab();
        // at() counts y from the bottom, so 430 lies within the image's rows, 304 to 560. In the
        // wide view x = 940 is right of the 600 traces; in the narrow one x = 288 is still inside
        // the 300, which is why the gradient is checked under a condition.
        const QColor background = v.at(picture, c.width - 60, 430);
        const QColor image = v.at(picture, c.traces / 2, 430);
        if (c.traces < c.width - 48) {
            EXPECT_GT(background.blue(), background.red() + 20) << "the view's gradient right of the image";
        }
        EXPECT_NE(image.rgb(), background.rgb());
        EXPECT_EQ(v.at(picture, 100, 100), QColor(240, 240, 240));
        EXPECT_EQ(v.at(picture, c.width - 2, 598), QColor(240, 240, 240)) << "the strips' corner";
    }
}

TEST_F(BScanScene, ZoomAsksForPagesOfTheVisibleLengthAndKeepsTheCentreOverTheImage)
{
    LiveSurvey& survey = recorded();
    ASSERT_TRUE(_ready);
    AppSteward::ChannelData* channel = survey.channel();
    BScanView v(survey.project.get(), 1000, 600);
    ASSERT_TRUE(v.show());
    v.tick();
    v.tick();
    OpenGL::Renderer* r = v.scene.renderer();

    // Half a pixel per trace: pages of twice the area's width.
    r->setZoom(0.5);
    v.scene.updateData(false);
    EXPECT_EQ(channel->pageSize(), 1904);
    v.scene.onZoomReset();
    EXPECT_DOUBLE_EQ(r->zoom(), 1.0);
    EXPECT_EQ(channel->pageSize(), 952);

    // Zoomed out, the 12 m now visible hold the whole 6 m survey.
    v.scene.onZoomSceneOut();
    // A zoom step is a factor of 1.25: 1 / 1.25 = 0.8, and 952 / 0.8 = 1190 traces fill the area.
    EXPECT_DOUBLE_EQ(r->zoom(), 0.8);
    EXPECT_EQ(channel->pageSize(), 1190);
    // When the survey fits into the page after a zoom, the range is the channel's exact limits,
    // not the values rounded to centimetres that a followed page shows.
    EXPECT_DOUBLE_EQ(v.scene.rangeStart(), static_cast<double>(channel->tMin()));
    EXPECT_DOUBLE_EQ(v.scene.rangeEnd(), static_cast<double>(channel->tMax()));
    EXPECT_DOUBLE_EQ(v.scene.dataImage().max.x, static_cast<float>(600 * 0.8));

    // Zoom 2: the image (1200 pixels) is wider than the area, zoomed about
    // the area's centre and held so that its end stays at the area's edge;
    // it pans by the pointer within the data, not vertically (512 of 542
    // pixels).
    r->setZoom(1.6);
    v.scene.onZoomSceneIn();
    EXPECT_DOUBLE_EQ(r->zoom(), 2.0);
    EXPECT_TRUE(v.scene.isWider());
    EXPECT_FALSE(v.scene.isTaller());
    // The pan runs from 952 - 1200 = -248, with the image's end at the area's right edge, to 0,
    // with its start at the left edge.
    EXPECT_DOUBLE_EQ(v.scene.pan().x, 952.0 - 1200.0);
    struct Drag {
        int from, to, dy;
        double pan;
    };
    // The drags build on each other. The first goes from -248 to -148; the second would add 1700
    // and is held at 0; the third goes from there to -100. The vertical parts must have no effect,
    // because the image is not taller than the area.
    const Drag drags[] = {
        {400, 500, -30, 952.0 - 1200.0 + 100.0},
        {300, 2000, 0, 0.0},  // the image's start stays at the area's edge
        {500, 400, 20, -100.0},
    };
    for (const Drag& d : drags) {
        v.press(d.from, 450);
        v.move(d.to, 450 + d.dy, Qt::LeftButton);
        v.release(d.to, 450 + d.dy);
        EXPECT_DOUBLE_EQ(v.scene.pan().x, d.pan) << d.from << " to " << d.to;
        EXPECT_DOUBLE_EQ(v.scene.pan().y, 0.0);
    }

    // Zooming in keeps the part of the image under the area's centre.
    const double centre = v.scene.dataArea().center().x;
    // The share of the image's width that lies left of the area's centre. At zoom 2 and pan -100
    // it is (476 + 100) / 1200 = 0.48. At 2.5 the image is 1500 wide, so the pan has to become
    // about -244 to keep it; the tolerance is one pixel.
    auto imageFraction = [&] { return (centre - v.scene.pan().x) / v.scene.dataImage().max.x; };
    const double before = imageFraction();
    v.scene.onZoomSceneIn();
    EXPECT_DOUBLE_EQ(r->zoom(), 2.5);
    EXPECT_NEAR(imageFraction(), before, 1.0 / v.scene.dataImage().max.x);
    EXPECT_TRUE(v.scene.isTaller()) << "640 of 542 pixels";
    // The wheel does not zoom this view.
    QWheelEvent wheel(QPointF(300, 300), v.view.viewport()->mapToGlobal(QPoint(300, 300)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent() delivers the wheel event before it returns, so the zoom can be read at once.
    QApplication::sendEvent(v.view.viewport(), &wheel);
    EXPECT_DOUBLE_EQ(r->zoom(), 2.5);
}

TEST_F(BScanScene, OnlyItsOwnZoomButtonsTellTheOtherViews)
{
    LiveSurvey& survey = recorded();
    ASSERT_TRUE(_ready);
    BScanView shallow(survey.project.get(), 600, 400);
    BScanView deep(survey.project.get(), 600, 400);
    ASSERT_TRUE(shallow.show());
    ASSERT_TRUE(deep.show());
    CoreRT::TouchButton* zoom = new CoreRT::TouchButton(96, true, 1.0);
    CoreRT::TouchButton* reset = new CoreRT::TouchButton(96, true, 1.0);
    shallow.scene.addGraphicsItem("ZoomButton", zoom);
    shallow.scene.addGraphicsItem("ResetZoom", reset);
    // Connections by SIGNAL and SLOT strings are resolved at run time. After a rename this still
    // compiles, and the mistake shows only in the counts and zooms checked below.
    QObject::connect(zoom, SIGNAL(valueChanged(double)), &shallow.scene, SLOT(updateZoom(double)));
    QObject::connect(reset, SIGNAL(valueChanged(double)), &shallow.scene, SLOT(resetZoom(double)));
    // The views are linked in one direction, from the button's view to the other one. The slots
    // called here must not send the notifications again, or two views linked both ways would pass
    // a zoom back and forth.
    QObject::connect(&shallow.scene, &CoreRT::SceneBScan::notifyZoomIn, &deep.scene, &CoreRT::SceneBScan::onZoomSceneIn);
    QObject::connect(&shallow.scene, &CoreRT::SceneBScan::notifyZoomOut, &deep.scene,
                     &CoreRT::SceneBScan::onZoomSceneOut);
    QObject::connect(&shallow.scene, &CoreRT::SceneBScan::notifyZoomReset, &deep.scene,
                     &CoreRT::SceneBScan::onZoomReset);
    QSignalSpy shallowIn(&shallow.scene, &CoreRT::SceneBScan::notifyZoomIn);
    QSignalSpy deepIn(&deep.scene, &CoreRT::SceneBScan::notifyZoomIn);
    QSignalSpy shallowReset(&shallow.scene, &CoreRT::SceneBScan::notifyZoomReset);

    // The sign of the value picks the direction and its size is not the step: 0.1 zooms in by the
    // usual factor of 1.25, and -0.1 below takes both views back to 1.
    emit zoom->valueChanged(0.1);
    EXPECT_EQ(shallowIn.count(), 1);
    EXPECT_EQ(deepIn.count(), 0) << "a zoom that came from the other view goes no further";
    EXPECT_DOUBLE_EQ(shallow.scene.renderer()->zoom(), 1.25);
    EXPECT_DOUBLE_EQ(deep.scene.renderer()->zoom(), 1.25);
    emit zoom->valueChanged(-0.1);
    EXPECT_DOUBLE_EQ(deep.scene.renderer()->zoom(), 1.0);

    // Leaves the two views at different zooms, 1.25 and 1.0, so the reset that follows has
    // something to change in the first.
    shallow.scene.onZoomSceneIn();
    EXPECT_EQ(shallowIn.count(), 1) << "a call of the window's own tells nobody";
    EXPECT_DOUBLE_EQ(deep.scene.renderer()->zoom(), 1.0);

    emit reset->valueChanged(0.1);
    EXPECT_EQ(shallowReset.count(), 1);
    EXPECT_DOUBLE_EQ(shallow.scene.renderer()->zoom(), 1.0);
    EXPECT_DOUBLE_EQ(deep.scene.renderer()->zoom(), 1.0);
}

TEST_F(BScanScene, ReviewOpensOnTheKeptRangeOrTheFirstPageAndScrolls)
{
    LiveSurvey& survey = recorded();
    ASSERT_TRUE(_ready);
    CoreRT::ProjectReview review;
    // The name, folder and configuration are those of the recorded survey and are set before
    // initProcessing(), which opens the recorded data from them.
    review.setName(L"Survey");
    review.setFolder(survey.folder.wide());
    review.setRadarConfiguration(survey.configuration);
    ASSERT_TRUE(review.initProcessing()) << review.errorMessage();
    review.trackManager()->addTrack(CoreRT::Track::New(1, CoreRT::Track::GPS, CoreRT::Track::Push, -1));
    review.setCurrentTrack(1);
    AppSteward::ChannelData* channel = review.data()->getChannel(LiveSurvey::kChannel);
    ASSERT_NE(channel, nullptr);

    BScanView v(&review, 348, 600);
    Scrollbar* bar = addScrollbar(v);
    ASSERT_TRUE(v.show());
    v.scene.loadData();
    channel->updateInfo(DataManager::ProcessedData);
    ASSERT_EQ(channel->sweepCount(), 600);
    const double tMin = channel->tMin();
    // The end of the first page: 348 - 48 = 300 traces from the start. Review opens at the
    // beginning of the data, where a live view shows the last page.
    const double first = tMin + static_cast<double>(channel->sweepSize()) * 300;
    EXPECT_DOUBLE_EQ(v.scene.rangeStart(), tMin);
    EXPECT_DOUBLE_EQ(v.scene.rangeEnd(), first);
    EXPECT_DOUBLE_EQ(v.scene.dataImage().max.x, 300.0);
    EXPECT_DOUBLE_EQ(bar->range().first, tMin);
    EXPECT_DOUBLE_EQ(bar->range().second, cm(channel->tMax()));
    EXPECT_DOUBLE_EQ(bar->currentRange().first, tMin);
    EXPECT_TRUE(bar->isManualPosition()) << "the first page is away from the end";
    EXPECT_DOUBLE_EQ(review.data()->minPosition(), tMin);

    // The scroll bar's range.
    v.scene.onRangeChanged(2.0, 4.0);
    EXPECT_DOUBLE_EQ(v.scene.rangeStart(), 2.0);
    EXPECT_DOUBLE_EQ(v.scene.rangeEnd(), 4.0);
    // 2 m hold 200 spacings of 1 cm and, with the traces at both ends, 201 traces. The page of 300
    // has room for them all, so none is thinned out and the image ends before the area does.
    EXPECT_NEAR(v.scene.dataImage().max.x, 201.0, 1.0) << "the traces from 2 to 4 m";
    EXPECT_EQ(v.scene.metersToPixels(2.0), 0);
    EXPECT_DOUBLE_EQ(bar->currentRange().first, 2.0);

    // Loaded again, the view opens on the range the project data kept.
    v.scene.loadData();
    EXPECT_DOUBLE_EQ(v.scene.rangeStart(), 2.0);
    EXPECT_DOUBLE_EQ(v.scene.rangeEnd(), 4.0);
    EXPECT_DOUBLE_EQ(bar->currentRange().first, 2.0);

    // A kept range over the whole swath shows a thinned page. The bar still
    // shows a thumb the user can drag: a page of thinned traces is not the
    // whole swath at one trace a pixel.
    review.data()->setPositionRange(tMin, channel->tMax());
    v.scene.loadData();
    EXPECT_DOUBLE_EQ(v.scene.rangeStart(), tMin);
    // One more pixel of width makes the page 301 traces, and the range shrinks from the whole
    // swath to about 3 m. The wait lets the resize events run before the range is read.
    v.view.resize(349, 600);
    QTest::qWait(50);
    const double shown = v.scene.rangeEnd() - v.scene.rangeStart();
    EXPECT_NEAR(shown, channel->sweepSize() * 301, 0.05) << "one trace a pixel after the resize";
    // Finds the thumb by its colour along row 9, the middle of the 18 pixel high strip, and
    // returns its columns from left to right, or nothing when no thumb is drawn.
    const auto thumbPixels = [&] {
        const QImage frame = v.grab();
        std::vector<int> xs;
        for (int x = 0; x < frame.width(); ++x)
            if (v.at(frame, x, 9) == QColor(127, 183, 254))
                xs.push_back(x);
        return xs;
    };
    const std::vector<int> thumb = thumbPixels();
    ASSERT_FALSE(thumb.empty()) << "no thumb in the scroll-bar strip";
    const int grip = (thumb.front() + thumb.back()) / 2;
    // Connected only here, as the steps above call onRangeChanged() directly. From now on the drag
    // of the thumb itself has to move the view.
    QObject::connect(bar, &Scrollbar::rangeChanged, &v.scene, &CoreRT::SceneBScan::onRangeChanged);
    const double startBefore = v.scene.rangeStart();
    // Drags towards the side with more room, so the thumb is not stopped by the end of the bar.
    // 100 of 301 pixels over the swath of about 6 m is close to 2 m, well above the 1 m asked for
    // below.
    const int towards = grip < 150 ? 100 : -100;
    v.move(grip, 9);
    v.press(grip, 9);
    v.move(grip + towards / 2, 9, Qt::LeftButton);
    v.move(grip + towards, 9, Qt::LeftButton);
    v.release(grip + towards, 9);
    EXPECT_GT(std::abs(v.scene.rangeStart() - startBefore), 1.0) << "dragged by a third of the bar";
    EXPECT_NEAR(v.scene.rangeEnd() - v.scene.rangeStart(), shown, 0.05);
    const std::vector<int> moved = thumbPixels();
    ASSERT_FALSE(moved.empty());
    // The thumb must stay under the pointer: its centre moves by the same 100 pixels, give or take
    // the rounding of its edges.
    EXPECT_NEAR((moved.front() + moved.back()) / 2, grip + towards, 4);
}

TEST(BScanLive, FollowsTheNewestDataUntilTheScrollBarIsDraggedAwayAndScrollsBothViews)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display";
    CoreRT::GraphicResources::init(GPR_FONT_DIR);
    LiveSurvey survey;
    ASSERT_TRUE(survey.start(600.0, 0, true));
    // 1500 traces are about 15 m, more than either view's page, so both ranges start away from the
    // beginning of the data.
    ASSERT_TRUE(survey.waitForSweeps(1500));

    // The acquisition window's shallow and deep views, each scroll bar
    // scrolling both; the deep one narrower (pages of 652).
    BScanView shallow(survey.project.get(), 1000, 600);
    BScanView deep(survey.project.get(), 700, 400, LiveSurvey::kDeepChannel);
    Scrollbar* shallowBar = addScrollbar(shallow);
    Scrollbar* deepBar = addScrollbar(deep);
    // Makes four connections, so a range sent by either bar reaches both scenes, the bar's own
    // included.
    for (Scrollbar* bar : {shallowBar, deepBar})
        for (CoreRT::SceneBScan* scene : {&shallow.scene, &deep.scene})
            QObject::connect(bar, &Scrollbar::rangeChanged, scene, &CoreRT::SceneBScan::onRangeChanged);
    ASSERT_TRUE(shallow.show());
    ASSERT_TRUE(deep.show());
    shallow.scene.onBeginAcquisition();
    deep.scene.onBeginAcquisition();
    auto tickBoth = [&] {
        shallow.tick();
        deep.tick();
    };
    tickBoth();
    tickBoth();
    // 952 traces 1 cm apart are 9.52 m; the deep view's 700 - 48 = 652 are 6.52 m.
    EXPECT_NEAR(shallow.scene.rangeEnd() - shallow.scene.rangeStart(), 9.52, 0.02) << "a page of 952 traces";
    EXPECT_NEAR(deep.scene.rangeEnd() - deep.scene.rangeStart(), 6.52, 0.02);
    for (BScanView* v : {&shallow, &deep})
        EXPECT_DOUBLE_EQ(v->scene.rangeEnd(), v->scene.dataEnd()) << "following";
    EXPECT_FALSE(shallowBar->isManualPosition());

    // Many traces between two ticks (the thumb would jump by more than its
    // end margin) still follow.
    int count = survey.sweeps();
    ASSERT_TRUE(survey.waitForSweeps(count + 120));
    tickBoth();
    EXPECT_DOUBLE_EQ(shallow.scene.rangeEnd(), shallow.scene.dataEnd());
    EXPECT_FALSE(shallowBar->isManualPosition());

    // Grab the shallow thumb and drag it 300 pixels to the left, holding it.
    const QPair<double, double> full = shallowBar->range();
    // Scales the thumb's position from metres to the strip's 952 pixels. With data from 0 to 20 m
    // and the thumb at 15 m, it is pressed at 714.
    const int thumb = static_cast<int>(std::round((shallowBar->rangePosition() - full.first) /
                                                  (full.second - full.first) * 952.0));
    shallow.press(thumb, 9);
    ASSERT_TRUE(shallowBar->isDragging());
    shallow.move(thumb - 300, 9, Qt::LeftButton);
    // Read while the button is still down. The move shifts the thumb but not yet the view, so this
    // is still the range from before the drag.
    const double heldStart = shallow.scene.rangeStart();
    const double heldEnd = shallow.scene.rangeEnd();
    count = survey.sweeps();
    ASSERT_TRUE(survey.waitForSweeps(count + 60));
    tickBoth();
    EXPECT_DOUBLE_EQ(shallow.scene.rangeStart(), heldStart) << "a dragged bar keeps the view";
    EXPECT_DOUBLE_EQ(shallow.scene.rangeEnd(), heldEnd);
    // Shows that new traces did arrive while the bar was held; without this the unchanged range
    // would prove nothing.
    EXPECT_GT(shallow.scene.dataEnd(), heldEnd);
    EXPECT_DOUBLE_EQ(deep.scene.rangeEnd(), deep.scene.dataEnd()) << "the other view still follows";

    // The release scrolls both views to the thumb's range.
    shallow.release(thumb - 300, 9);
    EXPECT_FALSE(shallowBar->isDragging());
    const double start = shallow.scene.rangeStart();
    const double end = shallow.scene.rangeEnd();
    EXPECT_NEAR(end - start, heldEnd - heldStart, 1e-6) << "the width is kept";
    // The bar stands for at least 15 m on 952 pixels, so 300 pixels are more than 4.7 m and a
    // limit of 1 m leaves ample room.
    EXPECT_LT(end, heldEnd - 1.0);
    EXPECT_DOUBLE_EQ(deep.scene.rangeStart(), start);
    EXPECT_DOUBLE_EQ(deep.scene.rangeEnd(), end);
    EXPECT_DOUBLE_EQ(deepBar->currentRange().first, start);
    // The deep view's page thins the 952 traces to every second one; its
    // positions follow the picture.
    EXPECT_NEAR(deep.scene.metersToPixels(end), deep.scene.dataImage().max.x, 2.0);
    EXPECT_NEAR(shallow.scene.metersToPixels(end), shallow.scene.dataImage().max.x, 2.0);

    // Moved away from the end, neither view follows the new data.
    count = survey.sweeps();
    ASSERT_TRUE(survey.waitForSweeps(count + 60));
    tickBoth();
    for (BScanView* v : {&shallow, &deep}) {
        EXPECT_DOUBLE_EQ(v->scene.rangeStart(), start);
        EXPECT_DOUBLE_EQ(v->scene.rangeEnd(), end);
        EXPECT_GT(v->scene.dataEnd(), end);
        // The picture is still that range's.
        const CoreRT::Scan::Field* page = v->scene.getData()->data();
        // Cells are indexed by sample, then trace, so these are the first and last traces of the
        // page. The end has the wider tolerance because the deep view's traces are 2 cm apart and
        // its last one can fall short of the range's end.
        EXPECT_NEAR(page->cellAt(0, 0).position.x, start, 0.015);
        EXPECT_NEAR(page->cellAt(0, page->secondSize() - 1).position.x, end, 0.025);
    }
    survey.stop();
}

TEST(BScanThreads, LoadingAndPaintingOnTwoThreads)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display";
    CoreRT::GraphicResources::init(GPR_FONT_DIR);
    LiveSurvey survey;
    ASSERT_TRUE(survey.start(1000.0, 0));
    ASSERT_TRUE(survey.waitForSweeps(200));

    // The closing and loading threads of the windows touch no Qt item: the
    // scene has none.
    BScanView v(survey.project.get(), 640, 480);
    ASSERT_TRUE(v.show());
    v.scene.onBeginAcquisition();
    // Both are atomic because two threads use them: the test sets `done` and the loader reads it,
    // while the loader counts `rounds` and the paint loop waits on them.
    std::atomic<bool> done(false);
    std::atomic<int> rounds(0);
    std::thread loader([&] {
        while (!done) {
            v.scene.updatePositionRange(0.0, 0.0);
            v.scene.updateData(true);
            // Every eighth round, first at 7 and then at 15, adds a full load to the updates, so
            // loads also fall between and during paints.
            if (rounds % 8 == 7)
                v.scene.loadData();
            ++rounds;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // Runs until there have been at least 40 paints and 40 loads, however slow either thread is.
    // Keep fatal assertions out of the stretch before join(): an early return would destroy a
    // running std::thread, which ends the whole program.
    for (int i = 0; i < 40 || rounds < 40; ++i) {
        v.grab();
        v.move(100 + i, 300);
        QTest::qWait(1);
    }
    done = true;
    // The loader holds references to the view and the counters, so it has to end before the survey
    // stops and these locals go away.
    loader.join();
    survey.stop();
    // With the loader gone, one tick on this thread must bring the view to the newest data again,
    // whichever call came last.
    v.tick();
    EXPECT_FALSE(v.scene.dataImage().isEmpty());
    EXPECT_DOUBLE_EQ(v.scene.rangeEnd(), v.scene.dataEnd());
}
