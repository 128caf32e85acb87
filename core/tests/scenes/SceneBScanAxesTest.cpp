// The B-scan's axes as drawn: each value label stands at its tick, written
// with the axis's two decimals, the last one followed by its unit, and the
// unit titles inside the view. Read from real views of the survey the
// simulated unit recorded.
#include "AxisLabelPixels.h"
#include "BScanSupport.h"

#include <CoreRT/Application.h>
#include <CoreRT/CartesianAxes.h>
#include <CoreRT/Distance.h>
#include <CoreRT/LocaleSettings.h>

#include <Framework/OpenGL/Font.h>

#include <cmath>
#include <string>

using axispixels::InkBox;
using axispixels::inkIn;
using bscan::BScanView;
using bscan::LiveSurvey;

namespace {

class BScanAxes : public bscan::RecordedTest {};

bool hasTwoDecimals(const std::string& text)
{
    const std::size_t dot = text.find('.');
    return dot != std::string::npos && dot + 2 < text.size() && std::isdigit(static_cast<unsigned char>(text[dot + 1])) &&
           std::isdigit(static_cast<unsigned char>(text[dot + 2])) &&
           (dot + 3 == text.size() || !std::isdigit(static_cast<unsigned char>(text[dot + 3])));
}

}  // namespace

TEST_F(BScanAxes, LabelsStandAtTheirTicksWithDecimalsAndUnits)
{
    LiveSurvey& survey = recorded();
    ASSERT_TRUE(_ready);
    const int W = 1000, H = 600;
    BScanView v(survey.project.get(), W, H);
    ASSERT_TRUE(v.show());
    v.tick();
    v.tick();
    const QImage picture = v.grab();
    const CoreRT::Axis& depth = v.scene.axes()->yAxis();
    const CoreRT::Axis& distance = v.scene.axes()->xAxis();
    OpenGL::Font* font = depth.font();
    ASSERT_NE(font, nullptr);
    ASSERT_GE(depth.tickLabels().size(), 2u);
    ASSERT_GE(distance.tickLabels().size(), 2u);

    // Depth labels right of the depth axis, each centred on its tick's
    // height (the text's ink: digits run from the baseline up).
    for (const CoreRT::Axis::TickLabel& label : depth.tickLabels()) {
        const int x = static_cast<int>(label.position.x), y = static_cast<int>(label.position.y);
        const InkBox box = inkIn(picture, x + 5, y - 9, x + 48, y + 9);
        ASSERT_FALSE(box.empty()) << label.text;
        EXPECT_NEAR(box.centreY(), y, 3.0) << "depth label " << label.text << " at its tick";
        EXPECT_NEAR(box.width(), font->width(label.text, depth.textSize()), 4.0) << label.text;
    }
    // Distance labels above the distance axis, centred on their ticks, whole
    // inside the strip.
    for (const CoreRT::Axis::TickLabel& label : distance.tickLabels()) {
        const int x = static_cast<int>(label.position.x), y = static_cast<int>(label.position.y);
        const double w = font->width(label.text, distance.textSize());
        const InkBox box = inkIn(picture, static_cast<int>(x - w), y + 5, static_cast<int>(x + w), y + 20);
        ASSERT_FALSE(box.empty()) << label.text;
        EXPECT_NEAR(box.centreX(), x, 3.0) << "distance label " << label.text << " at its tick";
        EXPECT_NEAR(box.width(), w, 4.0) << label.text;
    }

    // Two decimals on every value; the last along each axis carries the unit.
    for (const CoreRT::Axis* axis : {&depth, &distance}) {
        for (const CoreRT::Axis::TickLabel& label : axis->tickLabels())
            EXPECT_TRUE(hasTwoDecimals(label.text)) << label.text;
    }
    const auto nearestEnd = [](const CoreRT::Axis& axis) {
        const CoreRT::Axis::TickLabel* best = &axis.tickLabels().front();
        for (const CoreRT::Axis::TickLabel& label : axis.tickLabels())
            if (glm::dot(label.position - axis.start(), axis.end() - axis.start()) >=
                glm::dot(best->position - axis.start(), axis.end() - axis.start()))
                best = &label;
        return best->text;
    };
    EXPECT_EQ(nearestEnd(depth).back(), 'm') << nearestEnd(depth);
    EXPECT_EQ(nearestEnd(distance).back(), 'm') << nearestEnd(distance);

    // The distance unit's title: inside the view, above the labels, at the
    // middle of the axis.
    const double middle = 0.5 * (distance.start().x + distance.end().x);
    const int axisY = static_cast<int>(distance.start().y);
    const InkBox title = inkIn(picture, static_cast<int>(middle) - 2, axisY + 21, static_cast<int>(middle) + 16, H - 1);
    EXPECT_FALSE(title.empty()) << "the distance unit above the labels, inside the view";

    // The depth unit's title: in the labels' column, clear of every label,
    // whole inside the view.
    const int column = static_cast<int>(depth.start().x);
    std::vector<int> labelRows;
    for (const CoreRT::Axis::TickLabel& label : depth.tickLabels())
        labelRows.push_back(static_cast<int>(label.position.y));
    const double titleWidth = font->width(depth.title(), depth.textSize() * 1.3);
    bool seen = false;
    for (int y = static_cast<int>(depth.end().y); y < static_cast<int>(depth.start().y); ++y) {
        bool clear = true;
        for (int row : labelRows)
            clear = clear && std::abs(row - y) > 9;
        if (!clear)
            continue;
        const InkBox ink = inkIn(picture, column + 5, y, W - 1, y);
        if (!ink.empty()) {
            seen = true;
            EXPECT_LE(column + 8 + titleWidth, W) << "the depth unit inside the view";
        }
    }
    EXPECT_TRUE(seen) << "the depth unit between the depth labels";
}

// Wherever the view is scrolled, every distance label is drawn whole within
// the distance axis (its strip spans the view from its left edge): its ink
// as wide as its text, none of it left of the view or over the depth strip.
// In centimetres, whose longer labels reach farther from their ticks.
TEST_F(BScanAxes, DistanceLabelsStandWholeWithinTheAxisWhereverTheViewIs)
{
    LiveSurvey& survey = recorded();
    ASSERT_TRUE(_ready);
    ASSERT_NE(CoreRT::Application::_sharedThis, nullptr);
    struct UnitScope {
        CoreRT::LocaleSettings& locale = CoreRT::Application::_sharedThis->localeSettings();
        const CoreRT::Distance previous = locale.distanceUnits();
        UnitScope() { locale.setDistanceUnits(CoreRT::Distance::centimeters()); }
        ~UnitScope() { locale.setDistanceUnits(previous); }
    } centimetres;
    const int W = 1000, H = 600;
    BScanView v(survey.project.get(), W, H);
    ASSERT_TRUE(v.show());
    v.tick();
    v.tick();
    const struct {
        double start, end;
    } ranges[] = {{0.0, 6.0}, {0.37, 2.9}, {1.13, 4.71}, {2.05, 5.0}, {3.21, 5.93}, {0.5, 1.6}};
    int shot = 0;
    for (const auto& range : ranges) {
        v.scene.onRangeChanged(range.start, range.end);
        const QImage picture = v.grab();
        if (qEnvironmentVariableIsSet("BSCAN_SCREENSHOT"))
            picture.save(qEnvironmentVariable("BSCAN_SCREENSHOT") + QString::number(shot++) + QStringLiteral(".png"));
        const CoreRT::Axis& distance = v.scene.axes()->xAxis();
        OpenGL::Font* font = distance.font();
        ASSERT_NE(font, nullptr);
        ASSERT_FALSE(distance.tickLabels().empty()) << range.start << ".." << range.end;
        const int left = static_cast<int>(distance.start().x), right = static_cast<int>(distance.end().x);
        for (const CoreRT::Axis::TickLabel& label : distance.tickLabels()) {
            const int x = static_cast<int>(label.position.x), y = static_cast<int>(label.position.y);
            const double w = font->width(label.text, distance.textSize());
            const InkBox box = inkIn(picture, static_cast<int>(x - w), y + 5, static_cast<int>(x + w), y + 20);
            ASSERT_FALSE(box.empty()) << label.text;
            EXPECT_NEAR(box.width(), w, 4.0) << label.text << " drawn whole, " << range.start << ".." << range.end;
            EXPECT_GE(box.left, left) << label.text << ", " << range.start << ".." << range.end;
            EXPECT_LE(box.right, right) << label.text << ", " << range.start << ".." << range.end;
        }
        // No label's ink beside the axis, over the depth strip.
        const InkBox beyond = inkIn(picture, right + 1, static_cast<int>(distance.start().y) + 5, W - 1,
                                    static_cast<int>(distance.start().y) + 20);
        EXPECT_TRUE(beyond.empty()) << "ink right of the distance axis at " << beyond.left << ", " << range.start
                                    << ".." << range.end;
    }
}
