/*
 * Carries two points between the tool and four coordinate boxes. A pull fills the boxes from the
 * tool; a typed value goes into the stored start or end point and begins an edit, and sync() then
 * pushes both points while an edit runs and pulls otherwise. Derived panels step in through the
 * hooks for the end boxes and for a moved start.
 */
#include "CadGUITwoPoint.h"

#include <Framework/Cad/CadTool.h>

#include <QDoubleSpinBox>
#include <QSignalBlocker>

CadGUITwoPoint::CadGUITwoPoint(QWidget* parent, CadTool* tool) : CadGUI(parent, tool) {}

void CadGUITwoPoint::updateFromTool()
{
    // setValue() emits valueChanged, whose slots would begin an edit as if someone had typed. The
    // blockers last until the function returns, so they cover showEnd() too.
    const QSignalBlocker blockXStart(_xStart);
    const QSignalBlocker blockYStart(_yStart);
    const QSignalBlocker blockXEnd(_xEnd);
    const QSignalBlocker blockYEnd(_yEnd);
    const std::vector<glm::dvec3> points = tool()->points();
    // With fewer than two points in the tool, the boxes keep the values stored last.
    if (points.size() >= 2) {
        _startPoint = points[0];
        _endPoint = points[1];
    }
    _xStart->setValue(_startPoint.x);
    _yStart->setValue(_startPoint.y);
    showEnd();
}

void CadGUITwoPoint::showEnd()
{
    _xEnd->setValue(_endPoint.x);
    _yEnd->setValue(_endPoint.y);
}

void CadGUITwoPoint::cancel()
{
    CadGUI::cancel();
    _startPoint = glm::dvec3(0.0);
    _endPoint = glm::dvec3(0.0);
}

void CadGUITwoPoint::sync()
{
    writeName(typedName());
    if (isEditing()) {
        tool()->setPoint(0, _startPoint);
        tool()->setPoint(1, _endPoint);
        emit updated();
    } else {
        updateFromTool();
    }
}

void CadGUITwoPoint::on_doubleSpinBoxXCoordStart_valueChanged(double value)
{
    _startPoint.x = value;
    startMoved();
    beginEdit();
}

void CadGUITwoPoint::on_doubleSpinBoxYCoordStart_valueChanged(double value)
{
    _startPoint.y = value;
    startMoved();
    beginEdit();
}

void CadGUITwoPoint::on_doubleSpinBoxXCoordEnd_valueChanged(double value)
{
    enterEndX(value);
    beginEdit();
}

void CadGUITwoPoint::on_doubleSpinBoxYCoordEnd_valueChanged(double value)
{
    enterEndY(value);
    beginEdit();
}

void CadGUITwoPoint::on_doubleSpinBoxXCoordStart_editingFinished()
{
    endEdit();
}

void CadGUITwoPoint::on_doubleSpinBoxYCoordStart_editingFinished()
{
    endEdit();
}

void CadGUITwoPoint::on_doubleSpinBoxXCoordEnd_editingFinished()
{
    endEdit();
}

void CadGUITwoPoint::on_doubleSpinBoxYCoordEnd_editingFinished()
{
    endEdit();
}
