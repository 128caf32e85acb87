/*
 * Feeds a graphics scene hand-built mouse events and gives tests colour comparison, timed waiting,
 * a time limit and restored locale settings. Every pointer call ends in one send routine; the held
 * buttons and last position live in the SceneMouse, so a press, its moves and its release belong
 * on the same object. The two guards act by scope, undoing or disarming in their destructors.
 */
#include "WidgetTestSupport.h"

#include <CoreRT/Application.h>

#include <QElapsedTimer>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace test {

void SceneMouse::send(int type, const QPointF& p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QGraphicsSceneMouseEvent event(static_cast<QEvent::Type>(type));
    event.setScenePos(p);
    event.setScreenPos(p.toPoint());
    event.setLastScenePos(_last);
    event.setLastScreenPos(_last.toPoint());
    if (button != Qt::NoButton) {
        event.setButtonDownScenePos(button, p);
        event.setButtonDownScreenPos(button, p.toPoint());
    }
    event.setButton(button);
    event.setButtons(buttons);
    event.setAccepted(false);
    QCoreApplication::sendEvent(&_scene, &event);
    _last = p;
}

void SceneMouse::press(const QPointF& p, Qt::MouseButton button)
{
    // Added before sending, as Qt's buttons() includes the button just pressed; release removes it
    // first for the same reason.
    _held |= button;
    send(QEvent::GraphicsSceneMousePress, p, button, _held);
}

void SceneMouse::move(const QPointF& p) { send(QEvent::GraphicsSceneMouseMove, p, Qt::NoButton, _held); }

void SceneMouse::release(const QPointF& p)
{
    // Left goes first when both are held: after left and right presses, the first release sends
    // left and leaves right held, the second sends right.
    const Qt::MouseButton button = _held & Qt::LeftButton ? Qt::LeftButton : Qt::RightButton;
    _held &= ~button;
    send(QEvent::GraphicsSceneMouseRelease, p, button, _held);
}

void SceneMouse::doubleClick(const QPointF& p)
{
    _held |= Qt::LeftButton;
    send(QEvent::GraphicsSceneMouseDoubleClick, p, Qt::LeftButton, _held);
}

void SceneMouse::hover(const QPointF& p) { send(QEvent::GraphicsSceneMouseMove, p, Qt::NoButton, Qt::NoButton); }

QImage render(QGraphicsScene& scene, const QRectF& area)
{
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so without the fill undrawn areas would hold garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene.render(&painter, QRectF(image.rect()), area);
    painter.end();
    return image;
}

bool isNear(const QColor& actual, const QColor& expected, int tolerance)
{
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance &&
           std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

std::string describe(const QColor& color)
{
    std::ostringstream text;
    text << "rgba(" << color.red() << ", " << color.green() << ", " << color.blue() << ", " << color.alpha() << ")";
    return text.str();
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

Watchdog::Watchdog(int seconds)
    : _thread([this, seconds]() {
          std::unique_lock<std::mutex> lock(_mutex);
          // The predicate covers both a spurious wake-up and disarming before this thread starts
          // to wait.
          if (!_done.wait_for(lock, std::chrono::seconds(seconds), [this]() { return _disarmed; })) {
              std::fprintf(stderr, "Watchdog: the test did not finish within %d s (deadlock?)\n", seconds);
              std::fflush(stderr);
              // Skips static destructors and exit handlers, which could block on the same
              // deadlock.
              std::_Exit(3);
          }
      })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _disarmed = true;
    }
    _done.notify_all();
    // The thread uses this object's members, so it must end before they are destroyed.
    _thread.join();
}

LocaleGuard::LocaleGuard() : _saved(settings()) {}

// settings() returns a reference to the application's own object, so this assignment writes the
// saved copy back; the application must still exist here.
LocaleGuard::~LocaleGuard() { settings() = _saved; }

CoreRT::LocaleSettings& LocaleGuard::settings() { return CoreRT::Application::_sharedThis->localeSettings(); }

}  // namespace test
