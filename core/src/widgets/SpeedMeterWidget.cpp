/*
 * Shows a speed as a bar filled to its percentage of a maximum, with an alarm for speeds close to
 * that maximum. Speeds come in as metres per second; only the texts are converted to the display
 * units. setValue() picks the alarm state, then animates the bar towards the new percentage
 * through the currValue property. setMaxSpeed() sets the scale for later values and paints the
 * limit as a round badge.
 */
#include <CoreRT/SpeedMeterWidget.h>

#include <CoreRT/CustomProgressBarWidget.h>

#include "application/DisplayUnits.h"
#include "RepeatingAlarm.h"
#include "ui_SpeedMeterWidget.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace CoreRT {

namespace {

constexpr int riseMs = 250;
constexpr int fallMs = 1000;

}  // namespace

SpeedMeterWidget::SpeedMeterWidget(QWidget* parent, Qt::WindowFlags f)
    : QWidget(parent, f), _ui(std::make_unique<Ui::SpeedMeterWidget>())
{
    _ui->setupUi(this);

    _alarmTimer = new QTimer(this);
    _alarmTimer->setObjectName(QStringLiteral("alarmTimer"));
    _alarm = new RepeatingAlarm(_alarmTimer, this);
    // The timer only ticks; the sound is played by alarm(), so without this connection an alarm
    // would sound once and not repeat.
    connect(_alarmTimer, &QTimer::timeout, this, &SpeedMeterWidget::alarm);

    // The form's plain bar gives way to the painted one, under its name.
    _ui->horizontalLayout->removeWidget(_ui->progressBar);
    // The label leaves the layout as well, so that adding it again after the bar puts the bar in
    // front of it.
    _ui->horizontalLayout->removeWidget(_ui->labelMaxSpeed);
    delete _ui->progressBar;
    _bar = new CustomProgressBarWidget(this);
    _bar->setObjectName(QStringLiteral("progressBar"));
    _bar->setTextVisible(false);
    _bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _bar->setRange(0, 100);
    _bar->setValue(0);
    _bar->setAlignment(Qt::AlignCenter);
    // The form's pointer is redirected because the widget it pointed to has just been deleted.
    _ui->progressBar = _bar;
    _ui->horizontalLayout->addWidget(_bar);
    _ui->horizontalLayout->addWidget(_ui->labelMaxSpeed);

    // The property is named by a string, which the compiler does not check: renaming it means
    // changing this line too.
    _animation = new QPropertyAnimation(this, "currValue", this);
    _animation->setEasingCurve(QEasingCurve::Linear);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Defined here, where the generated Ui class is complete, as std::unique_ptr needs to delete it.
SpeedMeterWidget::~SpeedMeterWidget() = default;

// Returns the percentage the bar shows at this moment, possibly in mid-animation, not the speed.
float SpeedMeterWidget::getValue() const { return float(_bar->value()); }

int SpeedMeterWidget::currValue() const { return _bar->value(); }

void SpeedMeterWidget::setCurrValue(int value) { _bar->setValue(value); }

void SpeedMeterWidget::animateTo(int value, int milliseconds)
{
    // Stopping comes first because start() does nothing to a running animation. Starting from the
    // value now shown lets an interrupted movement go on without a jump.
    _animation->stop();
    _animation->setDuration(milliseconds);
    _animation->setStartValue(currValue());
    _animation->setEndValue(value);
    _animation->start();
}

void SpeedMeterWidget::setValue(float speed)
{
    // True for zero, negative speeds and NaN alike, so the division and the thresholds below see
    // only positive speeds.
    if (!(speed > 0.0f)) {
        // A fall already under way is left to finish.
        if (_animation->state() != QAbstractAnimation::Running)
            animateTo(0, fallMs);
        _bar->setFormat(QStringLiteral("0.0"));
        alarmNone();
        return;
    }

    _animation->stop();
    speed = std::min(speed, _maxSpeed);
    // Tested before the warning because the first match wins. Repeating the same state on each
    // call is harmless to the rhythm: a timer already running with that period is left alone.
    if (speed >= failureFraction * _maxSpeed)
        alarmFailure();
    else if (speed >= warningFraction * _maxSpeed)
        alarmWarning();
    else
        alarmNone();

    const float percent = speed / _maxSpeed * 100.0f;
    // Rounded up so that a small positive speed still shows: 0.1 with a maximum of 20 is 0.5
    // percent and fills 1.
    animateTo(int(std::ceil(percent)), riseMs);

    const double shown = convertUnits(speed, Speed::metersPerSeconds(), displaySpeedUnits());
    _bar->setFormat(QString::number(shown, 'f', 1));
}

void SpeedMeterWidget::setMaxSpeed(float speed)
{
    // The bar and the alarm follow the new maximum from the next setValue(); the value on display
    // is not recomputed.
    _maxSpeed = speed;

    QPixmap badge(48, 48);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::transparent);
    const QPointF centre(24, 24);
    painter.setBrush(QColor(255, 40, 40));
    painter.drawEllipse(centre, 22, 22);
    painter.setBrush(Qt::white);
    // White over red leaves a red ring 8 pixels wide.
    painter.drawEllipse(centre, 14, 14);

    // Rounded down, so a limit of 13.9 reads 13. The unit is read at this moment; the badge keeps
    // it until the next call.
    const double shown = std::floor(convertUnits(speed, Speed::metersPerSeconds(), displaySpeedUnits()));
    const QString text = QString::number(shown, 'g', 6);
    QFont font(QStringLiteral("Calibri"), 14);
    font.setWeight(QFont::Black);
    // Text bounds are relative to the baseline origin, so subtracting their centre puts the glyphs
    // themselves in the middle of the badge.
    const QPointF c = QFontMetricsF(font).boundingRect(text).center();
    QPainterPath path;
    path.addText(centre - c, font, text);
    painter.setBrush(Qt::black);
    painter.drawPath(path);
    painter.end();

    _ui->labelMaxSpeed->setPixmap(badge);
}

void SpeedMeterWidget::setAlarmSound(const QString& file) { _alarm->setSound(file); }

// Enabling does not sound anything by itself; the next setValue() in the warning or failure zone
// starts the alarm.
void SpeedMeterWidget::enableAlarm(bool on) { _alarm->enable(on); }

void SpeedMeterWidget::alarmWarning() { _alarm->warning(); }

void SpeedMeterWidget::alarmFailure() { _alarm->failure(); }

void SpeedMeterWidget::alarmNone() { _alarm->stop(); }

void SpeedMeterWidget::setAlarmFrequency(int ms) { _alarm->repeatEvery(ms); }

void SpeedMeterWidget::alarm() { _alarm->play(); }

}  // namespace CoreRT
