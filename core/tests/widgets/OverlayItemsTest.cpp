/*
 * Checks the items laid over a view: their type numbers, their placement and what they paint. Most
 * tests put one item into a scene, render it to a transparent image and probe single pixels, where
 * alpha 0 means that nothing was drawn. The expected tooltip sizes are computed from font metrics,
 * and the compass is given a two-coloured needle so that its direction can be read from the
 * pixels.
 */
#include "WidgetTestSupport.h"

#include <CoreRT/Button.h>
#include <CoreRT/Compass.h>
#include <CoreRT/DoubleSliderControl.h>
#include <CoreRT/Scrollbar.h>
#include <CoreRT/SliderControl.h>
#include <CoreRT/Tooltip.h>
#include <CoreRT/TouchButton.h>
#include <CoreRT/Triad.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using CoreRT::Compass;
using CoreRT::Tooltip;

namespace {

// The numbers run from QGraphicsItem::UserType (65536) plus 1 to plus 8. qgraphicsitem_cast
// compares them, so two classes with the same number could be cast into each other.
TEST(OverlayItems, EachKindHasItsOwnTypeNumber)
{
    struct Case {
        std::unique_ptr<QGraphicsItem> item;
        int type;
    };
    Case cases[8] = {
        {std::make_unique<Compass>(64, 1.0), 65537},
        {std::make_unique<CoreRT::DoubleSliderControl>(32, 200, 1.0), 65538},
        {std::make_unique<CoreRT::SliderControl>(32, 200, 5, false), 65539},
        {std::make_unique<Tooltip>(QStringLiteral("x")), 65540},
        {std::make_unique<CoreRT::TouchButton>(96, true, 1.0), 65541},
        {std::make_unique<CoreRT::Triad>(50, 50), 65542},
        {std::make_unique<CoreRT::Scrollbar>(), 65543},
        {std::make_unique<CoreRT::Button>(32, 1.0), 65544},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.item->type(), c.type);
    EXPECT_EQ(qgraphicsitem_cast<Compass*>(cases[0].item.get()), cases[0].item.get());
}

class TooltipTest : public ::testing::Test {
protected:
    // The sizes below are compared exactly, which works only while the tooltip measures with this
    // same font.
    QFontMetricsF metrics{QFont(QStringLiteral("Calibri"), 12)};
    QGraphicsScene scene;
};

TEST_F(TooltipTest, TheAnchorIsACornerOfTheBoxWithTheRedDot)
{
    auto* tooltip = new Tooltip(QStringLiteral("Depth: 1.25m"));
    scene.addItem(tooltip);
    tooltip->setScreenCoordinates(glm::ivec2(100, 50));
    // The box is the text plus 16 in width and 8 in height.
    const double width = metrics.horizontalAdvance(QStringLiteral("Depth: 1.25m")) + 16;
    const double height = metrics.height() + 8;
    EXPECT_EQ(tooltip->boundingRect(), QRectF(100, 50, width, height));

    QImage image = test::render(scene, QRectF(0, 0, 300, 200));
    // The anchor is (100, 50), and this pixel lies 2 outside the box on both axes, so the red must
    // come from the dot around the corner. The tolerance allows for blending.
    EXPECT_TRUE(test::isNear(image.pixelColor(98, 48), Qt::red, 40)) << test::describe(image.pixelColor(98, 48));
    EXPECT_EQ(image.pixelColor(107, 43).alpha(), 0) << "nothing above the box";

    // Both alignments flip the box to the other side of the anchor: it now ends at (100, 50)
    // instead of starting there, and the dot pokes out at the lower right.
    tooltip->alignBottom();
    tooltip->alignRight();
    EXPECT_EQ(tooltip->boundingRect(), QRectF(100 - width, 50 - height, width, height));
    image = test::render(scene, QRectF(0, 0, 300, 200));
    EXPECT_TRUE(test::isNear(image.pixelColor(102, 52), Qt::red, 40)) << test::describe(image.pixelColor(102, 52));
    EXPECT_EQ(image.pixelColor(97, 57).alpha(), 0) << "nothing below the box";
}

TEST_F(TooltipTest, EveryLineCountsATrailingEmptyOneToo)
{
    Tooltip tooltip(QStringLiteral("short\na longer line\n"));
    EXPECT_EQ(tooltip.lines(), QStringList({"short", "a longer line", ""}));
    // The text after the last line break is empty but still takes a row: three rows in height,
    // while the width comes from the longest line.
    EXPECT_EQ(tooltip.boundingRect().height(), 3 * metrics.height() + 8);
    EXPECT_EQ(tooltip.boundingRect().width(), metrics.horizontalAdvance(QStringLiteral("a longer line")) + 16);
    EXPECT_TRUE(tooltip.timer()->isActive());
    EXPECT_EQ(tooltip.timer()->interval(), 3000);
    EXPECT_EQ(tooltip.worldCoordinates(), glm::dvec3(-1, -1, -1));
}

TEST_F(TooltipTest, AnInvisibleTooltipDrawsNothingButStaysInTheScene)
{
    auto* tooltip = new Tooltip(QStringLiteral("No Data"));
    scene.addItem(tooltip);
    tooltip->setScreenCoordinates(glm::ivec2(20, 20));
    // Hiding goes through the tooltip's own flag. The base class is asked by its qualified name
    // below because it still counts the item as visible, which keeps it among the scene's items.
    tooltip->setVisible(false);
    const QImage image = test::render(scene, QRectF(0, 0, 200, 100));
    QImage empty(image.size(), image.format());
    empty.fill(Qt::transparent);
    EXPECT_EQ(image, empty);
    EXPECT_FALSE(tooltip->isVisible());
    EXPECT_TRUE(tooltip->QGraphicsItem::isVisible());
    EXPECT_EQ(scene.items().size(), 1);
}

class CompassTest : public ::testing::Test {
protected:
    CompassTest() : mouse(scene)
    {
        // The member initialiser has already created the compass when this body runs; from here on
        // the scene owns it.
        scene.addItem(compass);
        // The needle points up: red tip, blue tail.
        QImage needle(20, 40, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so the margins beside the needle must be cleared
        // first.
        needle.fill(Qt::transparent);
        QPainter painter(&needle);
        painter.fillRect(QRect(4, 0, 12, 20), Qt::red);
        painter.fillRect(QRect(4, 20, 12, 20), Qt::blue);
        // Painting has to be finished before the image is handed over.
        painter.end();
        compass->setNeedleImage(needle);
    }

    // The needle turns about (31, 30): the item's centre shifted by (-1, -2).
    QColor at(double dx, double dy) { return test::render(scene, QRectF(0, 0, 64, 64)).pixelColor(31 + dx, 30 + dy); }

    QGraphicsScene scene;
    test::SceneMouse mouse;
    Compass* compass = new Compass(64, 1.0);
};

TEST_F(CompassTest, UncheckedTheNeedlePointsUpWhateverTheAngle)
{
    compass->setAngle(90);
    EXPECT_EQ(compass->angle(), 90.0);
    // The angle is stored as 90 yet has no effect on the drawing until the compass is checked.
    EXPECT_TRUE(test::isNear(at(0, -15), Qt::red));
    EXPECT_TRUE(test::isNear(at(0, 15), Qt::blue));
}

TEST_F(CompassTest, CheckedTheNeedleTurnsCounterClockwiseByTheAngle)
{
    compass->setCheckable(true);
    mouse.click(QPointF(32, 32));
    ASSERT_TRUE(compass->isChecked());
    compass->setAngle(90);
    // A quarter turn counter-clockwise moves the red tip from the top to the left and the blue
    // tail to the right, leaving the place above the pivot empty.
    EXPECT_TRUE(test::isNear(at(-15, 0), Qt::red)) << test::describe(at(-15, 0));
    EXPECT_TRUE(test::isNear(at(15, 0), Qt::blue));
    EXPECT_EQ(at(0, -15).alpha(), 0);
}

TEST(OverlayItems, AnchorsPutTheTopRightCornerOnThePoint)
{
    Compass compass(64, 1.0);
    compass.setAnchorPoint(200, 10);
    // The x of the position is the anchor less the width: 200 - 64 = 136, and for the triad 100 -
    // 60 = 40. The y is taken as it is.
    EXPECT_EQ(compass.pos(), QPointF(136, 10));
    CoreRT::Triad triad(60, 40);
    triad.setAnchorPoint(100, 5);
    EXPECT_EQ(triad.pos(), QPointF(40, 5));
    // The framework clamps the windows' start opacity of 80.0 to fully opaque.
    Compass windows(80, 80.0);
    EXPECT_EQ(windows.opacity(), 1.0);
}

TEST(OverlayItems, TheTriadDrawsARedXAxisAlongTheBottomAndAGreenYAxisUpTheLeft)
{
    QGraphicsScene scene;
    auto* triad = new CoreRT::Triad(60, 40);
    scene.addItem(triad);
    triad->setPos(20, 20);
    const QImage image = test::render(scene, QRectF(0, 0, 120, 100));
    // Thin antialiased lines: strong in their own colour on the row or column.
    auto strongest = [&](QPoint a, QPoint b) {
        const QColor first = image.pixelColor(a);
        const QColor second = image.pixelColor(b);
        return first.alpha() >= second.alpha() ? first : second;
    };
    // At (20, 20) with a size of 60 by 40, the triad's bottom edge is y = 60 and its left edge x =
    // 20; the probes sit on either side of those edges.
    const QColor xAxis = strongest(QPoint(50, 59), QPoint(50, 60));
    EXPECT_GT(xAxis.alpha(), 100) << test::describe(xAxis);
    // The mask removes alpha, which antialiasing lowers, and compares the pure colour.
    EXPECT_EQ(xAxis.rgb() & 0xffffff, QColor(Qt::red).rgb() & 0xffffff) << test::describe(xAxis);
    const QColor yAxis = strongest(QPoint(19, 40), QPoint(20, 40));
    EXPECT_GT(yAxis.alpha(), 100) << test::describe(yAxis);
    EXPECT_EQ(yAxis.rgb() & 0xffffff, QColor(Qt::green).rgb() & 0xffffff) << test::describe(yAxis);
    // The centre of the item stays clear: there are two axes and no background.
    EXPECT_EQ(image.pixelColor(50, 40).alpha(), 0);
}

}  // namespace
