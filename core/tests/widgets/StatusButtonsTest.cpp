/*
 * Checks a family of status buttons: the plain one, and those for battery, satellite and progress
 * display. Tests report a state or a value, then compare the icon by sampling a few pixels, the
 * message text, and the alarm through a probe that finds the alarm object inside the widget. In
 * all of them, the alarm is silent until enabled, repeats every 800 ms for a warning and every 300
 * ms for a failure. Sounds are counted as signals, so the results do not depend on audio hardware.
 */
#include "WidgetTestSupport.h"

#include "RepeatingAlarm.h"

#include <CoreRT/BatteryButtonWidget.h>
#include <CoreRT/GPSStatusButtonWidget.h>
#include <CoreRT/ProgressButtonWidget.h>
#include <CoreRT/StatusButtonWidget.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using CoreRT::RepeatingAlarm;
using CoreRT::StatusButtonWidget;

namespace {

// The alarm of a status button or speed meter: its timer and its sound.
struct AlarmProbe {
    // The widget must contain an alarm, as its timer is fetched at once. The spy counts from here
    // on, so a probe is made before the alarm is enabled. The members depend on the alarm pointer,
    // which is why it is declared first.
    explicit AlarmProbe(QObject* widget)
        : alarm(widget->findChild<RepeatingAlarm*>()), timer(alarm->timer()), plays(alarm, &RepeatingAlarm::played)
    {
    }

    // 0 when the timer does not run, else its period.
    int period() const { return timer->isActive() ? timer->interval() : 0; }

    RepeatingAlarm* alarm;
    QTimer* timer;
    QSignalSpy plays;
};

// Converts the whole pixmap for a single pixel, which is good enough for the small icons here.
QColor pixel(const QPixmap& pixmap, int x, int y) { return pixmap.toImage().pixelColor(x, y); }

QColor centre(const QPixmap& pixmap) { return pixel(pixmap, pixmap.width() / 2, pixmap.height() / 2); }

TEST(StatusButtonWidget, AFreshButtonShowsTheBlackLedAndIsSilent)
{
    StatusButtonWidget button;
    AlarmProbe probe(&button);
    EXPECT_EQ(button.objectName(), QStringLiteral("StatusButtonWidget"));
    EXPECT_EQ(button.status(), StatusButtonWidget::Off);
    EXPECT_TRUE(button.message().isEmpty());
    EXPECT_FALSE(button.isAlarmEnabled());
    EXPECT_TRUE(button.isClickable());
    EXPECT_TRUE(test::isNear(centre(button.currentIcon()), test::icon::ledBlack));
    EXPECT_EQ(button.currentIcon().size(), QSize(64, 64));
    // The button was never shown, so every child would be invisible anyway. Asking for hidden
    // tells whether the label was hidden explicitly.
    EXPECT_TRUE(button.findChild<QLabel*>(QStringLiteral("labelName"))->isHidden());
    EXPECT_EQ(probe.period(), 0);
    EXPECT_EQ(probe.plays.count(), 0);
}

TEST(StatusButtonWidget, EachStatusShowsItsIconAndKeepsTheText)
{
    struct Case {
        int status;
        QColor icon;
    };
    StatusButtonWidget button;
    AlarmProbe probe(&button);
    const Case cases[] = {
        {0, test::icon::ledGreen}, {1, test::icon::ledYellow}, {2, test::icon::ledRed},
        {3, test::icon::ledBlack}, {7, test::icon::ledBlack},  {-1, test::icon::ledBlack},  // other values: none
    };
    for (const Case& c : cases) {
        const QString text = QStringLiteral("state %1").arg(c.status);
        // The cast lets numbers outside the enumeration through. The button stores them unchanged
        // and shows the black LED for them.
        button.updateStatus(StatusButtonWidget::Status(c.status), text);
        EXPECT_EQ(int(button.status()), c.status);
        EXPECT_EQ(button.message(), text);
        EXPECT_TRUE(test::isNear(centre(button.currentIcon()), c.icon))
            << "status " << c.status << ": " << test::describe(centre(button.currentIcon()));
    }
    // The alarm is disabled: nothing sounded, the timer never ran.
    EXPECT_EQ(probe.plays.count(), 0);
    EXPECT_EQ(probe.period(), 0);

    button.setText(QStringLiteral("details"));
    EXPECT_EQ(button.message(), QStringLiteral("details"));
    // Setting the text alone leaves the status of the last loop pass, -1.
    EXPECT_EQ(int(button.status()), -1);
}

TEST(StatusButtonWidget, TheAlarmRepeatsWithThePeriodOfTheStateAndKeepsItsRhythm)
{
    StatusButtonWidget button;
    AlarmProbe probe(&button);
    button.enableAlarm(true);

    struct Step {
        StatusButtonWidget::Status status;
        int plays;   // total so far
        int period;  // 0: stopped
    };
    // The order matters, as each row starts from the state the previous one left. Ok or Off stops
    // the timer, so the next warning plays at once again.
    const Step steps[] = {
        {StatusButtonWidget::Warning, 1, 800},  // plays at once
        {StatusButtonWidget::Warning, 1, 800},  // reported again: not restarted
        {StatusButtonWidget::Failure, 2, 300},  // another period: plays at once
        {StatusButtonWidget::Failure, 2, 300},
        {StatusButtonWidget::Ok, 2, 0},
        {StatusButtonWidget::Warning, 3, 800},
        {StatusButtonWidget::Off, 3, 0},
    };
    for (const Step& step : steps) {
        button.updateStatus(step.status, QString());
        // The loop never returns to the event loop, so the timer cannot fire and only immediate
        // plays are counted.
        EXPECT_EQ(probe.plays.count(), step.plays) << "after status " << step.status;
        EXPECT_EQ(probe.period(), step.period) << "after status " << step.status;
    }

    button.updateStatus(StatusButtonWidget::Failure, QString());
    ASSERT_EQ(probe.period(), 300);
    button.enableAlarm(false);
    EXPECT_EQ(probe.period(), 0);
    button.updateStatus(StatusButtonWidget::Warning, QString());
    EXPECT_EQ(probe.period(), 0);
    // The failure after Off was the fourth sound. The warning after disabling the alarm added
    // none.
    EXPECT_EQ(probe.plays.count(), 4);
}

TEST(StatusButtonWidget, TheTimerPlaysTheSoundWithOrWithoutAnAudioDevice)
{
    // A real sound file, a missing one, and the empty name of a new button:
    // none may block or fail, whatever the machine's audio.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString wav = folder.filePath(QStringLiteral("beep.wav"));
    {
        // The file lives in its own block so that it is flushed and closed before a button opens
        // it.
        QFile file(wav);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const int samples = 800;
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        // RIFF files store numbers with the low byte first, while the stream's default is the
        // opposite.
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("RIFF", 4);
        // The size field leaves out its own 8 leading bytes: 36 bytes of remaining header plus 2
        // bytes for each of the 800 samples, 1636 in all.
        out << quint32(36 + 2 * samples);
        out.writeRawData("WAVEfmt ", 8);
        // The format block describes 16-bit mono PCM at 8000 samples a second, hence 16000 bytes a
        // second and 2 bytes a frame.
        out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
        out.writeRawData("data", 4);
        out << quint32(2 * samples);
        // The sign flips every 10 samples, which makes a square wave of 400 Hz lasting a tenth of
        // a second.
        for (int i = 0; i < samples; ++i)
            out << qint16((i / 10) % 2 ? 8000 : -8000);
        file.write(data);
    }

    for (const QString& sound : {QString(), wav, folder.filePath(QStringLiteral("missing.wav"))}) {
        StatusButtonWidget button;
        AlarmProbe probe(&button);
        // For the empty entry the setter is not called, so the button keeps the sound it was
        // created with.
        if (!sound.isEmpty())
            button.setAlarmSound(sound);
        button.enableAlarm(true);
        button.updateStatus(StatusButtonWidget::Failure, QString());
        // The first play is immediate, so reaching three proves that the timer fired at least
        // twice.
        EXPECT_TRUE(test::waitUntil([&] { return probe.plays.count() >= 3; })) << sound.toStdString();
        button.updateStatus(StatusButtonWidget::Ok, QString());
        const int plays = probe.plays.count();
        // Longer than the 300 ms failure period, so a timer that was still running would be
        // noticed.
        QTest::qWait(400);
        EXPECT_EQ(probe.plays.count(), plays);
    }
}

TEST(StatusButtonWidget, ANonClickableButtonIgnoresThePointer)
{
    StatusButtonWidget button;
    button.show();
    // The pointer events go to the inner tool button, while the signal is expected from the outer
    // widget. This covers the forwarding between them.
    QToolButton* icon = button.findChild<QToolButton*>(QStringLiteral("toolButtonIcon"));
    QSignalSpy clicked(&button, &StatusButtonWidget::clicked);

    QTest::mouseClick(icon, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    button.setClickable(false);
    QTest::mouseClick(icon, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    button.setClickable(true);
    QTest::mouseClick(icon, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 2);

    // The checked state is the tool button's; setting it clicks nothing.
    button.setCheckable(true);
    button.setChecked(true);
    // The state is read both through the widget and from the tool button, so the two cannot drift
    // apart unnoticed.
    EXPECT_TRUE(button.isChecked());
    EXPECT_TRUE(icon->isChecked());
    EXPECT_EQ(clicked.count(), 2);
}

TEST(StatusButtonWidget, AMissingIconLeavesTheShownOne)
{
    StatusButtonWidget button;
    // A null pixmap means there is no icon for this state. The update then leaves the black LED in
    // place instead of blanking the button.
    button.setIconOk(QPixmap());
    button.updateStatus(StatusButtonWidget::Ok, QString());
    EXPECT_TRUE(test::isNear(centre(button.currentIcon()), test::icon::ledBlack));

    button.setIconWarning(QPixmap(QStringLiteral(":/Icons/denied.png")));
    button.updateStatus(StatusButtonWidget::Warning, QString());
    EXPECT_TRUE(test::isNear(centre(button.currentIcon()), test::icon::denied));

    button.setSize(QSize(32, 32));
    // The size applies to the icon of the inner tool button.
    EXPECT_EQ(button.findChild<QToolButton*>(QStringLiteral("toolButtonIcon"))->iconSize(), QSize(32, 32));
}

TEST(BatteryButtonWidget, LevelBandsIconsAndAlarms)
{
    struct Case {
        float voltage;
        float min;
        float max;
        float level;
        QColor icon;
        const char* message;
        int period;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The level is the position between the limits in percent, cut to a whole number: (11 - 10.5)
    // / 1.5 gives 33. Voltages outside the limits end at 0 or 100. Levels below 10 sound the fast
    // alarm and those below 20 the slow one, so 9.99 and 10 fall on different sides.
    const Case cases[] = {
        {11.0f, 10.5f, 12.0f, 33, test::icon::battery040, "33 %", 0},
        {10.0f, 10.5f, 12.0f, 0, test::icon::battery010, "0 %", 300},
        {12.5f, 10.5f, 12.0f, 100, test::icon::battery100, "100 %", 0},
        {9.99f, 0, 100, 9, test::icon::battery010, "9 %", 300},
        {10, 0, 100, 10, test::icon::battery020, "10 %", 800},
        {19.9f, 0, 100, 19, test::icon::battery020, "19 %", 800},
        {25, 0, 100, 25, test::icon::battery040, "25 %", 0},  // named after the band's upper edge
        {40, 0, 100, 40, test::icon::battery060, "40 %", 0},
        {79.5f, 0, 100, 79, test::icon::battery080, "79 %", 0},
        {80, 0, 100, 80, test::icon::battery100, "80 %", 0},
        {6.0f, 0, 12, 50, test::icon::battery060, "50 %", 0},  // the default limits 0 and 12 V
    };
    CoreRT::BatteryButtonWidget battery;
    EXPECT_EQ(battery.level(), 100.0f);
    AlarmProbe probe(&battery);
    battery.enableAlarm(true);
    for (const Case& c : cases) {
        // The row with limits 0 and 12 goes through the call without limits, which checks the
        // defaults.
        if (c.max == 12 && c.min == 0)
            battery.updateLevel(c.voltage);
        else
            battery.updateLevel(c.voltage, c.min, c.max);
        const std::string which = std::to_string(c.voltage) + " V";
        EXPECT_EQ(battery.level(), c.level) << which;
        EXPECT_TRUE(test::isNear(centre(battery.currentIcon()), c.icon))
            << which << ": " << test::describe(centre(battery.currentIcon()));
        EXPECT_EQ(battery.message(), QString::fromLatin1(c.message)) << which;
        EXPECT_EQ(probe.period(), c.period) << which;
    }

    // A level that is not a number shows the empty battery, without alarm.
    battery.updateLevel(nan, 10.5f, 12.0f);
    // The value is kept as it is, not turned into 0, which would have sounded the alarm.
    EXPECT_TRUE(std::isnan(battery.level()));
    EXPECT_TRUE(test::isNear(centre(battery.currentIcon()), test::icon::battery000));
    EXPECT_EQ(probe.period(), 0);
    // The battery shows its icons and runs its alarm without touching the inherited status, so
    // callers must read the level instead.
    EXPECT_EQ(int(battery.status()), int(StatusButtonWidget::Off)) << "the status is not the battery's";
}

TEST(GPSStatusButtonWidget, SatelliteBarsAndOverlayByStatus)
{
    struct Case {
        int status;
        int bars;
        bool connected;
        int barsShown;
        QColor satellite;
        bool overlay;
        int period;
    };
    using test::icon::satelliteError;
    using test::icon::satelliteNone;
    using test::icon::satelliteOk;
    using test::icon::satelliteWarn;
    // Without a connection a failure shows the neutral satellite and the overlay, yet the alarm
    // still sounds. A failure or Off shows no bars, whatever count is passed, and status 3 shows
    // the overlay even when connected.
    const Case cases[] = {
        {0, 3, true, 3, satelliteOk, false, 0},
        {1, 2, true, 2, satelliteWarn, false, 800},
        {2, 4, true, 0, satelliteError, false, 300},
        {2, 4, false, 0, satelliteNone, true, 300},
        {3, 4, true, 0, satelliteNone, true, 0},
        {0, 9, true, 4, satelliteOk, false, 0},  // out of range: clamped
    };

    CoreRT::GPSStatusButtonWidget gps;
    AlarmProbe probe(&gps);
    // 64 x 64: bars everywhere, the satellite over [0, 42), the overlay over
    // [12, 56).
    auto check = [&](int barsShown, const QColor& satellite, bool overlay, const std::string& which) {
        const QPixmap icon = gps.currentIcon();
        // Each sample point lies where only certain layers reach. At 62 there are only bars, at 5
        // the satellite but not yet the overlay, and at 50 the overlay but no longer the
        // satellite.
        EXPECT_TRUE(test::isNear(pixel(icon, 62, 62), test::icon::bars[barsShown])) << which;
        EXPECT_TRUE(test::isNear(pixel(icon, 5, 5), satellite)) << which;
        EXPECT_TRUE(test::isNear(pixel(icon, 50, 50), overlay ? test::icon::denied : test::icon::bars[barsShown]))
            << which << ": " << test::describe(pixel(icon, 50, 50));
    };
    // Before the first update the icon shows two bars, the neutral satellite and the overlay.
    check(2, satelliteNone, true, "at construction");

    gps.enableAlarm(true);
    for (const Case& c : cases) {
        const std::string which =
            "status " + std::to_string(c.status) + (c.connected ? " connected" : " not connected");
        gps.updateStatus(StatusButtonWidget::Status(c.status), c.bars, c.connected, QStringLiteral("fix"));
        EXPECT_EQ(int(gps.status()), c.status) << which;
        EXPECT_EQ(gps.message(), QStringLiteral("fix"));
        EXPECT_EQ(probe.period(), c.period) << which;
        check(c.barsShown, c.satellite, c.overlay, which);
    }
}

TEST(ProgressButtonWidget, LimitsAreInclusiveAndTheValueIsClamped)
{
    CoreRT::ProgressButtonWidget progress;
    AlarmProbe probe(&progress);
    EXPECT_EQ(progress.warningLimit(), 60.0f);
    EXPECT_EQ(progress.failureLimit(), 80.0f);
    progress.enableAlarm(true);

    struct Case {
        float value;
        float stored;
        const char* message;
        int period;
    };
    // The stored value is limited to 0..100 but not rounded. The message cuts off the fraction, so
    // 79.99 reads 79 %, and the alarm compares the stored value, so it is still a warning.
    for (const Case& c : {Case{150, 100, "100 %", 300}, Case{-5, 0, "0 %", 0}, Case{59.9f, 59.9f, "59 %", 0},
                          Case{60, 60, "60 %", 800}, Case{79.99f, 79.99f, "79 %", 800}, Case{80, 80, "80 %", 300}}) {
        progress.updateProgress(c.value);
        EXPECT_EQ(progress.progress(), c.stored) << c.value;
        EXPECT_EQ(progress.message(), QString::fromLatin1(c.message)) << c.value;
        EXPECT_EQ(probe.period(), c.period) << c.value;
    }

    // The acquisition window's limits.
    progress.setWarningLimit(70);
    progress.setFailureLimit(90);
    progress.updateProgress(75);
    EXPECT_EQ(probe.period(), 800);
    // 69 was a warning under the initial limit of 60, so the silence proves that the new limit of
    // 70 is in use.
    progress.updateProgress(69);
    EXPECT_EQ(probe.period(), 0);
}

TEST(ProgressButtonWidget, TheBarIsDrawnFromTheBottomWhenTheWidgetPaints)
{
    CoreRT::ProgressButtonWidget progress;
    progress.resize(64, 64);
    // Frame: 0.1 x 64 = 6.4 from the top and the left, 51 pixels high.
    const int bottomRow = 54;
    // The frame runs from about 6.4 to 57.4, so rows 9 and 54 lie just inside its top and bottom
    // edges.
    const int topRow = 9;
    const int column = 32;

    progress.updateProgress(50);
    // Grabbing renders the widget, which runs its paint code, and that is where the icon is
    // redrawn. Without it the icon would not show the new value.
    progress.grab();
    QPixmap icon = progress.currentIcon();
    // At 50 % the bar ends well below this row, so the sample is the plain grey of the frame and
    // serves as the reference below.
    const QColor frameTop = pixel(icon, column, topRow);
    const QColor barBottom = pixel(icon, column, bottomRow);
    EXPECT_TRUE(test::isNear(frameTop, QColor::fromRgbF(0.73, 0.73, 0.73), 16)) << test::describe(frameTop);
    EXPECT_GT(barBottom.green(), 150) << "green near the bottom: " << test::describe(barBottom);
    EXPECT_LT(barBottom.blue(), 120);

    progress.updateProgress(100);
    // Setting the value alone leaves the old picture, so the top row still matches the frame.
    EXPECT_TRUE(test::isNear(pixel(progress.currentIcon(), column, topRow), frameTop)) << "drawn at the next paint";
    progress.grab();
    // The icon is fetched again, as the pixmap read before the paint still holds the old drawing.
    icon = progress.currentIcon();
    const QColor barTop = pixel(icon, column, topRow);
    EXPECT_GT(barTop.red(), 200) << "red at the top: " << test::describe(barTop);
    EXPECT_LT(barTop.green(), 120);
}

}  // namespace
