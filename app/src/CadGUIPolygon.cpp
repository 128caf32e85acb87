/*
 * Joins the polygon form to the one-point base, set to show the current point.
 */
#include "CadGUIPolygon.h"

#include "ui_CadGUIPolygon.h"

CadGUIPolygon::CadGUIPolygon(QWidget* parent, CadTool* tool)
    : CadGUIOnePoint(parent, tool, ShownPoint::Current), _ui(new Ui::CadToolPolygon)
{
    buildForm(*_ui);
}

CadGUIPolygon::~CadGUIPolygon() = default;
