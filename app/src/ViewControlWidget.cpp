/*
 * Builds a tool row above an empty view container and turns button actions into calls on the
 * scene. buildForm gives each button an object name, and connectSlotsByName pairs those names with
 * the on_ slots, so renaming one side alone drops the connection without a build error. Every call
 * into the scene is guarded against a null pointer; without a scene the form still builds and the
 * collapse request still works. The mode saved for full screen lives outside the instances.
 */
#include "ViewControlWidget.h"

#include <CoreRT/Scene.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace Scandor {

namespace {

// The mode full screen replaced, for every view alike.
CoreRT::Scene::ViewMode viewModeBeforeFullScreen = CoreRT::Scene::HeadUp;

// The name must equal the middle part of its slot's name, as toolButtonGrid does in
// on_toolButtonGrid_toggled. A checkable button starts unchecked and emits nothing here, so
// building the form leaves the scene's settings alone.
QToolButton* viewToolButton(QWidget* parent, const char* name, const char* icon, bool checkable)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(32, 32);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(48, 48));
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

ViewControlWidget::ViewControlWidget(CoreRT::Scene* scene, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), scene(scene)
{
    buildForm();
}

void ViewControlWidget::buildForm()
{
    setObjectName(QStringLiteral("ViewControlWidget"));
    resize(706, 470);
    QFont formFont = font();
    formFont.setPointSize(10);
    setFont(formFont);
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    frameTools = new QFrame(this);
    frameTools->setObjectName(QStringLiteral("frameTools"));
    // Equal minimum and maximum heights pin the row to 32 pixels, the height of its buttons; the
    // width stays free.
    frameTools->setMinimumSize(0, 32);
    frameTools->setMaximumSize(QWIDGETSIZE_MAX, 32);
    horizontalLayout = new QHBoxLayout(frameTools);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(4, 0, 4, 0);
    toolButtonNavigator = viewToolButton(frameTools, "toolButtonNavigator", ":/Icons/button_arrow.png", true);
    toolButtonGrid = viewToolButton(frameTools, "toolButtonGrid", ":/Icons/button_grid.png", true);
    toolButtonFullScreen =
        viewToolButton(frameTools, "toolButtonFullScreen", ":/Icons/button_fullscreen.png", true);
    toolButtonCollapse = viewToolButton(frameTools, "toolButtonCollapse", ":/Icons/button_minimize.png", false);
    toolButtonCollapse->setArrowType(Qt::NoArrow);
    horizontalLayout->addWidget(toolButtonNavigator);
    horizontalLayout->addWidget(toolButtonGrid);
    horizontalLayout->addWidget(toolButtonFullScreen);
    // The expanding spacer takes up the spare width and so keeps the collapse button at the right
    // edge.
    horizontalSpacer = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    horizontalLayout->addWidget(toolButtonCollapse);
    verticalLayout->addWidget(frameTools);

    frameViewContainer = new QFrame(this);
    frameViewContainer->setObjectName(QStringLiteral("frameViewContainer"));
    frameViewContainer->setFrameShape(QFrame::NoFrame);
    frameViewContainer->setFrameShadow(QFrame::Plain);
    frameViewContainer->setLineWidth(0);
    frameViewContainer->setMinimumHeight(64);
    verticalLayout->addWidget(frameViewContainer);

    // This has to come last: it searches the children that exist now, and a button created later
    // would stay unconnected.
    QMetaObject::connectSlotsByName(this);
}

// Without a scene the choice is dropped, not kept for later.
void ViewControlWidget::setDataType(DataManager::DataType type)
{
    if (scene)
        scene->setDataType(type);
}

void ViewControlWidget::setChannel(int channel)
{
    if (scene)
        scene->setChannel(channel);
}

void ViewControlWidget::on_toolButtonGrid_toggled(bool checked)
{
    if (!scene)
        return;
    scene->setGridVisible(checked);
    // An empty rectangle stands for the whole scene: both layers at once.
    scene->invalidate(QRectF(0, 0, 0, 0), QGraphicsScene::AllLayers);
}

// This also runs when a host calls setChecked() on the button and its state changes.
void ViewControlWidget::on_toolButtonNavigator_toggled(bool checked)
{
    if (scene)
        scene->setViewMode(checked ? CoreRT::Scene::HeadUp : CoreRT::Scene::NorthUp);
}

void ViewControlWidget::on_toolButtonCollapse_clicked() { emit collapseMe(this); }

void ViewControlWidget::on_toolButtonFullScreen_toggled(bool checked)
{
    if (!scene)
        return;
    if (checked) {
        // The mode must be read before it is replaced, or FullScreen itself would be saved. From
        // NorthUp, switching on saves NorthUp and switching off sets it again.
        viewModeBeforeFullScreen = scene->viewMode();
        scene->setViewMode(CoreRT::Scene::FullScreen);
    } else {
        scene->setViewMode(viewModeBeforeFullScreen);
    }
}

}  // namespace Scandor
