/*
 * Joins the polyline form to the one-point base, set to show the current point.
 */
#include "CadGUIPolyLine.h"

#include "ui_CadGUIPolyLine.h"

CadGUIPolyLine::CadGUIPolyLine(QWidget* parent, CadTool* tool)
    : CadGUIOnePoint(parent, tool, ShownPoint::Current), _ui(new Ui::CadToolPolyLine)
{
    buildForm(*_ui);
}

CadGUIPolyLine::~CadGUIPolyLine() = default;
