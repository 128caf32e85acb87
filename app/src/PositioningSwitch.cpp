#include "PositioningSwitch.h"

#include <AppSteward/PositioningSystem.h>
#include <CoreRT/Project.h>
#include <CoreRT/ProjectSettings.h>
#include <SerialCommunication/SerialDeviceManager.h>

#include <QCoreApplication>
#include <QLabel>

namespace Scandor {

namespace {

QString switchText(const char* text) { return QCoreApplication::translate("Scandor::SettingsWindow", text); }

int switchPositioningType(const AppSteward::PositioningSystem* system)
{
    return system ? system->type() : static_cast<int>(AppSteward::PositioningSystem::Internal);
}

}  // namespace

PositioningSwitch::PositioningSwitch(CoreRT::Project* project, const CoreRT::ProjectSettings& workingSettings,
                                     QLabel* statusLed, QLabel* statusText, QObject* parent)
    : QObject(parent),
      project(project),
      workingSettings(workingSettings),
      labelGPSStatus(statusLed),
      labelPositioningStatus(statusText),
      rememberedPositioning(freshCopy(project ? project->getPositioningSystem() : nullptr)),
      ledGreen(QStringLiteral(":/Icons/led_green.png")),
      ledYellow(QStringLiteral(":/Icons/led_yellow.png")),
      ledRed(QStringLiteral(":/Icons/led_red.png")),
      ledBlack(QStringLiteral(":/Icons/led_black.png"))
{
    gpsCheckTimer.setInterval(100);
    connect(&gpsCheckTimer, &QTimer::timeout, this, &PositioningSwitch::onGPSCheck);
}

PositioningSwitch::~PositioningSwitch() = default;

int PositioningSwitch::rememberedType() const { return switchPositioningType(rememberedPositioning.get()); }

AppSteward::PositioningSystem* PositioningSwitch::freshCopy(const AppSteward::PositioningSystem* system)
{
    AppSteward::PositioningSystem* copy = AppSteward::PositioningSystem::createByType(switchPositioningType(system));
    if (!copy)
        return AppSteward::PositioningSystem::createByType(AppSteward::PositioningSystem::Internal);
    if (system)
        copy->setPPSParameters(system->ppsType(), system->ppsSignalLevel(), system->ppsBaudRate(), system->ppsParity(),
                               system->ppsStopBits(), false);
    return copy;
}

void PositioningSwitch::setPositioning(bool on)
{
    if (!project)
        return;
    gpsCheckTimer.stop();
    if (on) {
        labelGPSStatus->setPixmap(ledBlack);
        SerialCommunication::SerialDeviceManager::getInstance()->connectSerialPort(
            workingSettings.serialPort(), workingSettings.serialBaudRate(), 8, 0, 1, 0, false);
        project->setPositioningSystem(
            rememberedType() != AppSteward::PositioningSystem::Internal
                ? freshCopy(rememberedPositioning.get())
                : AppSteward::PositioningSystem::createByType(AppSteward::PositioningSystem::GPS));
        gpsCheckTimer.start();
    } else {
        rememberedPositioning.reset(freshCopy(project->getPositioningSystem()));
        project->setPositioningSystem(AppSteward::PositioningSystem::createByType(AppSteward::PositioningSystem::Internal));
        labelGPSStatus->setPixmap(QPixmap());
        labelPositioningStatus->clear();
    }
}

void PositioningSwitch::showSwitchState(bool on)
{
    if (on) {
        labelGPSStatus->setPixmap(ledBlack);
        gpsCheckTimer.start();
    } else {
        gpsCheckTimer.stop();
        labelGPSStatus->setPixmap(QPixmap());
        labelPositioningStatus->clear();
    }
}

void PositioningSwitch::showConnectionFailed() { labelGPSStatus->setPixmap(ledRed); }

void PositioningSwitch::onGPSCheck()
{
    if (!project)
        return;
    AppSteward::PositioningSystem* system = project->getPositioningSystem();
    if (switchPositioningType(system) == AppSteward::PositioningSystem::Internal) {
        labelGPSStatus->setPixmap(ledBlack);
        labelPositioningStatus->clear();
        return;
    }
    const SerialCommunication::SerialDeviceManager* serial = SerialCommunication::SerialDeviceManager::getInstance();
    if (!serial->isPortConnected()) {
        labelGPSStatus->setPixmap(ledRed);
        labelPositioningStatus->setText(switchText("Unable to connect to serial port"));
        return;
    }
    if (serial->isPortTimedOut()) {
        labelGPSStatus->setPixmap(ledRed);
        labelPositioningStatus->setText(switchText("No data"));
        return;
    }
    system->refresh();
    if (system->invalidString) {
        labelGPSStatus->setPixmap(ledRed);
        labelPositioningStatus->setText(switchText("Invalid positioning string"));
        return;
    }
    if (system->invalidData) {
        labelGPSStatus->setPixmap(ledRed);
        labelPositioningStatus->setText(switchText("Invalid positioning data"));
        return;
    }
    switch (system->overallLevel) {
    case 1: labelGPSStatus->setPixmap(ledGreen); break;
    case 2: labelGPSStatus->setPixmap(ledYellow); break;
    case 4: labelGPSStatus->setPixmap(ledRed); break;
    default: labelGPSStatus->setPixmap(ledBlack); break;
    }
    labelPositioningStatus->setText(QString::fromStdString(system->statusText()));
}

}  // namespace Scandor
