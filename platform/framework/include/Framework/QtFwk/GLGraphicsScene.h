// A QGraphicsScene whose background is painted with OpenGL, shown by a
// GLGraphicsView. Qt items (GraphicsItem) float on top.
//
// Coordinates: the scene rectangle is (0, 0, view width, view height) in Qt
// pixels (origin top left); OpenGL draws in viewport pixels with the origin at
// the BOTTOM left, or in world units through the renderer's matrices.
//
// Life cycle:
// - Built on its view, given to it with GLGraphicsView::setScene(); deleted
//   with the view unless it goes first.
// - postInitialization(): once the view's OpenGL context exists. The
//   framework calls it before the first paint unless it has run already (a
//   window may call it itself earlier, e.g. after setting a project).
//   Overrides must call this base version first; it marks the scene as
//   initialised and makes the context current.
// - resizeScene(w, h): whenever the view is resized (and once after
//   initialisation with the current size). Sizes in pixels.
// - drawBackground(painter, rect): every repaint, with the context current
//   and the renderer's viewport set to the view; override it, bracket the
//   OpenGL calls with painter->beginNativePainting()/endNativePainting().
// - Pointer hooks: on every mouse event no item took, after the pointer's
//   world position, pixel position and status have been updated:
//   onMousePressed, onMouseReleased, onMouseMoved (also without buttons),
//   onMouseWheel, onMouseDoubleClick.
// - Keys: a key press runs the keyboard command registered for it with the
//   user-interaction manager; other keys go to the focused item.
#pragma once

#include "Framework/FrameworkExport.h"
#include "Framework/QtFwk/UserInteractionManager.h"

#include <QGraphicsScene>
#include <QPointer>
#include <glm/vec2.hpp>

#include <memory>

namespace OpenGL {
class Renderer;
}

namespace QtFwk {

class GLGraphicsView;

class FRAMEWORK_EXPORT GLGraphicsScene : public QGraphicsScene {
    Q_OBJECT
public:
    // How wheel zooming is meant to pivot; the scene stores it for the code
    // that zooms.
    enum ZoomMode { ZoomAtPointer = 0, ZoomAtCenter = 1 };

    // The scene belongs to the view it is built on: the view deletes it when
    // it goes (see GLGraphicsView). Without a view, view() answers null and
    // the scene draws nothing.
    explicit GLGraphicsScene(GLGraphicsView* view);
    ~GLGraphicsScene() override;

    GLGraphicsView* view() const;
    OpenGL::Renderer* renderer() const { return m_renderer.get(); }
    UserInteractionManager* userInteractionManager() const { return m_uim.get(); }
    const PointerStatus& pointerStatus() const { return m_uim->pointerStatus(); }
    // The world point (plane z = 0) under the pointer at the last pointer event.
    const glm::dvec2& pointerWorldPosition() const { return m_pointerWorld; }
    // The pointer in viewport pixels, origin bottom left, y up.
    const glm::dvec2& pointerPixel() const { return m_pointerPixel; }
    bool isInitialized() const { return m_initialized; }

    virtual void postInitialization();
    // Makes the view's OpenGL context current.
    virtual void makeCurrent();
    // Rebuilds what the scene derives from its data (nothing here).
    virtual void updateDrawables();
    virtual void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return m_zoomMode; }

    virtual void onMouseMoved();
    virtual void onMousePressed();
    virtual void onMouseReleased();
    virtual void onMouseWheel();
    virtual void onMouseDoubleClick();
    virtual void resizeScene(int width, int height);

protected:
    // Clears to the renderer's background colours.
    void drawBackground(QPainter* painter, const QRectF& rect) override;

    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    friend class GLGraphicsView;
    // Called by the view.
    void prepareFrame(int width, int height);
    void viewResized(int width, int height);
    void updatePointer(const QPointF& scenePos, Qt::MouseButtons held, Qt::MouseButtons released,
                       Qt::KeyboardModifiers modifiers);

    QPointer<GLGraphicsView> m_view;
    std::unique_ptr<OpenGL::Renderer> m_renderer;
    std::unique_ptr<UserInteractionManager> m_uim;
    glm::dvec2 m_pointerWorld{0.0};
    glm::dvec2 m_pointerPixel{0.0};
    ZoomMode m_zoomMode = ZoomAtPointer;
    bool m_initialized = false;
    bool m_resizePending = false;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace QtFwk
