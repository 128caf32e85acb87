/*
 * Puts touch buttons into a scene and a graphics view into a view control bar; the two functions
 * share no state.
 */
#include "SceneOverlays.h"

#include "ViewControlWidget.h"

#include <CoreRT/Scene.h>
#include <CoreRT/TouchButton.h>

#include <Framework/QtFwk/GLGraphicsView.h>

#include <QFrame>
#include <QImage>
#include <QVBoxLayout>

namespace Scandor {

void addSceneTouchButton(CoreRT::Scene* scene, const char* name, const char* idle, const char* plus,
                         const char* minus, const char* slot)
{
    auto* button = new CoreRT::TouchButton(96, true, 0.2);
    button->setIdleImage(QImage(QString::fromLatin1(idle)));
    button->setPlusImage(QImage(QString::fromLatin1(plus)));
    button->setMinusImage(QImage(QString::fromLatin1(minus)));
    scene->addGraphicsItem(name, button);
    // The string form of connect is matched at run time only: a slot with another signature gives
    // a warning and no connection.
    QObject::connect(button, SIGNAL(valueChanged(double)), scene, slot);
}

void embedSceneView(ViewControlWidget* control, QtFwk::GLGraphicsView* view)
{
    auto* container = control->findChild<QFrame*>(QStringLiteral("frameViewContainer"));
    // A widget takes one layout, so embed once per bar.
    auto* inner = new QVBoxLayout(container);
    inner->setContentsMargins(4, 4, 4, 4);
    inner->addWidget(view);
    control->findChild<QFrame*>(QStringLiteral("frameTools"))->hide();
}

}  // namespace Scandor
