#include "CadGUICircle.h"

#include "ui_CadGUICircle.h"

#include <Framework/Cad/CadToolCircle.h>

#include <QCoreApplication>
#include <QSignalBlocker>

#include <glm/geometric.hpp>

#include <cmath>

CadGUICircle::CadGUICircle(QWidget* parent, CadTool* tool)
    : CadGUI(parent, tool), _ui(new Ui::CadToolCircle), _kindTool(dynamic_cast<CadToolCircle*>(tool))
{
    _ui->setupUi(this);
    if (modeFlag()) {
        _ui->groupBoxEndPoint->setTitle(QCoreApplication::translate("CadToolCircle", "Radius"));
        _ui->labelXCoordEnd->setText(QCoreApplication::translate("CadToolCircle", "R"));
        _ui->labelYCoordEnd->hide();
        _ui->doubleSpinBoxYCoordEnd->hide();
    }
    unboundBox(_ui->doubleSpinBoxXCoordStart);
    unboundBox(_ui->doubleSpinBoxYCoordStart);
    unboundBox(_ui->doubleSpinBoxXCoordEnd);
    unboundBox(_ui->doubleSpinBoxYCoordEnd);
    _ui->colorButton->setColor(toolColor());
    _ui->lineEditName->setText(toolName());
}

CadGUICircle::~CadGUICircle() = default;

bool CadGUICircle::modeFlag() const
{
    return _kindTool && _kindTool->radiusMode();
}

void CadGUICircle::updateFromTool()
{
    const QSignalBlocker blockXStart(_ui->doubleSpinBoxXCoordStart);
    const QSignalBlocker blockYStart(_ui->doubleSpinBoxYCoordStart);
    const QSignalBlocker blockXEnd(_ui->doubleSpinBoxXCoordEnd);
    const QSignalBlocker blockYEnd(_ui->doubleSpinBoxYCoordEnd);
    const std::vector<glm::dvec3> points = tool()->points();
    if (points.size() >= 2) {
        _startPoint = points[0];
        _endPoint = points[1];
    }
    _ui->doubleSpinBoxXCoordStart->setValue(_startPoint.x);
    _ui->doubleSpinBoxYCoordStart->setValue(_startPoint.y);
    if (modeFlag()) {
        _ui->groupBoxEndPoint->setTitle(QCoreApplication::translate("CadToolCircle", "Radius"));
        _ui->labelXCoordEnd->setText(QCoreApplication::translate("CadToolCircle", "R"));
        _ui->labelYCoordEnd->hide();
        _ui->doubleSpinBoxYCoordEnd->hide();
        _ui->doubleSpinBoxXCoordEnd->setValue(glm::distance(_startPoint, _endPoint));
    } else {
        // The title stays: only the check box sets "End Point" back.
        _ui->labelXCoordEnd->setText(QCoreApplication::translate("CadToolCircle", "X"));
        _ui->labelYCoordEnd->show();
        _ui->doubleSpinBoxYCoordEnd->show();
        _ui->doubleSpinBoxXCoordEnd->setValue(_endPoint.x);
        _ui->doubleSpinBoxYCoordEnd->setValue(_endPoint.y);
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

void CadGUICircle::on_doubleSpinBoxXCoordStart_valueChanged(double value)
{
    _startPoint.x = value;
    beginEdit();
}

void CadGUICircle::on_doubleSpinBoxYCoordStart_valueChanged(double value)
{
    _startPoint.y = value;
    beginEdit();
}

void CadGUICircle::on_doubleSpinBoxXCoordEnd_valueChanged(double value)
{
    if (modeFlag()) {
        // A negative radius is taken as its size.
        _endPoint.x = _startPoint.x + std::fabs(value);
        _endPoint.y = _startPoint.y;
    } else {
        _endPoint.x = value;
    }
    beginEdit();
}

void CadGUICircle::on_doubleSpinBoxYCoordEnd_valueChanged(double value)
{
    _endPoint.y = value;
    beginEdit();
}

void CadGUICircle::cancel()
{
    CadGUI::cancel();
    _startPoint = glm::dvec3(0.0);
    _endPoint = glm::dvec3(0.0);
}

void CadGUICircle::sync()
{
    writeName(_name);
    if (isEditing()) {
        tool()->setPoint(0, _startPoint);
        tool()->setPoint(1, _endPoint);
        emit updated();
    } else {
        updateFromTool();
    }
}

void CadGUICircle::on_colorButton_colorChanged(const QColor& color)
{
    setToolColor(color);
}

void CadGUICircle::on_lineEditName_textChanged(const QString& text)
{
    _name = text;
}

void CadGUICircle::on_doubleSpinBoxXCoordStart_editingFinished()
{
    endEdit();
}

void CadGUICircle::on_doubleSpinBoxYCoordStart_editingFinished()
{
    endEdit();
}

void CadGUICircle::on_doubleSpinBoxXCoordEnd_editingFinished()
{
    endEdit();
}

void CadGUICircle::on_doubleSpinBoxYCoordEnd_editingFinished()
{
    endEdit();
}

void CadGUICircle::on_pushButtonOk_clicked(bool)
{
    confirm();
}

void CadGUICircle::on_pushButtonReset_clicked(bool)
{
    cancel();
}
