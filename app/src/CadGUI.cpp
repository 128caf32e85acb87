#include "CadGUI.h"

#include "CadGUICircle.h"
#include "CadGUILine.h"
#include "CadGUIPoint.h"
#include "CadGUIPolyLine.h"
#include "CadGUIPolygon.h"
#include "CadGUIRectangle.h"

#include <Framework/Cad/CadToolCircle.h>
#include <Framework/Cad/CadToolLine.h>
#include <Framework/Cad/CadToolPoint.h>
#include <Framework/Cad/CadToolPolyLine.h>
#include <Framework/Cad/CadToolPolygon.h>
#include <Framework/Cad/CadToolRectangle.h>

#include <CoreRT/ColorButtonWidget.h>

#include <QDoubleSpinBox>
#include <QLineEdit>

#include <limits>

CadGUI::CadGUI(QWidget* parent, CadTool* tool) : QWidget(parent, Qt::WindowFlags()), _tool(tool)
{
    Q_ASSERT(tool);
    connect(&_timer, &QTimer::timeout, this, &CadGUI::sync);
    _timer.start(100);
    _tool->setChanged(true);
}

CadGUI::~CadGUI() = default;

CadGUI* CadGUI::create(QWidget* parent, CadTool* tool)
{
    // Tested in this order; a tool of several kinds gets the last one's panel.
    enum class Kind { None, Point, Line, Rectangle, PolyLine, Polygon, Circle };
    Kind kind = Kind::None;
    if (dynamic_cast<CadToolPoint*>(tool))
        kind = Kind::Point;
    if (dynamic_cast<CadToolLine*>(tool))
        kind = Kind::Line;
    if (dynamic_cast<CadToolRectangle*>(tool))
        kind = Kind::Rectangle;
    if (dynamic_cast<CadToolPolyLine*>(tool))
        kind = Kind::PolyLine;
    if (dynamic_cast<CadToolPolygon*>(tool))
        kind = Kind::Polygon;
    if (dynamic_cast<CadToolCircle*>(tool))
        kind = Kind::Circle;

    switch (kind) {
    case Kind::Point:
        return new CadGUIPoint(parent, tool);
    case Kind::Line:
        return new CadGUILine(parent, tool);
    case Kind::Rectangle:
        return new CadGUIRectangle(parent, tool);
    case Kind::PolyLine:
        return new CadGUIPolyLine(parent, tool);
    case Kind::Polygon:
        return new CadGUIPolygon(parent, tool);
    case Kind::Circle:
        return new CadGUICircle(parent, tool);
    case Kind::None:
        break;
    }
    return nullptr;
}

void CadGUI::beginEdit()
{
    _editing = true;
}

void CadGUI::endEdit()
{
    _editing = false;
}

bool CadGUI::isEditing() const
{
    return _editing;
}

void CadGUI::confirm()
{
    const bool hadTarget = _tool->hasTarget();
    _tool->confirm();
    _tool->done();
    _tool->setChanged(true);
    if (hadTarget)
        emit editFinished();
    else
        emit updated();
}

void CadGUI::cancel()
{
    const bool hadTarget = _tool->hasTarget();
    endEdit();
    _tool->reset();
    _tool->setChanged(true);
    if (hadTarget)
        emit editFinished();
    else
        emit updated();
}

QColor CadGUI::toolColor() const
{
    const OpenGL::Color& c = _tool->creationColor();
    return QColor(int(c.r * 255.0f), int(c.g * 255.0f), int(c.b * 255.0f), int(c.a * 255.0f));
}

void CadGUI::setToolColor(const QColor& color)
{
    _tool->setCreationColor(OpenGL::Color(float(color.redF()), float(color.greenF()), float(color.blueF()),
                                          float(color.alphaF())));
}

void CadGUI::writeName(const QString& name)
{
    _tool->setAttribute("Name", name.toStdString());
}

QString CadGUI::toolName() const
{
    return QString::fromStdString(_tool->attribute("Name"));
}

void CadGUI::showForm(std::initializer_list<QDoubleSpinBox*> boxes, ColorButtonWidget* colour, QLineEdit* name)
{
    for (QDoubleSpinBox* box : boxes)
        box->setRange(-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
    colour->setColor(toolColor());
    name->setText(toolName());
}

void CadGUI::on_colorButton_colorChanged(const QColor& color)
{
    setToolColor(color);
}

void CadGUI::on_lineEditName_textChanged(const QString& text)
{
    _name = text;
}

void CadGUI::on_pushButtonOk_clicked(bool)
{
    confirm();
}

void CadGUI::on_pushButtonReset_clicked(bool)
{
    cancel();
}

bool CadGUI::shownFigurePoint(glm::dvec3& point) const
{
    const std::vector<glm::dvec3> points = _tool->points();
    const int index = _tool->currentIndex();
    const int count = int(points.size());
    if (index >= 0 && index < count) {
        point = points[size_t(index)];
        return true;
    }
    if (count >= 2) {
        point = points[size_t(count - 2)];
        return true;
    }
    return false;
}

void CadGUI::writeFigurePoint(const glm::dvec3& point)
{
    const int index = _tool->currentIndex();
    if (index >= 0 && index < _tool->pointCount())
        _tool->setPoint(index, point);
}
