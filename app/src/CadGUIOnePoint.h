#pragma once
// Base of the panels that show one control point (point, polyline,
// polygon): the point, its two coordinate boxes with the boxes' slots, the
// pull, the push and the reset. Which control point that is, is the
// panel's data.

#include "CadGUI.h"

class CadGUIOnePoint : public CadGUI {
    Q_OBJECT
public:
    void updateFromTool() override;
    void cancel() override;

public slots:
    void sync() override;

protected:
    enum class ShownPoint {
        // Control point 0 (the point tool).
        First,
        // The figure's current point, or the next-to-last (shownFigurePoint).
        Current
    };

    CadGUIOnePoint(QWidget* parent, CadTool* tool, ShownPoint shown);

    // Builds the panel's form (any of the one-point forms, whose widgets
    // share their names) and shows the tool in it.
    template <class Form>
    void buildForm(Form& form)
    {
        form.setupUi(this);
        _x = form.doubleSpinBoxXCoord;
        _y = form.doubleSpinBoxYCoord;
        showForm({_x, _y}, form.colorButton, form.lineEditName);
    }

private slots:
    void on_doubleSpinBoxXCoord_valueChanged(double value);
    void on_doubleSpinBoxXCoord_editingFinished();
    void on_doubleSpinBoxYCoord_valueChanged(double value);
    void on_doubleSpinBoxYCoord_editingFinished();

private:
    const ShownPoint _shown;
    QDoubleSpinBox* _x = nullptr;
    QDoubleSpinBox* _y = nullptr;
    glm::dvec3 _point{0.0};
};
