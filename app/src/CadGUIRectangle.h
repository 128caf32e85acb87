#pragma once
// The panel of the rectangle tool: the name, the creation colour and two
// opposite corners, the second shown as width and height from the first
// while the size flag is set; the square flag goes to the tool.

#include "CadGUITwoPoint.h"

#include <memory>

class CadToolRectangle;

namespace Ui {
class CadToolRectangle;
}

class CadGUIRectangle : public CadGUITwoPoint {
    Q_OBJECT
public:
    CadGUIRectangle(QWidget* parent, CadTool* tool);
    ~CadGUIRectangle() override;

private slots:
    void on_checkBoxSquare_toggled(bool checked);
    void on_checkBoxSize_toggled(bool checked);

private:
    // In size mode the end boxes are the width and height from the start;
    // a start box moves only the start, so the size changes.
    void enterEndX(double value) override;
    void enterEndY(double value) override;
    void showEnd() override;
    bool modeFlag() const;

    std::unique_ptr<Ui::CadToolRectangle> _ui;
    // The tool as its kind; null for a tool of another kind (no mode).
    CadToolRectangle* const _kindTool;
};
