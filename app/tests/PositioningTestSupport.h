#pragma once
// What the positioning tests share: a project without an engine, the
// application's "test" flag that a case switches on and off, and the led a
// label shows.

#include "ProgramRun.h"
#include "TestFlag.h"

#include <AppSteward/PositioningSystem.h>
#include <CoreRT/Application.h>
#include <CoreRT/Project.h>
#include <SerialCommunication/SerialDeviceManager.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QString>

#include <memory>

namespace ScandorTest {

class BareProject : public CoreRT::Project {
public:
    bool isAcquisitionRunning() const override { return false; }
    int positioningType() const { return getPositioningSystem() ? getPositioningSystem()->type() : -1; }
};

// The application holds it from the start, inactive.
class SwitchableTestFlag : public Scandor::TestFlag {
public:
    void setActive(bool active) { _active = active; }
};
SwitchableTestFlag& testFlag();

// Active while it lives.
class TestFlagOn {
public:
    TestFlagOn() { testFlag().setActive(true); }
    ~TestFlagOn() { testFlag().setActive(false); }
    TestFlagOn(const TestFlagOn&) = delete;
    TestFlagOn& operator=(const TestFlagOn&) = delete;
};

inline SerialCommunication::SerialDeviceManager* serialManager()
{
    return SerialCommunication::SerialDeviceManager::getInstance();
}

// The level of the led a label shows: 0 black, 1 green, 2 yellow, 4 red,
// -1 for no picture, -2 for another one.
inline int ledLevel(const QLabel* label)
{
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    if (shown.isNull())
        return -1;
    const QImage image = shown.toImage().convertToFormat(QImage::Format_ARGB32);
    const struct {
        int level;
        const char* picture;
    } leds[] = {{0, ":/Icons/led_black.png"}, {1, ":/Icons/led_green.png"}, {2, ":/Icons/led_yellow.png"},
                {4, ":/Icons/led_red.png"}};
    for (const auto& led : leds)
        if (image == QPixmap(QString::fromLatin1(led.picture)).toImage().convertToFormat(QImage::Format_ARGB32))
            return led.level;
    return -2;
}

// The bars picture (0 to 4) a label shows, -1 for none or another one.
inline int barsShown(const QLabel* label)
{
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    if (shown.isNull())
        return -1;
    const QImage image = shown.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int bars = 0; bars <= 4; ++bars)
        if (image == QPixmap(QStringLiteral(":/Icons/bars%1.png").arg(bars)).toImage().convertToFormat(
                         QImage::Format_ARGB32))
            return bars;
    return -1;
}

}  // namespace ScandorTest
