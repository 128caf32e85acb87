#include "CadGUILine.h"

#include "ui_CadGUILine.h"

#include <Framework/Cad/CadToolLine.h>

#include <QCoreApplication>
#include <QSignalBlocker>

#include <cmath>

namespace {

constexpr double lineDegreesToRadians = 0.017453292519943295;

}  // namespace

CadGUILine::CadGUILine(QWidget* parent, CadTool* tool)
    : CadGUI(parent, tool), _ui(new Ui::CadToolLine), _kindTool(dynamic_cast<CadToolLine*>(tool))
{
    // The labels follow the mode only through the check box.
    _ui->setupUi(this);
    unboundBox(_ui->doubleSpinBoxXCoordStart);
    unboundBox(_ui->doubleSpinBoxYCoordStart);
    unboundBox(_ui->doubleSpinBoxXCoordEnd);
    unboundBox(_ui->doubleSpinBoxYCoordEnd);
    _ui->colorButton->setColor(toolColor());
    _ui->lineEditName->setText(toolName());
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

void CadGUILine::updateFromTool()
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
        _ui->doubleSpinBoxXCoordEnd->setValue(_kindTool->length());
        _ui->doubleSpinBoxYCoordEnd->setValue(_kindTool->angle());
    } else {
        _ui->doubleSpinBoxXCoordEnd->setValue(_endPoint.x);
        _ui->doubleSpinBoxYCoordEnd->setValue(_endPoint.y);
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

void CadGUILine::on_doubleSpinBoxXCoordStart_valueChanged(double value)
{
    _startPoint.x = value;
    if (modeFlag())
        placeEndByLengthAndAngle();
    beginEdit();
}

void CadGUILine::on_doubleSpinBoxYCoordStart_valueChanged(double value)
{
    _startPoint.y = value;
    if (modeFlag())
        placeEndByLengthAndAngle();
    beginEdit();
}

void CadGUILine::on_doubleSpinBoxXCoordEnd_valueChanged(double value)
{
    if (modeFlag()) {
        _kindTool->setLength(value);
        placeEndByLengthAndAngle();
    } else {
        _endPoint.x = value;
    }
    beginEdit();
}

void CadGUILine::on_doubleSpinBoxYCoordEnd_valueChanged(double value)
{
    if (modeFlag()) {
        _kindTool->setAngle(value);
        placeEndByLengthAndAngle();
    } else {
        _endPoint.y = value;
    }
    beginEdit();
}

void CadGUILine::cancel()
{
    CadGUI::cancel();
    _startPoint = glm::dvec3(0.0);
    _endPoint = glm::dvec3(0.0);
}

void CadGUILine::sync()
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

void CadGUILine::on_colorButton_colorChanged(const QColor& color)
{
    setToolColor(color);
}

void CadGUILine::on_lineEditName_textChanged(const QString& text)
{
    _name = text;
}

void CadGUILine::on_doubleSpinBoxXCoordStart_editingFinished()
{
    endEdit();
}

void CadGUILine::on_doubleSpinBoxYCoordStart_editingFinished()
{
    endEdit();
}

void CadGUILine::on_doubleSpinBoxXCoordEnd_editingFinished()
{
    endEdit();
}

void CadGUILine::on_doubleSpinBoxYCoordEnd_editingFinished()
{
    endEdit();
}

void CadGUILine::on_pushButtonOk_clicked(bool)
{
    confirm();
}

void CadGUILine::on_pushButtonReset_clicked(bool)
{
    cancel();
}
