#include "RepeatingAlarm.h"

#include <QSound>
#include <QTimer>

namespace CoreRT {

RepeatingAlarm::RepeatingAlarm(QTimer* timer, QObject* parent)
    : QObject(parent), _timer(timer), _sound(std::make_unique<QSound>(QString()))
{
}

RepeatingAlarm::~RepeatingAlarm() = default;

void RepeatingAlarm::setSound(const QString& file)
{
    _sound.reset();
    _sound = std::make_unique<QSound>(file);
    _sound->setLoops(1);
    _soundFile = file;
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
    _sound->play();
    emit played();
}

}  // namespace CoreRT
