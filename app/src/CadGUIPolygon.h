#pragma once
// The panel of the polygon tool: the name, the creation colour and one
// corner, the tool's current one (or, with none, the next-to-last).

#include "CadGUIOnePoint.h"

#include <memory>

namespace Ui {
class CadToolPolygon;
}

class CadGUIPolygon : public CadGUIOnePoint {
    Q_OBJECT
public:
    CadGUIPolygon(QWidget* parent, CadTool* tool);
    ~CadGUIPolygon() override;

private:
    std::unique_ptr<Ui::CadToolPolygon> _ui;
};
