#pragma once
// The cart's survey speed against the highest speed at which the radar still
// records every trace: a bar filling from green through yellow to red, the
// speed as text in the user's speed unit, a red speed-limit badge with the
// maximum, and an alarm that sounds every 800 ms from 70 % of the maximum
// and every 300 ms from 85 %.
//
// Speeds enter in metres per second (20 m/s is the maximum until set) and
// are shown in the speed unit of the application's locale settings. The bar
// moves to a new speed in 250 ms and falls to 0 in 1000 ms when the speed
// drops to 0 (or below, or not a number). The alarm is disabled until
// enableAlarm(true); a missing sound file plays nothing. GUI thread only.

#include <CoreRT/CoreExport.h>

#include <QWidget>

#include <memory>

class QPropertyAnimation;
class QTimer;

namespace Ui {
class SpeedMeterWidget;
}

namespace CoreRT {

class CustomProgressBarWidget;
class RepeatingAlarm;

class CORE_EXPORT SpeedMeterWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int currValue READ currValue WRITE setCurrValue)
public:
    static constexpr float warningFraction = 0.7f;
    static constexpr float failureFraction = 0.85f;

    explicit SpeedMeterWidget(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~SpeedMeterWidget() override;

    // m/s; clamped to the maximum.
    void setValue(float speed);
    // m/s; a positive value (the percentage is undefined for 0). Redraws the
    // badge.
    void setMaxSpeed(float speed);
    float maxSpeed() const { return _maxSpeed; }

    // The bar's value: percent of the maximum.
    float getValue() const;
    int currValue() const;
    void setCurrValue(int value);

    void setAlarmSound(const QString& file);
    // Stops a running alarm, then enables or disables alarms.
    void enableAlarm(bool on);
    void alarmWarning();
    void alarmFailure();
    void alarmNone();

private slots:
    void alarm();

private:
    void setAlarmFrequency(int ms);
    void animateTo(int value, int milliseconds);

    std::unique_ptr<Ui::SpeedMeterWidget> _ui;
    CustomProgressBarWidget* _bar;
    float _maxSpeed = 20.0f;
    QPropertyAnimation* _animation;
    QTimer* _alarmTimer;
    RepeatingAlarm* _alarm;
};

}  // namespace CoreRT
