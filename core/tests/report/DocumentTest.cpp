// The report document model: what a target element reads from its target,
// picture elements, survey identifiers, the template's defaults and the
// ownership chain (run under AddressSanitizer, a picture freed twice or
// never shows).
#include <CoreRT/Report/Area.h>
#include <CoreRT/Report/Document.h>
#include <CoreRT/Report/Header.h>
#include <CoreRT/Report/ImageElement.h>
#include <CoreRT/Report/Map.h>
#include <CoreRT/Report/Survey.h>
#include <CoreRT/Report/TargetElement.h>
#include <CoreRT/Report/Template.h>

#include <CoreRT/Marker.h>
#include <CoreRT/TargetManHole.h>
#include <CoreRT/TargetPipe.h>

#include <Framework/OpenGL/Image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

using namespace CoreRT::Report;

namespace {

// Every marker sits at x = y = 0, so depth is the only thing that varies, and the list keeps the
// order of the given depths.
std::list<CoreRT::Marker> markersAt(const std::vector<double>& depths)
{
    std::list<CoreRT::Marker> markers;
    for (double depth : depths) {
        CoreRT::Marker marker{CoreRT::PropagationVelocity(1e8)};
        marker.setCoords(0.0, 0.0, depth);
        markers.push_back(marker);
    }
    return markers;
}

// Returns a 2 x 1 picture of three channels with an empty box. The caller gets a raw pointer and
// must pass it to an owner that deletes it.
ImageElement* smallPicture()
{
    // This array ends with the call, so nothing may read the pixels through this address
    // afterwards.
    unsigned char pixels[2 * 3] = {255, 0, 0, 0, 255, 0};
    return new ImageElement(2, 1, 3, pixels, glm::box3());
}

}  // namespace

TEST(ReportTargetElement, Depths)
{
    // The medium depth is the arithmetic mean, not the middle of the range: (0.5 + 1.5 + 1.0) / 3
    // = 1.0, and (-0.5 - 0.2) / 2 = -0.35.
    struct Case {
        const char* name;
        std::vector<double> depths;
        double minimum;
        double maximum;
        double medium;
    };
    const Case cases[] = {
        {"mixed", {0.5, 1.5, 1.0}, 0.5, 1.5, 1.0},
        // Not the smallest positive double: the true maximum, 0.
        {"all at the surface", {0.0, 0.0}, 0.0, 0.0, 0.0},
        // Above ground: the maximum is negative.
        {"above ground", {-0.5, -0.2}, -0.5, -0.2, -0.35},
        {"one marker", {2.25}, 2.25, 2.25, 2.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pipe for each case keeps the markers of one case out of the next. It is declared
        // before the element that points to it, so it is destroyed after it.
        CoreRT::TargetPipe pipe;
        pipe.addMarkers(markersAt(c.depths));
        const TargetElement element(&pipe);
        EXPECT_TRUE(element.hasDepths());
        EXPECT_DOUBLE_EQ(element.minDepth(), c.minimum);
        EXPECT_DOUBLE_EQ(element.maxDepth(), c.maximum);
        EXPECT_DOUBLE_EQ(element.mediumDepth(), c.medium);
    }

    // Without markers there are no depths, not sentinels a writer would print.
    CoreRT::TargetPipe empty;
    const TargetElement none(&empty);
    EXPECT_FALSE(none.hasDepths());
    // NaN compares unequal even to itself, so the check needs isnan. The medium depth differs from
    // the other two and answers a plain 0.0, which makes hasDepths() the way to tell it from a
    // real mean at the surface.
    EXPECT_TRUE(std::isnan(none.minDepth()));
    EXPECT_TRUE(std::isnan(none.maxDepth()));
    EXPECT_EQ(none.mediumDepth(), 0.0);
}

TEST(ReportTargetElement, ReadsItsTarget)
{
    CoreRT::TargetPipe pipe;
    pipe.setName(L"Water");
    pipe.setComment(L"cast iron");
    pipe.setColor(10, 20, 30);
    pipe.addMarkers(markersAt({1.0, 2.0}));
    const TargetElement element(&pipe);
    EXPECT_EQ(element.target(), &pipe);
    EXPECT_EQ(element.objectId(), pipe.id());
    EXPECT_EQ(element.name(), L"Water");
    EXPECT_EQ(element.comment(), L"cast iron");
    EXPECT_EQ(element.color()[0], 10);
    EXPECT_EQ(element.color()[2], 30);
    // Comparing addresses shows that the element hands out the target's own list and not a copy of
    // it.
    EXPECT_EQ(&element.markers(), &pipe.markers());
    EXPECT_EQ(element.type(), "Pipe");

    // The type text follows the class of the object behind the pointer; a plain Target has no text
    // of its own and falls back to "Unknown".
    CoreRT::TargetManHole cover;
    EXPECT_EQ(TargetElement(&cover).type(), "ManHole");
    CoreRT::Target plain;
    EXPECT_EQ(TargetElement(&plain).type(), "Unknown");
}

TEST(ReportImageElement, PicturesAndAspect)
{
    const ImageElement none;
    EXPECT_EQ(none.image(), nullptr);
    EXPECT_EQ(none.width(), 0);
    EXPECT_EQ(none.scale(), 0);
    EXPECT_TRUE(std::isnan(none.aspect()));

    // Packed rows of width x channels bytes.
    unsigned char rgb[3 * 2 * 3];
    // Two rows of 3 pixels x 3 channels make 18 bytes. Each byte holds its own index, so reading
    // 17 at position 17 proves that the last byte arrived in place.
    for (int i = 0; i < 18; ++i)
        rgb[i] = static_cast<unsigned char>(i);
    const ImageElement picture(3, 2, 3, rgb, glm::box3(glm::dvec3(0, 0, 0), glm::dvec3(10, 40, 0)));
    ASSERT_NE(picture.image(), nullptr);
    EXPECT_EQ(picture.width(), 3);
    EXPECT_EQ(picture.height(), 2);
    EXPECT_EQ(picture.scale(), 1);
    EXPECT_EQ(picture.image()->byteCount(), 18u);
    EXPECT_EQ(picture.image()->pixels()[17], 17);
    // The box measures 10 by 40 here and 40 by 10 below, and both give 4.0: the aspect is the
    // longer side over the shorter, whichever axis that is.
    EXPECT_DOUBLE_EQ(picture.aspect(), 4.0);
    const ImageElement wide(nullptr, glm::box3(glm::dvec3(0, 0, 0), glm::dvec3(40, 10, 0)), 200);
    EXPECT_DOUBLE_EQ(wide.aspect(), 4.0);
    EXPECT_EQ(wide.scale(), 200);

    // A channel count the image cannot take: no image.
    const ImageElement twoChannels(3, 2, 2, rgb, glm::box3());
    EXPECT_EQ(twoChannels.image(), nullptr);
    EXPECT_EQ(twoChannels.height(), 0);
}

TEST(ReportSurvey, ConsecutiveIdentifiersAndDefaults)
{
    const Survey first;
    const Survey second;
    // Holds only while no other survey is constructed between the two. The test compares the
    // identifiers with each other because the first value depends on the surveys made earlier in
    // the process.
    EXPECT_EQ(second.id(), first.id() + 1);
    EXPECT_TRUE(first.box().isEmpty());
    EXPECT_EQ(first.numberOfSwaths(), 0);
    EXPECT_EQ(first.startAcquisitionDate(), 0);
    EXPECT_EQ(first.systemImage(), nullptr);

    const Template tmpl;
    EXPECT_TRUE(tmpl.enabledPrintDateTime());
    EXPECT_EQ(tmpl.scale(), 0);
    EXPECT_EQ(tmpl.pageWidth(), 0.0);
    EXPECT_EQ(tmpl.logoImage(), nullptr);
}

// The template lends, the document owns: the template goes first without
// touching a picture, then the document frees every one (header, system
// picture, figures, areas, maps) exactly once.
TEST(ReportDocument, OwnsEveryPictureTheTemplateLent)
{
    auto* tmpl = new Template;
    ImageElement* logo = smallPicture();
    ImageElement* system = smallPicture();
    tmpl->setLogoImage(logo);
    tmpl->setSystemImage(system);
    tmpl->addFigure(smallPicture(), L"first");
    tmpl->addFigure(smallPicture(), L"second");
    ASSERT_EQ(tmpl->figures().size(), 2u);
    EXPECT_EQ(tmpl->figures().front().second, L"first");

    auto* document = new Document;
    auto* header = new Header;
    header->setLogoImage(tmpl->logoImage());
    auto* survey = new Survey;
    survey->setSystemImage(tmpl->systemImage());
    survey->setFigures(tmpl->figures());
    auto* area = new Area;
    // The target element points to a pipe on the stack, so deleting the document must free the
    // element but leave the pipe alone.
    CoreRT::TargetPipe pipe;
    area->addTarget(new TargetElement(&pipe));
    area->addImage(smallPicture());
    survey->addArea(area);
    auto* map = new Map;
    map->addImage(smallPicture());
    survey->addMap(map);
    document->setHeader(header);
    document->setSurvey(survey);

    delete tmpl;
    // These reads go through pointers the template held too; had its destructor freed the
    // pictures, they would touch released memory.
    EXPECT_EQ(document->header()->logoImage()->width(), 2);
    EXPECT_EQ(document->survey()->systemImage()->width(), 2);
    EXPECT_EQ(document->survey()->figures().back().first->width(), 2);

    // Replacing the figures frees the ones left out.
    std::list<Survey::Figure> kept{document->survey()->figures().front()};
    // The new list holds the first figure's existing pointer, so the survey must compare old and
    // new before freeing: the first picture stays alive, the second goes.
    document->survey()->setFigures(kept);
    EXPECT_EQ(document->survey()->figures().size(), 1u);

    delete document;
}

TEST(ReportDocument, ClearEmptiesTheLists)
{
    Survey survey;
    survey.setSystemImage(smallPicture());
    survey.addArea(new Area);
    survey.addMap(new Map);
    survey.setFigures({{smallPicture(), L"f"}});
    // The survey's destructor still runs after this, so clear() must also drop the pointers it
    // frees, or the same pictures would be freed again.
    survey.clear();
    EXPECT_TRUE(survey.areas().empty());
    EXPECT_TRUE(survey.maps().empty());
    EXPECT_TRUE(survey.figures().empty());
    EXPECT_EQ(survey.systemImage(), nullptr);

    Area area;
    area.addImage(smallPicture());
    // A null picture is ignored, which is why two calls leave one image.
    area.addImage(nullptr);
    EXPECT_EQ(area.images().size(), 1u);
    area.clear();
    EXPECT_TRUE(area.images().empty());
}
