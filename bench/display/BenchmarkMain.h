#pragma once
// The display benchmarks' main: the QApplication on an X display (xcb) when
// there is one, offscreen otherwise (the drawing cases then skip). onDisplay
// runs once the xcb platform is up, with the views' shared GL widget (null
// when none could be made).
#include <Framework/QtFwk/GLGraphicsView.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGLWidget>

#include <cstdlib>
#include <functional>

namespace DisplayBench {

inline int benchmarkMain(int argc, char** argv, const std::function<void(QGLWidget* shared)>& onDisplay)
{
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen", 1);
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        onDisplay(QtFwk::GLGraphicsView::getSharedGLWidget());
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

}  // namespace DisplayBench
