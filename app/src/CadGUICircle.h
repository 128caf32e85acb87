#pragma once
// The panel of the circle tool: the name, the creation colour, the centre and
// a point on the rim, which the radius flag shows as a radius instead.

#include "CadGUI.h"

#include <memory>

class CadToolCircle;

namespace Ui {
class CadToolCircle;
}

class CadGUICircle : public CadGUI {
    Q_OBJECT
public:
    CadGUICircle(QWidget* parent, CadTool* tool);
    ~CadGUICircle() override;

    void updateFromTool() override;
    void cancel() override;

public slots:
    void sync() override;

private slots:
    void on_colorButton_colorChanged(const QColor& color);
    void on_lineEditName_textChanged(const QString& text);
    void on_checkBoxUseRadius_toggled(bool checked);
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
    bool modeFlag() const;

    std::unique_ptr<Ui::CadToolCircle> _ui;
    // The tool as its kind; null for a tool of another kind (no mode).
    CadToolCircle* const _kindTool;
    QString _name;
    glm::dvec3 _startPoint{0.0};
    glm::dvec3 _endPoint{0.0};
};
