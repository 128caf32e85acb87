/*
 * A tool button used as a status lamp, with a repeating sound for warnings and failures.
 * updateStatus() is the centre: it stores the state, swaps the lamp picture, and starts or stops
 * the alarm to match. Clicks on the inner button are passed on as the widget's own clicked()
 * signal. When the widget is not clickable, an event filter keeps mouse and hover events from the
 * button, and the click slot checks the flag once more.
 */
#include <CoreRT/StatusButtonWidget.h>

#include "RepeatingAlarm.h"
#include "ui_StatusButtonWidget.h"

#include <QEvent>
#include <QIcon>
#include <QTimer>

namespace CoreRT {

StatusButtonWidget::StatusButtonWidget(QWidget* parent, Qt::WindowFlags f)
    : QWidget(parent, f), _ui(std::make_unique<Ui::StatusButtonWidget>())
{
    _ui->setupUi(this);
    _ui->labelName->hide();

    _alarmTimer = new QTimer(this);
    _alarmTimer->setObjectName(QStringLiteral("alarmTimer"));
    _alarm = new RepeatingAlarm(_alarmTimer, this);
    connect(_alarmTimer, &QTimer::timeout, this, &StatusButtonWidget::alarm);

    _iconOk = QPixmap(QStringLiteral(":/Icons/led_green.png"));
    _iconWarning = QPixmap(QStringLiteral(":/Icons/led_yellow.png"));
    _iconFailure = QPixmap(QStringLiteral(":/Icons/led_red.png"));
    _iconNone = QPixmap(QStringLiteral(":/Icons/led_black.png"));

    // Has to stay last: updateStatus() uses both the pictures and the alarm created above.
    updateStatus(Off, QString());
}

StatusButtonWidget::~StatusButtonWidget() = default;

// Reporting the same state again keeps the alarm's rhythm. Going from warning to failure changes
// the period from 800 to 300 ms, so the sound plays at once and the timer restarts.
void StatusButtonWidget::updateStatus(Status s, const QString& text)
{
    _status = s;
    switch (s) {
    case Ok:
        setIcon(_iconOk);
        alarmNone();
        break;
    case Warning:
        setIcon(_iconWarning);
        alarmWarning();
        break;
    case Failure:
        setIcon(_iconFailure);
        alarmFailure();
        break;
    // Off lands here, as does any value without a case of its own: black lamp, no alarm.
    default:
        setIcon(_iconNone);
        alarmNone();
        break;
    }
    _message = text;
}

void StatusButtonWidget::setIcon(const QPixmap& pixmap)
{
    // A picture that failed to load leaves the previous icon in place.
    if (pixmap.isNull())
        return;
    QToolButton* button = _ui->toolButtonIcon;
    // Scaled to the icon size valid now; after setSize() the next updateStatus() scales the lamp
    // afresh.
    button->setIcon(QIcon(pixmap.scaled(button->iconSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

QToolButton* StatusButtonWidget::toolButton() const { return _ui->toolButtonIcon; }

QPixmap StatusButtonWidget::currentIcon() const
{
    QToolButton* button = _ui->toolButtonIcon;
    // Asks for the button's full size, not its icon size; QIcon may return a smaller pixmap, as it
    // does not enlarge one.
    return button->icon().pixmap(button->size(), QIcon::Normal, QIcon::Off);
}

void StatusButtonWidget::setCheckable(bool checkable) { _ui->toolButtonIcon->setCheckable(checkable); }

void StatusButtonWidget::setChecked(bool checked) { _ui->toolButtonIcon->setChecked(checked); }

bool StatusButtonWidget::isChecked() const { return _ui->toolButtonIcon->isChecked(); }

void StatusButtonWidget::setClickable(bool clickable)
{
    // Flag and filter change together, and a repeated call changes neither.
    if (clickable == _clickable)
        return;
    _clickable = clickable;
    // Filtering instead of disabling the button keeps its normal look, since a disabled button
    // would be drawn greyed.
    if (clickable)
        _ui->toolButtonIcon->removeEventFilter(this);
    else
        _ui->toolButtonIcon->installEventFilter(this);
}

bool StatusButtonWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _ui->toolButtonIcon && !_clickable) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove:
            event->ignore();
            // Returning true keeps the event from the button, so it neither sinks nor lights up
            // under the mouse. Other events, such as painting, go through.
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StatusButtonWidget::setSize(const QSize& size)
{
    QToolButton* button = _ui->toolButtonIcon;
    // Equal minimum and maximum fix the size, so a layout cannot stretch the button.
    button->setMinimumSize(size);
    button->setMaximumSize(size);
    button->setIconSize(size);
}

void StatusButtonWidget::setAlarmSound(const QString& file) { _alarm->setSound(file); }

// Switching on stays silent until the next warning or failure is reported; switching off stops a
// running alarm.
void StatusButtonWidget::enableAlarm(bool on) { _alarm->enable(on); }

bool StatusButtonWidget::isAlarmEnabled() const { return _alarm->isEnabled(); }

void StatusButtonWidget::alarmWarning() { _alarm->warning(); }

void StatusButtonWidget::alarmFailure() { _alarm->failure(); }

void StatusButtonWidget::alarmNone() { _alarm->stop(); }

// Sets the period directly, without touching the status: a negative one stops the timer, and while
// the alarm is disabled the call does nothing.
void StatusButtonWidget::setAlarmFrequency(int ms) { _alarm->repeatEvery(ms); }

void StatusButtonWidget::alarm() { _alarm->play(); }

// Qt connects this slot by its name when setupUi() runs, so renaming it or the button breaks the
// link. The check covers clicks that do not come from the mouse, such as the keyboard, which the
// filter lets through.
void StatusButtonWidget::on_toolButtonIcon_clicked()
{
    if (_clickable)
        emit clicked();
}

}  // namespace CoreRT
