#pragma once
// The panel of the polygon tool: the name, the creation colour and one
// corner, the tool's current one (or, with none, the next-to-last).

#include "CadGUI.h"

#include <memory>

namespace Ui {
class CadToolPolygon;
}

class CadGUIPolygon : public CadGUI {
    Q_OBJECT
public:
    CadGUIPolygon(QWidget* parent, CadTool* tool);
    ~CadGUIPolygon() override;

    void updateFromTool() override;
    void cancel() override;

public slots:
    void sync() override;

private slots:
    void on_colorButton_colorChanged(const QColor& color);
    void on_lineEditName_textChanged(const QString& text);
    void on_doubleSpinBoxXCoord_valueChanged(double value);
    void on_doubleSpinBoxXCoord_editingFinished();
    void on_doubleSpinBoxYCoord_valueChanged(double value);
    void on_doubleSpinBoxYCoord_editingFinished();
    void on_pushButtonOk_clicked(bool checked = false);
    void on_pushButtonReset_clicked(bool checked = false);

private:
    std::unique_ptr<Ui::CadToolPolygon> _ui;
    QString _name;
    glm::dvec3 _point{0.0};
};
