#pragma once
// A square LED-like indicator of the acquisition window's status bar: an
// icon per state, a stored message for the status details, and an audible
// alarm that repeats while the state is a warning (every 800 ms) or a
// failure (every 300 ms).
//
// The owner polls its data and calls updateStatus (typically every 500 ms);
// reporting the same state again keeps the alarm's rhythm. With the alarm
// disabled (the default) icons change but nothing sounds. Icons come from
// the application's Qt resources: ":/Icons/led_green.png" (ok),
// ":/Icons/led_yellow.png" (warning), ":/Icons/led_red.png" (failure) and
// ":/Icons/led_black.png" (none); a missing resource is a null pixmap, which
// leaves the icon shown as it was. A missing or unplayable sound file plays
// nothing.
//
// Layout: a 64 x 64 auto-raise tool button ("toolButtonIcon") and a hidden
// name label ("labelName"). GUI thread only.

#include <CoreRT/CoreExport.h>

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>

class QToolButton;
class QTimer;

namespace Ui {
class StatusButtonWidget;
}

namespace CoreRT {

class RepeatingAlarm;

class CORE_EXPORT StatusButtonWidget : public QWidget {
    Q_OBJECT
public:
    // Any value other than 0, 1 and 2 is handled as Off (3).
    enum Status : int { Ok = 0, Warning = 1, Failure = 2, Off = 3 };

    // Shows the black LED: status Off, empty message, alarm disabled.
    explicit StatusButtonWidget(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~StatusButtonWidget() override;

    // Stores the status, shows its icon, starts the warning or failure alarm
    // or stops the alarm, and stores the message.
    void updateStatus(Status s, const QString& text);
    Status status() const { return _status; }

    // The icons of the states; the screen follows at the next state change.
    void setIconOk(const QPixmap& pixmap) { _iconOk = pixmap; }
    void setIconWarning(const QPixmap& pixmap) { _iconWarning = pixmap; }
    void setIconFailure(const QPixmap& pixmap) { _iconFailure = pixmap; }
    void setIconNone(const QPixmap& pixmap) { _iconNone = pixmap; }

    // Replaces the message only.
    void setText(const QString& text) { _message = text; }

    // Forwarded to the tool button; setChecked emits no clicked().
    void setCheckable(bool checkable);
    void setChecked(bool checked);
    bool isChecked() const;

    // A button that is not clickable neither reacts to the pointer nor emits
    // clicked().
    void setClickable(bool clickable);
    bool isClickable() const { return _clickable; }

    // The tool button's minimum, maximum and icon size.
    void setSize(const QSize& size);

    // A new sound on `file`, played once per alarm tick.
    void setAlarmSound(const QString& file);
    // Stops a running alarm, then enables or disables alarms.
    void enableAlarm(bool on);
    bool isAlarmEnabled() const;

    // The tool button's icon rendered at the tool button's size (normal
    // mode, off state).
    virtual QPixmap currentIcon() const;
    // The last text given to updateStatus or setText.
    virtual QString message() const { return _message; }

signals:
    void clicked();

protected:
    // Scales the pixmap to the icon size (aspect ratio kept, smooth) and
    // shows it; a null pixmap changes nothing.
    void setIcon(const QPixmap& pixmap);
    QToolButton* toolButton() const;
    void setStatusValue(Status s) { _status = s; }

    void alarmWarning();
    void alarmFailure();
    void alarmNone();
    // The alarm rule: nothing while disabled; ms < 0 stops; a period other
    // than the running one plays at once and restarts the timer.
    void setAlarmFrequency(int ms);

    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void alarm();
    void on_toolButtonIcon_clicked();

private:
    std::unique_ptr<Ui::StatusButtonWidget> _ui;
    Status _status = Off;
    QString _message;
    bool _clickable = true;
    QPixmap _iconOk;
    QPixmap _iconWarning;
    QPixmap _iconFailure;
    QPixmap _iconNone;
    QTimer* _alarmTimer;
    RepeatingAlarm* _alarm;
};

}  // namespace CoreRT
