#include <CoreRT/BatteryButtonWidget.h>

#include <cmath>

namespace CoreRT {

BatteryButtonWidget::BatteryButtonWidget(QWidget* parent, Qt::WindowFlags f)
    : StatusButtonWidget(parent, f),
      _icon000(QStringLiteral(":/Icons/battery_horizontal_000.png")),
      _icon010(QStringLiteral(":/Icons/battery_horizontal_010_allred.png")),
      _icon020(QStringLiteral(":/Icons/battery_horizontal_020_yellow.png")),
      _icon040(QStringLiteral(":/Icons/battery_horizontal_040.png")),
      _icon060(QStringLiteral(":/Icons/battery_horizontal_060.png")),
      _icon080(QStringLiteral(":/Icons/battery_horizontal_080.png")),
      _icon100(QStringLiteral(":/Icons/battery_horizontal_100.png"))
{
}

void BatteryButtonWidget::updateLevel(float voltage, float minVoltage, float maxVoltage)
{
    float level = std::floor(((voltage - minVoltage) / (maxVoltage - minVoltage)) * 100.0f);
    // A level that is not a number stays so and falls in no band below.
    if (level < 0.0f)
        level = 0.0f;
    else if (level > 100.0f)
        level = 100.0f;
    _level = level;

    if (level < 10.0f) {
        setIcon(_icon010);
        alarmFailure();
    } else if (level < 20.0f) {
        setIcon(_icon020);
        alarmWarning();
    } else if (level < 40.0f) {
        setIcon(_icon040);
        alarmNone();
    } else if (level < 60.0f) {
        setIcon(_icon060);
        alarmNone();
    } else if (level < 80.0f) {
        setIcon(_icon080);
        alarmNone();
    } else if (level <= 100.0f) {
        setIcon(_icon100);
        alarmNone();
    } else {
        setIcon(_icon000);
        alarmNone();
    }
    setText(QString::number(double(level), 'f', 0) + QStringLiteral(" %"));
}

}  // namespace CoreRT
