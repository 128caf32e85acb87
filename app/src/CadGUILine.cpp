#include "CadGUILine.h"

#include "ui_CadGUILine.h"

#include <Framework/Cad/CadToolLine.h>

#include <QCoreApplication>

#include <cmath>

namespace {

constexpr double lineDegreesToRadians = 0.017453292519943295;

}  // namespace

CadGUILine::CadGUILine(QWidget* parent, CadTool* tool)
    : CadGUITwoPoint(parent, tool), _ui(new Ui::CadToolLine), _kindTool(dynamic_cast<CadToolLine*>(tool))
{
    // The labels follow the mode only through the check box.
    buildForm(*_ui);
}

CadGUILine::~CadGUILine() = default;

bool CadGUILine::modeFlag() const
{
    return _kindTool && _kindTool->lengthAndAngle();
}

void CadGUILine::placeEndByLengthAndAngle()
{
    const double length = _kindTool->length();
    const double angle = _kindTool->angle() * lineDegreesToRadians;
    _endPoint.x = _startPoint.x + length * std::cos(angle);
    _endPoint.y = _startPoint.y + length * std::sin(angle);
}

void CadGUILine::showEnd()
{
    if (modeFlag()) {
        _ui->doubleSpinBoxXCoordEnd->setValue(_kindTool->length());
        _ui->doubleSpinBoxYCoordEnd->setValue(_kindTool->angle());
    } else {
        CadGUITwoPoint::showEnd();
    }
}

void CadGUILine::on_checkBoxUseLen_toggled(bool checked)
{
    if (_kindTool)
        _kindTool->setLengthAndAngle(checked);
    if (checked) {
        _ui->groupBoxEndPoint->setTitle(QCoreApplication::translate("CadToolLine", "Length, angle"));
        _ui->labelXCoordEnd->setText(QCoreApplication::translate("CadToolLine", "Length"));
        _ui->labelYCoordEnd->setText(QCoreApplication::translate("CadToolLine", "Angle"));
    } else {
        _ui->groupBoxEndPoint->setTitle(QCoreApplication::translate("CadToolLine", "End Point"));
        _ui->labelXCoordEnd->setText(QCoreApplication::translate("CadToolLine", "X"));
        _ui->labelYCoordEnd->setText(QCoreApplication::translate("CadToolLine", "Y"));
    }
}

void CadGUILine::startMoved()
{
    if (modeFlag())
        placeEndByLengthAndAngle();
}

void CadGUILine::enterEndX(double value)
{
    if (modeFlag()) {
        _kindTool->setLength(value);
        placeEndByLengthAndAngle();
    } else {
        _endPoint.x = value;
    }
}

void CadGUILine::enterEndY(double value)
{
    if (modeFlag()) {
        _kindTool->setAngle(value);
        placeEndByLengthAndAngle();
    } else {
        _endPoint.y = value;
    }
}
