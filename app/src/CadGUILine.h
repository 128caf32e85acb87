#pragma once
// The panel of the line tool: the name, the creation colour, the start and
// the end point, which the length-and-angle flag enters as a length and an
// angle (degrees from the x axis towards the y axis) from the start.

#include "CadGUI.h"

#include <memory>

class CadToolLine;

namespace Ui {
class CadToolLine;
}

class CadGUILine : public CadGUI {
    Q_OBJECT
public:
    CadGUILine(QWidget* parent, CadTool* tool);
    ~CadGUILine() override;

    void updateFromTool() override;
    void cancel() override;

public slots:
    void sync() override;

private slots:
    void on_colorButton_colorChanged(const QColor& color);
    void on_lineEditName_textChanged(const QString& text);
    void on_checkBoxUseLen_toggled(bool checked);
    void on_doubleSpinBoxXCoordStart_valueChanged(double value);
    void on_doubleSpinBoxXCoordStart_editingFinished();
    void on_doubleSpinBoxYCoordStart_valueChanged(double value);
    void on_doubleSpinBoxYCoordStart_editingFinished();
    void on_doubleSpinBoxXCoordEnd_valueChanged(double value);
    void on_doubleSpinBoxXCoordEnd_editingFinished();
    void on_doubleSpinBoxYCoordEnd_valueChanged(double value);
    void on_doubleSpinBoxYCoordEnd_editingFinished();
    void on_pushButtonOk_clicked(bool checked = false);
    void on_pushButtonReset_clicked(bool checked = false);

private:
    // The end point from the start, the tool's length and angle.
    void placeEndByLengthAndAngle();
    bool modeFlag() const;

    std::unique_ptr<Ui::CadToolLine> _ui;
    // The tool as its kind; null for a tool of another kind (no mode).
    CadToolLine* const _kindTool;
    QString _name;
    glm::dvec3 _startPoint{0.0};
    glm::dvec3 _endPoint{0.0};
};
