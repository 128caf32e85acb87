#include "CadGUIRectangle.h"

#include "ui_CadGUIRectangle.h"

#include <Framework/Cad/CadToolRectangle.h>

#include <QCoreApplication>
#include <QSignalBlocker>

CadGUIRectangle::CadGUIRectangle(QWidget* parent, CadTool* tool)
    : CadGUI(parent, tool), _ui(new Ui::CadToolRectangle), _kindTool(dynamic_cast<CadToolRectangle*>(tool))
{
    _ui->setupUi(this);
    if (modeFlag())
        _ui->groupBoxEndPoint->setTitle(QCoreApplication::translate("CadToolRectangle", "Rect Size"));
    unboundBox(_ui->doubleSpinBoxXCoordStart);
    unboundBox(_ui->doubleSpinBoxYCoordStart);
    unboundBox(_ui->doubleSpinBoxXCoordEnd);
    unboundBox(_ui->doubleSpinBoxYCoordEnd);
    _ui->colorButton->setColor(toolColor());
    _ui->lineEditName->setText(toolName());
}

CadGUIRectangle::~CadGUIRectangle() = default;

bool CadGUIRectangle::modeFlag() const
{
    return _kindTool && _kindTool->sizeMode();
}

void CadGUIRectangle::updateFromTool()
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
        _ui->doubleSpinBoxXCoordEnd->setValue(_endPoint.x - _startPoint.x);
        _ui->doubleSpinBoxYCoordEnd->setValue(_endPoint.y - _startPoint.y);
    } else {
        _ui->doubleSpinBoxXCoordEnd->setValue(_endPoint.x);
        _ui->doubleSpinBoxYCoordEnd->setValue(_endPoint.y);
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

void CadGUIRectangle::on_doubleSpinBoxXCoordStart_valueChanged(double value)
{
    // The end corner stays where it is: in size mode the size changes.
    _startPoint.x = value;
    beginEdit();
}

void CadGUIRectangle::on_doubleSpinBoxYCoordStart_valueChanged(double value)
{
    _startPoint.y = value;
    beginEdit();
}

void CadGUIRectangle::on_doubleSpinBoxXCoordEnd_valueChanged(double value)
{
    _endPoint.x = modeFlag() ? _startPoint.x + value : value;
    beginEdit();
}

void CadGUIRectangle::on_doubleSpinBoxYCoordEnd_valueChanged(double value)
{
    _endPoint.y = modeFlag() ? _startPoint.y + value : value;
    beginEdit();
}

void CadGUIRectangle::cancel()
{
    CadGUI::cancel();
    _startPoint = glm::dvec3(0.0);
    _endPoint = glm::dvec3(0.0);
}

void CadGUIRectangle::sync()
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

void CadGUIRectangle::on_colorButton_colorChanged(const QColor& color)
{
    setToolColor(color);
}

void CadGUIRectangle::on_lineEditName_textChanged(const QString& text)
{
    _name = text;
}

void CadGUIRectangle::on_doubleSpinBoxXCoordStart_editingFinished()
{
    endEdit();
}

void CadGUIRectangle::on_doubleSpinBoxYCoordStart_editingFinished()
{
    endEdit();
}

void CadGUIRectangle::on_doubleSpinBoxXCoordEnd_editingFinished()
{
    endEdit();
}

void CadGUIRectangle::on_doubleSpinBoxYCoordEnd_editingFinished()
{
    endEdit();
}

void CadGUIRectangle::on_pushButtonOk_clicked(bool)
{
    confirm();
}

void CadGUIRectangle::on_pushButtonReset_clicked(bool)
{
    cancel();
}
