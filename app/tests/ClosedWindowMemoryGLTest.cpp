// The views' shared OpenGL context and their fonts go back once the last
// window with views is destroyed, and not while another window's views still
// draw with them.
#include "ClosedWindowMemory.h"

#include <CoreRT/GraphicResources.h>
#include <Framework/OpenGL/Renderer.h>
#include <Framework/QtFwk/GLGraphicsScene.h>
#include <Framework/QtFwk/GLGraphicsView.h>

#include <QApplication>
#include <QGLWidget>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPointer>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

int sharedWidgets()
{
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets())
        count += widget->objectName() == QLatin1String("FrameworkSharedGLWidget");
    return count;
}

void destroyAndRunEventLoop(QWidget* window)
{
    window->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Writes "HH" in black at (20, 20) with the shared font, as the data scenes'
// axes do, over a light background.
class TextScene : public QtFwk::GLGraphicsScene {
public:
    using GLGraphicsScene::GLGraphicsScene;
    void drawBackground(QPainter* painter, const QRectF&) override
    {
        ++paints;
        painter->beginNativePainting();
        OpenGL::Renderer* r = renderer();
        r->setClearColor(OpenGL::Color::white(), OpenGL::Color::white());
        r->clearBackground();
        r->setScreenSpaceProjection();
        r->setModelView(glm::dmat4(1.0));
        r->addText({20, 20, 0}, "HH", OpenGL::Color::black(), true, &CoreRT::GraphicResources::fonts, 24.0,
                   glm::dvec2(0.0));
        r->drawText();
        painter->endNativePainting();
    }
    int paints = 0;
};

// A survey or review window as far as the fonts go: its share of them, taken
// as the window prepares its scenes, and one view writing with them.
class TextWindow : public QWidget {
public:
    TextWindow()
    {
        releasedFonts.take(GPR_FONT_DIR);
        view = new QtFwk::GLGraphicsView(this, true);
        scene = new TextScene(view);
        view->setScene(scene);
        view->resize(160, 80);
        resize(160, 80);
        Scandor::releaseMemoryWhenDestroyed(this);
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
        for (int i = 0; i < 50 && scene->paints == 0; ++i)
            QTest::qWait(10);
    }

    // Whether the view, drawn now, shows the text: dark pixels where it goes.
    bool writesText() const
    {
        view->viewport()->repaint();
        const QImage shot = view->glWidget()->grabFrameBuffer();
        int dark = 0;
        for (int y = 80 - 50; y < 80 - 15; ++y)  // image rows from the top
            for (int x = 15; x < 60; ++x)
                dark += QColor(shot.pixel(x, y)).red() < 60;
        return dark > 20;
    }

private:
    CoreRT::GraphicResources::User releasedFonts;
    QtFwk::GLGraphicsView* view = nullptr;
    TextScene* scene = nullptr;
};

}  // namespace

TEST(ClosedWindowMemory, TheLastDestroyedWindowWithViewsGivesTheViewsSharedContextBack)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    auto* survey = new QWidget;
    auto* review = new QWidget;
    new QtFwk::GLGraphicsView(survey, true);
    new QtFwk::GLGraphicsView(review, true);
    Scandor::releaseMemoryWhenDestroyed(survey);
    Scandor::releaseMemoryWhenDestroyed(review);
    QGLWidget* shared = QtFwk::GLGraphicsView::getSharedGLWidget();
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(shared->context()->contextHandle(), nullptr);
    const QPointer<QOpenGLContextGroup> group = shared->context()->contextHandle()->shareGroup();

    destroyAndRunEventLoop(survey);
    EXPECT_FALSE(group.isNull()) << "given back while the review's views use it";
    EXPECT_EQ(sharedWidgets(), 1);

    destroyAndRunEventLoop(review);
    EXPECT_TRUE(group.isNull()) << "the views' share group stayed";
    EXPECT_EQ(sharedWidgets(), 0);
}

// Closing one of two windows leaves the other's text; closing both lets the
// fonts' atlases go; a window opened afterwards loads them and writes again.
TEST(ClosedWindowMemory, TheViewsFontsGoWithTheLastWindowThatWritesWithThem)
{
    using CoreRT::GraphicResources;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    const int others = GraphicResources::initialized;  // users outside this case
    auto* survey = new TextWindow;
    auto* review = new TextWindow;
    EXPECT_EQ(GraphicResources::initialized, others + 2);
    EXPECT_TRUE(survey->writesText());
    EXPECT_TRUE(review->writesText());

    destroyAndRunEventLoop(review);
    EXPECT_TRUE(GraphicResources::fonts.isLoaded());
    EXPECT_TRUE(survey->writesText()) << "the open window's text went with the other";

    destroyAndRunEventLoop(survey);
    EXPECT_EQ(GraphicResources::initialized, others);
    if (others == 0) {
        EXPECT_FALSE(GraphicResources::fonts.isLoaded()) << "the atlases stayed";
        EXPECT_FALSE(GraphicResources::blackfonts.isLoaded());
    }

    auto* next = new TextWindow;
    EXPECT_TRUE(GraphicResources::fonts.isLoaded());
    EXPECT_TRUE(next->writesText());
    destroyAndRunEventLoop(next);
}
