/*
 * Switches tool bar buttons to text when their action's icon yields no pixmap at the bar's icon
 * size.
 */
#include <CoreRT/ToolBarLabels.h>

#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace CoreRT {

void showTextWhereIconIsMissing(QToolBar* bar)
{
    if (!bar)
        return;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator() || !action->icon().pixmap(bar->iconSize()).isNull())
            continue;
        // Actions shown by another kind of widget are skipped by the cast.
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
}

}  // namespace CoreRT
