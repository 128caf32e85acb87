// The scene base on a real view: identifiers, keyboard commands, the paint
// order under the scene lock, panning and zooming by the pointer, fitting,
// the touch-button layout, the forwards to the scan renderer and the
// ownership of named items. Needs an X display (xvfb-run); skipped otherwise.
#include <TestSupport/GLTest.h>

#include <CoreRT/CartesianAxes.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/Scan.h>
#include <CoreRT/Scene.h>
#include <CoreRT/TouchButton.h>

#include <Framework/Cad/CadEngine.h>
#include <Framework/Cad/CadTool.h>
#include <Framework/Cad/CadToolPoint.h>
#include <Framework/Objects/VObjectManager.h>
#include <Framework/OpenGL/Camera.h>
#include <Framework/OpenGL/Renderer.h>
#include <Framework/QtFwk/GLGraphicsView.h>

#include <QApplication>
#include <QGLWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QtTest/QTest>

#include <future>
#include <string>
#include <vector>

using glm::dvec2;
using glm::dvec3;

namespace {

// A renderer that records what the scene asks of it.
class RecordingScan : public CoreRT::Scan {
public:
    void draw(OpenGL::Renderer*) override {}
    void clear() override
    {
        // Counts the call and still runs the base, so the tests can tell how often the scene
        // clears while the renderer behaves as usual.
        ++clears;
        Scan::clear();
    }
    void setContrast(float factor) override
    {
        lastContrast = factor;
        Scan::setContrast(factor);
    }
    int clears = 0;
    float lastContrast = 0.0f;

protected:
    void updateData() override {}
};

// A concrete scene whose paint hooks only log their names. It also opens protected parts of the
// base (widget layout, zoom and contrast slots) to the tests and supplies the RecordingScan that
// the base forwards to.
class TestScene : public CoreRT::Scene {
public:
    explicit TestScene(QtFwk::GLGraphicsView* view) : Scene(view) {}
    // The renderer was made by this class, so it is freed here; for a scene that was never
    // initialised the pointer is null and the delete does nothing.
    ~TestScene() override { delete _data; }

    SceneType getType() const override { return BScan; }
    void postInitialization() override
    {
        Scene::postInitialization();
        // Keeps the existing renderer, and the values it recorded, if initialisation runs again.
        if (!_data)
            _data = new RecordingScan;
    }
    void fitToContents() override { ++fits; }
    void drawGrid() override { record("grid"); }
    void drawData() override { record("data"); }
    void drawMarkers() override { record("markers"); }
    void drawTargets() override { record("targets"); }

    // Called by the four paint hooks, so it runs in the middle of a paint. It logs the step, then
    // checks from a second thread whether the lock is taken.
    void record(const char* step)
    {
        order.push_back(step);
        // The paint holds the scene lock: another thread cannot take it.
        const bool free = std::async(std::launch::async, [this] {
                              // The attempt has to come from another thread: the painting thread
                              // asking for a lock it already holds would prove nothing. The get()
                              // below waits for the answer, so the paint cannot move on before the
                              // attempt is over.
                              if (!_lock.try_lock())
                                  return false;
                              // A lock taken by the probe is given back at once by the same
                              // thread; otherwise the next paint would wait for it forever.
                              _lock.unlock();
                              return true;
                          }).get();
        // The flag is only ever lowered, so one step painted without the lock in any frame still
        // shows at the end of the test. It starts as true, so it means something only once a step
        // has been recorded.
        if (free)
            lockHeld = false;
    }
    // Null until postInitialization has run; the cast relies on _data holding the RecordingScan
    // made there.
    RecordingScan* scan() const { return static_cast<RecordingScan*>(_data); }
    void layout(const QRectF& rect) { adjustWidgets(rect); }
    void zoomBy(double v) { updateZoom(v); }
    void contrastBy(double v) { updateContrast(v); }

    std::vector<std::string> order;
    bool lockHeld = true;
    int fits = 0;
};

// The fixture shares its name with the class under test, so the tests spell the latter
// CoreRT::Scene.
class Scene : public TestSupport::GLTest {
protected:
    // Shows the scene and returns once it has painted, or after the wait runs out. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void show(QtFwk::GLGraphicsView& view, TestScene& scene, int width = 320, int height = 240)
    {
        view.resize(width, height);
        view.setScene(&scene);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Waits at most 100 x 10 ms for the first paint, which is noticed by the steps it logs.
        for (int i = 0; i < 100 && scene.order.empty(); ++i)
            QTest::qWait(10);
        view.activateWindow();
        view.setFocus();
        QTest::qWait(20);
    }

    // Delivers the event synchronously, so its effect can be checked on the next line. `button` is
    // the one that changed and `buttons` those held afterwards: left and left for a press, none
    // and left for a drag, left and none for a release.
    void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

}  // namespace

TEST_F(Scene, IdentifiersCountUpAcrossScenes)
{
    QtFwk::GLGraphicsView view;
    // Asking for the next identifier does not use it up. It is read first because the counter is
    // shared by all scenes, so absolute values would depend on the tests run before.
    const unsigned int next = CoreRT::Scene::nextID();
    TestScene a(&view);
    TestScene b(&view);
    EXPECT_EQ(a.getID(), next);
    EXPECT_EQ(b.getID(), next + 1);
    EXPECT_EQ(CoreRT::Scene::nextID(), next + 2);
    EXPECT_EQ(a.getChannel(), 0);
    EXPECT_EQ(a.getArray(), 0);
    EXPECT_EQ(a.getTargetMode(), 0u);
    EXPECT_EQ(a.project(), nullptr);
    // The renderer comes with initialisation, which has not happened for a scene that was never
    // shown.
    EXPECT_EQ(a.getData(), nullptr);
}

TEST_F(Scene, PaintsInOrderUnderTheLockWithoutAProject)
{
    QtFwk::GLGraphicsView view;
    TestScene scene(&view);
    show(view, scene);
    ASSERT_GE(scene.order.size(), 4u);
    // Each paint logs four steps and the window may have painted more than once, so only the last
    // four are compared. The size check before this keeps end() - 4 inside the vector.
    const std::vector<std::string> frame(scene.order.end() - 4, scene.order.end());
    EXPECT_EQ(frame, (std::vector<std::string>{"grid", "data", "markers", "targets"}));
    EXPECT_TRUE(scene.lockHeld);

    // The background gradient of every view.
    view.viewport()->repaint();
    const QImage shot = view.glWidget()->grabFrameBuffer();
    // Image rows count from the top: row 1 is the upper edge of the 240-pixel view and row 238 the
    // lower one.
    EXPECT_NEAR(QColor(shot.pixel(300, 1)).blue(), 239, 3);
    EXPECT_NEAR(QColor(shot.pixel(300, 238)).red(), 111, 3);
}

TEST_F(Scene, SpaceFitsAndWTogglesTheWireframe)
{
    QtFwk::GLGraphicsView view;
    TestScene scene(&view);
    show(view, scene);
    QTest::keyClick(view.viewport(), Qt::Key_Space);
    EXPECT_EQ(scene.fits, 1) << "the derived scene's fit runs";
    EXPECT_FALSE(scene.isWireframe());
    QTest::keyClick(view.viewport(), Qt::Key_W);
    EXPECT_TRUE(scene.isWireframe());
    QTest::keyClick(view.viewport(), Qt::Key_W);
    EXPECT_FALSE(scene.isWireframe());
}

TEST_F(Scene, DraggingPansAndTheWheelZoomsAboutThePointer)
{
    QtFwk::GLGraphicsView view;
    TestScene scene(&view);
    show(view, scene);
    OpenGL::Renderer* r = scene.renderer();
    // Two pixels to a world unit, which turns the pixel distances of the drag below into halves.
    r->setZoom(2.0);
    scene.camera()->lookAt(dvec3(100, 50, 4), dvec3(100, 50, 0), dvec3(0, 1, 0));
    view.viewport()->repaint();

    // A drag of 10 pixels right and 6 down moves the view by 5 and 3 world units.
    QWidget* vp = view.viewport();
    send(vp, QEvent::MouseButtonPress, QPoint(60, 40), Qt::LeftButton, Qt::LeftButton);
    send(vp, QEvent::MouseMove, QPoint(70, 46), Qt::NoButton, Qt::LeftButton);
    send(vp, QEvent::MouseButtonRelease, QPoint(70, 46), Qt::LeftButton, Qt::NoButton);
    // The content follows the pointer, so the target goes the other way: 100 - 10 / 2 = 95. Window
    // y grows downwards and world y upwards, hence 50 + 6 / 2 = 53.
    EXPECT_NEAR(scene.camera()->target().x, 95.0, 1e-9);
    EXPECT_NEAR(scene.camera()->target().y, 53.0, 1e-9);

    // A move without a button does not pan.
    send(vp, QEvent::MouseMove, QPoint(90, 90), Qt::NoButton, Qt::NoButton);
    EXPECT_NEAR(scene.camera()->target().x, 95.0, 1e-9);

    // The world point under the pointer stays where it is.
    view.viewport()->repaint();
    // Read after a repaint, so that the conversion reflects the panned camera.
    const dvec2 before = r->convertWindowTo2D(200, 100, true);
    QWheelEvent wheel(QPointF(200, 100), vp->mapToGlobal(QPoint(200, 100)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &wheel);
    // An angle delta of 120 is one wheel notch and zooms by 1.25: 2.0 x 1.25 = 2.5.
    EXPECT_DOUBLE_EQ(r->zoom(), 2.5);
    view.viewport()->repaint();
    const dvec2 after = r->convertWindowTo2D(200, 100, true);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
}

TEST_F(Scene, AnActiveCadToolTakesThePointerInsteadOfThePan)
{
    QtFwk::GLGraphicsView view;
    TestScene scene(&view);
    show(view, scene);
    CadEngine* cad = scene.getCadEngine();
    ASSERT_TRUE(cad->activateTool(static_cast<int>(cad->addTool(new CadToolPoint))));
    const dvec3 target = scene.camera()->target();

    QWidget* vp = view.viewport();
    send(vp, QEvent::MouseButtonPress, QPoint(60, 40), Qt::LeftButton, Qt::LeftButton);
    send(vp, QEvent::MouseMove, QPoint(80, 50), Qt::NoButton, Qt::LeftButton);
    send(vp, QEvent::MouseButtonRelease, QPoint(80, 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(scene.camera()->target(), target) << "no pan while a tool draws";
    // A press and release on one spot is a click. The drag before it must leave no point behind,
    // as the count below is 1 after both.
    send(vp, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    send(vp, QEvent::MouseButtonRelease, QPoint(100, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(cad->tool()->pointCount(), 1) << "the tool took the click";
    // Confirming turns the drawn point into an object of the scene's own manager.
    EXPECT_TRUE(cad->tool()->confirm());
    EXPECT_EQ(scene.getObjectManager()->objectCount(), 1u);
}

TEST_F(Scene, FitsBoxesAndKnowsTheWorldItShows)
{
    QtFwk::GLGraphicsView view;
    TestScene scene(&view);
    show(view, scene);
    scene.fitToBox(glm::box3(dvec3(10, 20, 0), dvec3(30, 30, 0)));
    // The middle of the box: (10 + 30) / 2 = 20 and (20 + 30) / 2 = 25.
    EXPECT_EQ(scene.camera()->target(), dvec3(20, 25, 0));
    view.viewport()->repaint();
    const glm::box3 shown = scene.worldBox();
    // The box is 2:1 and the view 4:3, so the view shows more than the box. The edges are
    // therefore checked as bounds and only the centre as a value.
    EXPECT_LE(shown.min.x, 10.0 + 1e-9);
    EXPECT_GE(shown.max.x, 30.0 - 1e-9);
    EXPECT_NEAR(shown.center().x, 20.0, 1e-9);
    EXPECT_NEAR(shown.center().y, 25.0, 1e-9);

    // An empty box: the camera looks at the origin.
    scene.fitToBox(glm::box3());
    EXPECT_EQ(scene.camera()->target(), dvec3(0, 0, 0));
}

TEST_F(Scene, TouchButtonsFillColumnsAndRows)
{
    struct Case {
        int buttons;
        QRectF rect;
        int size;
        std::vector<QPointF> positions;
    };
    // Buttons fill a row from left to right before the next row starts, and they step by their
    // size plus 4: 68 for 64, 83 for 79, 100 for 96. A width of 400 thus holds 400 / 68 = 5 whole
    // columns, and ten buttons take two rows.
    const std::vector<Case> cases = {
        // Too high for 96: the size falls to 49 and is held at 64; five columns fit 400.
        {10, QRectF(0, 0, 400, 500), 64,
         {{0, 0}, {68, 0}, {136, 0}, {204, 0}, {272, 0}, {0, 68}, {68, 68}, {136, 68}, {204, 68}, {272, 68}}},
        // Narrower than one button: still one column.
        {1, QRectF(0, 0, 50, 500), 96, {{0, 0}}},
        // Room for all at full size; the strip starts at its own y.
        {3, QRectF(0, 10, 1000, 1000), 96, {{0, 10}, {100, 10}, {200, 10}}},
        // Between the bounds: 400 / 484 x 96 = 79.
        {5, QRectF(0, 0, 100, 400), 79, {{0, 0}, {0, 83}, {0, 166}, {0, 249}, {0, 332}}},
    };
    for (const Case& c : cases) {
        QtFwk::GLGraphicsView view;
        TestScene scene(&view);
        std::vector<CoreRT::TouchButton*> buttons;
        for (int i = 0; i < c.buttons; ++i) {
            buttons.push_back(new CoreRT::TouchButton(96, false, 1.0));
            scene.addGraphicsItem("Button" + std::to_string(i), buttons.back());
        }
        // The strip is passed in directly, so the view needs neither showing nor a matching size.
        scene.layout(c.rect);
        for (int i = 0; i < c.buttons; ++i) {
            EXPECT_EQ(buttons[i]->size(), c.size) << c.buttons << " buttons, button " << i;
            EXPECT_EQ(buttons[i]->pos(), c.positions[i]) << c.buttons << " buttons, button " << i;
        }
    }
}

TEST_F(Scene, ZoomAndContrastSlotsAndTheRendererForwards)
{
    QtFwk::GLGraphicsView view;
    TestScene scene(&view);
    // Before initialisation there is no renderer to forward to.
    scene.setContrastRange(-1, 1);
    scene.clearData();
    // These three calls pass by not touching the missing renderer; nothing they set is checked
    // later.
    scene.contrastBy(1.0);
    show(view, scene);
    ASSERT_NE(scene.scan(), nullptr);

    OpenGL::Renderer* r = scene.renderer();
    r->setZoom(1.0);
    scene.zoomBy(0.0);
    // Zero counts as zooming out, by a factor of 0.8. The 3.0 below is one step in, 0.8 x 1.25 =
    // 1.0: the sign matters, not the size.
    EXPECT_DOUBLE_EQ(r->zoom(), 0.8) << "only a positive value zooms in";
    scene.zoomBy(3.0);
    EXPECT_DOUBLE_EQ(r->zoom(), 1.0);

    scene.setContrastRange(-2.0, 4.0);
    scene.contrastBy(0.0);
    // Zero widens the range by 1.25, from -2 and 4 to -2.5 and 5; a positive value passes 0.8 and
    // narrows it.
    EXPECT_FLOAT_EQ(scene.scan()->lastContrast, 1.25f);
    EXPECT_FLOAT_EQ(scene.scan()->minContrast(), -2.5f);
    EXPECT_FLOAT_EQ(scene.scan()->maxContrast(), 5.0f);
    scene.contrastBy(2.0);
    EXPECT_FLOAT_EQ(scene.scan()->lastContrast, 0.8f);

    // A data type brings its own contrast range and clears the data.
    const int clears = scene.scan()->clears;
    scene.setDataType(DataManager::ProcessedData);
    // The expected range comes from the shared table, so the test holds when the table's numbers
    // change.
    const CoreRT::ViewParameters range = CoreRT::GraphicResources::viewParameters[DataManager::ProcessedData];
    EXPECT_FLOAT_EQ(scene.scan()->minContrast(), static_cast<float>(range.minimum));
    EXPECT_FLOAT_EQ(scene.scan()->maxContrast(), static_cast<float>(range.maximum));
    EXPECT_EQ(scene.scan()->getDataType(), DataManager::ProcessedData);
    EXPECT_EQ(scene.scan()->clears, clears + 1);

    scene.setChannel(3);
    scene.setArray(2);
    EXPECT_EQ(scene.getChannel(), 3);
    EXPECT_EQ(scene.getArray(), 2);
    // One clear for the data type, one for the channel and one for the array, counted from the
    // value saved above.
    EXPECT_EQ(scene.scan()->clears, clears + 3);

    scene.onBeginAcquisition();
    EXPECT_TRUE(scene.isAcquiring());
    scene.onEndAcquisition();
    EXPECT_FALSE(scene.isAcquiring());

    scene.setGridVisible(true);
    EXPECT_TRUE(scene.axes()->isGridXYEnabled());
    scene.beginTargetMode(2);
    EXPECT_EQ(scene.getTargetMode(), 2u);
    scene.endTargetMode();
    EXPECT_EQ(scene.getTargetMode(), 0u);
}

TEST_F(Scene, NamedItemsBelongToTheScene)
{
    // A QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching freed memory. Both are declared outside the block to outlive the scene.
    QPointer<CoreRT::TouchButton> first = new CoreRT::TouchButton(96, false, 1.0);
    QPointer<CoreRT::TouchButton> second = new CoreRT::TouchButton(96, false, 1.0);
    {
        QtFwk::GLGraphicsView view;
        // Declared after the view and so destroyed before it, at the end of the block.
        TestScene scene(&view);
        scene.addGraphicsItem("ZoomButton", first);
        // The name now leads to the second button; the first can no longer be looked up but is
        // still deleted with the scene.
        scene.addGraphicsItem("ZoomButton", second);
        EXPECT_EQ(scene.graphicsItem("ZoomButton"), second.data());
        EXPECT_EQ(scene.graphicsItem("Other"), nullptr);
        EXPECT_EQ(first->scene(), &scene) << "a replaced item stays in the scene";
        scene.addGraphicsItem("Null", nullptr);
        EXPECT_EQ(scene.graphicsItem("Null"), nullptr);
    }
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}
