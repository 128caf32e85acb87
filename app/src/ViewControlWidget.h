#pragma once
// The frame that holds one view of the acquisition window: a tool row
// "frameTools" (navigator, grid, full screen, collapse) above the container
// "frameViewContainer" that receives the GL view. It keeps the scene it was
// made for and passes data type and channel choices on to it; the collapse
// button asks the window to collapse this view (collapseMe). GUI thread only.

#include <DataManager/DataType.h>

#include <QFrame>

class QToolButton;

namespace CoreRT {
class Scene;
}

namespace Scandor {

class ViewControlWidget : public QFrame {
    Q_OBJECT
public:
    ViewControlWidget(CoreRT::Scene* scene, QWidget* parent, Qt::WindowFlags flags);

    CoreRT::Scene* scene() const { return _scene; }

    void setDataType(int type);
    void setChannel(int channel);

signals:
    void collapseMe(ViewControlWidget* control);

private:
    QToolButton* addTool(const char* name, const QString& tip);

    CoreRT::Scene* _scene;
    QFrame* _tools;
};

}  // namespace Scandor
