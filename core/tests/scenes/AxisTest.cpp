// Tick steps, tick values and labels of one axis, the sides, and which axes
// the pair updates.
#include <CoreRT/CartesianAxes.h>

#include <Framework/OpenGL/Font.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using CoreRT::Axis;
using glm::dvec3;

namespace {

// Half the size wide per character; draws nothing.
class FixedFont : public OpenGL::Font {
public:
    const std::string& name() const override { return m_name; }
    bool isLoaded() const override { return true; }
    double width(const std::string& text, double size) const override { return 0.5 * size * text.size(); }
    void draw(const std::string&, double, double, double) const override {}

private:
    std::string m_name = "fixed";
};

FixedFont font;

// A horizontal axis of `pixels` pixels at `scale` world units per pixel.
Axis axisOf(double minimum, double maximum, double pixels, double scale, bool ends = false)
{
    Axis axis;
    axis.setFont(&font);
    axis.setPoints(dvec3(0, 0, 0), dvec3(pixels * scale, 0, 0));
    axis.setRange(minimum, maximum);
    axis.setFlags(ends, ends);
    axis.computeTicks(scale);
    return axis;
}

std::vector<std::string> texts(const Axis& axis)
{
    std::vector<std::string> out;
    for (const auto& label : axis.tickLabels())
        out.push_back(label.text);
    return out;
}

}  // namespace

TEST(Axis, TickStepForLengthAndPixelSize)
{
    const struct {
        double minimum, maximum, pixels, scale, step;
    } table[] = {
        {0, 10, 964, 1, 1},        // 0.5 would give 48 pixels a step
        {0, 10, 964, 0.01, 1},     // the same in other world units
        {0, 10, 96.4, 10, 10},
        {0, 100, 640, 1, 10},      // exactly 64 pixels a step
        {0, 100, 639, 1, 20},
        {0, 3, 200, 1, 1},
        {0, 0.05, 1000, 1, 0.005},
        {0.1, 1.1, 350, 1, 0.2},
        {-2.5, 2.5, 300, 1, 2},
        {3, 0, 300, 1, 1},          // a falling range
        {0, 5, 50, 1, 5},           // below 64 pixels: the maximum
        {-10, 2, 50, 1, 2},
    };
    for (const auto& row : table) {
        const Axis axis = axisOf(row.minimum, row.maximum, row.pixels, row.scale);
        EXPECT_NEAR(axis.step(), row.step, 1e-12)
            << row.minimum << ".." << row.maximum << " over " << row.pixels << " px at " << row.scale;
    }
}

TEST(Axis, TickValuesAndLabels)
{
    const struct {
        double minimum, maximum, pixels;
        bool ends;
        std::vector<std::string> labels;
    } table[] = {
        // Tick values with the axis's decimals (2 by default).
        {0, 10, 964, true, {"1.00", "2.00", "3.00", "4.00", "5.00", "6.00", "7.00", "8.00", "9.00", "0.00", "10.00"}},
        {0.1, 1.1, 350, false, {"0.20", "0.40", "0.60", "0.80", "1.00"}},
        // The zero of a range across it is labelled once, by its tick.
        {-2.5, 2.5, 300, false, {"-2.00", "0.00", "2.00"}},
        // No tick within a quarter step of the minimum.
        {-10, 2, 50, false, {"-8.00", "-6.00", "-4.00", "-2.00", "0.00"}},
        {0, 5, 50, true, {"0.00", "5.00"}},
        {0, 1, 964, false, {"0.10", "0.20", "0.30", "0.40", "0.50", "0.60", "0.70", "0.80", "0.90"}},
        // A step finer than the decimals takes as many as it needs.
        {0, 0.02, 640, false, {"0.002", "0.004", "0.006", "0.008", "0.010", "0.012", "0.014", "0.016", "0.018"}},
        {3, 0, 300, false, {"1.00", "2.00"}},
        {4, 4, 964, true, {}},  // no range: no labels at all
    };
    for (const auto& row : table)
        EXPECT_EQ(texts(axisOf(row.minimum, row.maximum, row.pixels, 1, row.ends)), row.labels)
            << row.minimum << ".." << row.maximum;
}

// The axis borders its view: a value label that would reach past an end is
// left out (moved off its tick it would read as another value), the unit
// then going to the value before it; the end labels always stay. Labels are
// half the text size wide per character.
TEST(Axis, ValueLabelsThatWouldReachPastTheEndsAreLeftOut)
{
    const struct {
        double minimum, maximum, pixels, textSize;
        bool vertical, ends;
        std::string unit;
        std::vector<std::string> labels;
    } table[] = {
        // Ticks at 90, 190, 290 of 300 pixels, labels 42 wide: the last
        // would reach 311.
        {1790.1, 1793.1, 300, 12, false, false, "", {"1791.00", "1792.00"}},
        // The unit goes to the last label that still fits with it.
        {1790.1, 1793.1, 300, 12, false, false, " m", {"1791.00", "1792.00 m"}},
        // A tick 26 pixels from the start, its label 56 wide: it would start
        // 2 pixels before the axis.
        {1790.74, 1793.74, 300, 16, false, false, "m", {"1792.00", "1793.00m"}},
        // Short labels stay at both ends.
        {0.74, 3.74, 300, 12, false, false, "", {"1.00", "2.00", "3.00"}},
        // Beside a vertical axis the height counts: the tick at 292.7 of 300
        // with a label 20 high.
        {0, 2.05, 300, 20, true, false, "", {"0.50", "1.00", "1.50"}},
        {0, 2.05, 300, 12, true, false, "", {"0.50", "1.00", "1.50", "2.00"}},
        // End labels are never left out.
        {0, 1, 100, 12, false, true, "m", {"0.00", "1.00m"}},
    };
    for (const auto& row : table) {
        Axis axis;
        axis.setFont(&font);
        axis.setSpacing(row.textSize);
        axis.setTickSide(0);
        if (row.vertical)
            axis.setPoints(dvec3(0, row.pixels, 0), dvec3(0, 0, 0));
        else
            axis.setPoints(dvec3(0, 0, 0), dvec3(row.pixels, 0, 0));
        axis.setRange(row.minimum, row.maximum);
        axis.setFlags(row.ends, row.ends);
        axis.setLabelText(row.unit);
        axis.computeTicks(1);
        EXPECT_EQ(texts(axis), row.labels) << row.minimum << ".." << row.maximum << " size " << row.textSize;
        // What is left out is the label only: the tick points stay.
        if (!row.ends) {
            EXPECT_GE(axis.tickPoints().size(), row.labels.size());
        }
    }
}

TEST(Axis, TicksLieWhereTheirValuesMapOnTheSegment)
{
    const Axis rising = axisOf(0, 10, 964, 1);
    ASSERT_EQ(rising.tickPoints().size(), 9u);
    EXPECT_NEAR(rising.tickPoints()[0].x, 96.4, 1e-9);
    EXPECT_NEAR(rising.tickPoints()[8].x, 867.6, 1e-9);

    const Axis falling = axisOf(3, 0, 300, 1);
    ASSERT_EQ(falling.tickPoints().size(), 2u);
    EXPECT_NEAR(falling.tickPoints()[0].x, 200, 1e-9);  // value 1
    EXPECT_NEAR(falling.tickPoints()[1].x, 100, 1e-9);  // value 2

    Axis suffixed = axisOf(0, 5, 50, 1, true);
    suffixed.setLabelText(" m");
    EXPECT_TRUE(suffixed.needsRebuild());
    suffixed.computeTicks(1);
    EXPECT_EQ(texts(suffixed).back(), "5.00 m");
    suffixed.setStyle(0);
    suffixed.setFlags(true, true);
    suffixed.computeTicks(1);
    EXPECT_EQ(texts(suffixed), (std::vector<std::string>{"0", "5 m"}));

    // Without end labels the unit follows the tick value nearest the end,
    // on a falling range too.
    Axis rising2 = axisOf(0, 3, 300, 1);
    rising2.setLabelText("m");
    rising2.computeTicks(1);
    EXPECT_EQ(texts(rising2), (std::vector<std::string>{"1.00", "2.00m"}));
    Axis falling2 = axisOf(3, 0, 300, 1);
    falling2.setLabelText("m");
    falling2.computeTicks(1);
    EXPECT_EQ(texts(falling2), (std::vector<std::string>{"1.00m", "2.00"}));
}

// A label is centred on its tick: in height beside a vertical axis (text
// starting at the anchor on the right, ending there on the left), in width
// beside a horizontal one (standing on the anchor above, hanging from it
// below). The offset is in text widths and heights from its bottom left.
TEST(Axis, LabelsAreCentredOnTheirTicks)
{
    const struct {
        dvec3 side;
        glm::dvec2 offset;
    } table[] = {
        {dvec3(1, 0, 0), glm::dvec2(0.0, -0.5)},
        {dvec3(-1, 0, 0), glm::dvec2(-1.0, -0.5)},
        {dvec3(0, 1, 0), glm::dvec2(-0.5, 0.0)},
        {dvec3(0, -1, 0), glm::dvec2(-0.5, -1.0)},
    };
    for (const auto& row : table)
        EXPECT_EQ(Axis::labelAlignment(row.side), row.offset) << row.side.x << ", " << row.side.y;
}

TEST(Axis, ChangesMarkTheAxisAndOnlyAFontLetsItRebuild)
{
    Axis axis = axisOf(0, 10, 964, 1);
    EXPECT_FALSE(axis.needsRebuild());
    axis.setPoints(dvec3(0, 0, 0), dvec3(964, 0, 0));
    axis.setRange(0, 10);
    EXPECT_FALSE(axis.needsRebuild());
    axis.setRange(0, 20);
    EXPECT_TRUE(axis.needsRebuild());
    axis.computeTicks(1);
    EXPECT_EQ(axis.step(), 2);

    Axis bare;
    bare.setPoints(dvec3(0, 0, 0), dvec3(964, 0, 0));
    bare.setRange(0, 10);
    bare.computeTicks(1);
    EXPECT_TRUE(bare.tickLabels().empty());
    EXPECT_TRUE(bare.needsRebuild());

    // A pixel size that is no size leaves the ticks as they were.
    axis.computeTicks(0);
    axis.computeTicks(-1);
    EXPECT_EQ(axis.step(), 2);
}

TEST(Axis, SidesOfTicksAndGridLines)
{
    // Left to right: side 1 ticks below, grid (label offset) upwards; side 0
    // the other way round. Top to bottom: side 0 ticks to the right.
    Axis x = axisOf(0, 10, 964, 1);
    EXPECT_EQ(x.tickSide(), 1);
    EXPECT_EQ(x.labelOffset(), dvec3(0, 1, 0));
    x.setTickSide(0);
    EXPECT_EQ(x.labelOffset(), dvec3(0, -1, 0));

    Axis y;
    y.setFont(&font);
    y.setPoints(dvec3(0, 100, 0), dvec3(0, 0, 0));
    y.setRange(0, 1);
    y.setTickSide(0);
    y.computeTicks(1);
    EXPECT_EQ(y.labelOffset(), dvec3(-1, 0, 0));
    EXPECT_DOUBLE_EQ(y.length(), 100);
    EXPECT_EQ(y.direction(), dvec3(0, -1, 0));

    y.layoutLabel("m", 0.5);
    EXPECT_EQ(y.titlePosition(), dvec3(0, 50, 0));
    y.setPoints(dvec3(0, 200, 0), dvec3(0, 0, 0));
    EXPECT_EQ(y.titlePosition(), dvec3(0, 100, 0));
}

TEST(CartesianAxes, UpdateTouchesOnlyTheAxesInView)
{
    CoreRT::CartesianAxes axes;
    EXPECT_TRUE(axes.isEnabled());
    axes.setFonts(&font, 12.0f);
    EXPECT_EQ(axes.zAxis().font(), &font);
    axes.setXAxis(dvec3(0, 0, 0), dvec3(964, 0, 0), 0, 10, false, false);
    axes.setYAxis(dvec3(2000, 0, 0), dvec3(2000, 500, 0), 0, 5, false, false);

    axes.update(glm::box3(dvec3(-10, -10, -1), dvec3(1000, 10, 1)), 1.0);
    EXPECT_EQ(axes.xAxis().tickLabels().size(), 9u);
    EXPECT_TRUE(axes.yAxis().tickLabels().empty());  // outside: left as it was

    // An end inside the box counts.
    axes.update(glm::box3(dvec3(1990, 490, -1), dvec3(2010, 510, 1)), 1.0);
    EXPECT_FALSE(axes.yAxis().tickLabels().empty());

    axes.enable(false);
    axes.setXAxis(dvec3(0, 0, 0), dvec3(964, 0, 0), 0, 20, false, false);
    axes.update(glm::box3(dvec3(-10, -10, -1), dvec3(1000, 10, 1)), 1.0);
    EXPECT_EQ(axes.xAxis().step(), 1);
    axes.enable(true);
    axes.update(glm::box3(dvec3(-10, -10, -1), dvec3(1000, 10, 1)), 1.0);
    EXPECT_EQ(axes.xAxis().step(), 2);

    const CoreRT::CartesianAxes copy(axes);
    EXPECT_EQ(copy.xAxis().tickLabels().size(), axes.xAxis().tickLabels().size());
}
