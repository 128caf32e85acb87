// The view control widget offscreen over a scene without a GL view: the
// view modes its navigator and full-screen buttons set (full screen's saved
// mode is shared by every view), the grid, collapse, and what it passes on.
#include "ViewControlWidget.h"

#include <CoreRT/CartesianAxes.h>
#include <CoreRT/Scene.h>

#include <QFrame>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingScene : public CoreRT::Scene {
public:
    RecordingScene() : Scene(nullptr) {}
    SceneType getType() const override { return BScan; }
    void setDataType(DataManager::DataType type) override
    {
        dataTypes.push_back(type);
        Scene::setDataType(type);
    }
    std::vector<DataManager::DataType> dataTypes;
};

struct View {
    RecordingScene scene;
    Scandor::ViewControlWidget widget{&scene, nullptr, Qt::WindowFlags()};
};

}  // namespace

// One sequence over two views, as the operator would tap: each step's
// expected mode worked out from the mode saved at the latest switch-on.
TEST(ViewControlWidget, NavigatorAndFullScreenModes)
{
    View views[2];
    enum Button { Navigator, FullScreen };
    struct Step {
        const char* what;
        int view;
        Button button;
        bool checked;
        CoreRT::Scene::ViewMode expected;
    };
    using M = CoreRT::Scene;
    const Step steps[] = {
        {"full screen on from the scene's own mode", 0, FullScreen, true, M::FullScreen},
        {"full screen off: the scene's own mode", 0, FullScreen, false, M::HeadUp},
        {"navigator on", 0, Navigator, true, M::HeadUp},
        {"navigator off", 0, Navigator, false, M::NorthUp},
        {"full screen on saves north-up", 0, FullScreen, true, M::FullScreen},
        {"navigator while full screen leaves it", 0, Navigator, true, M::HeadUp},
        {"full screen off: the saved mode, not the navigator's", 0, FullScreen, false, M::NorthUp},
        {"second view's navigator", 1, Navigator, true, M::HeadUp},
        {"first view full screen saves north-up", 0, FullScreen, true, M::FullScreen},
        {"second view full screen saves head-up", 1, FullScreen, true, M::FullScreen},
        {"first view off: the later save", 0, FullScreen, false, M::HeadUp},
        {"second view off", 1, FullScreen, false, M::HeadUp},
    };
    for (const Step& step : steps) {
        Scandor::ViewControlWidget& widget = views[step.view].widget;
        QToolButton* button = step.button == Navigator ? widget.toolButtonNavigator : widget.toolButtonFullScreen;
        button->setChecked(step.checked);
        EXPECT_EQ(views[step.view].scene.viewMode(), step.expected) << step.what;
    }
}

// Grid both ways, collapse on every click, channel and data type with the
// tool row hidden (as both hosts keep it).
TEST(ViewControlWidget, GridCollapseAndWhatPassesOn)
{
    View view;
    Scandor::ViewControlWidget& widget = view.widget;
    widget.frameTools->hide();
    for (QToolButton* button : {widget.toolButtonNavigator, widget.toolButtonGrid, widget.toolButtonFullScreen})
        EXPECT_TRUE(button->isCheckable() && !button->isChecked()) << button->objectName().toStdString();
    EXPECT_FALSE(widget.toolButtonCollapse->isCheckable());
    EXPECT_EQ(widget.frameTools->minimumHeight(), 32);
    EXPECT_EQ(widget.frameTools->maximumHeight(), 32);

    for (const bool on : {true, false, true}) {
        widget.toolButtonGrid->click();
        EXPECT_EQ(view.scene.axes()->isGridXYEnabled(), on);
    }

    QSignalSpy collapse(&widget, &Scandor::ViewControlWidget::collapseMe);
    widget.toolButtonCollapse->click();
    widget.toolButtonCollapse->click();
    ASSERT_EQ(collapse.count(), 2);
    EXPECT_EQ(collapse.at(1).at(0).value<Scandor::ViewControlWidget*>(), &widget);

    widget.setChannel(3);
    EXPECT_EQ(view.scene.getChannel(), 3);
    widget.setDataType(DataManager::EnvelopeData);
    EXPECT_EQ(view.scene.dataTypes, std::vector<DataManager::DataType>{DataManager::EnvelopeData});
}
