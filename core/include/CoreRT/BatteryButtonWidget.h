#pragma once
// The battery indicator: the charge level in percent from a voltage and its
// empty and full voltages, shown in 20 % bands; below 10 % the failure
// alarm, below 20 % the warning alarm. The message is the level followed by
// " %". Icons ":/Icons/battery_horizontal_<band>.png" with band 000 (level
// not a number), 010_allred, 020_yellow, 040, 060, 080 and 100, named after
// the upper edge of their band. The status itself is not changed.

#include <CoreRT/StatusButtonWidget.h>

#include <QVector>

namespace CoreRT {

class CORE_EXPORT BatteryButtonWidget : public StatusButtonWidget {
    Q_OBJECT
public:
    explicit BatteryButtonWidget(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    // Percent, 0..100 (100 at construction).
    float level() const { return _level; }

public slots:
    // Level = floor((voltage - min) / (max - min) x 100) clamped to 0..100.
    // The acquisition window passes the battery voltage, 10.5 and 12.0.
    void updateLevel(float voltage, float minVoltage = 0, float maxVoltage = 12);

private:
    float _level = 100.0f;
    QPixmap _icon000;
    QPixmap _icon010;
    QPixmap _icon020;
    QPixmap _icon040;
    QPixmap _icon060;
    QPixmap _icon080;
    QPixmap _icon100;
};

}  // namespace CoreRT
