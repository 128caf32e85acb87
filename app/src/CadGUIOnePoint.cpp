#include "CadGUIOnePoint.h"

#include <Framework/Cad/CadTool.h>

#include <QDoubleSpinBox>
#include <QSignalBlocker>

CadGUIOnePoint::CadGUIOnePoint(QWidget* parent, CadTool* tool, ShownPoint shown) : CadGUI(parent, tool), _shown(shown)
{
}

void CadGUIOnePoint::updateFromTool()
{
    const QSignalBlocker blockX(_x);
    const QSignalBlocker blockY(_y);
    if (_shown == ShownPoint::Current)
        shownFigurePoint(_point);
    else if (tool()->pointCount() >= 1)
        _point = tool()->points().front();
    _x->setValue(_point.x);
    _y->setValue(_point.y);
}

void CadGUIOnePoint::cancel()
{
    CadGUI::cancel();
    _point = glm::dvec3(0.0);
}

void CadGUIOnePoint::sync()
{
    writeName(typedName());
    if (isEditing()) {
        if (_shown == ShownPoint::Current)
            writeFigurePoint(_point);
        else
            tool()->setPoint(0, _point);
        emit updated();
    } else {
        updateFromTool();
    }
}

void CadGUIOnePoint::on_doubleSpinBoxXCoord_valueChanged(double value)
{
    _point.x = value;
    beginEdit();
}

void CadGUIOnePoint::on_doubleSpinBoxXCoord_editingFinished()
{
    endEdit();
}

void CadGUIOnePoint::on_doubleSpinBoxYCoord_valueChanged(double value)
{
    _point.y = value;
    beginEdit();
}

void CadGUIOnePoint::on_doubleSpinBoxYCoord_editingFinished()
{
    endEdit();
}
