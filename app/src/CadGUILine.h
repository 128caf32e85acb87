#pragma once
// The panel of the line tool: the name, the creation colour, the start and
// the end point, which the length-and-angle flag enters as a length and an
// angle (degrees from the x axis towards the y axis) from the start.

#include "CadGUITwoPoint.h"

#include <memory>

class CadToolLine;

namespace Ui {
class CadToolLine;
}

class CadGUILine : public CadGUITwoPoint {
    Q_OBJECT
public:
    CadGUILine(QWidget* parent, CadTool* tool);
    ~CadGUILine() override;

private slots:
    void on_checkBoxUseLen_toggled(bool checked);

private:
    // In length-and-angle mode the end boxes are the tool's length and angle,
    // and the end point follows the start.
    void startMoved() override;
    void enterEndX(double value) override;
    void enterEndY(double value) override;
    void showEnd() override;
    // The end point from the start, the tool's length and angle.
    void placeEndByLengthAndAngle();
    bool modeFlag() const;

    std::unique_ptr<Ui::CadToolLine> _ui;
    // The tool as its kind; null for a tool of another kind (no mode).
    CadToolLine* const _kindTool;
};
