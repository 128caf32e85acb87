#pragma once
// Base of the panels whose figure has two defining points (line, rectangle,
// circle): the start and the end point, their four coordinate boxes with the
// boxes' slots, the pull of control points 0 and 1, the push and the reset.
// How the end boxes enter and show the second point (as a radius, a length
// and an angle, a size) is each panel's.

#include "CadGUI.h"

class CadGUITwoPoint : public CadGUI {
    Q_OBJECT
public:
    void updateFromTool() override;
    void cancel() override;

public slots:
    void sync() override;

protected:
    CadGUITwoPoint(QWidget* parent, CadTool* tool);

    // Builds the panel's form (any of the two-point forms, whose widgets
    // share their names) and shows the tool in it.
    template <class Form>
    void buildForm(Form& form)
    {
        form.setupUi(this);
        _xStart = form.doubleSpinBoxXCoordStart;
        _yStart = form.doubleSpinBoxYCoordStart;
        _xEnd = form.doubleSpinBoxXCoordEnd;
        _yEnd = form.doubleSpinBoxYCoordEnd;
        showForm({_xStart, _yStart, _xEnd, _yEnd}, form.colorButton, form.lineEditName);
    }

    // A start box's value has been stored (the line places its end again).
    virtual void startMoved() {}
    // An end box's value: here the end point's x or y.
    virtual void enterEndX(double value) { _endPoint.x = value; }
    virtual void enterEndY(double value) { _endPoint.y = value; }
    // The pull's last step, the end boxes: here the end point's x and y.
    virtual void showEnd();

    glm::dvec3 _startPoint{0.0};
    glm::dvec3 _endPoint{0.0};

private slots:
    void on_doubleSpinBoxXCoordStart_valueChanged(double value);
    void on_doubleSpinBoxXCoordStart_editingFinished();
    void on_doubleSpinBoxYCoordStart_valueChanged(double value);
    void on_doubleSpinBoxYCoordStart_editingFinished();
    void on_doubleSpinBoxXCoordEnd_valueChanged(double value);
    void on_doubleSpinBoxXCoordEnd_editingFinished();
    void on_doubleSpinBoxYCoordEnd_valueChanged(double value);
    void on_doubleSpinBoxYCoordEnd_editingFinished();

private:
    QDoubleSpinBox* _xStart = nullptr;
    QDoubleSpinBox* _yStart = nullptr;
    QDoubleSpinBox* _xEnd = nullptr;
    QDoubleSpinBox* _yEnd = nullptr;
};
