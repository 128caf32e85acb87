#pragma once
// The audible alarm of the status buttons and the speed meter: a sound
// played at once and then on every tick of a timer, 800 ms apart for a
// warning and 300 ms apart for a failure.
//
// The timer belongs to the widget that shows the alarm (a Qt child of it);
// the widget connects its timeout() to its own alarm() slot, which calls
// play(). A timer already running with the requested period is left alone,
// so a state reported again every poll keeps its rhythm. While the alarm is
// disabled nothing plays and the timer never starts.
//
// The sound goes through QSound: a missing or unplayable file, or a machine
// without an audio device, plays nothing and reports nothing; play() never
// blocks. A missing file is not loaded at all (Qt's loader would hold the
// alarm's destruction). GUI thread only.

#include <CoreRT/CoreExport.h>

#include <QObject>
#include <QString>

#include <memory>

class QSound;
class QTimer;

namespace CoreRT {

class CORE_EXPORT RepeatingAlarm : public QObject {
    Q_OBJECT
public:
    static constexpr int warningPeriodMs = 800;
    static constexpr int failurePeriodMs = 300;

    // Starts disabled, without a sound.
    RepeatingAlarm(QTimer* timer, QObject* parent);
    ~RepeatingAlarm() override;

    // Replaces the sound by one on `file`, played once per tick.
    void setSound(const QString& file);
    QString soundFile() const { return _soundFile; }

    // Stops a running alarm when it was enabled, then stores the flag.
    void enable(bool on);
    bool isEnabled() const { return _enabled; }

    // Nothing while disabled. ms < 0 stops the timer; otherwise, unless the
    // timer already runs with ms, plays the sound and (re)starts the timer.
    void repeatEvery(int ms);
    void warning() { repeatEvery(warningPeriodMs); }
    void failure() { repeatEvery(failurePeriodMs); }
    // Stops the timer when the alarm is enabled.
    void stop();

    // Plays the sound once.
    void play();

    QTimer* timer() const { return _timer; }

signals:
    // After each play(); lets the sound's rhythm be watched without audio.
    void played();

private:
    QTimer* _timer;
    QString _soundFile;
    std::unique_ptr<QSound> _sound;
    bool _enabled = false;
};

}  // namespace CoreRT
