#pragma once
// Helpers of the widget tests: pointer events sent to a graphics scene,
// rendering a scene or a widget, waiting on the event loop, answering modal
// dialogs, a watchdog against hangs, and the colours of the test icons.

#include <CoreRT/LocaleSettings.h>

#include <QApplication>
#include <QColor>
#include <QGraphicsScene>
#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace test {

// Mouse events as a view would deliver them to the scene: the scene finds
// the item under the point (press, double-click), the grabber gets moves and
// the release, and moves without a button become hover events.
class SceneMouse {
public:
    explicit SceneMouse(QGraphicsScene& scene) : _scene(scene) {}

    void press(const QPointF& p, Qt::MouseButton button = Qt::LeftButton);
    void move(const QPointF& p);
    void release(const QPointF& p);
    void doubleClick(const QPointF& p);
    void click(const QPointF& p)
    {
        press(p);
        release(p);
    }
    // A hover move (no button held).
    void hover(const QPointF& p);

private:
    void send(int type, const QPointF& p, Qt::MouseButton button, Qt::MouseButtons buttons);

    QGraphicsScene& _scene;
    QPointF _last;
    Qt::MouseButtons _held = Qt::NoButton;
};

// The scene's `area` drawn 1:1 on a transparent image.
QImage render(QGraphicsScene& scene, const QRectF& area);

bool isNear(const QColor& actual, const QColor& expected, int tolerance = 8);
std::string describe(const QColor& color);

// Processes events until the condition holds; false after timeoutMs.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

// Calls `action` (from the event loop) with the first visible top-level
// widget of type T once it shows, e.g. a dialog running exec().
template <class T>
void whenShown(std::function<void(T*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action]() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            T* found = qobject_cast<T*>(widget);
            if (found && found->isVisible()) {
                timer->stop();
                timer->deleteLater();
                action(found);
                return;
            }
        }
    });
    timer->start();
}

// Ends the program with a message when not disarmed (destroyed) in time, so
// that a deadlock fails the test instead of hanging it.
class Watchdog {
public:
    explicit Watchdog(int seconds);
    ~Watchdog();

private:
    std::mutex _mutex;
    std::condition_variable _done;
    bool _disarmed = false;
    std::thread _thread;
};

// Restores the application's default display units when it goes.
class LocaleGuard {
public:
    LocaleGuard();
    ~LocaleGuard();
    CoreRT::LocaleSettings& settings();

private:
    CoreRT::LocaleSettings _saved;
};

// The colours of the test icons (fixtures/Icons).
namespace icon {
const QColor ledGreen(0, 200, 0);
const QColor ledYellow(200, 200, 0);
const QColor ledRed(200, 0, 0);
const QColor ledBlack(20, 20, 20);
const QColor battery000(30, 60, 90);
const QColor battery010(250, 30, 30);
const QColor battery020(250, 250, 30);
const QColor battery040(30, 90, 30);
const QColor battery060(30, 130, 30);
const QColor battery080(30, 170, 30);
const QColor battery100(30, 210, 30);
const QColor bars[5] = {{0, 0, 40}, {0, 0, 80}, {0, 0, 120}, {0, 0, 160}, {0, 0, 200}};
const QColor satelliteNone(40, 0, 0);
const QColor satelliteError(80, 0, 0);
const QColor satelliteWarn(120, 0, 0);
const QColor satelliteOk(160, 0, 0);
const QColor denied(0, 250, 250);
const QColor cursor(250, 0, 250);
}  // namespace icon

}  // namespace test
