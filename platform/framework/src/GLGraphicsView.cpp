/*
 * Hosts a scene on an OpenGL viewport and keeps scene coordinates equal to the viewport's logical
 * pixels. Views can share GL objects through one hidden widget, created on demand and counted by
 * its users. Size changes travel from the view to the scene in device pixels, and painting
 * prepares the scene before its background is drawn.
 */
#include "Framework/QtFwk/GLGraphicsView.h"

#include "Framework/QtFwk/GLGraphicsScene.h"

#include <QApplication>
#include <QGLFormat>
#include <QGLWidget>
#include <QResizeEvent>

namespace QtFwk {

namespace {

QGLFormat viewFormat()
{
    QGLFormat format = QGLFormat::defaultFormat();
    format.setDoubleBuffer(true);
    format.setDepth(true);
    format.setAlpha(true);
    format.setStencil(true);
    format.setSampleBuffers(false);
    return format;
}

QGLWidget* g_shared = nullptr;
int g_sharingViews = 0;  // alive views that share g_shared's context

// Also runs as a Qt exit routine, possibly after releaseSharedGLWidget(); deleting the null
// pointer is then harmless.
void deleteSharedWidget()
{
    delete g_shared;
    g_shared = nullptr;
}

}  // namespace

QGLWidget* GLGraphicsView::getSharedGLWidget()
{
    // A QWidget needs a QApplication, so without one the result is null and a new view gets a
    // context of its own.
    if (!g_shared && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        g_shared = new QGLWidget(viewFormat());
        g_shared->setObjectName(QStringLiteral("FrameworkSharedGLWidget"));
        // The static registers the exit routine once, even if the widget is released and created
        // again.
        static const bool atExit = (qAddPostRoutine(deleteSharedWidget), true);
        (void)atExit;
    }
    return g_shared;
}

bool GLGraphicsView::releaseSharedGLWidget()
{
    // Refuses while a sharing view is alive: with two such views, both must be destroyed before
    // this can return true.
    if (!g_shared || g_sharingViews > 0)
        return false;
    // Its context is the share group's last one once the views are gone:
    // the group, the objects made in it and the driver's state for it go.
    g_shared->doneCurrent();
    deleteSharedWidget();
    return true;
}

GLGraphicsView::GLGraphicsView(QWidget* parent, bool shareContext)
    : QGraphicsView(parent),
      m_gl(new QGLWidget(viewFormat(), nullptr, shareContext ? getSharedGLWidget() : nullptr)),
      m_shares(shareContext)
{
    if (m_shares)
        ++g_sharingViews;
    setViewport(m_gl);
    // The GL background is redrawn as a whole, so partial updates are turned off.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setCacheMode(QGraphicsView::CacheNone);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Mouse events arrive at the viewport, which needs tracking itself to report moves with no
    // button held.
    viewport()->setMouseTracking(true);
}

GLGraphicsView::~GLGraphicsView()
{
    // The scenes' destructors may free GL objects, which needs this view's context. Scenes deleted
    // earlier have become null in their QPointer, and deleting null does nothing.
    m_gl->makeCurrent();
    for (QPointer<GLGraphicsScene>& scene : m_scenes)
        delete scene.data();
    if (m_shares)
        --g_sharingViews;
}

void GLGraphicsView::setScene(QGraphicsScene* scene)
{
    QGraphicsView::setScene(scene);
    syncSceneRect();
    if (GLGraphicsScene* gl = glScene()) {
        const double ratio = viewport()->devicePixelRatioF();
        gl->viewResized(int(viewport()->width() * ratio), int(viewport()->height() * ratio));
    }
}

GLGraphicsScene* GLGraphicsView::glScene() const
{
    return qobject_cast<GLGraphicsScene*>(scene());
}

void GLGraphicsView::makeCurrent()
{
    m_gl->makeCurrent();
}

// Maps one scene unit to one logical pixel with the origin at the top left. An 800 x 600 viewport
// gets the rectangle (0, 0, 800, 600), centred on (400, 300).
void GLGraphicsView::syncSceneRect()
{
    if (scene())
        scene()->setSceneRect(0, 0, viewport()->width(), viewport()->height());
    resetTransform();
    centerOn(QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void GLGraphicsView::drawBackground(QPainter* painter, const QRectF& rect)
{
    if (GLGraphicsScene* gl = glScene()) {
        const double ratio = viewport()->devicePixelRatioF();
        // Has to come before the base call, which passes on to the scene's drawBackground() and so
        // needs viewport and setup ready. At ratio 1.5, 800 x 600 becomes 1200 x 900.
        gl->prepareFrame(int(viewport()->width() * ratio), int(viewport()->height() * ratio));
    }
    QGraphicsView::drawBackground(painter, rect);
}

void GLGraphicsView::paintEvent(QPaintEvent* event)
{
    if (!m_gl->isValid())
        return;
    QGraphicsView::paintEvent(event);
}

void GLGraphicsView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // The scene rectangle is updated first, so a resizeScene() override already sees the new
    // geometry.
    syncSceneRect();
    if (GLGraphicsScene* gl = glScene()) {
        const double ratio = viewport()->devicePixelRatioF();
        gl->viewResized(int(viewport()->width() * ratio), int(viewport()->height() * ratio));
    }
}

void GLGraphicsView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    syncSceneRect();
}

}  // namespace QtFwk
