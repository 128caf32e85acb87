#pragma once
// A plus/minus rocker drawn inside a graphics view: a press on the right
// half adds a step of 0.1 to the value, on the left half (x <= size / 2)
// takes one away; the value stays within -1..1.
//
// Signals, for a tap: valueChanged(value) at the press, clicked() at the
// release. Held for 400 ms, the button repeats valueChanged(value) (the
// value unchanged) and clicked() every 100 ms, and the release then emits
// nothing. With reset on release the value returns to 0 at every release
// (without a signal), so each press reports +-0.1. A double-click steps like
// a press but never starts the repetition.
//
// Images (idle, plus, minus) are stored scaled to size x size (aspect ratio
// kept, smooth); the plus or minus image shows while pressed. The left
// button only. type() is UserType + 5 (65541). GUI thread only.

#include <CoreRT/CoreExport.h>

#include "Framework/QtFwk/GraphicsItem.h"

#include <QImage>

class QTimer;

namespace CoreRT {

class CORE_EXPORT TouchButton : public QtFwk::GraphicsItem {
    Q_OBJECT
public:
    enum { Type = UserType + 5 };

    static constexpr int holdDelayMs = 400;
    static constexpr int repeatIntervalMs = 100;

    // The opacity (0..1) is the framework's start opacity. The acquisition
    // and review views use size 96 with reset on release.
    TouchButton(int size, bool resetOnRelease, double opacity);

    void setSize(int size);
    int size() const { return _size; }

    void setIdleImage(const QImage& image);
    void setPlusImage(const QImage& image);
    void setMinusImage(const QImage& image);

    double value() const { return _value; }
    double step() const { return _step; }
    bool isHolding() const { return _holding; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

signals:
    void valueChanged(double v);
    void clicked();

private slots:
    void onStartHolding();
    void onAutoRepeat();

private:
    enum class Shown { Idle, Plus, Minus };

    void increment();
    void decrement();
    void stepAt(QGraphicsSceneMouseEvent* event);

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

    int _size;
    double _value = 0.0;
    double _step = 0.1;
    bool _resetOnRelease;
    bool _holding = false;
    QTimer* _holdTimer;
    QTimer* _repeatTimer;
    QImage _idleImage;
    QImage _plusImage;
    QImage _minusImage;
    Shown _shown = Shown::Idle;
};

}  // namespace CoreRT
