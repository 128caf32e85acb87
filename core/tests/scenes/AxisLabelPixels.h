// Finding an axis label's pixels in a grabbed picture: the dark pixels of
// the black label text within a window beside its tick.
#pragma once

#include <QColor>
#include <QImage>

#include <algorithm>
#include <climits>

namespace axispixels {

// The box of dark pixels (every channel below 96) in a window of viewport
// pixels (origin bottom left, bounds included); empty when there are none.
struct InkBox {
    int left = INT_MAX, right = INT_MIN, bottom = INT_MAX, top = INT_MIN;
    bool empty() const { return left > right; }
    double centreX() const { return 0.5 * (left + right); }
    double centreY() const { return 0.5 * (bottom + top); }
    int width() const { return empty() ? 0 : right - left + 1; }
};

inline bool ink(const QColor& c) { return c.red() < 96 && c.green() < 96 && c.blue() < 96; }

inline InkBox inkIn(const QImage& image, int x0, int y0, int x1, int y1)
{
    InkBox box;
    for (int y = std::max(0, y0); y <= std::min(image.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(image.width() - 1, x1); ++x)
            if (ink(QColor(image.pixel(x, image.height() - 1 - y)))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
            }
    return box;
}

}  // namespace axispixels
