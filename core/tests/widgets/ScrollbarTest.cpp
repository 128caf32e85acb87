/*
 * Drives a Scrollbar through real scene mouse events, then checks how a DoubleSpinBox edits typed
 * text. The fixture puts one bar into a scene, and a signal spy records the ranges it reports, so
 * a test sets a current range, presses, moves and releases, and compares both the bar's state and
 * the recorded signals. Pixel positions in the tests follow from the fixture's scale, so changing
 * the rectangle or the range there shifts the expected numbers. The spin box tests need no scene:
 * one calls the validator directly, the other sends key clicks.
 */
#include "WidgetTestSupport.h"

#include <CoreRT/DoubleSpinBox.h>
#include <CoreRT/Scrollbar.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using CoreRT::Scrollbar;

namespace {

// A 1000-pixel bar over 0..100 m: 10 pixels a metre.
class ScrollbarTest : public ::testing::Test {
protected:
    ScrollbarTest() : mouse(scene), changed(bar, &Scrollbar::rangeChanged)
    {
        scene.addItem(bar);
        bar->setRect(QRectF(0, 0, 1000, 20));
        bar->setRange(0, 100);
        bar->enable(true);
    }

    // Press and release on the same point: the current range as reported.
    QPair<double, double> reported(double x)
    {
        // Clearing first makes a count of 1 mean this click alone. The pair (-1, -1) stands for no
        // report or several, and cannot be mistaken for a range within 0..100.
        changed.clear();
        mouse.click(QPointF(x, 10));
        if (changed.count() != 1)
            return qMakePair(-1.0, -1.0);
        return qMakePair(changed.at(0).at(0).toDouble(), changed.at(0).at(1).toDouble());
    }

    QGraphicsScene scene;
    test::SceneMouse mouse;
    // The scene owns the bar once it is added. The bar is declared before the spy because members
    // are initialised in declaration order and the spy needs a valid sender.
    Scrollbar* bar = new Scrollbar;
    QSignalSpy changed;
};

TEST_F(ScrollbarTest, EmptyOrInvertedRangesChangeNothing)
{
    bar->setCurrentRange(20, 40);
    // An empty range (5..5) and an inverted one (5..1) are both refused, so the range set by the
    // fixture stays.
    bar->setRange(5, 5);
    bar->setRange(5, 1);
    EXPECT_EQ(bar->range(), qMakePair(0.0, 100.0));
    bar->setCurrentRange(30, 30);
    bar->setCurrentRange(50, 45);
    EXPECT_EQ(bar->currentRange(), qMakePair(20.0, 40.0));
    // The position is the centre of the current range: (20 + 40) / 2 = 30.
    EXPECT_EQ(bar->rangePosition(), 30.0);
}

TEST_F(ScrollbarTest, ACurrentRangeWiderThanTheRangeIsCut)
{
    bar->setCurrentRange(-10, 150);
    EXPECT_EQ(bar->currentRange(), qMakePair(-10.0, 150.0)) << "as given";
    // The getter returns the range as given, but the position comes from the cut one: (0 + 100) /
    // 2 = 50, where -10..150 would give 70.
    EXPECT_EQ(bar->rangePosition(), 50.0);
    EXPECT_EQ(reported(500), qMakePair(0.0, 100.0));
}

TEST_F(ScrollbarTest, AVerySmallCurrentRangeStillGetsA32PixelThumb)
{
    bar->setCurrentRange(49.9, 50.1);  // 2 pixels wide, centred on pixel 500
    struct Case {
        double x;
        bool inThumb;
    };
    // A thumb of 32 pixels centred on 500 starts at 484 and ends just before 516, so 483 and 517
    // miss it while 484 and 515 hit it.
    for (const Case& c : {Case{483, false}, Case{484, true}, Case{500, true}, Case{515, true}, Case{517, false}}) {
        mouse.press(QPointF(c.x, 10));
        EXPECT_EQ(bar->isDragging(), c.inThumb) << "x = " << c.x;
        mouse.release(QPointF(c.x, 10));
        EXPECT_FALSE(bar->isDragging());
    }
}

TEST_F(ScrollbarTest, TheLiveEndReachesSixteenPixelsIn)
{
    // At 10 pixels a metre, 88.5..98.5 covers pixels 885 to 984 and still counts as the live end.
    // Moving it by 0.1 m, one pixel, makes the position manual.
    struct Case {
        double a;
        double b;
        bool manual;
    };
    // Thumb right edges: 999, 984 (within 16 pixels of the end), 983, 899.
    for (const Case& c : {Case{90, 100, false}, Case{88.5, 98.5, false}, Case{88.4, 98.4, true}, Case{80, 90, true}}) {
        bar->setCurrentRange(c.a, c.b);
        EXPECT_EQ(bar->isManualPosition(), c.manual) << c.a << ".." << c.b;
    }
    // A disabled bar never counts as moved away.
    bar->enable(false);
    // On an enabled bar 10..20 would be a manual position, so only the disabled state explains the
    // result.
    bar->setCurrentRange(10, 20);
    EXPECT_FALSE(bar->isManualPosition());
}

TEST_F(ScrollbarTest, ADragReportsOnceOnReleaseWithTheWidthKept)
{
    bar->setCurrentRange(90, 100);
    ASSERT_FALSE(bar->isManualPosition());

    mouse.press(QPointF(950, 10));
    mouse.move(QPointF(900, 10));
    mouse.move(QPointF(850, 10));
    EXPECT_TRUE(bar->isDragging());
    EXPECT_TRUE(bar->isManualPosition());
    EXPECT_EQ(changed.count(), 0);
    // The pointer went 100 pixels left, which is 10 m, so 90..100 becomes 80..90 with its centre
    // at 85. The position follows during the drag, while the signal waits for the release.
    EXPECT_DOUBLE_EQ(bar->rangePosition(), 85.0);

    mouse.release(QPointF(850, 10));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 80.0);
    EXPECT_DOUBLE_EQ(changed.at(0).at(1).toDouble(), 90.0);
    EXPECT_FALSE(bar->isDragging());
    EXPECT_TRUE(bar->isManualPosition());

    // Dragged past the start, the thumb stops at the bar's end.
    mouse.press(QPointF(850, 10));
    mouse.move(QPointF(-300, 10));
    mouse.release(QPointF(-300, 10));
    ASSERT_EQ(changed.count(), 2);
    // The thumb stops at 0 without being squeezed: the reported range is 0..10, still 10 m wide.
    EXPECT_DOUBLE_EQ(changed.at(1).at(0).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(changed.at(1).at(1).toDouble(), 10.0);
}

TEST_F(ScrollbarTest, PressesOutsideTheThumbOrOnADisabledBarStartNoDrag)
{
    bar->setCurrentRange(90, 100);
    // Pixel 100 is 10 m, far from the thumb at pixels 900 to 999.
    mouse.press(QPointF(100, 10));
    mouse.move(QPointF(50, 10));
    mouse.release(QPointF(50, 10));
    EXPECT_FALSE(bar->isManualPosition());
    EXPECT_EQ(bar->rangePosition(), 95.0);

    bar->enable(false);
    // This press does hit the thumb, so it is the disabled state that prevents the drag.
    mouse.press(QPointF(950, 10));
    EXPECT_FALSE(bar->isDragging());
    mouse.move(QPointF(800, 10));
    mouse.release(QPointF(800, 10));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(bar->rangePosition(), 95.0);
}

TEST_F(ScrollbarTest, ResetClearsTheStateButKeepsTheRange)
{
    bar->setCurrentRange(20, 30);
    ASSERT_TRUE(bar->isManualPosition());
    bar->reset();
    EXPECT_FALSE(bar->isManualPosition());
    EXPECT_EQ(bar->rangePosition(), 0.0);
    EXPECT_EQ(bar->range(), qMakePair(0.0, 100.0));
    // Pixel 250 was the middle of the 20..30 thumb before the reset.
    mouse.press(QPointF(250, 10));
    EXPECT_FALSE(bar->isDragging()) << "reset disables the bar";
}

TEST(DoubleSpinBox, TypingIsMendedBeforeValidation)
{
    DoubleSpinBox box;
    // The C locale fixes the decimal point as ".", which the inputs below rely on.
    box.setLocale(QLocale::c());
    box.setRange(0, 1000);
    box.setDecimals(2);

    struct Case {
        const char* suffix;
        const char* input;
        int pos;
        const char* mended;
    };
    const Case cases[] = {
        {"", "1.234", 5, "1.23"},       // a third decimal is cut
        {"", "1.23456", 7, "1.23"},
        {"", "1..23", 2, "1.23"},       // a point typed in front of the point replaces it
        {"", "12.5", 4, "12.5"},
        {"", "17", 2, "17"},
        {" m", "1.234 m", 5, "1.23 m"},  // cut before the suffix
    };
    for (const Case& c : cases) {
        box.setSuffix(QString::fromLatin1(c.suffix));
        QString input = QString::fromLatin1(c.input);
        int pos = c.pos;
        // The validator rewrites the text in place through its reference arguments, so both must
        // be variables. The cursor position tells it which character was just typed.
        EXPECT_EQ(box.validate(input, pos), QValidator::Acceptable) << c.input;
        EXPECT_EQ(input, QString::fromLatin1(c.mended)) << c.input;
    }
}

TEST(DoubleSpinBox, AThirdDecimalTypedIsCutOff)
{
    DoubleSpinBox box;
    box.setLocale(QLocale::c());
    box.setRange(0, 1000);
    box.setDecimals(2);
    box.setValue(1.23);
    box.show();
    QLineEdit* edit = box.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Moves the cursor to the end and drops any selection, otherwise the typed digit could replace
    // text instead of being appended.
    edit->end(false);
    QTest::keyClicks(&box, QStringLiteral("4"));
    EXPECT_EQ(edit->text(), QStringLiteral("1.23"));
    EXPECT_DOUBLE_EQ(box.value(), 1.23);
}

}  // namespace
