#pragma once
// The frame around one data view (a B-scan or the tomography map in its GL
// graphics view): a thin tool row "frameTools" with the navigator, grid,
// full-screen and collapse buttons above "frameViewContainer", into which
// the host puts the scene's view. The host decides which parts show; the
// widget never shows or hides its own. The buttons act on the scene; the
// collapse button asks the host to collapse the view (collapseMe). Data type
// and channel choices pass on to the scene. GUI thread only.
//
// Full screen remembers the view mode it replaced in one process-wide value
// shared by every instance: switching any view out of full screen restores
// the mode saved by the latest switch-on.

#include <DataManager/DataType.h>

#include <QWidget>

class QFrame;
class QHBoxLayout;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;

namespace CoreRT {
class Scene;
}

namespace Scandor {

class ViewControlWidget : public QWidget {
    Q_OBJECT
public:
    // The scene is not owned; it outlives the widget or dies with its host.
    ViewControlWidget(CoreRT::Scene* scene, QWidget* parent, Qt::WindowFlags flags);

    void setDataType(DataManager::DataType type);
    void setChannel(int channel);

    // The form: the hosts reach the frames and the buttons.
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frameTools = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QToolButton* toolButtonNavigator = nullptr;
    QToolButton* toolButtonGrid = nullptr;
    QToolButton* toolButtonFullScreen = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QToolButton* toolButtonCollapse = nullptr;
    QFrame* frameViewContainer = nullptr;

    CoreRT::Scene* const scene;

signals:
    void collapseMe(ViewControlWidget* control);
    // Part of the widget's interface; nothing emits or connects it.
    void selectTrajectory(bool);

public slots:
    void on_toolButtonGrid_toggled(bool checked);
    void on_toolButtonNavigator_toggled(bool checked);
    void on_toolButtonCollapse_clicked();
    void on_toolButtonFullScreen_toggled(bool checked);

private:
    void buildForm();
};

}  // namespace Scandor
