/*
 * Checks a stepping slider with one cursor and a range slider with two, by sending mouse events to
 * items in a scene. Each fixture holds the scene, the mouse and the slider, and its helpers turn
 * slider values into pixel positions, so the tests depend on the sizes given to the constructors.
 * The single slider moves in whole steps once the pointer is far enough from its cursor. The
 * double slider follows the pointer along its track, and can also be set from a dialog opened by a
 * double click.
 */
#include "WidgetTestSupport.h"

#include <CoreRT/DepthRangeDialog.h>
#include <CoreRT/DoubleSliderControl.h>
#include <CoreRT/SliderControl.h>

#include <QDoubleSpinBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

using CoreRT::DoubleSliderControl;
using CoreRT::SliderControl;

namespace {

// Thickness 20, length 400: the cursor travels 380 pixels.
class SliderTest : public ::testing::Test {
protected:
    SliderTest() : mouse(scene) {}

    SliderControl* add(int steps, bool vertical)
    {
        // The scene takes ownership of the new slider. Calling this again only replaces the
        // pointer, so a test that adds several sliders must remove the previous one itself.
        slider = new SliderControl(20, 400, steps, vertical);
        scene.addItem(slider);
        return slider;
    }

    // The cursor's centre for the slider's value.
    QPointF cursorCentre() const
    {
        // The travel is the length less one thickness, 400 - 20 = 380. At value 0.25 the cursor
        // has moved 95 pixels, so its centre is at 95 + 10 = 105. A vertical slider has 0 at the
        // bottom, hence the subtraction from 380.
        const double along = 380 * slider->value();
        return slider->isVertical() ? QPointF(10, 380 - along + 10) : QPointF(along + 10, 10);
    }

    // Grabs the cursor and drags it one step: up or to the right when
    // `forward`. Returns the value.
    double dragStep(bool forward)
    {
        const QPointF from = cursorCentre();
        // One pixel more than the thickness of 20, so a single move is enough for a step and too
        // short for two. For a vertical slider the sign is turned, since y grows downwards.
        const double d = forward ? 21 : -21;
        const QPointF to = slider->isVertical() ? from + QPointF(0, -d) : from + QPointF(d, 0);
        mouse.press(from);
        mouse.move(to);
        mouse.release(to);
        return slider->value();
    }

    QGraphicsScene scene;
    test::SceneMouse mouse;
    SliderControl* slider = nullptr;
};

TEST_F(SliderTest, StepsReachOneAndZeroExactly)
{
    struct Case {
        int steps;
        bool vertical;
        double step;
        int forwardSteps;
    };
    // With n steps the step size is 1 / (n - 1), so 5 gives 0.25 and 11 gives 0.1. Counts of 0 and
    // 1 have no such quotient and get 0.1.
    for (const Case& c : {Case{5, false, 0.25, 4}, Case{0, false, 0.1, 10}, Case{1, false, 0.1, 10},
                          Case{5, true, 0.25, 4}, Case{11, true, 0.1, 10}}) {
        const std::string which = std::to_string(c.steps) + (c.vertical ? " steps, vertical" : " steps");
        add(c.steps, c.vertical);
        QSignalSpy changed(slider, &SliderControl::valueChanged);
        EXPECT_DOUBLE_EQ(slider->step(), c.step) << which;
        for (int i = 1; i < c.forwardSteps; ++i)
            EXPECT_LT(dragStep(true), 1.0) << which << ", step " << i;
        // Compared exactly on purpose: adding 0.1 ten times in floating point gives slightly less
        // than 1, so the slider has to settle on the end value itself.
        EXPECT_EQ(dragStep(true), 1.0) << which;
        EXPECT_EQ(changed.count(), c.forwardSteps) << which;
        if (c.steps > 1) {
            // Step indexes start at 1, so value 1 has the index of the last step and value 0 has
            // index 1.
            EXPECT_EQ(slider->stepIndex(), c.steps) << which;
        }

        for (int i = 1; i < c.forwardSteps; ++i)
            EXPECT_GT(dragStep(false), 0.0) << which << ", step back " << i;
        EXPECT_EQ(dragStep(false), 0.0) << which << ": below one step is 0";
        EXPECT_EQ(slider->stepIndex(), 1) << which;
        // Removing the item hands it back to the caller, who must then delete it. If it stayed, it
        // would lie in the same place as the next slider.
        scene.removeItem(slider);
        delete slider;
    }
}

TEST_F(SliderTest, ADragStepsOnlyBeyondAThicknessAndStopsOutsideTheSlider)
{
    add(5, false);
    QSignalSpy changed(slider, &SliderControl::valueChanged);

    // At value 0 the cursor covers pixels 0 to 20, so 60 is on the slider but not on the cursor.
    mouse.press(QPointF(60, 10));  // beside the cursor
    EXPECT_FALSE(slider->isDragging());
    mouse.move(QPointF(100, 10));
    mouse.release(QPointF(100, 10));
    EXPECT_EQ(changed.count(), 0);

    mouse.press(QPointF(10, 10));
    EXPECT_TRUE(slider->isDragging());
    mouse.move(QPointF(29, 10));  // 19 pixels: not yet
    EXPECT_EQ(changed.count(), 0);
    // Exactly 20 pixels from the press, which is enough for a step.
    mouse.move(QPointF(30, 10));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toDouble(), 0.25);
    // Each further step counts from the cursor's new centre (105).
    mouse.move(QPointF(110, 10));
    EXPECT_EQ(changed.count(), 1);
    // 126 is 21 pixels from the centre at 105, whereas 110 was only 5 away.
    mouse.move(QPointF(126, 10));
    EXPECT_EQ(changed.count(), 2);

    mouse.move(QPointF(200, 40));  // off the slider
    EXPECT_FALSE(slider->isDragging());
    // Coming back over the slider does not resume the drag, even though the button was never
    // released.
    mouse.move(QPointF(300, 10));
    EXPECT_EQ(changed.count(), 2);
    mouse.release(QPointF(300, 10));
}

TEST_F(SliderTest, HoveringFadesTheSliderIn)
{
    add(5, false);
    EXPECT_DOUBLE_EQ(slider->opacity(), 0.2);
    mouse.hover(QPointF(50, 10));
    // The opacity changes over time, so the test waits for it to get near its end value instead of
    // reading it at once.
    EXPECT_TRUE(test::waitUntil([&] { return slider->opacity() > 0.99; }));
    mouse.hover(QPointF(500, 100));
    EXPECT_TRUE(test::waitUntil([&] { return slider->opacity() < 0.21; }));
}

// Width 20, height 220: the track runs from y = 20 to 200, over 0..9 m, so
// 20 pixels are a metre.
class DoubleSliderTest : public ::testing::Test {
protected:
    DoubleSliderTest()
        : mouse(scene), changed(slider, &DoubleSliderControl::valuesChanged),
          single(slider, &DoubleSliderControl::singleValueEnabled)
    {
        // The spies are already connected here, so the counts in the tests also show that setting
        // the range reports nothing.
        scene.addItem(slider);
        slider->setRange(0, 9);
    }

    void drag(const QPointF& from, double dy)
    {
        mouse.press(from);
        mouse.move(from + QPointF(0, dy));
        mouse.release(from + QPointF(0, dy));
    }

    test::LocaleGuard locale;
    QGraphicsScene scene;
    test::SceneMouse mouse;
    DoubleSliderControl* slider = new DoubleSliderControl(20, 220, 1.0);
    QSignalSpy changed;
    QSignalSpy single;
};

TEST_F(DoubleSliderTest, CursorsMeetInTheSingleValueModeAndPartAgain)
{
    EXPECT_EQ(slider->minValue(), 0.0);
    EXPECT_EQ(slider->maxValue(), 9.0);

    drag(QPointF(10, 10), 90);  // the minimum cursor's bottom to 110
    ASSERT_EQ(changed.count(), 1);
    // The minimum is read at its cursor's bottom edge: (110 - 20) / 20 = 4.5. The maximum is read
    // at its cursor's top edge, which is at 200 for 9 m.
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(changed.at(0).at(1).toDouble(), 9.0);
    EXPECT_EQ(single.count(), 0);

    // Within two pixels of the maximum cursor: they touch.
    mouse.press(QPointF(10, 100));
    mouse.move(QPointF(10, 187));
    EXPECT_EQ(single.count(), 0) << "three pixels apart";
    // The cursor was gripped 10 pixels above its bottom edge, so pointer 188 puts that edge at
    // 198, two pixels from 200. The minimum then takes the value of the maximum.
    mouse.move(QPointF(10, 188));
    ASSERT_EQ(single.count(), 1);
    EXPECT_TRUE(single.at(0).at(0).toBool());
    EXPECT_TRUE(slider->isSingleValue());
    EXPECT_EQ(slider->minValue(), slider->maxValue());
    EXPECT_EQ(slider->maxValue(), 9.0);
    mouse.move(QPointF(10, 191));
    EXPECT_EQ(single.count(), 1) << "still touching";
    // Back from the maximum cursor's top (200).
    // Back up: apart again, the minimum follows the track.
    mouse.move(QPointF(10, 140));  // bottom at 200 - 51
    ASSERT_EQ(single.count(), 2);
    EXPECT_FALSE(single.at(1).at(0).toBool());
    EXPECT_FALSE(slider->isSingleValue());
    // The move counts from the last pointer position, 191, with the cursor resting at 200: 200 -
    // 51 = 149, and (149 - 20) / 20 = 6.45. Counting from the press would give 6.5.
    EXPECT_DOUBLE_EQ(slider->minValue(), 6.45);
    mouse.release(QPointF(10, 140));
}

TEST_F(DoubleSliderTest, AMoveOffTheTrackIsIgnoredCompletely)
{
    drag(QPointF(10, 10), -5);   // the minimum cursor above the track
    drag(QPointF(10, 210), 1);   // the maximum cursor below it
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(slider->minValue(), 0.0);
    EXPECT_EQ(slider->maxValue(), 9.0);

    // The segment moves both cursors, within the track only.
    drag(QPointF(10, 10), 40);    // minimum to 2 m
    drag(QPointF(10, 210), -40);  // maximum to 7 m
    ASSERT_EQ(changed.count(), 2);
    // The press at 120 falls between the cursors, whose edges are at 60 and 160. Moving 30 pixels
    // adds 1.5 m to both values.
    drag(QPointF(10, 120), 30);
    EXPECT_DOUBLE_EQ(slider->minValue(), 3.5);
    EXPECT_DOUBLE_EQ(slider->maxValue(), 8.5);
    // The maximum's edge would go from 190 to 210, beyond 200. The whole move is dropped, so the
    // distance between the cursors is kept and no signal is sent.
    drag(QPointF(10, 150), 20);   // the maximum cursor would leave the track
    EXPECT_DOUBLE_EQ(slider->minValue(), 3.5);
    EXPECT_DOUBLE_EQ(slider->maxValue(), 8.5);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(DoubleSliderTest, TheDialogSetsTheValuesAndPlacesTheCursors)
{
    test::Watchdog watchdog(60);
    QString title;
    // The handler has to be registered before the double click, because it is what fills in and
    // accepts the dialog.
    test::whenShown<CoreRT::DepthRangeDialog>([&](CoreRT::DepthRangeDialog* dialog) {
        title = dialog->windowTitle();
        EXPECT_DOUBLE_EQ(dialog->getMinValue(), 0.0);
        EXPECT_DOUBLE_EQ(dialog->getMaxValue(), 9.0);
        // The spin boxes are found by object name. Renaming them in the form would give a null
        // pointer here.
        dialog->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxMin"))->setValue(2);
        dialog->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxMax"))->setValue(3);
        dialog->accept();
    });
    mouse.click(QPointF(10, 100));
    mouse.doubleClick(QPointF(10, 100));
    mouse.release(QPointF(10, 100));
    EXPECT_EQ(title, QStringLiteral("Depth range"));
    EXPECT_DOUBLE_EQ(slider->minValue(), 2.0);
    EXPECT_DOUBLE_EQ(slider->maxValue(), 3.0);
    // Only a lower bound is checked, as the number of signals on the way is not fixed here. The
    // last one must carry both final values.
    ASSERT_GE(changed.count(), 2);
    EXPECT_DOUBLE_EQ(changed.last().at(0).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(changed.last().at(1).toDouble(), 3.0);

    // The minimum cursor now ends at y = 60, the maximum starts at y = 80.
    drag(QPointF(10, 50), 10);
    // Gripping the cursors at 50 and 90 works only if the dialog moved them along with the values.
    // Ten pixels are half a metre, so 2 becomes 2.5 and 3 becomes 3.5.
    EXPECT_DOUBLE_EQ(slider->minValue(), 2.5);
    drag(QPointF(10, 90), 10);
    EXPECT_DOUBLE_EQ(slider->maxValue(), 3.5);
}

TEST_F(DoubleSliderTest, TheAnchorCentresTheTrack)
{
    slider->setAnchorPoint(300, 200);
    EXPECT_EQ(slider->pos(), QPointF(280, 110));
}

}  // namespace
