#pragma once
// The report benchmarks' entry: a Qt application and, on an X display, a
// hidden drawable of size x size sharing the shared GL widget, made current
// for the whole run. `haveContext` tells the cases whether they can draw.
#include <CoreRT/GraphicResources.h>

#include <Framework/QtFwk/GLGraphicsView.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGLWidget>
#include <QOpenGLContext>
#include <QWindow>

#include <cstdlib>
#include <memory>

inline int reportBenchmarkMain(int argc, char** argv, int size, bool& haveContext)
{
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen", 1);
    QApplication app(argc, argv);
    std::unique_ptr<QGLWidget> drawable;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QGLWidget* shared = QtFwk::GLGraphicsView::getSharedGLWidget();
        if (shared) {
            CoreRT::GraphicResources::init(GPR_FONT_DIR);
            drawable.reset(new QGLWidget(shared->format(), nullptr, shared));
            // A hidden widget keeps its first window size unless the window is resized too.
            drawable->resize(size, size);
            drawable->winId();
            if (drawable->windowHandle())
                drawable->windowHandle()->resize(size, size);
            QCoreApplication::processEvents();
            drawable->makeCurrent();
            haveContext = QOpenGLContext::currentContext() != nullptr;
        }
    }
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    drawable.reset();
    return 0;
}
