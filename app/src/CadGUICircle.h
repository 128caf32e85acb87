#pragma once
// The panel of the circle tool: the name, the creation colour, the centre and
// a point on the rim, which the radius flag shows as a radius instead.

#include "CadGUITwoPoint.h"

#include <memory>

class CadToolCircle;

namespace Ui {
class CadToolCircle;
}

class CadGUICircle : public CadGUITwoPoint {
    Q_OBJECT
public:
    CadGUICircle(QWidget* parent, CadTool* tool);
    ~CadGUICircle() override;

private slots:
    void on_checkBoxUseRadius_toggled(bool checked);

private:
    // A negative radius is taken as its size.
    void enterEndX(double value) override;
    void showEnd() override;
    bool modeFlag() const;
    // The end group as a radius: its title, "R" and no second box.
    void showRadiusForm();

    std::unique_ptr<Ui::CadToolCircle> _ui;
    // The tool as its kind; null for a tool of another kind (no mode).
    CadToolCircle* const _kindTool;
};
