// What the B-scan scene draws over its image and how it answers clicks,
// read back from real views of the survey the simulated unit recorded: the
// depth band, the cart's cursor, the cross-hair, markers collected, picked,
// moved and removed through the pointer, targets, tooltips and the touch
// buttons in target mode.
#include "BScanSupport.h"

#include <CoreRT/Application.h>
#include <CoreRT/CoordinateConverter.h>
#include <CoreRT/MarkerManager.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/Tooltip.h>
#include <CoreRT/TouchButton.h>

#include <QSignalSpy>

#include <algorithm>
#include <vector>

using bscan::BScanView;
using bscan::LiveSurvey;
using CoreRT::Marker;
using CoreRT::MarkerManager;
using CoreRT::SceneBScan;
using CoreRT::TargetManager;

// Colours in failure messages (found by argument-dependent lookup).
std::ostream& operator<<(std::ostream& os, const QColor& c)
{
    return os << "(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
}

namespace {

class BScanOverlays : public bscan::RecordedTest {
protected:
    void TearDown() override
    {
        MarkerManager::clearMarkers();
        TargetManager::reset();
        if (CoreRT::Application::_sharedThis)
            CoreRT::Application::_sharedThis->localeSettings().resetToDefaults();
        if (_survey && _ready)
            _survey->project->data()->setDepthRange(0.0, 2.0);
        bscan::RecordedTest::TearDown();
    }
};

// Colour a over b with alpha t.
QColor over(const QColor& a, double t, const QColor& b)
{
    return QColor(int(a.red() * t + b.red() * (1 - t) + 0.5), int(a.green() * t + b.green() * (1 - t) + 0.5),
                  int(a.blue() * t + b.blue() * (1 - t) + 0.5));
}

bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

bool white(const QColor& c) { return c.red() > 250 && c.green() > 250 && c.blue() > 250; }

// Whether a line lies on row y (or the row below: a line on a pixel edge
// may fall on either).
bool whiteRow(BScanView& v, const QImage& picture, int x, int y)
{
    return white(v.at(picture, x, y)) || white(v.at(picture, x, y - 1));
}

bool whiteColumn(BScanView& v, const QImage& picture, int x, int y)
{
    return white(v.at(picture, x, y)) || white(v.at(picture, x - 1, y));
}

std::vector<CoreRT::Tooltip*> tooltips(const SceneBScan& scene)
{
    std::vector<CoreRT::Tooltip*> found;
    for (QGraphicsItem* item : scene.items())
        if (item->type() == CoreRT::Scene::TooltipItemType)
            found.push_back(static_cast<CoreRT::Tooltip*>(item));
    return found;
}

}  // namespace

TEST_F(BScanOverlays, TheDepthBandDarkensWhatLiesOutsideIt)
{
    LiveSurvey& survey = recorded();
    ASSERT_TRUE(_ready);
    CoreRT::ProjectData* data = survey.project->data();
    BScanView v(survey.project.get(), 1000, 600);
    ASSERT_TRUE(v.show());
    v.tick();
    v.tick();
    // The image: y 304 (2 m) to 560 (0 m), 128 pixels a metre.
    data->setDepthRange(0.0, 2.0);
    const QImage all = v.grab();

    data->setDepthRange(0.5, 1.0);
    const QImage band = v.grab();
    const double shade = 1.0 - 80.0 / 255.0;
    for (int y : {380, 520}) {
        const QColor before = v.at(all, 300, y);
        EXPECT_PRED3(near, v.at(band, 300, y), over(QColor(0, 0, 0), 1.0 - shade, before), 2) << "y " << y;
    }
    EXPECT_EQ(v.at(band, 300, 460), v.at(all, 300, 460)) << "inside the band";
    const int deepEdge = 432;  // 1 m
    EXPECT_GT(std::max(v.at(band, 300, deepEdge).green(), v.at(band, 300, deepEdge - 1).green()),
              v.at(all, 300, deepEdge).green() * shade + 20)
        << "a green line at the band's deep edge";

    // A single depth: one green line 4 pixels wide, nothing darkened.
    data->setDepthRange(1.0, 1.0);
    const QImage line = v.grab();
    EXPECT_EQ(v.at(line, 300, 380), v.at(all, 300, 380));
    EXPECT_EQ(v.at(line, 300, 520), v.at(all, 300, 520));
    int greener = 0;
    for (int y = deepEdge - 4; y <= deepEdge + 4; ++y)
        if (v.at(line, 300, y).green() > v.at(all, 300, y).green() + 10)
            ++greener;
    EXPECT_EQ(greener, 4);
}

TEST_F(BScanOverlays, TheCartsCursorAndTheCrossHair)
{
    LiveSurvey& survey = recorded();
    ASSERT_TRUE(_ready);
    BScanView v(survey.project.get(), 1000, 600);
    ASSERT_TRUE(v.show());
    ASSERT_TRUE(v.scene.hasFocus());
    v.scene.onBeginAcquisition();
    v.tick();
    v.tick();

    // The cart stands at the last trace: a yellow line from the area's
    // bottom to the top.
    const int cart = v.scene.metersToPixels(survey.project->getCursorValue());
    EXPECT_NEAR(cart, 600, 2);
    QImage picture = v.grab();
    for (int y : {320, 500, 590}) {
        const QColor c = v.at(picture, cart, y).red() > 200 ? v.at(picture, cart, y) : v.at(picture, cart - 1, y);
        EXPECT_GT(c.red(), 200) << "y " << y;
        EXPECT_GT(c.green(), 200) << "y " << y;
        EXPECT_LT(c.blue(), 80) << "y " << y;
    }
    v.scene.onEndAcquisition();
    picture = v.grab();
    EXPECT_FALSE(v.at(picture, cart, 580).blue() < 80 && v.at(picture, cart - 1, 580).blue() < 80)
        << "no cursor after the acquisition";

    // Over the image: a solid white cross-hair through the pointer.
    v.move(200, 400);
    picture = v.grab();
    EXPECT_TRUE(whiteRow(v, picture, 800, 400));
    EXPECT_TRUE(whiteRow(v, picture, 980, 400)) << "across the depth strip";
    EXPECT_TRUE(whiteColumn(v, picture, 200, 500));
    EXPECT_TRUE(whiteColumn(v, picture, 200, 590)) << "across the distance strip";

    // Right of the image (no data there): dotted.
    v.move(800, 450);
    picture = v.grab();
    int lit = 0;
    for (int x = 610; x < 930; ++x)
        if (whiteRow(v, picture, x, 450))
            ++lit;
    EXPECT_GT(lit, 20);
    EXPECT_LT(lit, 100) << "one pixel in eight";

    // Over a strip: none.
    v.move(975, 400);
    picture = v.grab();
    EXPECT_FALSE(whiteRow(v, picture, 800, 400));
    EXPECT_FALSE(whiteColumn(v, picture, 975, 500));
}

TEST_F(BScanOverlays, MarkersAreCollectedPickedMovedAndRemovedThroughThePointer)
{
    LiveSurvey& survey = recorded();
    ASSERT_TRUE(_ready);
    CoreRT::ProjectAcquisition* project = survey.project.get();
    TargetManager::ProjectQueries queries;
    queries.propagationVelocity = [project] { return project->data()->propagationVelocity(); };
    queries.currentSwath = [project] { return project->currentTrackID(); };
    TargetManager::setProject(project, queries);
    MarkerManager::clearMarkers();
    BScanView v(survey.project.get(), 1000, 600);
    ASSERT_TRUE(v.show());
    v.tick();
    v.tick();
    MarkerManager::setMarkersColor(255, 160, 0);
    QSignalSpy collected(&v.scene, &SceneBScan::markerCollected);
    QSignalSpy failed(&v.scene, &SceneBScan::markerCollectionFailed);
    std::vector<Marker*> modified;
    std::vector<Marker*> removed;
    QObject::connect(&v.scene, &SceneBScan::markerModified, [&](Marker* m) { modified.push_back(m); });
    QObject::connect(&v.scene, &SceneBScan::markerRemoved, [&](Marker* m) { removed.push_back(m); });
    v.move(975, 300);  // the cross-hair out of the way
    const QImage plain = v.grab();

    // Collected where the pointer is released, at the scene's own position
    // and depth of that pixel.
    v.scene.beginTargetMode(CoreRT::Scene::CollectMarker);
    v.click(200, 400);
    v.move(975, 300);
    ASSERT_EQ(collected.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    ASSERT_EQ(MarkerManager::markers().size(), 1u);
    const Marker picked = MarkerManager::markers().front();
    EXPECT_EQ(picked.channel(), LiveSurvey::kChannel);
    EXPECT_EQ(picked.swath(), project->currentTrackID());
    EXPECT_DOUBLE_EQ(picked.tCoord(), v.scene.pixelsToMeters(200));
    EXPECT_DOUBLE_EQ(picked.depth(), 1.25);
    EXPECT_DOUBLE_EQ(picked.lCoord(), project->data()->getChannelYPosition(LiveSurvey::kChannel));
    double easting = 0.0;
    double northing = 0.0;
    ASSERT_TRUE(project->coordinateConverter()->getUTMCoords(picked.tCoord(), picked.lCoord(), easting, northing));
    EXPECT_DOUBLE_EQ(picked.x(), easting);
    EXPECT_DOUBLE_EQ(picked.y(), northing);
    EXPECT_DOUBLE_EQ(picked.propagationVelocity().asM_S(), 1e8);

    // Drawn there in the marker colour at a quarter's alpha.
    QImage picture = v.grab();
    EXPECT_PRED3(near, v.at(picture, 200, 400), over(QColor(255, 160, 0), 0.25, v.at(plain, 200, 400)), 3);
    EXPECT_EQ(v.at(picture, 200, 410), v.at(plain, 200, 410));

    // Not on a strip.
    v.click(200, 580);
    EXPECT_EQ(collected.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(MarkerManager::markers().size(), 1u);
    v.scene.endTargetMode();

    // The window makes a target of it.
    CoreRT::Target* target = new CoreRT::Target;
    target->setName(L"Pipe 1");
    target->setColor(255, 0, 0);
    target->addMarkers(MarkerManager::markers());
    MarkerManager::clearMarkers();
    TargetManager::addTarget(target);
    ASSERT_EQ(TargetManager::targets().size(), 1u);
    Marker* held = target->markers().front();
    const double targetAlpha = 128.0 / 255.0;
    picture = v.grab();
    EXPECT_PRED3(near, v.at(picture, 200, 400), over(QColor(255, 0, 0), targetAlpha, v.at(plain, 200, 400)), 3);

    // A click on it shows what it is.
    v.click(201, 399);
    v.move(975, 300);
    std::vector<CoreRT::Tooltip*> shown = tooltips(v.scene);
    ASSERT_EQ(shown.size(), 1u);
    const QString text = shown.front()->text();
    EXPECT_TRUE(text.contains("\n\nTarget: Pipe 1\nX-UTM: " + QString::number(easting, 'f', 2) +
                              "\nY-UTM: " + QString::number(northing, 'f', 2) +
                              "\nPropagation Velocity: 10.0 cm/ns"))
        << text.toStdString();
    for (CoreRT::Tooltip* tooltip : shown)
        delete tooltip;

    // Picked in modify mode; the window moves it.
    v.scene.beginTargetMode(CoreRT::Scene::ModifyMarker);
    v.click(202, 401);
    v.move(975, 300);
    ASSERT_EQ(modified.size(), 1u);
    EXPECT_EQ(modified.front(), held);
    held->setCoords(v.scene.pixelsToMeters(300), held->lCoord(), v.scene.pixelsToDepth(450));
    picture = v.grab();
    EXPECT_PRED3(near, v.at(picture, 300, 450), over(QColor(255, 0, 0), targetAlpha, v.at(plain, 300, 450)), 3);
    EXPECT_EQ(v.at(picture, 200, 400), v.at(plain, 200, 400));

    // A miss picks nothing; in remove mode the window removes what was picked.
    v.scene.beginTargetMode(CoreRT::Scene::RemoveMarker);
    v.click(250, 450);
    EXPECT_TRUE(removed.empty());
    v.click(300, 450);
    v.move(975, 300);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed.front(), held);
    target->removeMarker(held);
    picture = v.grab();
    EXPECT_EQ(v.at(picture, 300, 450), v.at(plain, 300, 450));
    v.scene.endTargetMode();

    // A target marker in the data area right of the image: a quarter of the
    // alpha.
    Marker beyond(project->data()->propagationVelocity());
    beyond.setChannel(LiveSurvey::kChannel);
    beyond.setSwath(project->currentTrackID());
    beyond.setCoords(v.scene.pixelsToMeters(800), 0.0, v.scene.pixelsToDepth(450));
    target->addMarkers({beyond});
    picture = v.grab();
    EXPECT_PRED3(near, v.at(picture, 800, 450), over(QColor(255, 0, 0), targetAlpha / 4, v.at(plain, 800, 450)), 3);
}

TEST_F(BScanOverlays, AClickShowsDistanceAndDepthOrNoData)
{
    LiveSurvey& survey = recorded();
    ASSERT_TRUE(_ready);
    BScanView v(survey.project.get(), 1000, 600);
    ASSERT_TRUE(v.show());
    v.tick();
    v.tick();

    struct Case {
        int pressX, pressY, releaseX, releaseY;
        const char* text;  // null: no tooltip
        int screenX, screenY;
        bool left, top;
    };
    const Case cases[] = {
        // On the image, in metres: the scene's position and depth of the pixel.
        {200, 400, 200, 400, "Distance: %1m\nDepth: 1.25m", 200, 200, true, true},
        // A drag is no click.
        {300, 450, 320, 450, nullptr, 0, 0, true, true},
        // Right of the image.
        {800, 450, 800, 450, "No Data", 800, 150, true, true},
        // On a strip.
        {500, 580, 500, 580, nullptr, 0, 0, true, true},
        {975, 300, 975, 300, nullptr, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pressX) + ", " + std::to_string(c.pressY));
        v.move(c.pressX, c.pressY);
        v.press(c.pressX, c.pressY);
        v.move(c.releaseX, c.releaseY, Qt::LeftButton);
        v.release(c.releaseX, c.releaseY);
        EXPECT_EQ(v.scene.tooltipLocation(), glm::dvec2(c.pressX, c.pressY));
        const std::vector<CoreRT::Tooltip*> shown = tooltips(v.scene);
        if (!c.text) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        QString expected = QString::fromLatin1(c.text);
        if (expected.contains("%1"))
            expected = expected.arg(QString::number(v.scene.pixelsToMeters(c.pressX), 'f', 2));
        EXPECT_EQ(shown.front()->text(), expected);
        EXPECT_EQ(shown.front()->screenCoordinates(), glm::ivec2(c.screenX, c.screenY));
        EXPECT_EQ(shown.front()->isAlignedLeft(), c.left);
        EXPECT_EQ(shown.front()->isAlignedTop(), c.top);
        EXPECT_TRUE(shown.front()->isVisible());
    }

    // Feet and inches: the depth in the locale's depth unit, near the right
    // edge of a narrow view the box turns left.
    CoreRT::Application::_sharedThis->localeSettings().setDepthUnits(CoreRT::Distance::feet());
    BScanView narrow(survey.project.get(), 348, 600);
    ASSERT_TRUE(narrow.show());
    narrow.tick();
    narrow.tick();
    narrow.click(290, 400);
    const std::vector<CoreRT::Tooltip*> shown = tooltips(narrow.scene);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->text(),
              "Distance: " + QString::number(narrow.scene.pixelsToMeters(290), 'f', 2) + "m\nDepth: " +
                  QString::number(1.25 / 0.3048, 'f', 2) + "ft");
    EXPECT_FALSE(shown.front()->isAlignedLeft());
    EXPECT_TRUE(shown.front()->isVisible());
}

TEST_F(BScanOverlays, TargetModeHidesTheTouchButtons)
{
    LiveSurvey& survey = recorded();
    ASSERT_TRUE(_ready);
    BScanView v(survey.project.get(), 1000, 600);
    CoreRT::TouchButton* zoom = new CoreRT::TouchButton(96, true, 1.0);
    CoreRT::TouchButton* contrast = new CoreRT::TouchButton(96, true, 1.0);
    v.scene.addGraphicsItem("ZoomButton", zoom);
    v.scene.addGraphicsItem("ContrastButton", contrast);
    ASSERT_TRUE(v.show());
    v.tick();
    // One column along the left edge of the data area, from its top.
    EXPECT_EQ(zoom->pos(), QPointF(0, 40));
    EXPECT_EQ(contrast->pos(), QPointF(0, 140));

    v.scene.beginTargetMode(CoreRT::Scene::RemoveMarker);
    EXPECT_FALSE(zoom->isVisible());
    EXPECT_FALSE(contrast->isVisible());
    v.scene.endTargetMode();
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_TRUE(contrast->isVisible());
    EXPECT_EQ(v.scene.getTargetMode(), 0u);
}

TEST_F(BScanOverlays, AProjectSetAfterTheViewOpenedCollectsForThatProject)
{
    LiveSurvey& survey = recorded();
    ASSERT_TRUE(_ready);
    BScanView v(nullptr, 1000, 600);
    ASSERT_TRUE(v.show());
    MarkerManager::setMarkersColor(10, 20, 30);
    v.scene.setProject(survey.project.get());
    v.scene.setChannel(LiveSurvey::kChannel);
    v.tick();
    v.tick();
    v.scene.beginTargetMode(CoreRT::Scene::CollectMarker);
    v.click(100, 450);
    ASSERT_EQ(MarkerManager::markers().size(), 1u);
    EXPECT_EQ(MarkerManager::markers().front().swath(), survey.project->currentTrackID());
    const MarkerManager::Color colour = MarkerManager::markersColor();
    EXPECT_EQ(colour.red, 10) << "the operator's marker colour stays";
    EXPECT_EQ(colour.green, 20);
    EXPECT_EQ(colour.blue, 30);
}
