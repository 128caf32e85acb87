/*
 * Connects a Qt graphics scene to an OpenGL renderer and offers subclasses hooks for setup,
 * resizing and mouse input. For a frame, prepareFrame() runs any outstanding setup and resize,
 * then drawBackground() clears the picture. Input goes to the graphics items first; what they
 * leave is recorded in the shared pointer status before the matching hook runs, so a hook can read
 * current positions and buttons.
 */
#include "Framework/QtFwk/GLGraphicsScene.h"

#include "Framework/OpenGL/Renderer.h"
#include "Framework/QtFwk/GLGraphicsView.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace QtFwk {

GLGraphicsScene::GLGraphicsScene(GLGraphicsView* view)
    : QGraphicsScene(), m_view(view), m_renderer(new OpenGL::Renderer()), m_uim(new UserInteractionManager())
{
    if (view) {
        // Registers the scene with the view, whose destructor deletes the scenes in this list.
        view->m_scenes.push_back(this);
        const QSize size = view->viewport()->size();
        m_width = size.width();
        m_height = size.height();
        // The viewport goes to this view's context, not whichever is current.
        view->makeCurrent();
        m_renderer->setViewport(0, 0, m_width, m_height);
    }
}

GLGraphicsScene::~GLGraphicsScene()
{
    // Items go first: their destructors may still ask the scene for things.
    clear();
}

GLGraphicsView* GLGraphicsScene::view() const
{
    return m_view.data();
}

void GLGraphicsScene::postInitialization()
{
    m_initialized = true;
    makeCurrent();
}

void GLGraphicsScene::makeCurrent()
{
    if (m_view)
        m_view->makeCurrent();
}

void GLGraphicsScene::updateDrawables() {}

void GLGraphicsScene::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
}

void GLGraphicsScene::onMouseMoved() {}
void GLGraphicsScene::onMousePressed() {}
void GLGraphicsScene::onMouseReleased() {}
void GLGraphicsScene::onMouseWheel() {}
void GLGraphicsScene::onMouseDoubleClick() {}
void GLGraphicsScene::resizeScene(int, int) {}

// Expects device pixels and a current context. Setup comes before resizeScene(), so a resize
// override can rely on what postInitialization() created. A size that arrived before setup is kept
// in m_resizePending and delivered here once.
void GLGraphicsScene::prepareFrame(int width, int height)
{
    if (width != m_width || height != m_height) {
        m_width = width;
        m_height = height;
        m_resizePending = true;
    }
    m_renderer->setViewport(0, 0, m_width, m_height);
    if (!m_initialized) {
        // Set first: an override that forgets the base call must not be
        // called again on the next frame.
        m_initialized = true;
        postInitialization();
        // Set again because a postInitialization() override may have changed the viewport.
        m_renderer->setViewport(0, 0, m_width, m_height);
    }
    if (m_resizePending) {
        m_resizePending = false;
        resizeScene(m_width, m_height);
    }
}

void GLGraphicsScene::viewResized(int width, int height)
{
    m_width = width;
    m_height = height;
    makeCurrent();
    m_renderer->setViewport(0, 0, width, height);
    // Before setup the resize hook must wait, so the size is only noted for prepareFrame().
    // Afterwards it is delivered at once, and the pending flag is dropped to avoid a second call.
    if (m_initialized) {
        m_resizePending = false;
        resizeScene(width, height);
    } else {
        m_resizePending = true;
    }
}

void GLGraphicsScene::drawBackground(QPainter* painter, const QRectF&)
{
    // Direct GL calls inside a QPainter session have to stand between these two calls, which let
    // the painter flush and then re-establish its own state.
    painter->beginNativePainting();
    m_renderer->clearBackground();
    painter->endNativePainting();
}

void GLGraphicsScene::updatePointer(const QPointF& scenePos, Qt::MouseButtons held, Qt::MouseButtons released,
                                    Qt::KeyboardModifiers modifiers)
{
    PointerStatus& status = m_uim->pointerStatus();
    // Must precede the new position, or the previous one would be lost and movement would come out
    // as zero.
    status.previousWindowPosition = status.windowPosition;
    QPointF window = scenePos;
    double ratio = 1.0;
    if (m_view) {
        window = m_view->viewportTransform().map(scenePos);
        ratio = m_view->viewport()->devicePixelRatioF();
    }
    // Qt reports logical pixels while the renderer's viewport is in device pixels: at ratio 2,
    // (100, 50) becomes (200, 100).
    status.windowPosition = glm::dvec2(window.x() * ratio, window.y() * ratio);
    status.pressedButtons = held;
    status.releasedButtons = released;
    status.modifiers = modifiers;
    const glm::ivec4 vp = m_renderer->viewport();
    // Flips y to a bottom-left origin using the viewport height: with height 1200, a window y of
    // 100 becomes 1100.
    m_pointerPixel = glm::dvec2(status.windowPosition.x, vp.w - status.windowPosition.y);
    m_pointerWorld = m_renderer->convertWindowTo2D(status.windowPosition.x, status.windowPosition.y, true);
}

void GLGraphicsScene::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    QGraphicsScene::contextMenuEvent(event);
}

void GLGraphicsScene::focusInEvent(QFocusEvent* event)
{
    QGraphicsScene::focusInEvent(event);
}

void GLGraphicsScene::focusOutEvent(QFocusEvent* event)
{
    QGraphicsScene::focusOutEvent(event);
}

void GLGraphicsScene::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeat skips the handler, so holding a key triggers its action once; repeats still
    // reach the items through the base class.
    if (!event->isAutoRepeat() && m_uim->handleKeyPress(event->key(), event->modifiers())) {
        event->accept();
        update();
        return;
    }
    QGraphicsScene::keyPressEvent(event);
}

void GLGraphicsScene::keyReleaseEvent(QKeyEvent* event)
{
    QGraphicsScene::keyReleaseEvent(event);
}

void GLGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mousePressEvent(event);
    // An item that took the press now holds the mouse grab, and the scene's own hook stays out of
    // that interaction.
    if (event->isAccepted() && mouseGrabberItem())
        return;
    updatePointer(event->scenePos(), event->buttons() | event->button(), Qt::NoButton, event->modifiers());
    onMousePressed();
    event->accept();
}

void GLGraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Read before the base call, which may change the grabber, so the move counts for whoever held
    // the mouse when it arrived.
    const bool grabbed = mouseGrabberItem() != nullptr;
    QGraphicsScene::mouseMoveEvent(event);
    if (grabbed)
        return;
    updatePointer(event->scenePos(), event->buttons(), Qt::NoButton, event->modifiers());
    onMouseMoved();
}

void GLGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (mouseGrabberItem()) {
        QGraphicsScene::mouseReleaseEvent(event);
        return;
    }
    // buttons() no longer contains the button just let go, so it is passed separately: releasing
    // left while right is held gives held = right, released = left.
    updatePointer(event->scenePos(), event->buttons(), event->button(), event->modifiers());
    onMouseReleased();
    event->accept();
}

void GLGraphicsScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseDoubleClickEvent(event);
    if (event->isAccepted() && mouseGrabberItem())
        return;
    updatePointer(event->scenePos(), event->buttons() | event->button(), Qt::NoButton, event->modifiers());
    onMouseDoubleClick();
    event->accept();
}

void GLGraphicsScene::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    // Cleared first so that the flag afterwards shows whether an item used the wheel; with no item
    // under the pointer it would otherwise keep its initial value.
    event->ignore();
    QGraphicsScene::wheelEvent(event);
    if (event->isAccepted())
        return;
    updatePointer(event->scenePos(), event->buttons(), Qt::NoButton, event->modifiers());
    // One standard wheel step is a delta of 120, giving a factor of 1.25; -240 gives 0.64. Equal
    // steps up and down cancel out. Horizontal scrolling leaves the factor untouched.
    if (event->orientation() == Qt::Vertical)
        m_uim->pointerStatus().zoomFactor = std::pow(1.25, event->delta() / 120.0);
    onMouseWheel();
    event->accept();
}

}  // namespace QtFwk
