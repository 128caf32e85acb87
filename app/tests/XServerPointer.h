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
#include <QWidget>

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

// The whole of a widget on the screen, and its centre.
inline QRect screenRect(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }
inline QPoint centreOf(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

// A B-scan's picture is grey; the views' background is blue. The grey
// block that holds the middle of the first grey column found in the
// picture's middle row; empty when there is none.
inline bool isBScanGrey(QRgb pixel)
{
    return qAbs(qRed(pixel) - qGreen(pixel)) < 12 && qAbs(qGreen(pixel) - qBlue(pixel)) < 12 && qRed(pixel) > 40;
}

inline QRect greyBlock(const QImage& image)
{
    const int row = image.height() / 2;
    int left = 0;
    while (left < image.width() && !isBScanGrey(image.pixel(left, row)))
        ++left;
    if (left >= image.width())
        return QRect();
    int right = left;
    while (right + 1 < image.width() && isBScanGrey(image.pixel(right + 1, row)))
        ++right;
    const int column = (left + right) / 2;
    int top = row, bottom = row;
    while (top > 0 && isBScanGrey(image.pixel(column, top - 1)))
        --top;
    while (bottom + 1 < image.height() && isBScanGrey(image.pixel(column, bottom + 1)))
        ++bottom;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace ScandorTest
