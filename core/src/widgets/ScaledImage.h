#pragma once
// Images of the overlay items are kept at the size they are drawn.

#include <QImage>

namespace CoreRT {

// `image` fitted into side x side (aspect ratio kept, smooth); null for a
// null image or a side below 1.
inline QImage scaledSquare(const QImage& image, int side)
{
    if (image.isNull() || side <= 0)
        return QImage();
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace CoreRT
