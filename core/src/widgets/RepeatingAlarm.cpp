#include "RepeatingAlarm.h"

#include <QFileInfo>
#include <QSound>
#include <QTimer>

namespace CoreRT {

RepeatingAlarm::RepeatingAlarm(QTimer* timer, QObject* parent) : QObject(parent), _timer(timer) {}

RepeatingAlarm::~RepeatingAlarm() = default;

void RepeatingAlarm::setSound(const QString& file)
{
    _sound.reset();
    _soundFile = file;
    // Qt's sample cache keeps its loader running after a file it could not
    // read, and the sound's destructor then waits for that loader for ever:
    // a file that is not there is never handed to it.
    if (!QFileInfo(file).isFile())
        return;
    _sound = std::make_unique<QSound>(file);
    _sound->setLoops(1);
}

void RepeatingAlarm::enable(bool on)
{
    if (_enabled)
        _timer->stop();
    _enabled = on;
}

void RepeatingAlarm::repeatEvery(int ms)
{
    if (!_enabled)
        return;
    if (ms < 0) {
        _timer->stop();
        return;
    }
    if (!_timer->isActive() || _timer->interval() != ms) {
        play();
        _timer->start(ms);
    }
}

void RepeatingAlarm::stop()
{
    if (_enabled)
        _timer->stop();
}

void RepeatingAlarm::play()
{
    if (_sound)
        _sound->play();
    emit played();
}

}  // namespace CoreRT
