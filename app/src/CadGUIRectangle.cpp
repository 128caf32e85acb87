/*
 * Adds the rectangle tool's two flags to the two-point panel and turns the end boxes into a size
 * while the tool is in size mode. The tool holds the mode, and the corners stay stored as points
 * either way, so entering adds the start and showing subtracts it. With the start's x at 2, a
 * width of 5 stores an end x of 7.
 */
#include "CadGUIRectangle.h"

#include "ui_CadGUIRectangle.h"

#include <Framework/Cad/CadToolRectangle.h>

#include <QCoreApplication>

CadGUIRectangle::CadGUIRectangle(QWidget* parent, CadTool* tool)
    : CadGUITwoPoint(parent, tool), _ui(new Ui::CadToolRectangle), _kindTool(dynamic_cast<CadToolRectangle*>(tool))
{
    buildForm(*_ui);
    // The tool may come with size mode already set, before any toggle could change the title.
    if (modeFlag())
        _ui->groupBoxEndPoint->setTitle(QCoreApplication::translate("CadToolRectangle", "Rect Size"));
}

CadGUIRectangle::~CadGUIRectangle() = default;

bool CadGUIRectangle::modeFlag() const
{
    return _kindTool && _kindTool->sizeMode();
}

void CadGUIRectangle::showEnd()
{
    if (modeFlag()) {
        _ui->doubleSpinBoxXCoordEnd->setValue(_endPoint.x - _startPoint.x);
        _ui->doubleSpinBoxYCoordEnd->setValue(_endPoint.y - _startPoint.y);
    } else {
        CadGUITwoPoint::showEnd();
    }
}

void CadGUIRectangle::on_checkBoxSquare_toggled(bool checked)
{
    if (_kindTool)
        _kindTool->setSquare(checked);
}

void CadGUIRectangle::on_checkBoxSize_toggled(bool checked)
{
    if (_kindTool)
        _kindTool->setSizeMode(checked);
    if (checked) {
        _ui->groupBoxEndPoint->setTitle(QCoreApplication::translate("CadToolRectangle", "Rect Size"));
    } else {
        _ui->groupBoxEndPoint->setTitle(QCoreApplication::translate("CadToolRectangle", "End Point"));
    }
}

void CadGUIRectangle::enterEndX(double value)
{
    _endPoint.x = modeFlag() ? _startPoint.x + value : value;
}

void CadGUIRectangle::enterEndY(double value)
{
    _endPoint.y = modeFlag() ? _startPoint.y + value : value;
}
