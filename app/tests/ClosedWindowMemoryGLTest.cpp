// The views' shared OpenGL context goes back once the last window with views
// is destroyed, and not while another window's views still draw with it.
#include "ClosedWindowMemory.h"

#include <Framework/QtFwk/GLGraphicsView.h>

#include <QApplication>
#include <QGLWidget>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPointer>
#include <QWidget>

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
