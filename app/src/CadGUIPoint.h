#pragma once
// The panel of the point tool: the name, the creation colour and the point.

#include "CadGUIOnePoint.h"

#include <memory>

namespace Ui {
class CadToolPoint;
}

class CadGUIPoint : public CadGUIOnePoint {
    Q_OBJECT
public:
    CadGUIPoint(QWidget* parent, CadTool* tool);
    ~CadGUIPoint() override;

private:
    std::unique_ptr<Ui::CadToolPoint> _ui;
};
