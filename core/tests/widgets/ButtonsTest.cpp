/*
 * Drives the touch and tool bar buttons with simulated input and checks what they draw and which
 * signals they send. The graphics scene buttons are pressed through a scene mouse and judged by
 * one rendered pixel, by signal spies and by their named timers. The plain widgets are grabbed as
 * images instead, and the colour button is taken through its modal colour dialog. Handlers for
 * that dialog must be set up before the click that opens it.
 */
#include "WidgetTestSupport.h"

#include <CoreRT/Button.h>
#include <CoreRT/ColorButtonWidget.h>
#include <CoreRT/ToggleButtonWidget.h>
#include <CoreRT/ToolBarLabels.h>
#include <CoreRT/TouchButton.h>

#include <QColorDialog>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using CoreRT::Button;
using CoreRT::TouchButton;

namespace {

// One flat colour per image lets a single pixel tell which picture is on show.
QImage solid(const QColor& color, int side = 8)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

QPixmap solidPixmap(const QColor& color) { return QPixmap::fromImage(solid(color, 16)); }

// The scene is declared before the mouse because the mouse is built from it. addItem() gives the
// button to the scene, which deletes it, so the raw pointer must not be deleted here.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() : mouse(scene)
    {
        button = new Button(32, 1.0);
        scene.addItem(button);
    }

    // Renders the scene anew on each call and reads the centre of the 32-pixel button. An 8-pixel
    // image drawn unscaled in the corner would not reach that pixel.
    QColor shown() { return test::render(scene, QRectF(0, 0, 32, 32)).pixelColor(16, 16); }

    QGraphicsScene scene;
    test::SceneMouse mouse;
    Button* button;
};

TEST_F(ButtonTest, PlainButtonClicksOnReleaseAndShowsItsIdleImageAgain)
{
    button->setIdleImage(solid(Qt::red));
    button->setCheckedImage(solid(Qt::blue));
    QSignalSpy clicked(button, &Button::clicked);
    QSignalSpy toggled(button, &Button::toggled);
    EXPECT_TRUE(test::isNear(shown(), Qt::red));

    // The press alone changes the look and sends nothing; the click belongs to the release, and a
    // plain button never becomes checked by it.
    mouse.press(QPointF(10, 10));
    EXPECT_TRUE(test::isNear(shown(), Qt::blue)) << "the pressed look";
    EXPECT_EQ(clicked.count(), 0);
    mouse.release(QPointF(10, 10));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(test::isNear(shown(), Qt::red));

    // The right button is not the button's.
    mouse.press(QPointF(10, 10), Qt::RightButton);
    mouse.release(QPointF(10, 10));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ButtonTest, CheckableButtonAlternatesItsStateAndImage)
{
    button->setIdleImage(solid(Qt::red));
    button->setCheckedImage(solid(Qt::blue));
    button->setCheckable(true);
    QSignalSpy clicked(button, &Button::clicked);
    QSignalSpy toggled(button, &Button::toggled);

    // An odd number of rounds ends in the checked state. takeFirst() empties the spy, so each
    // round must bring exactly one new signal.
    for (bool expected : {true, false, true}) {
        mouse.click(QPointF(10, 10));
        ASSERT_EQ(toggled.count(), 1);
        EXPECT_EQ(toggled.takeFirst().at(0).toBool(), expected);
        EXPECT_EQ(button->isChecked(), expected);
        EXPECT_TRUE(test::isNear(shown(), expected ? Qt::blue : Qt::red));
    }
    // A checkable button reports through toggled alone; a receiver of clicked hears nothing from
    // it.
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(ButtonTest, ButtonWithoutImagesDrawsNothing)
{
    EXPECT_EQ(test::render(scene, QRectF(0, 0, 32, 32)), [] {
        QImage empty(32, 32, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        return empty;
    }());
    // Pressed it would show its (missing) checked image: still nothing.
    button->setIdleImage(solid(Qt::red));
    mouse.press(QPointF(10, 10));
    // There is no fallback to the idle image: pressed without a checked image, the button turns
    // fully transparent.
    EXPECT_EQ(shown().alpha(), 0);
}

// The buttons are 96 wide and sit at the scene's origin, so x below the middle steps down and x
// above it steps up. The scene owns what add() returns unless a test deletes it first.
class TouchButtonTest : public ::testing::Test {
protected:
    TouchButtonTest() : mouse(scene) {}

    TouchButton* add(bool resetOnRelease)
    {
        auto* button = new TouchButton(96, resetOnRelease, 1.0);
        scene.addItem(button);
        return button;
    }

    // Finds a timer by its object name among the button's children, so renaming one in the widget
    // breaks the tests that read it.
    QTimer* timer(TouchButton* button, const char* name)
    {
        return button->findChild<QTimer*>(QString::fromLatin1(name));
    }

    QGraphicsScene scene;
    test::SceneMouse mouse;
};

TEST_F(TouchButtonTest, TheMiddleBelongsToTheMinusHalf)
{
    struct Case {
        double x;
        double value;
    };
    // The middle of 96 is 48: x = 48 still gives -0.1 and x = 49 already gives 0.1. The other two
    // points lie just inside the outer edges.
    for (const Case& c : {Case{48, -0.1}, Case{49, 0.1}, Case{1, -0.1}, Case{95, 0.1}}) {
        TouchButton* button = add(true);
        QSignalSpy changed(button, &TouchButton::valueChanged);
        mouse.press(QPointF(c.x, 40));
        ASSERT_EQ(changed.count(), 1) << "x = " << c.x;
        // The step is read from the signal because the button's own value is back at 0 after the
        // release.
        EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), c.value) << "x = " << c.x;
        mouse.release(QPointF(c.x, 40));
        EXPECT_EQ(button->value(), 0.0) << "reset on release";
        // Deleting an item also takes it out of the scene, so the next round's button at the same
        // place gets the mouse alone.
        delete button;
    }
}

TEST_F(TouchButtonTest, WithoutResetTheValueAccumulatesWithinMinusOneAndOne)
{
    TouchButton* button = add(false);
    for (int i = 0; i < 10; ++i)
        mouse.click(QPointF(80, 40));
    // Ten additions of 0.1 fall just short of 1, which is why both a strict and a tolerant
    // comparison follow. The eleventh click would pass 1 and is cut to exactly 1.0; the twelfth
    // stays there.
    EXPECT_LT(button->value(), 1.0);  // 0.9999999999999999 in double arithmetic
    EXPECT_DOUBLE_EQ(button->value(), 1.0);
    mouse.click(QPointF(80, 40));
    EXPECT_EQ(button->value(), 1.0);
    mouse.click(QPointF(80, 40));
    EXPECT_EQ(button->value(), 1.0);

    // About 20 steps lead from 1 down to -1, so 25 clicks leave some over to run into the lower
    // limit.
    for (int i = 0; i < 25; ++i)
        mouse.click(QPointF(10, 40));
    EXPECT_EQ(button->value(), -1.0);
}

TEST_F(TouchButtonTest, TapEmitsOneValueAndOneClick)
{
    TouchButton* button = add(true);
    QSignalSpy changed(button, &TouchButton::valueChanged);
    QSignalSpy clicked(button, &TouchButton::clicked);

    mouse.press(QPointF(80, 40));
    // The value goes out on the press and the click on the release. Between them only the hold
    // timer runs, and after 400 ms it would turn the tap into a hold.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(timer(button, "holdTimer")->isActive());
    EXPECT_EQ(timer(button, "holdTimer")->interval(), 400);
    EXPECT_FALSE(timer(button, "repeatTimer")->isActive());

    mouse.release(QPointF(80, 40));
    EXPECT_EQ(changed.count(), 1) << "the reset sends nothing";
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(timer(button, "holdTimer")->isActive());
    EXPECT_FALSE(timer(button, "repeatTimer")->isActive());
}

TEST_F(TouchButtonTest, HoldingRepeatsTheValueAndTheReleaseAddsNoClick)
{
    TouchButton* button = add(true);
    QSignalSpy changed(button, &TouchButton::valueChanged);
    QSignalSpy clicked(button, &TouchButton::clicked);

    mouse.press(QPointF(10, 40));
    // Calling the slots by name stands in for the timers and keeps the counts exact.
    // invokeMethod() returns false if a slot is renamed, so the test stops there.
    ASSERT_TRUE(QMetaObject::invokeMethod(button, "onStartHolding"));  // as the hold timer does
    EXPECT_TRUE(button->isHolding());
    EXPECT_FALSE(timer(button, "holdTimer")->isActive());
    EXPECT_TRUE(timer(button, "repeatTimer")->isActive());
    EXPECT_EQ(timer(button, "repeatTimer")->interval(), 100);

    ASSERT_TRUE(QMetaObject::invokeMethod(button, "onAutoRepeat"));
    ASSERT_TRUE(QMetaObject::invokeMethod(button, "onAutoRepeat"));
    // One value from the press and one from each of the two repeats make 3, while the clicks come
    // from the repeats alone and make 2. Starting to hold sends nothing itself.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(clicked.count(), 2);
    for (const QList<QVariant>& arguments : changed)
        EXPECT_DOUBLE_EQ(arguments.at(0).toDouble(), -0.1);

    mouse.release(QPointF(10, 40));
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_FALSE(button->isHolding());
    EXPECT_FALSE(timer(button, "repeatTimer")->isActive());
}

TEST_F(TouchButtonTest, TheTimersDriveTheRepetition)
{
    TouchButton* button = add(true);
    QSignalSpy changed(button, &TouchButton::valueChanged);
    QSignalSpy clicked(button, &TouchButton::clicked);

    mouse.press(QPointF(80, 40));
    ASSERT_TRUE(test::waitUntil([&] { return clicked.count() >= 3; }));
    EXPECT_TRUE(button->isHolding());
    // The press sends a value without a click and every repeat sends both, so the values stay one
    // ahead, for example 4 against 3.
    EXPECT_EQ(changed.count(), clicked.count() + 1);
    for (const QList<QVariant>& arguments : changed)
        EXPECT_DOUBLE_EQ(arguments.at(0).toDouble(), 0.1);

    mouse.release(QPointF(80, 40));
    const int afterRelease = clicked.count();
    // Longer than two repeat intervals of 100 ms, so a repeat timer left running would show.
    QTest::qWait(250);
    EXPECT_EQ(clicked.count(), afterRelease);
}

TEST_F(TouchButtonTest, DoubleClickStepsWithoutStartingTheRepetition)
{
    TouchButton* button = add(false);
    QSignalSpy changed(button, &TouchButton::valueChanged);
    QSignalSpy clicked(button, &TouchButton::clicked);

    mouse.click(QPointF(80, 40));
    mouse.doubleClick(QPointF(80, 40));
    // The first click and the double-click press step by 0.1 each, giving 0.2. The double-click
    // press must not arm the hold timer, or resting on it would start repeating.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_DOUBLE_EQ(button->value(), 0.2);
    EXPECT_FALSE(timer(button, "holdTimer")->isActive());
    EXPECT_FALSE(button->isHolding());
    mouse.release(QPointF(80, 40));
    EXPECT_EQ(clicked.count(), 2);
}

TEST(ToggleButtonWidget, ShowsTheIconOfItsStateAndTheGreyedOneWhenDisabled)
{
    ToggleButtonWidget button;
    button.resize(40, 40);
    button.setIdleIcon(solidPixmap(Qt::red));
    button.setPressedIcon(solidPixmap(QColor(0, 0, 255)));
    EXPECT_TRUE(button.isCheckable());

    auto shown = [&] { return button.grab().toImage().pixelColor(20, 20); };
    EXPECT_TRUE(test::isNear(shown(), Qt::red));
    button.setChecked(true);
    EXPECT_TRUE(test::isNear(shown(), QColor(0, 0, 255)));

    button.setEnabled(false);
    // Filled after the button is disabled, so that the option carries the disabled state and
    // palette into the style's greying.
    QStyleOption option;
    option.initFrom(&button);
    const QPixmap pressed = solidPixmap(QColor(0, 0, 255));
    const QColor greyed =
        button.style()->generatedIconPixmap(QIcon::Disabled, pressed, &option).toImage().pixelColor(8, 8);
    // If the style's greying left the blue as it was, the comparison below would prove nothing.
    ASSERT_FALSE(test::isNear(greyed, QColor(0, 0, 255)));
    EXPECT_TRUE(test::isNear(shown(), greyed)) << test::describe(shown()) << " vs " << test::describe(greyed);
}

TEST(ToggleButtonWidget, WithoutItsPictureShowsItsTextOrToolTip)
{
    // A picture that could not be loaded is a null pixmap.
    auto face = [](const QString& text, const QString& tip) {
        ToggleButtonWidget button;
        button.resize(96, 96);
        button.setIdleIcon(QPixmap(QStringLiteral(":/no/such/picture.png")));
        button.setText(text);
        button.setToolTip(tip);
        return button.grab().toImage();
    };
    // The face with neither text nor tool tip is the reference: anything that differs from it has
    // drawn something.
    const QImage blank = face(QString(), QString());
    EXPECT_NE(face(QStringLiteral("Start"), QString()), blank);
    EXPECT_NE(face(QString(), QStringLiteral("Start acquisition")), blank);
    // With both present the text wins, and the tool tip must leave no trace in the picture.
    EXPECT_EQ(face(QStringLiteral("Start"), QStringLiteral("Start acquisition")), face(QStringLiteral("Start"), QString()));
}

TEST(ToolBarLabels, AnActionWhosePictureIsMissingShowsItsText)
{
    QToolBar bar;
    QAction* missing = bar.addAction(QIcon(QStringLiteral(":/no/such/picture.png")), QStringLiteral("Exit"));
    QAction* drawn = bar.addAction(QIcon(solidPixmap(Qt::red)), QStringLiteral("Settings"));
    CoreRT::showTextWhereIconIsMissing(&bar);
    auto style = [&](QAction* action) {
        return qobject_cast<QToolButton*>(bar.widgetForAction(action))->toolButtonStyle();
    };
    EXPECT_EQ(style(missing), Qt::ToolButtonTextOnly);
    EXPECT_EQ(style(drawn), Qt::ToolButtonIconOnly);
}

TEST(ColorButtonWidget, TheSwatchShowsTheColourSetSilently)
{
    ColorButtonWidget button;
    EXPECT_EQ(button.color(), QColor(Qt::yellow));
    QSignalSpy changed(&button, &ColorButtonWidget::colorChanged);
    button.resize(50, 50);
    button.setColor(QColor(200, 0, 0));
    // A colour set by code is not reported; colorChanged is kept for a choice made in the dialog.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(test::isNear(button.grab().toImage().pixelColor(25, 25), QColor(200, 0, 0)));
}

TEST(ColorButtonWidget, OnlyAnAcceptedChoiceChangesTheColour)
{
    test::Watchdog watchdog(60);
    ColorButtonWidget button;
    button.show();
    QSignalSpy changed(&button, &ColorButtonWidget::colorChanged);

    // Set up before the click because the dialog runs inside the click handling: the checks right
    // after mouseClick() already see its outcome.
    test::whenShown<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(Qt::blue);
        dialog->reject();
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    // Blue was picked in the dialog but then rejected, so neither the signal nor the stored colour
    // may change.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(button.color(), QColor(Qt::yellow));

    test::whenShown<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(Qt::blue);
        dialog->accept();
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(button.color(), QColor(Qt::blue));
}

}  // namespace
