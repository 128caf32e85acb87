#include "CadGUIPolyLine.h"

#include "ui_CadGUIPolyLine.h"

#include <Framework/Cad/CadTool.h>

#include <QSignalBlocker>

CadGUIPolyLine::CadGUIPolyLine(QWidget* parent, CadTool* tool) : CadGUI(parent, tool), _ui(new Ui::CadToolPolyLine)
{
    _ui->setupUi(this);
    unboundBox(_ui->doubleSpinBoxXCoord);
    unboundBox(_ui->doubleSpinBoxYCoord);
    _ui->colorButton->setColor(toolColor());
    _ui->lineEditName->setText(toolName());
}

CadGUIPolyLine::~CadGUIPolyLine() = default;

void CadGUIPolyLine::updateFromTool()
{
    const QSignalBlocker blockX(_ui->doubleSpinBoxXCoord);
    const QSignalBlocker blockY(_ui->doubleSpinBoxYCoord);
    shownFigurePoint(_point);
    _ui->doubleSpinBoxXCoord->setValue(_point.x);
    _ui->doubleSpinBoxYCoord->setValue(_point.y);
}

void CadGUIPolyLine::cancel()
{
    CadGUI::cancel();
    _point = glm::dvec3(0.0);
}

void CadGUIPolyLine::sync()
{
    writeName(_name);
    if (isEditing()) {
        writeFigurePoint(_point);
        emit updated();
    } else {
        updateFromTool();
    }
}

void CadGUIPolyLine::on_colorButton_colorChanged(const QColor& color)
{
    setToolColor(color);
}

void CadGUIPolyLine::on_lineEditName_textChanged(const QString& text)
{
    _name = text;
}

void CadGUIPolyLine::on_doubleSpinBoxXCoord_valueChanged(double value)
{
    _point.x = value;
    beginEdit();
}

void CadGUIPolyLine::on_doubleSpinBoxXCoord_editingFinished()
{
    endEdit();
}

void CadGUIPolyLine::on_doubleSpinBoxYCoord_valueChanged(double value)
{
    _point.y = value;
    beginEdit();
}

void CadGUIPolyLine::on_doubleSpinBoxYCoord_editingFinished()
{
    endEdit();
}

void CadGUIPolyLine::on_pushButtonOk_clicked(bool)
{
    confirm();
}

void CadGUIPolyLine::on_pushButtonReset_clicked(bool)
{
    cancel();
}
