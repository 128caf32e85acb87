// Base of the widgets drawn inside an OpenGL scene (buttons, sliders,
// tooltips, scroll bars): a QObject and a QGraphicsItem (QGraphicsObject).
//
// Coordinates are those of the Qt scene: pixels of the view, origin at the
// top left, y down (the OpenGL drawing below uses the opposite y).
//
// What the base adds:
// - An anchor: setAnchorPoint(x, y) places the item for a layout; the base
//   puts its top-left corner there, items override to anchor another corner.
// - Fading: the item rests at its start opacity and fades to full opacity
//   while the pointer hovers over it or presses it, and back afterwards
//   (250 ms). enableFadingAnimation(false) keeps the opacity as it is.
// - A timer (timer(), single shot, stopped at construction): when it fires
//   the item fades out to transparent and hides itself (tooltips set it to
//   their display time).
// - Mouse handlers that accept the press (so the item gets the release) and
//   drive the fading; derived handlers call them first.
#pragma once

#include "Framework/FrameworkExport.h"

#include <QGraphicsObject>

class QPropertyAnimation;
class QTimer;

namespace QtFwk {

class FRAMEWORK_EXPORT GraphicsItem : public QGraphicsObject {
    Q_OBJECT
public:
    explicit GraphicsItem(QGraphicsItem* parent = nullptr);
    ~GraphicsItem() override;

    virtual void setAnchorPoint(int x, int y);

    // The resting opacity (0..1, clamped); also set now.
    void setStartOpacity(double opacity);
    double startOpacity() const { return m_startOpacity; }
    void enableFadingAnimation(bool enable);
    bool isFadingAnimationEnabled() const { return m_fading; }
    // Runs the fade towards full opacity (forward) or back to the start
    // opacity (backward); nothing while fading is disabled.
    void fadeIn();
    void fadeOut();

    QTimer* timer() const { return m_timer; }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private slots:
    void onTimeout();

private:
    void animateTo(double opacity, int milliseconds);

    double m_startOpacity = 1.0;
    bool m_fading = true;
    bool m_expiring = false;
    QTimer* m_timer;
    QPropertyAnimation* m_animation;
};

}  // namespace QtFwk
