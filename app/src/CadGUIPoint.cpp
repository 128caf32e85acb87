#include "CadGUIPoint.h"

#include "ui_CadGUIPoint.h"

#include <Framework/Cad/CadTool.h>

#include <QSignalBlocker>

CadGUIPoint::CadGUIPoint(QWidget* parent, CadTool* tool) : CadGUI(parent, tool), _ui(new Ui::CadToolPoint)
{
    _ui->setupUi(this);
    unboundBox(_ui->doubleSpinBoxXCoord);
    unboundBox(_ui->doubleSpinBoxYCoord);
    _ui->colorButton->setColor(toolColor());
    _ui->lineEditName->setText(toolName());
}

CadGUIPoint::~CadGUIPoint() = default;

void CadGUIPoint::updateFromTool()
{
    const QSignalBlocker blockX(_ui->doubleSpinBoxXCoord);
    const QSignalBlocker blockY(_ui->doubleSpinBoxYCoord);
    if (tool()->pointCount() >= 1)
        _point = tool()->points().front();
    _ui->doubleSpinBoxXCoord->setValue(_point.x);
    _ui->doubleSpinBoxYCoord->setValue(_point.y);
}

void CadGUIPoint::cancel()
{
    CadGUI::cancel();
    _point = glm::dvec3(0.0);
}

void CadGUIPoint::sync()
{
    writeName(_name);
    if (isEditing()) {
        tool()->setPoint(0, _point);
        emit updated();
    } else {
        updateFromTool();
    }
}

void CadGUIPoint::on_colorButton_colorChanged(const QColor& color)
{
    setToolColor(color);
}

void CadGUIPoint::on_lineEditName_textChanged(const QString& text)
{
    _name = text;
}

void CadGUIPoint::on_doubleSpinBoxXCoord_valueChanged(double value)
{
    _point.x = value;
    beginEdit();
}

void CadGUIPoint::on_doubleSpinBoxXCoord_editingFinished()
{
    endEdit();
}

void CadGUIPoint::on_doubleSpinBoxYCoord_valueChanged(double value)
{
    _point.y = value;
    beginEdit();
}

void CadGUIPoint::on_doubleSpinBoxYCoord_editingFinished()
{
    endEdit();
}

void CadGUIPoint::on_pushButtonOk_clicked(bool)
{
    confirm();
}

void CadGUIPoint::on_pushButtonReset_clicked(bool)
{
    cancel();
}
