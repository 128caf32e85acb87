// The graphics view and scene on a real window: initialisation, resizing,
// keyboard commands and the pointer hooks.
#include <TestSupport/GLTest.h>

#include "Framework/Objects/VPolygon.h"
#include "Framework/OpenGL/Camera.h"
#include "Framework/OpenGL/FontTexture.h"
#include "Framework/OpenGL/Renderer.h"
#include "Framework/QtFwk/GLGraphicsScene.h"
#include "Framework/QtFwk/GLGraphicsView.h"
#include "Framework/QtFwk/GraphicsItem.h"
#include "Framework/QtFwk/UIMCommand.h"

#include <QApplication>
#include <QGLWidget>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

#include <utility>
#include <vector>

using glm::dvec2;

namespace {

// Scene that counts what the framework calls and keeps a snapshot of the pointer state at each
// hook, so tests can check the calls after the event loop has run. The overrides for sizes and
// pointer events only record.
class TestScene : public QtFwk::GLGraphicsScene {
public:
    explicit TestScene(QtFwk::GLGraphicsView* view) : GLGraphicsScene(view) {}

    void postInitialization() override
    {
        GLGraphicsScene::postInitialization();
        ++initializations;
        contextAtInit = QOpenGLContext::currentContext() != nullptr;
        // The result tells whether the key was still free; a key that is taken is refused.
        fitRegistered = userInteractionManager()->registerKeyboardCommand(
            QtFwk::UIMCommand("FitView", "Space", this, &TestScene::fitToContents));
        userInteractionManager()->registerKeyboardCommand(
            QtFwk::UIMCommand("WireFrame", "W", this, &TestScene::toggleWireframe));
    }
    // Virtual so that a command bound to this member pointer reaches an override in a derived
    // scene.
    virtual void fitToContents() { ++fits; }
    void toggleWireframe() { wireframe = !wireframe; }

    void resizeScene(int w, int h) override { sizes.push_back({w, h}); }
    void onMousePressed() override { record("press"); }
    void onMouseReleased() override { record("release"); }
    void onMouseMoved() override { record("move"); }
    void onMouseWheel() override { record("wheel"); }
    void onMouseDoubleClick() override { record("double"); }

    void drawBackground(QPainter* painter, const QRectF& rect) override
    {
        ++paints;
        paintViewport = renderer()->viewport();
        GLGraphicsScene::drawBackground(painter, rect);
    }

    // Values are copied, as the status they come from changes with the next event.
    struct Hook {
        std::string name;
        dvec2 pixel, world, window, previous;
        Qt::MouseButtons pressed, released;
        double zoom;
    };
    void record(const char* name)
    {
        const QtFwk::PointerStatus& s = pointerStatus();
        // The order must match the fields of Hook, as this fills them by position.
        hooks.push_back({name, pointerPixel(), pointerWorldPosition(), s.windowPosition, s.previousWindowPosition,
                         s.pressedButtons, s.releasedButtons, s.zoomFactor});
    }

    int initializations = 0;
    bool contextAtInit = false;
    bool fitRegistered = false;
    int fits = 0;
    bool wireframe = false;
    int paints = 0;
    glm::ivec4 paintViewport{0};
    std::vector<std::pair<int, int>> sizes;
    std::vector<Hook> hooks;
};

// Overrides the command's target without registering anything itself, which lets a test see
// whether the call goes through the virtual function.
class Derived : public TestScene {
public:
    using TestScene::TestScene;
    void fitToContents() override { ++derivedFits; }
    int derivedFits = 0;
};

// A 40 x 40 item at the top left that takes presses.
class Square : public QtFwk::GraphicsItem {
public:
    // In item coordinates; it also decides which presses Qt hands to the item.
    QRectF boundingRect() const override { return QRectF(0, 0, 40, 40); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override { p->fillRect(boundingRect(), Qt::red); }
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override
    {
        ++presses;
        GraphicsItem::mousePressEvent(e);
    }
    int presses = 0;
};

// Paints a gradient, a red quad (viewport pixels 100..150 x 20..60 from the
// bottom left) and a text, as the data scenes do.
class PaintingScene : public TestScene {
public:
    using TestScene::TestScene;
    void drawBackground(QPainter* painter, const QRectF&) override
    {
        ++paints;
        // Raw OpenGL has to stand between this and endNativePainting: Qt flushes its own drawing
        // first and restores its state afterwards, which the items painted later depend on.
        painter->beginNativePainting();
        OpenGL::Renderer* r = renderer();
        // The first colour ends up at the top of the window, the second at the bottom.
        r->setClearColor(OpenGL::Color::fromBytes(195, 205, 239), OpenGL::Color::fromBytes(111, 142, 215));
        r->clearBackground();
        r->setScreenSpaceProjection();
        r->setModelView(glm::dmat4(1.0));
        auto quad = VPolygon::New({{100, 20, 0}, {150, 20, 0}, {150, 60, 0}, {100, 60, 0}});
        quad->setColor(OpenGL::Color::red());
        quad->draw(r);
        if (font)
            r->addText({200, 100, 0}, "HH", OpenGL::Color::black(), true, font, 24.0, dvec2(0.0));
        r->drawText();
        painter->endNativePainting();
    }
    // Not owned; while null the text is left out.
    OpenGL::FontTexture* font = nullptr;
};

// Fixture with the two helpers the tests share: show brings a view up and waits for its first
// paint, send delivers mouse events straight to a widget.
class Scene : public TestSupport::GLTest {
protected:
    void show(QtFwk::GLGraphicsView& view, TestScene& scene)
    {
        view.resize(320, 240);
        view.setScene(&scene);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Exposure alone does not mean a paint has happened, so up to 50 * 10 ms are spent waiting
        // for one.
        for (int i = 0; i < 50 && scene.paints == 0; ++i)
            QTest::qWait(10);
        view.activateWindow();
        view.setFocus();
        QTest::qWait(20);
    }

    // button is the one that caused the event, buttons those held afterwards; a move therefore has
    // no button, and a release no longer lists the one let go. sendEvent runs the handlers before
    // it returns, so hooks can be read at once.
    void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

}  // namespace

TEST_F(Scene, InitialisesOnceAndTellsTheSizes)
{
    QtFwk::GLGraphicsView view;
    TestScene scene(&view);
    show(view, scene);
    ASSERT_GT(scene.paints, 0);
    EXPECT_EQ(scene.initializations, 1);
    EXPECT_TRUE(scene.contextAtInit);
    EXPECT_TRUE(scene.isInitialized());
    ASSERT_FALSE(scene.sizes.empty());
    // Several sizes may arrive while the window comes up, so the last one counts.
    EXPECT_EQ(scene.sizes.back(), std::make_pair(320, 240));
    EXPECT_EQ(scene.paintViewport, glm::ivec4(0, 0, 320, 240));
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 320, 240));

    view.resize(300, 200);
    QTest::qWait(50);
    EXPECT_EQ(scene.sizes.back(), std::make_pair(300, 200));
    EXPECT_EQ(scene.renderer()->viewport(), glm::ivec4(0, 0, 300, 200));
    EXPECT_EQ(scene.initializations, 1);
}

TEST_F(Scene, AnEarlyInitialisationIsNotRepeated)
{
    QtFwk::GLGraphicsView view;
    TestScene scene(&view);
    view.setScene(&scene);
    // Runs before there has been a paint; showing the view later must not initialise the scene
    // again but must still tell it its size.
    scene.postInitialization();  // as a window does before showing
    show(view, scene);
    EXPECT_EQ(scene.initializations, 1);
    EXPECT_FALSE(scene.sizes.empty());
}

TEST_F(Scene, KeyboardCommandsFireOnTheirKeys)
{
    QtFwk::GLGraphicsView view;
    Derived scene(&view);
    show(view, scene);
    ASSERT_TRUE(scene.fitRegistered);

    QTest::keyClick(view.viewport(), Qt::Key_Space);
    EXPECT_EQ(scene.derivedFits, 1);  // through the virtual: the derived override
    EXPECT_EQ(scene.fits, 0);
    QTest::keyClick(view.viewport(), Qt::Key_W);
    EXPECT_TRUE(scene.wireframe);
    QTest::keyClick(view.viewport(), Qt::Key_W);
    EXPECT_FALSE(scene.wireframe);
    QTest::keyClick(view.viewport(), Qt::Key_Q);
    EXPECT_EQ(scene.derivedFits, 1);
    EXPECT_FALSE(scene.wireframe);
    // A second registration for a taken key is refused.
    EXPECT_FALSE(scene.userInteractionManager()->registerKeyboardCommand(
        QtFwk::UIMCommand("Other", Qt::Key_Space, &scene, &TestScene::toggleWireframe)));
}

TEST_F(Scene, PointerHooksSeePositionsAndButtons)
{
    QtFwk::GLGraphicsView view;
    TestScene scene(&view);
    show(view, scene);
    // A plan view: zoom 2, looking at (100, 50).
    OpenGL::Renderer* r = scene.renderer();
    r->setZoom(2.0);
    r->setOrthographicProjection();
    OpenGL::Camera camera;
    camera.lookAt({100, 50, 4}, {100, 50, 0}, {0, 1, 0});
    r->setModelView(camera.matrix());
    // Showing the window may already have produced pointer events.
    scene.hooks.clear();

    QWidget* vp = view.viewport();
    send(vp, QEvent::MouseButtonPress, QPoint(60, 40), Qt::LeftButton, Qt::LeftButton);
    send(vp, QEvent::MouseMove, QPoint(70, 45), Qt::NoButton, Qt::LeftButton);
    send(vp, QEvent::MouseButtonRelease, QPoint(70, 45), Qt::LeftButton, Qt::NoButton);
    // An angle delta of 120 is one notch of a common mouse wheel; it is expected as a zoom factor
    // of 1.25.
    QWheelEvent wheel(QPointF(70, 45), vp->mapToGlobal(QPoint(70, 45)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &wheel);

    ASSERT_EQ(scene.hooks.size(), 4u);
    const auto& press = scene.hooks[0];
    EXPECT_EQ(press.name, "press");
    EXPECT_EQ(press.window, dvec2(60, 40));
    EXPECT_EQ(press.pixel, dvec2(60, 200));  // origin bottom left
    // Pixel 60 lies 100 left of the centre at 160, which is 50 units at zoom 2: x = 50. For y, 80
    // above the centre is 40 units: y = 90.
    EXPECT_NEAR(press.world.x, 100 + (60 - 160) / 2.0, 1e-9);
    EXPECT_NEAR(press.world.y, 50 + (200 - 120) / 2.0, 1e-9);
    EXPECT_TRUE(press.pressed & Qt::LeftButton);

    const auto& move = scene.hooks[1];
    EXPECT_EQ(move.name, "move");
    EXPECT_EQ(move.previous, dvec2(60, 40));
    EXPECT_EQ(move.window, dvec2(70, 45));
    EXPECT_TRUE(move.pressed & Qt::LeftButton);

    const auto& release = scene.hooks[2];
    EXPECT_EQ(release.name, "release");
    EXPECT_TRUE(release.released & Qt::LeftButton);
    // A released button moves from the pressed set to the released set before the hook runs.
    EXPECT_FALSE(release.pressed & Qt::LeftButton);

    EXPECT_EQ(scene.hooks[3].name, "wheel");
    EXPECT_DOUBLE_EQ(scene.hooks[3].zoom, 1.25);
}

TEST_F(Scene, ItemsTakeThePressesMeantForThem)
{
    QtFwk::GLGraphicsView view;
    TestScene scene(&view);
    auto* square = new Square();
    scene.addItem(square);
    show(view, scene);
    scene.hooks.clear();

    QWidget* vp = view.viewport();
    // Scene and window coordinates agree, so (10, 10) hits the 40 x 40 item. It takes the press
    // and with it the release, and no hook of the scene may run.
    send(vp, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    send(vp, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(square->presses, 1);
    EXPECT_TRUE(scene.hooks.empty());

    send(vp, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    send(vp, QEvent::MouseButtonRelease, QPoint(100, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(square->presses, 1);
    ASSERT_EQ(scene.hooks.size(), 2u);
    EXPECT_EQ(scene.hooks[0].name, "press");
}

TEST_F(Scene, ItemTimersFadeAndHideTheItem)
{
    QtFwk::GLGraphicsView view;
    TestScene scene(&view);
    auto* square = new Square();
    square->setStartOpacity(0.2);
    square->setAnchorPoint(30, 40);
    scene.addItem(square);
    EXPECT_EQ(square->pos(), QPointF(30, 40));
    // Scenes tell their own items' signals apart this way.
    EXPECT_TRUE(square->inherits("QGraphicsItem"));
    EXPECT_DOUBLE_EQ(square->opacity(), 0.2);
    // No view is shown; the timer needs just an event loop, which qWait runs. The loop ends as
    // soon as the item is hidden and gives up after about a second.
    square->timer()->start(10);
    for (int i = 0; i < 100 && square->isVisible(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(square->isVisible());
}

TEST_F(Scene, BackgroundIsPaintedWithOpenGLAndItemsFloatOnTop)
{
    QtFwk::GLGraphicsView view;
    PaintingScene scene(&view);
    OpenGL::FontTexture font("Arial small");
    ASSERT_TRUE(font.load(std::string(GPR_FONT_DIR) + "/arial_small.fnt"));
    scene.font = &font;
    auto* square = new Square();  // Qt item at the top left, 40 x 40
    scene.addItem(square);
    show(view, scene);

    view.viewport()->repaint();
    const QImage shot = view.glWidget()->grabFrameBuffer();
    ASSERT_EQ(shot.size(), QSize(320, 240));
    // Qt images count rows from the top.
    auto rgb = [&](int x, int y) { return QColor(shot.pixel(x, y)); };
    EXPECT_EQ(rgb(20, 20), QColor(Qt::red));                  // the item
    EXPECT_EQ(rgb(125, 240 - 40), QColor(Qt::red));           // the quad
    EXPECT_NE(rgb(95, 240 - 40), QColor(Qt::red));
    // Rows 1 and 238 lie slightly inside the gradient, hence the tolerance of 3.
    const QColor top = rgb(300, 1), bottom = rgb(300, 238);  // the gradient, light at the top
    EXPECT_NEAR(top.blue(), 239, 3);
    EXPECT_NEAR(bottom.red(), 111, 3);
    bool text = false;
    // The text stands 100 above the bottom and is 24 high, so its rows from the top are 116..139.
    // The gradient's red runs between 195 and 111, so a value below 60 can come only from the
    // black text.
    for (int y = 240 - 124; y < 240 - 100; ++y)
        for (int x = 200; x < 240; ++x)
            text = text || rgb(x, y).red() < 60;
    EXPECT_TRUE(text);
}

// The views' shared context goes once the last view is gone and no sooner;
// a view made afterwards gets a fresh one and draws the same, the font
// included (it forgot its texture of the group that went).
TEST_F(Scene, TheSharedContextGoesWithTheLastViewAndALaterViewDrawsAsBefore)
{
    OpenGL::FontTexture font("Arial small");
    ASSERT_TRUE(font.load(std::string(GPR_FONT_DIR) + "/arial_small.fnt"));
    // Builds a view and scene, draws them, destroys both, and returns the colour inside the quad
    // and whether the text was seen. Through the argument it hands out the share group, for the
    // caller to watch after the view is gone.
    const auto drawn = [&](QPointer<QOpenGLContextGroup>* group) {
        auto* view = new QtFwk::GLGraphicsView;
        auto* scene = new PaintingScene(view);
        scene->font = &font;
        show(*view, *scene);
        view->viewport()->repaint();
        const QImage shot = view->glWidget()->grabFrameBuffer();
        *group = view->glWidget()->context()->contextHandle()->shareGroup();
        EXPECT_FALSE(QtFwk::GLGraphicsView::releaseSharedGLWidget());  // a view is alive
        delete view;
        bool text = false;
        for (int y = 240 - 124; y < 240 - 100; ++y)
            for (int x = 200; x < 240; ++x)
                text = text || QColor(shot.pixel(x, y)).red() < 60;
        return std::make_pair(QColor(shot.pixel(125, 240 - 40)), text);
    };
    // A QPointer turns null when its object is destroyed, which is how the end of the group is
    // observed.
    QPointer<QOpenGLContextGroup> first, second;
    const auto before = drawn(&first);
    EXPECT_EQ(before.first, QColor(Qt::red));
    EXPECT_TRUE(before.second);
    ASSERT_FALSE(first.isNull());

    EXPECT_TRUE(QtFwk::GLGraphicsView::releaseSharedGLWidget());
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(QtFwk::GLGraphicsView::releaseSharedGLWidget());  // nothing left to give back

    const auto after = drawn(&second);
    EXPECT_EQ(after.first, QColor(Qt::red));
    EXPECT_TRUE(after.second);
    EXPECT_FALSE(second.isNull());
}

// A scene built on a view goes with the view, with the view's context
// current (it releases what it made there); one that went first is not
// deleted again, and one without a view belongs to nobody.
TEST_F(Scene, AViewDeletesTheScenesBuiltOnItWithItsContextCurrent)
{
    // Reports its own end through pointers to the test's variables, since the object cannot be
    // asked once it is gone. The destructor writes through both pointers, so they have to be set
    // before the scene is destroyed.
    struct Watched : TestScene {
        using TestScene::TestScene;
        ~Watched() override
        {
            *gone = true;
            *contextAtEnd = QOpenGLContext::currentContext() == context;
        }
        bool* gone = nullptr;
        bool* contextAtEnd = nullptr;
        QOpenGLContext* context = nullptr;
    };
    bool shownGone = false, shownContext = false, otherGone = false, otherContext = false;
    auto* view = new QtFwk::GLGraphicsView;
    auto* shown = new Watched(view);
    shown->gone = &shownGone;
    shown->contextAtEnd = &shownContext;
    // Not set on the view with setScene; it has to go with the view just because it was built on
    // it.
    auto* other = new Watched(view);
    other->gone = &otherGone;
    other->contextAtEnd = &otherContext;
    auto* early = new TestScene(view);
    show(*view, *shown);
    shown->context = other->context = view->glWidget()->context()->contextHandle();
    // Deleted by hand before the view, which must then have dropped it; otherwise it would be
    // deleted twice.
    delete early;
    // With the shared widget's context current, the check passes only if the view switches to its
    // own before deleting its scenes.
    QtFwk::GLGraphicsView::getSharedGLWidget()->makeCurrent();
    delete view;
    EXPECT_TRUE(shownGone);
    EXPECT_TRUE(shownContext);
    EXPECT_TRUE(otherGone);
    EXPECT_TRUE(otherContext);

    TestScene alone(nullptr);
    EXPECT_EQ(alone.view(), nullptr);
}
