/*
 * Drives the X server's pointer over a connection of its own, opened from DISPLAY and kept until
 * destruction. Moves, presses and releases each queue one XTest request and then settle, so
 * click() and drag() are plain sequences of finished steps. why() has to be empty before the first
 * of them. The two image helpers need no connection.
 */
#include "XServerPointer.h"

#include "ProgramRun.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

// Xlib's macros (None, Bool, Status...) stay in this file.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>

namespace ScandorTest {

namespace {

Display* display(void* handle) { return static_cast<Display*>(handle); }

}  // namespace

XServerPointer::XServerPointer()
{
    const char* name = std::getenv("DISPLAY");
    Display* opened = name ? XOpenDisplay(name) : nullptr;
    _display = opened;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!opened)
        _why = "no X display";
    else if (!XTestQueryExtension(opened, &event, &error, &major, &minor))
        _why = "the X server has no XTest extension";
}

XServerPointer::~XServerPointer()
{
    if (!_display)
        return;
    // A button left down would hold the next case's grab.
    for (unsigned int button = 1; button <= 3; ++button)
        XTestFakeButtonEvent(display(_display), button, False, CurrentTime);
    XFlush(display(_display));
    XCloseDisplay(display(_display));
}

void XServerPointer::settle()
{
    // XSync returns once the server has processed the request, so its events exist before the
    // program's loop runs. The condition is never true, so the wait uses its full time.
    XSync(display(_display), False);
    waitWithEvents([] { return false; }, 40);
}

void XServerPointer::moveTo(const QPoint& global)
{
    // Screen -1 means the screen the pointer is on.
    XTestFakeMotionEvent(display(_display), -1, global.x(), global.y(), CurrentTime);
    settle();
}

void XServerPointer::press(unsigned int button)
{
    XTestFakeButtonEvent(display(_display), button, True, CurrentTime);
    settle();
}

void XServerPointer::release(unsigned int button)
{
    XTestFakeButtonEvent(display(_display), button, False, CurrentTime);
    settle();
}

void XServerPointer::click(const QPoint& global, unsigned int button)
{
    moveTo(global);
    press(button);
    release(button);
}

void XServerPointer::drag(const QPoint& from, const QPoint& to, int steps)
{
    moveTo(from);
    press();
    // Multiplying before dividing keeps the steps even: from (0, 0) to (100, 50) in 10 steps, the
    // first stop is (10, 5) and the last is exactly `to`.
    for (int i = 1; i <= steps; ++i)
        moveTo(from + (to - from) * i / steps);
    release();
}

QImage XServerPointer::grab(const QRect& rect)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

int XServerPointer::changedPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return changed;
}

}  // namespace ScandorTest
