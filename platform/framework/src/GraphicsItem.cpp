/*
 * Fades a scene item between a resting opacity and full opacity as the pointer enters, presses and
 * leaves it. Fades go through animateTo(), which reuses one property animation on "opacity". A
 * timeout fades the item to zero, and the finished handler then hides it; m_expiring marks that
 * last fade and keeps pointer events from replacing it.
 */
#include "Framework/QtFwk/GraphicsItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QPropertyAnimation>
#include <QTimer>

#include <algorithm>

namespace QtFwk {

namespace {

constexpr int kFadeMs = 250;

}  // namespace

GraphicsItem::GraphicsItem(QGraphicsItem* parent)
    : QGraphicsObject(parent), m_timer(new QTimer(this)), m_animation(new QPropertyAnimation(this, "opacity", this))
{
    setAcceptHoverEvents(true);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &GraphicsItem::onTimeout);
    connect(m_animation, &QPropertyAnimation::finished, this, [this]() {
        // Ordinary fades end here too; only the one begun by onTimeout() may hide the item.
        if (m_expiring) {
            m_expiring = false;
            hide();
        }
    });
}

GraphicsItem::~GraphicsItem() = default;

void GraphicsItem::setAnchorPoint(int x, int y)
{
    setPos(x, y);
}

void GraphicsItem::setStartOpacity(double opacity)
{
    m_startOpacity = std::min(1.0, std::max(0.0, opacity));
    m_animation->stop();
    setOpacity(m_startOpacity);
}

void GraphicsItem::enableFadingAnimation(bool enable)
{
    m_fading = enable;
    if (!enable)
        m_animation->stop();
}

void GraphicsItem::animateTo(double target, int milliseconds)
{
    m_animation->stop();
    m_animation->setDuration(milliseconds);
    // Starting from the current opacity lets a fade be reversed halfway without a jump, for
    // example from 0.6 back to 1.0.
    m_animation->setStartValue(opacity());
    m_animation->setEndValue(target);
    m_animation->start();
}

void GraphicsItem::fadeIn()
{
    if (m_fading && !m_expiring)
        animateTo(1.0, kFadeMs);
}

void GraphicsItem::fadeOut()
{
    if (m_fading && !m_expiring)
        animateTo(m_startOpacity, kFadeMs);
}

void GraphicsItem::onTimeout()
{
    m_expiring = true;
    animateTo(0.0, kFadeMs);
}

void GraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    fadeIn();
    QGraphicsObject::hoverEnterEvent(event);
}

void GraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    fadeOut();
    QGraphicsObject::hoverLeaveEvent(event);
}

void GraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    fadeIn();
    // Accepting the press makes this item the mouse grabber, so that the release reaches it even
    // after the pointer has left.
    event->accept();
}

void GraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isUnderMouse())
        fadeOut();
    event->accept();
}

}  // namespace QtFwk
