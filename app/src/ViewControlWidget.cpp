#include "ViewControlWidget.h"

#include <CoreRT/Scene.h>

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace Scandor {

ViewControlWidget::ViewControlWidget(CoreRT::Scene* scene, QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags), _scene(scene)
{
    setObjectName(QStringLiteral("ViewControlWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    _tools = new QFrame(this);
    _tools->setObjectName(QStringLiteral("frameTools"));
    auto* row = new QHBoxLayout(_tools);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    addTool("toolButtonNavigator", tr("Navigator"));
    addTool("toolButtonGrid", tr("Grid"));
    addTool("toolButtonFullScreen", tr("Full screen"));
    QToolButton* collapse = addTool("toolButtonCollapse", tr("Collapse"));
    connect(collapse, &QToolButton::clicked, this, [this] { emit collapseMe(this); });
    layout->addWidget(_tools);

    auto* container = new QFrame(this);
    container->setObjectName(QStringLiteral("frameViewContainer"));
    container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(container, 1);
}

QToolButton* ViewControlWidget::addTool(const char* name, const QString& tip)
{
    auto* button = new QToolButton(_tools);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    _tools->layout()->addWidget(button);
    return button;
}

void ViewControlWidget::setDataType(int type)
{
    if (_scene)
        _scene->setDataType(static_cast<DataManager::DataType>(type));
}

void ViewControlWidget::setChannel(int channel)
{
    if (_scene)
        _scene->setChannel(channel);
}

}  // namespace Scandor
