// The pointer of the X server, moved and pressed through the XTest
// extension as a user's mouse does: the events reach the program like any
// other X input (its windows, their blocking by modal windows, its scenes'
// grabs), never a QEvent sent to a widget. Positions are global screen
// pixels (QWidget::mapToGlobal). Each step lets the program's event loop run
// for a moment, so that the events are read and handled before the next.
//
// Also the screen as the X server shows it: grab() reads the root window,
// OpenGL views included.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <string>

namespace ScandorTest {

class XServerPointer {
public:
    XServerPointer();
    ~XServerPointer();
    XServerPointer(const XServerPointer&) = delete;
    XServerPointer& operator=(const XServerPointer&) = delete;

    // Empty when the pointer can be driven.
    const std::string& why() const { return _why; }

    void moveTo(const QPoint& global);
    void press(unsigned int button = 1);
    void release(unsigned int button = 1);
    void click(const QPoint& global, unsigned int button = 1);
    // Pressed at `from`, moved in `steps` even steps, released at `to`.
    void drag(const QPoint& from, const QPoint& to, int steps = 10);

    // What the screen shows in `rect` (global pixels).
    static QImage grab(const QRect& rect);
    // Pixels that differ between two grabs of one size; -1 for other sizes.
    static int changedPixels(const QImage& a, const QImage& b);

private:
    void settle();

    void* _display = nullptr;
    std::string _why;
};

}  // namespace ScandorTest
