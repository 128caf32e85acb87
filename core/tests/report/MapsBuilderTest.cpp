// The data-analysis report builder's arithmetic: palette indices, the pixel
// rows, the part loop over a recorded channel, label frames and placement,
// velocity texts.
#include <CoreRT/Application.h>
#include <CoreRT/ColorMap.h>
#include <CoreRT/Distance.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/Report/Document.h>
#include <CoreRT/Report/Map.h>
#include <CoreRT/Report/MapsBuilder.h>
#include <CoreRT/Report/Survey.h>
#include <CoreRT/Report/Template.h>

#include <CoreTesting/ReportSupport.h>

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <cmath>
#include <memory>
#include <vector>

using CoreRT::Report::MapsBuilder;

namespace {

// Independent single-precision reckoning of a palette index.
int expectedIndex(short sample, double minimum, double maximum)
{
    // Equal or reversed bounds, and a NaN bound, fail the comparison and take the tiny range, so
    // the division below never sees zero.
    const float range = maximum > minimum ? static_cast<float>(maximum - minimum) : 1e-6f;
    const float factor = 1.0f / range;
    float v = static_cast<float>(sample) * 1.5259021893143654e-05f;
    // The upper bound is applied first and the lower one last, so the minimum wins when the bounds
    // are reversed: for sample 0 in (1, -1), fmin gives -1, fmax gives 1, and the index is 0.
    v = static_cast<float>(std::fmax(std::fmin(v, maximum), minimum));
    // The cast truncates. Sample 32767 scales to just under 0.5, so in (-1, 1) it gives 1.49999 *
    // 0.5 * 255 = 191.2, hence 191. The result is not capped here; the caller applies the limit of
    // 255.
    return static_cast<int>((v - minimum) * factor * 255.0);
}

TEST(MapsBuilderColours, IndexTable)
{
    struct Case {
        short sample;
        double minimum, maximum;
        int index;
    };
    // In (-1, 1) the samples reach only the middle half of the palette, 63 to 191. In (-0.125,
    // 0.125) both extremes are clamped to the bounds and reach 0 and 255.
    const Case cases[] = {
        {-32768, -1.0, 1.0, 63}, {32767, -1.0, 1.0, 191}, {0, -1.0, 1.0, 127},
        {1000, 0.5, 0.5, 0},     {-5, 0.5, 0.5, 0},       {32767, -0.125, 0.125, 255},
        {-32768, -0.125, 0.125, 0}, {100, -0.125, 0.125, expectedIndex(100, -0.125, 0.125)},
        {0, 1.0, -1.0, 0},  // reversed bounds clamp to the minimum
        {0, std::nan(""), 1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sample << " in (" << c.minimum << ", " << c.maximum << ")");
        EXPECT_EQ(MapsBuilder::colorIndex(c.sample, c.minimum, c.maximum), c.index);
        // With a NaN minimum the helper would convert NaN to int, which is undefined, so that case
        // relies on the literal index alone.
        if (!std::isnan(c.minimum)) {
            EXPECT_EQ(MapsBuilder::colorIndex(c.sample, c.minimum, c.maximum),
                      std::min(expectedIndex(c.sample, c.minimum, c.maximum), 255));
        }
    }
}

TEST(MapsBuilderColours, RowsBottomFirstOpaque)
{
    // Without a grid there is no pixel array, and the result is null.
    EXPECT_EQ(MapsBuilder::updateData(nullptr, CoreRT::ColorMap::build(CoreRT::ColorMap::GrayScale), -1, 1), nullptr);
    AppSteward::ChannelData::Grid grid(2, 3);  // 2 samples, 3 sweeps
    grid.cell(0, 0).value = 32767;   // shallow, bright
    grid.cell(1, 0).value = -32768;  // deep, dark
    const CoreRT::ColorMap palette = CoreRT::ColorMap::build(CoreRT::ColorMap::GrayScale);
    // The caller owns the returned array and must release it with delete[], which this form of
    // unique_ptr does.
    std::unique_ptr<unsigned char[]> pixels(MapsBuilder::updateData(&grid, palette, -1.0, 1.0));
    ASSERT_TRUE(pixels);
    // 191 and 63 are the indices of samples 32767 and -32768 in (-1, 1), as in the table above.
    const OpenGL::Color bright = palette.color(191);
    const OpenGL::Color dark = palette.color(63);
    // Row 1 of the array (the top of the texture) holds sample 0.
    EXPECT_EQ(pixels[(1 * 3 + 0) * 4 + 0], static_cast<unsigned char>(bright.r * 255.0f));
    // A byte sits at (row * 3 + sweep) * 4 + component. The deep sample 1 is therefore at byte 0,
    // and the shallow sample 0 one row later, at byte 12.
    EXPECT_EQ(pixels[(0 * 3 + 0) * 4 + 0], static_cast<unsigned char>(dark.r * 255.0f));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pixels[i * 4 + 3], 255);
    // An empty palette cannot be indexed: black, still opaque.
    std::unique_ptr<unsigned char[]> none(MapsBuilder::updateData(&grid, CoreRT::ColorMap(), -1.0, 1.0));
    // Offset 4 is the second pixel of the first row: red at 4, alpha at 7.
    EXPECT_EQ(none[4 + 0], 0);
    EXPECT_EQ(none[4 + 3], 255);
}

// A recorded channel: hands out the given column counts in turn.
struct RecordedChannel {
    // Column counts for successive requests. When the list runs out its last entry repeats, so a
    // source that should run dry needs a closing 0.
    std::vector<int> columns;
    int rows = 512;
    int sweeps = 3200;
    float spacing = 0.01f;
    float first = 2.0f;
    // Far beyond the 32 units that 3200 sweeps of 0.01 cover, so by default the end position does
    // not stop the part loop; an empty answer has to.
    float last = 1e6f;
    int page = 1024;
    std::size_t next = 0;
    // The range of every request, including those that yield no data.
    std::vector<std::pair<float, float>> asked;
    AppSteward::ChannelData::Grid grid;

    void updateInfo(DataManager::DataType) {}
    int pageSize() const { return page; }
    void setPageSize(int size) { page = size; }
    float tMin() const { return first; }
    float tMax() const { return last; }
    int sweepCount() const { return sweeps; }
    float sweepSize() const { return spacing; }
    float depth() const { return 3.5f; }
    bool updateData(DataManager::DataType, float from, float to)
    {
        asked.emplace_back(from, to);
        const int n = next < columns.size() ? columns[next++] : (columns.empty() ? 0 : columns.back());
        // One grid is reused for every request, so a pointer from data() shows only the latest
        // part. Zero columns also make the request report failure.
        grid.resize(rows, n);
        return n > 0;
    }
    const AppSteward::ChannelData::Grid* data() const { return &grid; }
};

// 1500 + 1500 + 200 columns cover all 3200 sweeps. The fourth request finds nothing and ends the
// loop, so there are four requests but three parts.
TEST(MapsBuilderParts, RampOfThreeParts)
{
    RecordedChannel channel;
    channel.columns = {1500, 1500, 200, 0};
    std::vector<int> columns;
    std::vector<glm::box3> boxes;
    const int parts = MapsBuilder::forEachPart(channel, 1500,
        [&](const AppSteward::ChannelData::Grid*, const glm::box3& box, int c, int r) {
            columns.push_back(c);
            boxes.push_back(box);
            EXPECT_EQ(r, 512);
        });
    EXPECT_EQ(parts, 3);
    EXPECT_EQ(columns, (std::vector<int>{1500, 1500, 200}));
    // The loop sets the channel's page size to the requested part size, replacing the default of
    // 1024.
    EXPECT_EQ(channel.page, 1500);
    ASSERT_EQ(channel.asked.size(), 4u);
    EXPECT_FLOAT_EQ(channel.asked[0].first, 2.0f);
    // 1500 sweeps of 0.01 span 15 units, so the first part runs from 2 to 17 and the second box
    // starts at 17.
    EXPECT_FLOAT_EQ(channel.asked[0].second, 2.0f + 0.01f * 1500);
    EXPECT_FLOAT_EQ(boxes[1].min.x, 2.0f + 0.01f * 1500);
    // The end is 2 + 32 = 34. The tolerance allows for single-precision rounding in the positions.
    EXPECT_NEAR(boxes[2].max.x, 2.0 + 0.01 * 3200, 1e-3);
    EXPECT_DOUBLE_EQ(boxes[0].max.y, 3.5);
    // The data widths of those parts in a 1024-pixel picture.
    for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ((1024 - MapsBuilder::kRightMargin) * columns[i] / 1500, (std::vector<int>{964, 964, 128})[i]);
}

TEST(MapsBuilderParts, AsksTheSmallerOfPageAndSweeps)
{
    RecordedChannel channel;
    channel.sweeps = 900;
    channel.columns = {900, 0};
    MapsBuilder::forEachPart(channel, 1500, [](const AppSteward::ChannelData::Grid*, const glm::box3&, int, int) {});
    ASSERT_FALSE(channel.asked.empty());
    // With 900 sweeps and a page of 1500, the first request spans 9 units and not 15.
    EXPECT_FLOAT_EQ(channel.asked[0].second - channel.asked[0].first, 0.01f * 900);
}

TEST(MapsBuilderParts, EndlessSourcesEnd)
{
    // A source that repeats its last page and never moves the position on.
    RecordedChannel still;
    // With zero spacing the next part would start where this one did, so the loop has to stop
    // after one part although the source always has data.
    still.spacing = 0.0f;
    still.columns = {1500};
    EXPECT_EQ(MapsBuilder::forEachPart(still, 1500, [](const auto*, const glm::box3&, int, int) {}), 1);

    // A source that repeats its last page beyond the channel's last sweep.
    RecordedChannel repeating;
    repeating.columns = {1500};
    repeating.first = 0.0f;
    // The last sweep lies at 31.99. Parts start at 0, 15 and 30; the next would start at 45, past
    // the end, so three are delivered.
    repeating.last = 0.01f * 3199;
    EXPECT_EQ(MapsBuilder::forEachPart(repeating, 1500, [](const auto*, const glm::box3&, int, int) {}), 3);

    RecordedChannel empty;
    // The very first request is empty, so the callback never runs and the count is 0.
    empty.columns = {0};
    EXPECT_EQ(MapsBuilder::forEachPart(empty, 1500, [](const auto*, const glm::box3&, int, int) {}), 0);
}

TEST(MapsBuilderLabels, TextBoxFrame)
{
    const int lineHeight = MapsBuilder::labelLineHeight();
    ASSERT_GT(lineHeight, 0);
    // The expected width is measured with this font, so it must match the font the builder
    // measures its labels with.
    const QFontMetrics metrics(QFont("Verdana", 11));
    // The widest line by characters, empty lines kept.
    const QRect frame = MapsBuilder::computeTextBox("ab\n\nwiiide\n", QPoint(10, 20));
    EXPECT_EQ(frame.topLeft(), QPoint(10, 20));
    EXPECT_EQ(frame.width(), metrics.horizontalAdvance("wiiide") + 8);
    // The text counts as four lines: "ab", the empty one, "wiiide" and the empty one after the
    // final line break. The frame adds 4 pixels to their height and 8 to the width.
    EXPECT_EQ(frame.height(), 4 * lineHeight + 4);
}

TEST(MapsBuilderLabels, Placement)
{
    const QRect lower(0, 361, 1024, 321);
    // The first label starts four text lines below the top of the rectangle, not at its edge.
    const int y0 = lower.top() + 4 * MapsBuilder::labelLineHeight();
    const QString text = "Pipe\n(1.00m;0.50m)\nv: 10.0 cm/ns\n";
    std::vector<QRect> placed;
    const QPoint first = MapsBuilder::placeLabel(text, 100, lower, placed);
    EXPECT_EQ(first, QPoint(100, y0));
    // placeLabel only returns a position. The caller has to add the frame to the list itself, or
    // the next label would land on the same spot.
    placed.push_back(MapsBuilder::computeTextBox(text, first));
    const QPoint second = MapsBuilder::placeLabel(text, 100, lower, placed);
    // A label that would collide moves down by the height of the one in its way plus a gap of 8
    // pixels.
    EXPECT_EQ(second, QPoint(100, y0 + placed[0].height() + 8));
    placed.push_back(MapsBuilder::computeTextBox(text, second));
    const QPoint third = MapsBuilder::placeLabel(text, 100, lower, placed);
    EXPECT_EQ(third, QPoint(100, second.y() + placed[1].height() + 8));
    placed.push_back(MapsBuilder::computeTextBox(text, third));
    // The column is full: the next column, from the top.
    ASSERT_GT(third.y() + 2 * placed[2].height() + 8, lower.bottom());
    const QPoint fourth = MapsBuilder::placeLabel(text, 100, lower, placed);
    EXPECT_EQ(fourth.y(), y0);
    EXPECT_GE(fourth.x(), 100 + placed[0].width() + 8);
    // At the right edge the label shifts left to stay inside.
    const QPoint edge = MapsBuilder::placeLabel(text, 1020, lower, {});
    // A label starting at x = 1020 would run past the right edge, which QRect puts at 1023 for a
    // left of 0 and a width of 1024.
    EXPECT_LE(MapsBuilder::computeTextBox(text, edge).right(), lower.right());
    // A lower rectangle of height 0 (1024 samples) and one full of labels
    // still give an answer.
    MapsBuilder::placeLabel(text, 10, QRect(0, 682, 1024, 0), placed);
    // Tiles of 30 pixels every 20 overlap and leave no gap in the rectangle, so no free place
    // exists. The result is not compared; the call only has to return.
    std::vector<QRect> full;
    for (int x = 0; x < 1024; x += 20)
        for (int y = lower.top(); y < lower.bottom(); y += 20)
            full.push_back(QRect(x, y, 30, 30));
    MapsBuilder::placeLabel(text, 10, lower, full);
}

TEST(MapsBuilderTexts, VelocityAndPositioning)
{
    CoreRT::LocaleSettings& locale = CoreRT::Application::_sharedThis->localeSettings();
    // The settings belong to the shared application object, so the units are saved here and put
    // back below to keep other tests unaffected. A failing EXPECT does not leave the function, so
    // the restore still runs.
    const CoreRT::Distance saved = locale.depthUnits();
    locale.setDepthUnits(CoreRT::Distance::centimeters());
    EXPECT_EQ(MapsBuilder::velocityText(10.0), "10.0 cm/ns");
    locale.setDepthUnits(CoreRT::Distance::inches());
    // The argument is in centimetres per nanosecond: 10 / 2.54 = 3.94, shown with one decimal as
    // 3.9.
    EXPECT_EQ(MapsBuilder::velocityText(10.0), "3.9 in/ns");
    const CoreRT::Distance savedDistance = locale.distanceUnits();
    locale.setDistanceUnits(CoreRT::Distance::meters());
    locale.setDepthUnits(CoreRT::Distance::centimeters());
    const QString forty = QString(40, 'n');
    // Name and comment are each cut to 32 characters. Distance and depth arrive in metres and are
    // converted separately, so 12.5 stays 12.50m while 0.75 becomes 75.00cm; the velocity follows
    // the depth unit.
    EXPECT_EQ(MapsBuilder::markerLabel(forty, QString(33, 'c'), 12.5, 0.75, 10.0),
              QString(32, 'n') + "\n(12.50m;75.00cm)\nv: 10.0 cm/ns\n" + QString(32, 'c'));
    locale.setDistanceUnits(savedDistance);
    locale.setDepthUnits(saved);

    EXPECT_EQ(MapsBuilder::positioningSystemTypeText(3), L"with TS");
    EXPECT_EQ(MapsBuilder::positioningSystemTypeText(2), L"with GPS and PPS");
    // A number without a text gives an empty string.
    EXPECT_EQ(MapsBuilder::positioningSystemTypeText(7), L"");

    MapsBuilder builder;
    // Without a project the build reports failure and leaves no document to collect.
    EXPECT_FALSE(builder.build(nullptr, nullptr, 1024, 1024));
    EXPECT_EQ(builder.document(), nullptr);
}

// Channels 2 and 1, filed in that order.
struct TwoChannels : RadarSetup::RadarConfiguration {
    TwoChannels()
    {
        // Filed in descending order on purpose of the check below, where the maps must come out
        // with channel 1 before channel 2.
        addChannel(RadarSetup::Channel(2));
        addChannel(RadarSetup::Channel(1));
    }
};

// Records the tracks made current.
class TrackingProject : public report::SurveyProject {
public:
    void setCurrentTrack(int id) override
    {
        // The identifier is recorded before the base class makes the switch, so the project still
        // behaves normally while the calls are logged in order.
        made.push_back(id);
        report::SurveyProject::setCurrentTrack(id);
    }
    std::vector<int> made;
};

TEST(MapsBuilderMaps, OneMapPerTrackAndChannel)
{
    TrackingProject project;
    project.setRadarConfiguration(std::make_shared<TwoChannels>());
    report::addTracks(project, {report::planTrack(1, 0, 0, 2, 10), report::planTrack(2, 0, 5, 2, 10)});
    // Read after the tracks are added, since this is the track the builder has to return to.
    const int before = project.currentTrackID();
    // Drops switches recorded during the set-up, so the list holds only those made by the build.
    project.made.clear();

    CoreRT::Report::Template tmpl;
    MapsBuilder builder;
    ASSERT_TRUE(builder.build(&project, &tmpl, 1024, 1024));
    // The caller takes ownership of the finished document and deletes it.
    std::unique_ptr<CoreRT::Report::Document> document(builder.document());
    const CoreRT::Report::Survey* survey = document->survey();
    ASSERT_NE(survey, nullptr);
    EXPECT_EQ(survey->numberOfSwaths(), 2);
    std::vector<std::pair<uint32_t, uint32_t>> maps;
    for (const CoreRT::Report::Map* map : survey->maps()) {
        maps.emplace_back(map->id(), map->channelId());
        EXPECT_EQ(map->swathId(), 0u);  // a project without engine answers 0
        EXPECT_TRUE(map->images().empty());  // and serves no channel data
    }
    // Each pair is map identifier and channel, not track and channel. Two tracks with two channels
    // give four maps, and the identifiers start again at 1 for the second track.
    const std::vector<std::pair<uint32_t, uint32_t>> expected{{1, 1}, {2, 2}, {1, 1}, {2, 2}};
    EXPECT_EQ(maps, expected);
    // Each track in turn, then the one current before.
    EXPECT_EQ(project.made, (std::vector<int>{1, 2, before}));
    EXPECT_EQ(survey->startAcquisitionDate(), 0);
    EXPECT_EQ(survey->positioningSystemTypeStr(), L"none");
}

}  // namespace
