// The survey report built with real drawing: a hidden OpenGL widget that
// shares the views' context is made current, as the report dialog does, and
// the pictures of the document are decoded and inspected where the image box
// puts the tracks and targets. Needs an X display (xvfb-run); skipped
// otherwise.
#include <CoreTesting/ReportSupport.h>

#include <CoreRT/GraphicResources.h>
#include <CoreRT/Report/Area.h>
#include <CoreRT/Report/Builder.h>
#include <CoreRT/Report/Document.h>
#include <CoreRT/Report/Header.h>
#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/Report/Survey.h>
#include <CoreRT/Report/TargetElement.h>
#include <CoreRT/Report/Template.h>
#include <CoreRT/UtmProjection.h>

#include <Framework/OpenGL/Image.h>
#include <Framework/QtFwk/GLGraphicsView.h>

#include <QGLWidget>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace CoreRT::Report;

namespace {

const int kSize = 1024;

class ReportDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "drawing needs an X display (run under xvfb-run)";
        ASSERT_TRUE(CoreRT::GraphicResources::init(GPR_FONT_DIR));
        QGLWidget* shared = QtFwk::GLGraphicsView::getSharedGLWidget();
        ASSERT_NE(shared, nullptr);
        widget.reset(new QGLWidget(shared->format(), nullptr, shared));
        // The native window exists before it is sized, so that the drawable
        // (and with it the back buffer) really is kSize x kSize.
        // A hidden widget's native window keeps the size it was made with
        // unless its window is resized too: the back buffer is the
        // window's.
        widget->resize(kSize, kSize);
        widget->winId();
        ASSERT_NE(widget->windowHandle(), nullptr);
        widget->windowHandle()->resize(kSize, kSize);
        QCoreApplication::processEvents();
        widget->makeCurrent();
        ASSERT_TRUE(widget->isSharing());
        CoreRT::TargetManager::reset();
        project.reset(new report::SurveyProject);
    }
    void TearDown() override
    {
        CoreRT::TargetManager::reset();
        project.reset();
        widget.reset();
    }

    // A4 portrait, scale 200.
    static void fill(Template& tmpl, int scale = 200)
    {
        tmpl.setScale(scale);
        tmpl.setPageWidth(210 * 0.001);
        tmpl.setPageHeight(297 * 0.001);
    }

    std::unique_ptr<Document> build(Template& tmpl)
    {
        Builder builder;
        EXPECT_TRUE(builder.build(project.get(), &tmpl, kSize, kSize));
        return std::unique_ptr<Document>(builder.document());
    }

    std::unique_ptr<QGLWidget> widget;
    std::unique_ptr<report::SurveyProject> project;
};

Area* areaAt(const Survey& survey, size_t index)
{
    auto it = survey.areas().begin();
    std::advance(it, static_cast<long>(index));
    return *it;
}

// The picture decoded as the writer loads it, with the mapping from map
// coordinates to its pixels (rows top first).
struct Picture {
    QImage image;
    glm::box3 box;

    explicit Picture(const ImageElement& element) : box(element.box())
    {
        const OpenGL::Image* raw = element.image();
        if (raw && raw->isCompressed())
            image.loadFromData(raw->pixels(), static_cast<int>(raw->byteCount()));
    }
    QColor at(double x, double y) const
    {
        const glm::dvec3 size = box.size();
        const int column = static_cast<int>((x - box.min.x) / size.x * image.width());
        const int row = static_cast<int>((box.max.y - y) / size.y * image.height());
        return image.pixelColor(column, row);
    }
};

// The map area a square picture of a box shows: centred on the box, as
// wide and high as its larger extent.
glm::box3 expectedImageBox(const glm::box3& box)
{
    const glm::dvec3 c = box.center();
    const glm::dvec3 s = box.size();
    const double half = 0.5 * std::max(s.x, s.y);
    return glm::box3(glm::dvec3(c.x - half, c.y - half, 0.0), glm::dvec3(c.x + half, c.y + half, 0.0));
}

void expectImageBox(const glm::box3& actual, const glm::box3& expected, double tolerance)
{
    EXPECT_NEAR(actual.min.x, expected.min.x, tolerance);
    EXPECT_NEAR(actual.min.y, expected.min.y, tolerance);
    EXPECT_NEAR(actual.max.x, expected.max.x, tolerance);
    EXPECT_NEAR(actual.max.y, expected.max.y, tolerance);
}

bool isWhite(const QColor& c) { return c.red() >= 245 && c.green() >= 245 && c.blue() >= 245; }

bool isGrey(const QColor& c)
{
    return c.red() > 90 && c.red() < 170 && std::abs(c.red() - c.green()) < 20 && std::abs(c.red() - c.blue()) < 20;
}

bool isRed(const QColor& c) { return c.red() > 200 && c.green() < 70 && c.blue() < 70; }
bool isBlue(const QColor& c) { return c.blue() > 200 && c.red() < 70 && c.green() < 70; }
bool isGreen(const QColor& c) { return c.green() > 200 && c.red() < 70 && c.blue() < 70; }

}  // namespace

// Two tracks (x 0..20 at y 0..2 and y 6..8) and three pipes: "Water" (red)
// across the gap between the tracks, "Gas" (blue) through both tracks, and
// "Far" (green) well outside them.
TEST_F(ReportDrawing, SurveyOfTwoTracksAndThreeTargets)
{
    report::addTracks(*project, {report::planTrack(1, 0, 0, 3, 21), report::planTrack(2, 0, 6, 3, 21)});
    CoreRT::Target* water = report::addPipe(L"Water", 255, 0, 0, {{2, 4}, {18, 4}});
    CoreRT::Target* gas = report::addPipe(L"Gas", 0, 0, 255, {{5, 1}, {5, 7}});
    CoreRT::Target* far = report::addPipe(L"Far", 0, 255, 0, {{39, 40}, {41, 40}});
    project->setName(L"Trench 4");

    Template tmpl;
    fill(tmpl);
    const std::unique_ptr<Document> document = build(tmpl);
    ASSERT_NE(document, nullptr);
    const Survey& survey = *document->survey();
    EXPECT_EQ(survey.name(), L"Trench 4");
    EXPECT_EQ(survey.numberOfSwaths(), 2);
    ASSERT_EQ(survey.areas().size(), 4u);

    // The overview: every picture decodes, is 1024 x 1024 with rows top
    // first, on white.
    const Area& overview = *areaAt(survey, 0);
    EXPECT_EQ(overview.id(), 0u);
    EXPECT_EQ(overview.name(), L"");
    ASSERT_EQ(overview.images().size(), 1u);
    const ImageElement& overviewImage = *overview.images().front();
    EXPECT_EQ(overviewImage.scale(), 0);
    const glm::box3 tracksBox = survey.box();
    EXPECT_NEAR(tracksBox.min.x, 0.0, 1e-6);
    EXPECT_NEAR(tracksBox.max.x, 20.0, 1e-6);
    EXPECT_NEAR(tracksBox.min.y, 0.0, 1e-6);
    EXPECT_NEAR(tracksBox.max.y, 8.0, 1e-6);
    // x -0.2..20.2, y -6.2..14.2.
    const glm::box3 overviewBox = expectedImageBox(tracksBox.scaled(1.02));
    expectImageBox(overviewImage.box(), overviewBox, 1e-6);

    const Picture picture(overviewImage);
    ASSERT_FALSE(picture.image.isNull());
    EXPECT_EQ(picture.image.width(), kSize);
    EXPECT_EQ(picture.image.height(), kSize);
    EXPECT_TRUE(isWhite(picture.at(10, 12))) << "above the tracks";
    EXPECT_TRUE(isWhite(picture.at(10, -4))) << "below the tracks";
    EXPECT_TRUE(isWhite(picture.at(19, 5))) << "between the tracks";
    EXPECT_TRUE(isGrey(picture.at(12, 1))) << "track 1";
    EXPECT_TRUE(isGrey(picture.at(12, 7))) << "track 2";
    EXPECT_TRUE(isRed(picture.at(10, 4))) << "Water between the tracks";
    EXPECT_TRUE(isBlue(picture.at(5, 5))) << "Gas between the tracks";
    EXPECT_TRUE(isBlue(picture.at(5, 6.5))) << "Gas over track 2";

    // Water and Gas lie inside the overview, Far does not.
    std::vector<CoreRT::Target*> shown;
    for (const TargetElement* element : overview.targets())
        shown.push_back(element->target());
    EXPECT_EQ(shown, (std::vector<CoreRT::Target*>{water, gas}));

    // One detail map each, numbered in identifier order, at 1:200 on A4:
    // 0.168 m x 200 = 33.6 units across, centred on the markers.
    const std::vector<CoreRT::Target*> targets{water, gas, far};
    for (size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(i);
        const Area& area = *areaAt(survey, i + 1);
        EXPECT_EQ(area.id(), i + 1);
        EXPECT_EQ(area.name(), targets[i]->name());
        ASSERT_EQ(area.targets().size(), 1u);
        EXPECT_EQ(area.targets().front()->target(), targets[i]);
        ASSERT_EQ(area.images().size(), 1u);
        EXPECT_EQ(area.images().front()->scale(), 200);
        const glm::box3 box = area.images().front()->box();
        EXPECT_NEAR(box.size().x, 33.6, 1e-6);
        EXPECT_NEAR(box.size().y, 33.6, 1e-6);
    }

    // Far's own map shows it, on white, and no track.
    const Picture farPicture(*areaAt(survey, 3)->images().front());
    ASSERT_FALSE(farPicture.image.isNull());
    expectImageBox(farPicture.box, glm::box3(glm::dvec3(23.2, 23.2, 0), glm::dvec3(56.8, 56.8, 0)), 1e-6);
    EXPECT_TRUE(isGreen(farPicture.at(40.3, 40))) << "Far's line";
    EXPECT_TRUE(isWhite(farPicture.at(40, 30)));
    EXPECT_TRUE(isWhite(farPicture.at(30, 50)));

    // Water's map: centred on (10, 4), 33.6 wide; the line runs across and
    // the tracks lie below and above it.
    const Picture waterPicture(*areaAt(survey, 1)->images().front());
    ASSERT_FALSE(waterPicture.image.isNull());
    expectImageBox(waterPicture.box, glm::box3(glm::dvec3(-6.8, -12.8, 0), glm::dvec3(26.8, 20.8, 0)), 1e-6);
    EXPECT_TRUE(isRed(waterPicture.at(12, 4)));
    EXPECT_TRUE(isGrey(waterPicture.at(14, 1)));
    EXPECT_TRUE(isWhite(waterPicture.at(24, 4)));
}

// The detail maps' scale as one table: the markers' box x 1.2 (at least
// 1 x 1), R = its larger extent / (0.8 x the paper), the template's scale
// kept when R does not exceed it, else the first standard scale above R,
// else 1000 with the box cut to what fits.
TEST_F(ReportDrawing, DetailScaleAndBox)
{
    struct Case {
        const char* name;
        int templateScale;
        double span;  // of two markers along x; 0: one marker
        int scale;
        double extent;  // the picture's width in map units
    };
    const Case cases[] = {
        // One marker: 1 x 1, R = 1 / 0.168 = 5.95; 200 stays; 0.168 x 200.
        {"one marker", 200, 0.0, 200, 33.6},
        // 500 x 1.2 = 600, R = 3571 > 1000: 1000, box x 1000 / 3571 = 0.28.
        {"500 units", 200, 500.0, 1000, 168.0},
        // R = 150: 25.2 units = 21 x 1.2.
        {"R 150 at 1000", 1000, 21.0, 1000, 168.0},
        {"R 150 at 100", 100, 21.0, 200, 33.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreRT::TargetManager::reset();
        if (c.span > 0)
            report::addPipe(L"T", 255, 0, 0, {{100, 50}, {100 + c.span, 50}});
        else
            report::addPipe(L"T", 255, 0, 0, {{100, 50}});
        Template tmpl;
        fill(tmpl, c.templateScale);
        const std::unique_ptr<Document> document = build(tmpl);
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->survey()->areas().size(), 2u);
        const ImageElement& image = *areaAt(*document->survey(), 1)->images().front();
        EXPECT_EQ(image.scale(), c.scale);
        EXPECT_NEAR(image.box().size().x, c.extent, 1e-6);
        EXPECT_NEAR(image.box().center().x, 100 + c.span / 2, 1e-6);
        EXPECT_NEAR(image.box().center().y, 50, 1e-6);
    }
}

// The survey's facts: texts and pictures moved from the template, dates
// only with the print-date flag, the positioning types' texts, the
// projection's name; an empty target list leaves only the overview.
TEST_F(ReportDrawing, FactsFromTheProjectAndTheTemplate)
{
    project->setStartAcquisitionDate(1700000000);
    project->setEndAcquisitionDate(1700003600);
    project->setUTMZone(new CoreRT::UtmProjection(32, true));

    struct Case {
        int type;  // -1: no positioning system
        const wchar_t* text;
        int reported;
    };
    const Case cases[] = {{-1, L"none", 0},        {0, L"none", 0},
                          {1, L"with GPS", 1},     {2, L"with GPS and PPS", 2},
                          {3, L"with Total Station", 3}, {5, L"", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        project->setPositioningSystem(c.type < 0 ? nullptr : new report::AnyPositioning(c.type));
        for (bool printDate : {true, false}) {
            Template tmpl;
            fill(tmpl);
            tmpl.setEnablePrintDateTime(printDate);
            tmpl.setCompanyName(L"QRN");
            tmpl.setSurveyNote(L"note");
            unsigned char pixel[3] = {1, 2, 3};
            auto* logo = new ImageElement(1, 1, 3, pixel, glm::box3());
            auto* system = new ImageElement(1, 1, 3, pixel, glm::box3());
            auto* figure = new ImageElement(1, 1, 3, pixel, glm::box3());
            tmpl.setLogoImage(logo);
            tmpl.setSystemImage(system);
            tmpl.addFigure(figure, L"Figure");

            const std::unique_ptr<Document> document = build(tmpl);
            ASSERT_NE(document, nullptr);
            EXPECT_DOUBLE_EQ(document->pageWidth(), 0.21);
            EXPECT_DOUBLE_EQ(document->pageHeight(), 0.297);
            EXPECT_EQ(document->header()->companyName(), L"QRN");
            EXPECT_EQ(document->header()->logoImage(), logo);
            const Survey& survey = *document->survey();
            EXPECT_EQ(survey.note(), L"note");
            EXPECT_EQ(survey.systemImage(), system);
            ASSERT_EQ(survey.figures().size(), 1u);
            EXPECT_EQ(survey.figures().front().first, figure);
            EXPECT_EQ(survey.figures().front().second, L"Figure");
            EXPECT_EQ(survey.positioningSystemType(), c.reported);
            EXPECT_EQ(survey.positioningSystemTypeStr(), c.text);
            EXPECT_EQ(survey.projectionTypeStr(), CoreRT::UtmProjection(32, true).name());
            EXPECT_EQ(survey.startAcquisitionDate(), printDate ? 1700000000 : 0);
            EXPECT_EQ(survey.endAcquisitionDate(), printDate ? 1700003600 : 0);
            EXPECT_EQ(survey.numberOfSwaths(), 0);
            // No tracks and no targets: the overview alone, still a white picture.
            ASSERT_EQ(survey.areas().size(), 1u);
            const Picture picture(*survey.areas().front()->images().front());
            ASSERT_FALSE(picture.image.isNull());
            EXPECT_TRUE(isWhite(picture.image.pixelColor(512, 512)));
        }
    }
}

// A refused build keeps the document built before and leaves the
// template's pictures with the caller; a good one replaces the document.
TEST_F(ReportDrawing, RefusedBuildKeepsThePreviousDocument)
{
    Builder builder;
    Template good;
    fill(good);
    ASSERT_TRUE(builder.build(project.get(), &good, kSize, kSize));
    std::unique_ptr<Document> first(builder.document());

    Template zeroScale;
    fill(zeroScale, 0);
    unsigned char pixel[3] = {1, 2, 3};
    std::unique_ptr<ImageElement> logo(new ImageElement(1, 1, 3, pixel, glm::box3()));
    zeroScale.setLogoImage(logo.get());
    EXPECT_FALSE(builder.build(project.get(), &zeroScale, kSize, kSize));
    Template noPage;
    fill(noPage);
    noPage.setPageHeight(0.0);
    EXPECT_FALSE(builder.build(project.get(), &noPage, kSize, kSize));
    EXPECT_FALSE(builder.build(project.get(), &good, 0, kSize));
    EXPECT_FALSE(builder.build(nullptr, &good, kSize, kSize));
    EXPECT_EQ(builder.document(), first.get());
    EXPECT_EQ(logo->width(), 1);  // still the caller's

    // The next good build makes a new document; the builder lets the old
    // one go (the caller owns it) only through its own next build.
    first.release();
    ASSERT_TRUE(builder.build(project.get(), &good, kSize, kSize));
    std::unique_ptr<Document> second(builder.document());
    EXPECT_NE(second, nullptr);
}
