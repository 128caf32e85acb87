/*
 * Joins the point form to the one-point base, which shows control point 0.
 */
#include "CadGUIPoint.h"

#include "ui_CadGUIPoint.h"

CadGUIPoint::CadGUIPoint(QWidget* parent, CadTool* tool)
    : CadGUIOnePoint(parent, tool, ShownPoint::First), _ui(new Ui::CadToolPoint)
{
    buildForm(*_ui);
}

CadGUIPoint::~CadGUIPoint() = default;
