#include "CadGUIPolygon.h"

#include "ui_CadGUIPolygon.h"

#include <Framework/Cad/CadTool.h>

#include <QSignalBlocker>

CadGUIPolygon::CadGUIPolygon(QWidget* parent, CadTool* tool) : CadGUI(parent, tool), _ui(new Ui::CadToolPolygon)
{
    _ui->setupUi(this);
    unboundBox(_ui->doubleSpinBoxXCoord);
    unboundBox(_ui->doubleSpinBoxYCoord);
    _ui->colorButton->setColor(toolColor());
    _ui->lineEditName->setText(toolName());
}

CadGUIPolygon::~CadGUIPolygon() = default;

void CadGUIPolygon::updateFromTool()
{
    const QSignalBlocker blockX(_ui->doubleSpinBoxXCoord);
    const QSignalBlocker blockY(_ui->doubleSpinBoxYCoord);
    shownFigurePoint(_point);
    _ui->doubleSpinBoxXCoord->setValue(_point.x);
    _ui->doubleSpinBoxYCoord->setValue(_point.y);
}

void CadGUIPolygon::cancel()
{
    CadGUI::cancel();
    _point = glm::dvec3(0.0);
}

void CadGUIPolygon::sync()
{
    writeName(_name);
    if (isEditing()) {
        writeFigurePoint(_point);
        emit updated();
    } else {
        updateFromTool();
    }
}

void CadGUIPolygon::on_colorButton_colorChanged(const QColor& color)
{
    setToolColor(color);
}

void CadGUIPolygon::on_lineEditName_textChanged(const QString& text)
{
    _name = text;
}

void CadGUIPolygon::on_doubleSpinBoxXCoord_valueChanged(double value)
{
    _point.x = value;
    beginEdit();
}

void CadGUIPolygon::on_doubleSpinBoxXCoord_editingFinished()
{
    endEdit();
}

void CadGUIPolygon::on_doubleSpinBoxYCoord_valueChanged(double value)
{
    _point.y = value;
    beginEdit();
}

void CadGUIPolygon::on_doubleSpinBoxYCoord_editingFinished()
{
    endEdit();
}

void CadGUIPolygon::on_pushButtonOk_clicked(bool)
{
    confirm();
}

void CadGUIPolygon::on_pushButtonReset_clicked(bool)
{
    cancel();
}
