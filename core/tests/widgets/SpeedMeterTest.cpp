/*
 * Checks how a speed meter turns a speed into an animated bar, a text in the user's unit, a
 * repeating alarm and a badge for the maximum. The tests feed speeds through the public setters
 * and look at the child objects inside the widget: the progress bar, its animation and the alarm's
 * timer. Target value, text and alarm period change at once, while the bar gets there over time,
 * so tests wait for the bar but read the others directly.
 */
#include "WidgetTestSupport.h"

#include "RepeatingAlarm.h"

#include <CoreRT/CustomProgressBarWidget.h>
#include <CoreRT/SpeedMeterWidget.h>

#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>

using CoreRT::SpeedMeterWidget;

namespace {

class SpeedMeterTest : public ::testing::Test {
protected:
    SpeedMeterTest()
        : bar(meter.findChild<CoreRT::CustomProgressBarWidget*>(QStringLiteral("progressBar"))),
          animation(meter.findChild<QPropertyAnimation*>()),
          alarm(meter.findChild<CoreRT::RepeatingAlarm*>()),
          plays(alarm, &CoreRT::RepeatingAlarm::played)
    {
        // With a maximum of 2 m/s, each 0.02 m/s is one percent.
        meter.setMaxSpeed(2.0f);
        meter.enableAlarm(true);
    }

    // Gives 0 for a stopped timer, so one number tells both whether the alarm runs and how fast.
    int period() const { return alarm->timer()->isActive() ? alarm->timer()->interval() : 0; }

    test::LocaleGuard locale;
    SpeedMeterWidget meter;
    CoreRT::CustomProgressBarWidget* bar;
    QPropertyAnimation* animation;
    CoreRT::RepeatingAlarm* alarm;
    QSignalSpy plays;
};

TEST_F(SpeedMeterTest, TheFormCarriesThePaintedBar)
{
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(meter.findChildren<QProgressBar*>().size(), 1);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_FALSE(bar->isTextVisible());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->propertyName(), QByteArray("currValue"));
}

TEST_F(SpeedMeterTest, SpeedsFillTheBarAndSoundTheAlarmNearTheMaximum)
{
    struct Case {
        float speed;
        int percent;
        int period;
        const char* text;
    };
    // The thresholds are 0.7 and 0.85 of the maximum, inclusive.
    for (const Case& c : {Case{1.0f, 50, 0, "1.0"}, Case{1.4f, 70, 800, "1.4"}, Case{1.69f, 85, 800, "1.7"},
                          Case{1.7f, 85, 300, "1.7"}, Case{1.8f, 90, 300, "1.8"}, Case{3.0f, 100, 300, "2.0"},
                          Case{0.2f, 10, 0, "0.2"}}) {
        meter.setValue(c.speed);
        EXPECT_EQ(period(), c.period) << c.speed << " m/s";
        EXPECT_EQ(bar->format(), QString::fromLatin1(c.text)) << c.speed << " m/s";
        EXPECT_EQ(animation->endValue().toInt(), c.percent) << c.speed << " m/s";
        // The getter returns the percentage the bar has reached so far, not the speed that was
        // set.
        EXPECT_TRUE(test::waitUntil([&] { return meter.getValue() == float(c.percent); }))
            << c.speed << " m/s: the bar stays at " << meter.getValue();
    }
}

TEST_F(SpeedMeterTest, RepeatedSpeedsKeepTheAlarmsRhythm)
{
    meter.setValue(1.8f);
    meter.setValue(1.9f);
    // Both speeds are in the fast band, so the second does not restart the alarm. No event loop
    // runs between the calls, so the count holds only sounds played at once.
    EXPECT_EQ(plays.count(), 1);
    meter.setValue(1.5f);
    EXPECT_EQ(plays.count(), 2);
    EXPECT_EQ(period(), 800);
    meter.enableAlarm(false);
    EXPECT_EQ(period(), 0);
    meter.setValue(1.9f);
    EXPECT_EQ(period(), 0);
    EXPECT_EQ(plays.count(), 2);
}

TEST_F(SpeedMeterTest, ZeroLetsTheBarFallOnceWithoutRestartingTheFall)
{
    meter.setValue(1.8f);
    ASSERT_TRUE(test::waitUntil([&] { return meter.getValue() == 90.0f; }));

    meter.setValue(0.0f);
    EXPECT_EQ(bar->format(), QStringLiteral("0.0"));
    EXPECT_EQ(period(), 0);
    ASSERT_EQ(animation->state(), QAbstractAnimation::Running);
    EXPECT_EQ(animation->duration(), 1000);
    // The fall must have visibly begun, otherwise a restart to time 0 could not be told from no
    // restart.
    ASSERT_TRUE(test::waitUntil([&] { return animation->currentTime() > 0; }));
    const int elapsed = animation->currentTime();
    meter.setValue(0.0f);
    meter.setValue(std::numeric_limits<float>::quiet_NaN());  // not a number counts as no speed
    meter.setValue(-1.0f);
    EXPECT_GE(animation->currentTime(), elapsed) << "the fall went on";
    EXPECT_TRUE(test::waitUntil([&] { return meter.getValue() == 0.0f; }));
}

TEST_F(SpeedMeterTest, SpeedsShowInTheUsersUnit)
{
    locale.settings().setSpeedUnits(CoreRT::Speed::kilometersPerHours());
    meter.setValue(1.0f);
    EXPECT_EQ(bar->format(), QStringLiteral("3.6"));
    // 1 m/s is half of the 2 m/s maximum, whatever unit the text uses.
    EXPECT_EQ(animation->endValue().toInt(), 50) << "the percentage does not depend on the unit";
}

TEST_F(SpeedMeterTest, TheBadgeShowsTheMaximumInTheUsersUnitRoundedDown)
{
    QLabel* badge = meter.findChild<QLabel*>(QStringLiteral("labelMaxSpeed"));
    ASSERT_NE(badge, nullptr);
    auto badgeFor = [&](float maximum) {
        meter.setMaxSpeed(maximum);
        // Pixmaps have no equality operator, so the badge is compared as an image.
        return badge->pixmap(Qt::ReturnByValue).toImage();
    };
    const QImage metres20 = badgeFor(20.0f);
    EXPECT_EQ(metres20.size(), QSize(48, 48));
    const QImage metres72 = badgeFor(72.0f);
    EXPECT_EQ(badgeFor(72.9f), metres72) << "rounded down";
    // If the two badges looked alike, the comparisons with the 72 badge would prove nothing.
    ASSERT_NE(metres20, metres72);

    locale.settings().setSpeedUnits(CoreRT::Speed::kilometersPerHours());
    EXPECT_EQ(badgeFor(20.0f), metres72) << "20 m/s is 72 km/h";
    EXPECT_EQ(meter.maxSpeed(), 20.0f);
}

}  // namespace
