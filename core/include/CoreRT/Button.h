#pragma once
// An image button drawn inside a graphics view, over the data: a square of
// `size` pixels showing its idle image, its checked image while pressed, and,
// when checkable, the image of its checked state.
//
// Clicks: the left button only. A release emits clicked() (not checkable) or
// toggles the checked state and emits toggled(checked) (checkable). A
// double-click does nothing of its own.
// Images are stored scaled to size x size (aspect ratio kept, smooth);
// setSize does not rescale images already set. Nothing is drawn until an
// idle image is set. type() is UserType + 8 (65544). GUI thread only.

#include <CoreRT/CoreExport.h>

#include "Framework/QtFwk/GraphicsItem.h"

#include <QImage>

namespace CoreRT {

class CORE_EXPORT Button : public QtFwk::GraphicsItem {
    Q_OBJECT
public:
    enum { Type = UserType + 8 };

    // Not movable, not selectable, focusable; the opacity (0..1) is the
    // framework's start opacity.
    Button(int size, double opacity);

    void setSize(int size);
    int size() const { return _size; }

    // The idle image also becomes the one shown.
    void setIdleImage(const QImage& image);
    void setCheckedImage(const QImage& image);

    void setCheckable(bool checkable) { _checkable = checkable; }
    bool isCheckable() const { return _checkable; }
    bool isChecked() const { return _checked; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

signals:
    void toggled(bool checked);
    void clicked();

protected:
    // What a release does (state, image, signal), without a repaint.
    void activate();
    // The image shown now; null when none.
    QImage currentImage() const;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    enum class Shown { Nothing, Idle, Checked };

    int _size;
    bool _checkable = false;
    bool _checked = false;
    QImage _idleImage;
    QImage _checkedImage;
    Shown _shown = Shown::Nothing;
};

}  // namespace CoreRT
