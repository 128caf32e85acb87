// Pictures of single channel parts really drawn in the back buffer of a
// hidden OpenGL widget sharing the views' context, read back and inspected:
// the coloured ramp in the data rectangle, a marker's circle where its
// position and depth put it. Needs an X display (xvfb-run); skipped
// otherwise.
#include <CoreTesting/ReportSupport.h>

#include <CoreRT/ColorMap.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/Report/MapsBuilder.h>

#include <Framework/OpenGL/Color.h>
#include <Framework/OpenGL/Image.h>
#include <Framework/OpenGL/Renderer.h>
#include <Framework/QtFwk/GLGraphicsView.h>

#include <QCoreApplication>
#include <QGLWidget>
#include <QGuiApplication>
#include <QImage>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace CoreRT {
namespace Report {

struct MapsBuilderProbe {
    static ImageElement* picture(MapsBuilder& builder, Project* project, int channel, unsigned char* pixels,
                                 const glm::box3& box, int columns, int rows, OpenGL::Renderer& renderer)
    {
        return builder.buildImageMap(project, channel, pixels, box, columns, rows, renderer);
    }
};

}  // namespace Report
}  // namespace CoreRT

using namespace CoreRT::Report;

namespace {

const int kWidth = 1024;
const int kHeight = 2 * kWidth / 3;

class MapsDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "drawing needs an X display (run under xvfb-run)";
        ASSERT_TRUE(CoreRT::GraphicResources::init(GPR_FONT_DIR));
        QGLWidget* shared = QtFwk::GLGraphicsView::getSharedGLWidget();
        ASSERT_NE(shared, nullptr);
        widget.reset(new QGLWidget(shared->format(), nullptr, shared));
        // The back buffer is the native window's: size it too.
        widget->resize(kWidth, kWidth);
        widget->winId();
        ASSERT_NE(widget->windowHandle(), nullptr);
        widget->windowHandle()->resize(kWidth, kWidth);
        QCoreApplication::processEvents();
        widget->makeCurrent();
        CoreRT::TargetManager::reset();
        project.reset(new report::SurveyProject);
        renderer.setViewport(0, 0, kWidth, kHeight);
        renderer.setFont(&CoreRT::GraphicResources::fonts);
        renderer.setClearColor(OpenGL::Color::white());
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
    }
    void TearDown() override
    {
        CoreRT::TargetManager::reset();
        project.reset();
        widget.reset();
    }

    // A ramp across the sweeps, from the lowest to the highest sample.
    QImage drawRamp(int columns, int rows, const glm::box3& box)
    {
        AppSteward::ChannelData::Grid grid(rows, columns);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                grid.cell(r, c).value = static_cast<short>(-32768 + (65535LL * c) / (columns - 1));
        std::unique_ptr<unsigned char[]> pixels(MapsBuilder::updateData(&grid, palette, -0.5, 0.5));
        MapsBuilder builder;
        std::unique_ptr<ImageElement> picture(
            MapsBuilderProbe::picture(builder, project.get(), 1, pixels.get(), box, columns, rows, renderer));
        if (!picture || !picture->image())
            return QImage();
        const OpenGL::Image* image = picture->image();
        const QImage::Format format = image->numChannels() == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB888;
        return QImage(image->pixels(), image->width(), image->height(), image->width() * image->numChannels(),
                      format)
            .copy();
    }

    const CoreRT::ColorMap palette = CoreRT::ColorMap::build(CoreRT::ColorMap::GrayScale);
    std::unique_ptr<QGLWidget> widget;
    std::unique_ptr<report::SurveyProject> project;
    OpenGL::Renderer renderer;
};

glm::box3 partBox(double from, double to, double depth)
{
    glm::box3 box;
    box.extend(glm::dvec3(from, 0.0, 0.0));
    box.extend(glm::dvec3(to, depth, 0.0));
    return box;
}

bool near(QRgb pixel, const OpenGL::Color& colour, int tolerance)
{
    return std::abs(qRed(pixel) - static_cast<int>(colour.r * 255)) <= tolerance &&
           std::abs(qGreen(pixel) - static_cast<int>(colour.g * 255)) <= tolerance &&
           std::abs(qBlue(pixel) - static_cast<int>(colour.b * 255)) <= tolerance;
}

TEST_F(MapsDrawing, FullPartFillsTheDataRectangle)
{
    const QImage picture = drawRamp(1500, 512, partBox(0.0, 15.0, 2.0));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), kWidth);
    EXPECT_EQ(picture.height(), kHeight);
    // Inside (0, 40, 964, 321): the ramp's palette colours, left to right.
    for (int x = 20; x < 940; x += 100) {
        const int column = static_cast<int>((x + 0.5) * 1500 / 964);
        const short sample = static_cast<short>(-32768 + (65535LL * column) / 1499);
        const OpenGL::Color expected = palette.color(MapsBuilder::colorIndex(sample, -0.5, 0.5));
        for (const int y : {60, 200, 340})
            EXPECT_TRUE(near(picture.pixel(x, y), expected, 6))
                << x << "," << y << ": " << std::hex << picture.pixel(x, y);
    }
    // Right of the data (the depth axis' margin) and below it: no data.
    EXPECT_EQ(qRed(picture.pixel(1000, 200)), 255);
    EXPECT_EQ(qRed(picture.pixel(1010, 670)), 255);
}

TEST_F(MapsDrawing, ShortPartAndMarker)
{
    auto* pipe = report::addPipe(L"Pipe with a rather long name of forty ch", 255, 0, 0, {});
    CoreRT::Marker marker{CoreRT::PropagationVelocity(1e8)};
    marker.setCoords(1.25, 0.0, 0.1);
    marker.setChannel(1);
    marker.setSwath(project->currentTrackID());
    pipe->addMarkers({marker});

    const glm::box3 box = partBox(0.0, 2.0, 2.0);
    const QImage picture = drawRamp(200, 512, box);
    ASSERT_FALSE(picture.isNull());
    // 200 sweeps are 128 pixels wide.
    EXPECT_NE(qRed(picture.pixel(120, 100)), 255);
    EXPECT_EQ(qRed(picture.pixel(140, 100)), 255);

    // A bare project has no data: the builder draws at 1e9 m/s.
    const CoreRT::PropagationVelocity v =
        project->data() ? project->data()->propagationVelocity() : CoreRT::PropagationVelocity(1e9);
    const double d = CoreRT::Marker(marker).depth(v);
    const int x = static_cast<int>(std::round(128 * 1.25 / 2.0));
    const int y = 40 + static_cast<int>(321 * d / 2.0);
    // The circle of radius 4 around (x, y) in the target's red.
    int red = 0;
    for (const QPoint p : {QPoint(x + 4, y), QPoint(x - 4, y), QPoint(x, y - 4)}) {
        const QRgb pixel = picture.pixel(p);
        if (qRed(pixel) > 150 && qGreen(pixel) < 120 && qBlue(pixel) < 120)
            ++red;
    }
    EXPECT_GE(red, 2) << x << "," << y;
}

}  // namespace
