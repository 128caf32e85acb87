#include "CadGUICircle.h"

#include "ui_CadGUICircle.h"

#include <Framework/Cad/CadToolCircle.h>

#include <QCoreApplication>

#include <glm/geometric.hpp>

#include <cmath>

CadGUICircle::CadGUICircle(QWidget* parent, CadTool* tool)
    : CadGUITwoPoint(parent, tool), _ui(new Ui::CadToolCircle), _kindTool(dynamic_cast<CadToolCircle*>(tool))
{
    buildForm(*_ui);
    if (modeFlag())
        showRadiusForm();
}

CadGUICircle::~CadGUICircle() = default;

bool CadGUICircle::modeFlag() const
{
    return _kindTool && _kindTool->radiusMode();
}

void CadGUICircle::showRadiusForm()
{
    _ui->groupBoxEndPoint->setTitle(QCoreApplication::translate("CadToolCircle", "Radius"));
    _ui->labelXCoordEnd->setText(QCoreApplication::translate("CadToolCircle", "R"));
    _ui->labelYCoordEnd->hide();
    _ui->doubleSpinBoxYCoordEnd->hide();
}

void CadGUICircle::showEnd()
{
    if (modeFlag()) {
        showRadiusForm();
        _ui->doubleSpinBoxXCoordEnd->setValue(glm::distance(_startPoint, _endPoint));
    } else {
        // The title stays: only the check box sets "End Point" back.
        _ui->labelXCoordEnd->setText(QCoreApplication::translate("CadToolCircle", "X"));
        _ui->labelYCoordEnd->show();
        _ui->doubleSpinBoxYCoordEnd->show();
        CadGUITwoPoint::showEnd();
    }
}

void CadGUICircle::on_checkBoxUseRadius_toggled(bool checked)
{
    if (_kindTool)
        _kindTool->setRadiusMode(checked);
    if (checked) {
        _ui->groupBoxEndPoint->setTitle(QCoreApplication::translate("CadToolCircle", "Radius"));
    } else {
        _ui->groupBoxEndPoint->setTitle(QCoreApplication::translate("CadToolCircle", "End Point"));
    }
}

void CadGUICircle::enterEndX(double value)
{
    if (modeFlag()) {
        _endPoint.x = _startPoint.x + std::fabs(value);
        _endPoint.y = _startPoint.y;
    } else {
        _endPoint.x = value;
    }
}
