#pragma once
// The panel of the polyline tool: the name, the creation colour and one
// vertex, the tool's current one (or, with none, the next-to-last).

#include "CadGUIOnePoint.h"

#include <memory>

namespace Ui {
class CadToolPolyLine;
}

class CadGUIPolyLine : public CadGUIOnePoint {
    Q_OBJECT
public:
    CadGUIPolyLine(QWidget* parent, CadTool* tool);
    ~CadGUIPolyLine() override;

private:
    std::unique_ptr<Ui::CadToolPolyLine> _ui;
};
