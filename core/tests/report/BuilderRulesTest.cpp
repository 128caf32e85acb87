// The survey report builder's rules that need no drawing: the positioning
// texts, the choice of the detail scale, and the builds it refuses (here no
// OpenGL context is current, so even a good template is refused).
#include <CoreTesting/ReportSupport.h>

#include <CoreRT/Report/Builder.h>
#include <CoreRT/Report/Document.h>
#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/Report/Template.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using CoreRT::Report::Builder;
using CoreRT::Report::ImageElement;
using CoreRT::Report::Template;

TEST(ReportBuilder, PositioningTexts)
{
    EXPECT_EQ(Builder::positioningSystemTypeText(0), L"none");
    EXPECT_EQ(Builder::positioningSystemTypeText(1), L"with GPS");
    EXPECT_EQ(Builder::positioningSystemTypeText(2), L"with GPS and PPS");
    EXPECT_EQ(Builder::positioningSystemTypeText(3), L"with Total Station");
    EXPECT_EQ(Builder::positioningSystemTypeText(5), L"");
    EXPECT_EQ(Builder::positioningSystemTypeText(-1), L"");
}

TEST(ReportBuilder, DetailScale)
{
    struct Case {
        double required;
        int wanted;
        int scale;
    };
    const Case cases[] = {
        {5.95, 200, 200},    // fits at the scale asked for
        {150, 1000, 1000},   // a larger scale asked for stays
        {150, 100, 200},     // the first standard scale above 150
        {200, 200, 200},     // equal is enough
        {45, 10, 50},        // below every standard scale
        {800, 500, 1000},    // 800 itself is not above 800
        {3571, 200, 1000},   // beyond every standard scale
    };
    for (const Case& c : cases)
        EXPECT_EQ(Builder::detailScale(c.required, c.wanted), c.scale) << c.required << " at " << c.wanted;
}

TEST(ReportBuilder, RefusedBuildsLeaveEverythingWithTheCaller)
{
    report::SurveyProject project;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        bool withProject;
        bool withTemplate;
        int scale;
        double pageWidth;
        double pageHeight;
        int width;
    };
    const Case cases[] = {
        {"no project", false, true, 200, 0.21, 0.297, 1024},
        {"no template", true, false, 200, 0.21, 0.297, 1024},
        {"scale 0", true, true, 0, 0.21, 0.297, 1024},
        {"negative scale", true, true, -200, 0.21, 0.297, 1024},
        {"page width 0", true, true, 200, 0.0, 0.297, 1024},
        {"negative page height", true, true, 200, 0.21, -0.297, 1024},
        {"page width NaN", true, true, 200, nan, 0.297, 1024},
        {"picture width 0", true, true, 200, 0.21, 0.297, 0},
        {"no OpenGL context", true, true, 200, 0.21, 0.297, 1024},
    };
    unsigned char pixel[3] = {1, 2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Template tmpl;
        tmpl.setScale(c.scale);
        tmpl.setPageWidth(c.pageWidth);
        tmpl.setPageHeight(c.pageHeight);
        std::unique_ptr<ImageElement> logo(new ImageElement(1, 1, 3, pixel, glm::box3()));
        tmpl.setLogoImage(logo.get());
        Builder builder;
        EXPECT_FALSE(builder.build(c.withProject ? &project : nullptr, c.withTemplate ? &tmpl : nullptr, c.width,
                                   1024));
        EXPECT_EQ(builder.document(), nullptr);
        EXPECT_EQ(logo->width(), 1);
    }
}
