#pragma once
// The panel of the rectangle tool: the name, the creation colour and two
// opposite corners, the second shown as width and height from the first
// while the size flag is set; the square flag goes to the tool.

#include "CadGUI.h"

#include <memory>

class CadToolRectangle;

namespace Ui {
class CadToolRectangle;
}

class CadGUIRectangle : public CadGUI {
    Q_OBJECT
public:
    CadGUIRectangle(QWidget* parent, CadTool* tool);
    ~CadGUIRectangle() override;

    void updateFromTool() override;
    void cancel() override;

public slots:
    void sync() override;

private slots:
    void on_colorButton_colorChanged(const QColor& color);
    void on_lineEditName_textChanged(const QString& text);
    void on_checkBoxSquare_toggled(bool checked);
    void on_checkBoxSize_toggled(bool checked);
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

    std::unique_ptr<Ui::CadToolRectangle> _ui;
    // The tool as its kind; null for a tool of another kind (no mode).
    CadToolRectangle* const _kindTool;
    QString _name;
    glm::dvec3 _startPoint{0.0};
    glm::dvec3 _endPoint{0.0};
};
