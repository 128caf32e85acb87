// Drawing on the buffer against OpenCV's own calls on a separate image with
// the pixel points worked out here.
#include <MapImage/GeoImgBuffer.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>

#include <gtest/gtest.h>

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;

// A free RGB buffer whose pixel (c, r) is the map point (2c, 1000 - 2r).
struct DrawBuffer {
    std::unique_ptr<mrc::CProjection> projection{mrc::CProjection::CreateFromEpsgCode(32632)};
    std::unique_ptr<CGeoImgBuffer> buffer;

    DrawBuffer()
    {
        const double tie[9] = {0, 1000, 0, 0, 0, 0, 2, 2, 1};
        const CLinearTransform transform(tie, tie + 3, tie + 6);
        buffer = std::make_unique<CGeoImgBuffer>(pxs::ePixelDepth8, 3, pxs::eColorRGB, pxs::eRasterPixelIsArea,
                                                 kWidth, kHeight, *projection, transform, false);
        buffer->Reset();
    }
    cv::Mat Mat() const { return cv::cvarrToMat(buffer->GetImage()).clone(); }
};

cv::Mat Blank() { return cv::Mat(kHeight, kWidth, CV_8UC3, cv::Scalar::all(0)); }

// Map points of pixel points, and the pixel points OpenCV is given.
std::vector<double> ToMap(const std::vector<cv::Point>& pixels, int step)
{
    std::vector<double> map;
    for (const cv::Point& p : pixels) {
        map.push_back(2.0 * p.x);
        map.push_back(1000.0 - 2.0 * p.y);
        for (int i = 2; i < step; ++i)
            map.push_back(77);  // z and beyond are ignored
    }
    return map;
}

::testing::AssertionResult SameBytes(const cv::Mat& got, const cv::Mat& want)
{
    cv::Mat diff;
    cv::absdiff(got, want, diff);
    const int differing = cv::countNonZero(diff.reshape(1));
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " differing bytes";
}

const double kRed[] = {255, 0, 0, 255};
const double kGreen[] = {0, 255, 0, 255};
const double kBlue[] = {0, 0, 255, 255};

}  // namespace

TEST(GeoImgBufferDraw, PolygonFillOutlineAndMarkers)
{
    // Outer ring crossing the right edge, a hole inside; the last point
    // does not repeat the first.
    const std::vector<cv::Point> outer = {{20, 20}, {260, 30}, {150, 130}, {30, 110}};
    const std::vector<cv::Point> hole = {{60, 50}, {90, 50}, {90, 80}, {60, 80}};
    const std::vector<double> outerMap = ToMap(outer, 3), holeMap = ToMap(hole, 3);
    const double* holes[] = {holeMap.data()};
    const int holeCounts[] = {4};

    const struct {
        bool vertices;
        bool fill;
        int thickness;
        int size;
        int radius;  // 0: no markers
        bool outline;
    } cases[] = {
        {false, true, 0, 0, 0, false},    // fill alone
        {false, true, 3, 0, 0, true},     // fill under an outline
        {false, false, 100, 0, 0, false},  // an outline needs less than half the width
        {false, false, 75, 0, 0, false},   // and less than half the height
        {false, false, 74, 0, 0, true},
        {true, false, 0, 4, 5, false},  // marker radius: size with its low bit cleared, plus one
        {true, true, 2, 5, 5, true},
        {true, false, 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "thickness " << c.thickness << " size " << c.size);
        DrawBuffer d;
        d.buffer->DrawPolygon(outerMap.data(), 4, holes, holeCounts, 1, 3, c.vertices, c.fill, c.thickness, c.size,
                              kBlue, kGreen, kRed);
        cv::Mat want = Blank();
        const cv::Point* rings[] = {outer.data(), hole.data()};
        const int counts[] = {4, 4};
        if (c.fill)
            cv::fillPoly(want, rings, counts, 2, cv::Scalar(255, 0, 0), cv::LINE_8, 0);
        if (c.outline)
            for (int r = 0; r < 2; ++r)
                cv::polylines(want, &rings[r], &counts[r], 1, true, cv::Scalar(0, 255, 0), c.thickness, cv::LINE_8);
        if (c.radius)
            for (const auto* ring : {&outer, &hole})
                for (const cv::Point& p : *ring)
                    cv::circle(want, p, c.radius, cv::Scalar(0, 0, 255), cv::FILLED, cv::LINE_8);
        const cv::Mat got = d.Mat();
        EXPECT_TRUE(SameBytes(got, want));
        if (c.fill && !c.outline && !c.radius) {
            EXPECT_EQ(got.at<cv::Vec3b>(65, 75), cv::Vec3b(0, 0, 0));  // the hole stays empty
            EXPECT_EQ(got.at<cv::Vec3b>(100, 40), cv::Vec3b(255, 0, 0));
        }
    }

    DrawBuffer two;  // fewer than three points draw nothing
    two.buffer->DrawPolygon(outerMap.data(), 2, nullptr, nullptr, 0, 3, true, true, 3, 3, kBlue, kGreen, kRed);
    EXPECT_TRUE(SameBytes(two.Mat(), Blank()));
}

TEST(GeoImgBufferDraw, RoundingHalvesAwayFromZero)
{
    // Map x 41 is pixel 20.5 and becomes 21; map y 1000 - 61 is 30.5 and becomes 31.
    DrawBuffer d;
    const double tri[] = {41, 939, 101, 939, 41, 879};
    d.buffer->DrawTriangle(tri, kRed, 2, 1);
    cv::Mat want = Blank();
    const cv::Point pts[] = {{21, 31}, {51, 31}, {21, 61}};
    cv::fillConvexPoly(want, pts, 3, cv::Scalar(255, 0, 0), cv::LINE_8, 0);
    EXPECT_TRUE(SameBytes(d.Mat(), want));
}

TEST(GeoImgBufferDraw, PolylineClippedPiecesAndThickness)
{
    // Leaves far to the right (past the clip area) and comes back: two
    // pieces, no line joining them along the area's side.
    const std::vector<cv::Point> path = {{10, 10}, {5000, 10}, {5000, 50}, {10, 50}};
    const std::vector<double> map = ToMap(path, 3);
    const struct {
        int thickness;
        int drawn;
    } cases[] = {{1, 1}, {0, 1}, {5, 5}, {200, 75}};  // width limited to 1 .. half the height
    for (const auto& c : cases) {
        SCOPED_TRACE(c.thickness);
        DrawBuffer d;
        d.buffer->DrawPolyline(map.data(), 4, 3, kGreen, c.thickness);
        const int edge = kWidth + 4 * c.thickness;
        cv::Mat want = Blank();
        cv::line(want, {10, 10}, {edge, 10}, cv::Scalar(0, 255, 0), c.drawn, cv::LINE_8);
        cv::line(want, {edge, 50}, {10, 50}, cv::Scalar(0, 255, 0), c.drawn, cv::LINE_8);
        EXPECT_TRUE(SameBytes(d.Mat(), want));
    }

    // A line wholly outside draws nothing; a far-off one draws its part.
    DrawBuffer outside;
    const double off[] = {-100, 2000, 5000, 2000};
    outside.buffer->DrawPolyline(off, 2, 2, kGreen, 1);
    EXPECT_TRUE(SameBytes(outside.Mat(), Blank()));
    DrawBuffer far;
    const double across[] = {-1e12, 900, 1e12, 900};
    far.buffer->DrawPolyline(across, 2, 2, kGreen, 1);
    cv::Mat want = Blank();
    cv::line(want, {0, 50}, {kWidth - 1, 50}, cv::Scalar(0, 255, 0), 1, cv::LINE_8);
    EXPECT_TRUE(SameBytes(far.Mat(), want));
}

TEST(GeoImgBufferDraw, PointsAndConvexPolygon)
{
    DrawBuffer d;
    // Centres truncate: map (81, 1000 - 41) is pixel (40.5, 20.5) -> (40, 20).
    const double points[] = {81, 959, 0, 300, 800, 0};
    d.buffer->DrawPoints(points, 2, 3, 3, kBlue);
    cv::Mat want = Blank();
    cv::circle(want, {40, 20}, 4, cv::Scalar(0, 0, 255), cv::FILLED, cv::LINE_8);
    cv::circle(want, {150, 100}, 4, cv::Scalar(0, 0, 255), cv::FILLED, cv::LINE_8);
    EXPECT_TRUE(SameBytes(d.Mat(), want));

    // A thick convex polygon: an open outline (no closing side) under the fill.
    DrawBuffer convex;
    const std::vector<cv::Point> quad = {{20, 20}, {120, 20}, {120, 100}, {20, 100}};
    const std::vector<double> quadMap = ToMap(quad, 2);
    convex.buffer->DrawConvexPolygon(quadMap.data(), 4, kRed, 2, 9);
    cv::Mat wantQuad = Blank();
    const cv::Point* start = quad.data();
    const int n = 4;
    cv::polylines(wantQuad, &start, &n, 1, false, cv::Scalar(255, 0, 0), 9, cv::LINE_8);
    cv::fillConvexPoly(wantQuad, quad.data(), 4, cv::Scalar(255, 0, 0), cv::LINE_8, 0);
    EXPECT_TRUE(SameBytes(convex.Mat(), wantQuad));
    // The open side: left of x 20 beside the middle of the closing side
    // stays empty, the bottom side's outline shows.
    EXPECT_EQ(convex.Mat().at<cv::Vec3b>(60, 17), cv::Vec3b(0, 0, 0));
    EXPECT_EQ(convex.Mat().at<cv::Vec3b>(103, 60), cv::Vec3b(255, 0, 0));
}

TEST(GeoImgBufferDraw, ClippedPolygonOneColour)
{
    // A square with a hole, reaching past the right and bottom edges.
    const std::vector<cv::Point> outer = {{50, 40}, {400, 40}, {400, 300}, {50, 300}};
    const std::vector<cv::Point> hole = {{80, 60}, {80, 90}, {110, 90}, {110, 60}};
    auto toPoints = [](const std::vector<cv::Point>& px) {
        std::vector<TmplPoint<double>> pts;
        for (const cv::Point& p : px)
            pts.emplace_back(2.0 * p.x, 1000.0 - 2.0 * p.y);
        return pts;
    };
    const auto outerPts = toPoints(outer), holePts = toPoints(hole);
    const TmplPoint<double>* holes[] = {holePts.data()};
    const int holeCounts[] = {4};
    DrawBuffer d;
    d.buffer->DrawPolygon(outerPts.data(), 4, holes, holeCounts, 1, kRed, 1);
    cv::Mat want = Blank();
    const cv::Point* rings[] = {outer.data(), hole.data()};
    const int counts[] = {4, 4};
    cv::fillPoly(want, rings, counts, 2, cv::Scalar(255, 0, 0), cv::LINE_8, 0);
    const cv::Mat got = d.Mat();
    EXPECT_TRUE(SameBytes(got, want));
    EXPECT_EQ(got.at<cv::Vec3b>(75, 95), cv::Vec3b(0, 0, 0));
    EXPECT_EQ(got.at<cv::Vec3b>(kHeight - 1, kWidth - 1), cv::Vec3b(255, 0, 0));

    // Wholly outside: nothing.
    DrawBuffer away;
    const std::vector<cv::Point> far = {{500, 500}, {600, 500}, {600, 600}};
    const auto farPts = toPoints(far);
    away.buffer->DrawPolygon(farPts.data(), 3, nullptr, nullptr, 0, kRed, 1);
    EXPECT_TRUE(SameBytes(away.Mat(), Blank()));
}
