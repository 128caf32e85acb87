// A QGraphicsView whose viewport is a QGLWidget, for GLGraphicsScene.
//
// The view shows its scene unscaled: scene coordinates are viewport pixels
// (origin top left), the scene rectangle follows the viewport's size, there
// are no scroll bars and every repaint redraws the whole viewport.
//
// A scene built on a view belongs to it: the view's destruction deletes the
// scenes built on it that are still alive, with the view's OpenGL context
// current (so that they release what they made in it), before the context
// goes.
//
// All views built with shareContext true share their OpenGL objects with one
// hidden QGLWidget of the process (getSharedGLWidget()), so textures, fonts
// and programs made in one view work in every other and in off-screen
// drawing done in a context that shares with it. Once no sharing view is
// left, releaseSharedGLWidget() gives that context back; the next view or
// getSharedGLWidget() makes a fresh one.
#pragma once

#include "Framework/FrameworkExport.h"

#include <QGraphicsView>
#include <QPointer>

#include <vector>

class QGLWidget;

namespace QtFwk {

class GLGraphicsScene;

class FRAMEWORK_EXPORT GLGraphicsView : public QGraphicsView {
    Q_OBJECT
public:
    explicit GLGraphicsView(QWidget* parent = nullptr, bool shareContext = true);
    ~GLGraphicsView() override;

    // Shows the scene (any QGraphicsScene; a GLGraphicsScene gets the
    // framework's hooks). Hides QGraphicsView::setScene.
    void setScene(QGraphicsScene* scene);
    GLGraphicsScene* glScene() const;

    QGLWidget* glWidget() const { return m_gl; }
    void makeCurrent();

    // The hidden widget whose context every sharing view shares; made on
    // first use (needs the QApplication), deleted when the application goes.
    static QGLWidget* getSharedGLWidget();
    // Deletes the hidden widget, and with it the share group and what was
    // made in it, when no view built with shareContext true is alive; true
    // when it did. Objects of that group must not be used afterwards (the
    // fonts forget their textures when the group goes).
    static bool releaseSharedGLWidget();

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    // Paints nothing without a valid OpenGL context (a platform without
    // OpenGL, such as "offscreen"): Qt's GL paint engine would crash there.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class GLGraphicsScene;
    void syncSceneRect();

    QGLWidget* m_gl;
    bool m_shares;  // built with shareContext true
    std::vector<QPointer<GLGraphicsScene>> m_scenes;  // built on this view
};

}  // namespace QtFwk
