#pragma once
// Base of the property panels of the drawing tools: a panel shows a figure's
// name, creation colour and defining points, lets the user type coordinates,
// confirm or reset, and keeps itself and its tool in step by polling every
// 100 ms. While the user edits a coordinate box every tick pushes the panel
// into the tool and emits updated(); otherwise every tick pulls the tool into
// the panel with the boxes' signals blocked, so a pull never starts an edit.
//
// The tool is not owned and must outlive the panel.

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <glm/vec3.hpp>

#include <initializer_list>

class CadTool;
class ColorButtonWidget;
class QDoubleSpinBox;
class QLineEdit;

class CadGUI : public QWidget {
    Q_OBJECT
public:
    ~CadGUI() override;

    // The panel that fits the tool's kind (point, line, rectangle, polyline,
    // polygon, circle: the last of these that the tool is), owned by the
    // parent; null for a tool of none of them and for no tool.
    static CadGUI* create(QWidget* parent, CadTool* tool);

    CadTool* tool() const { return _tool; }

    // Reads the tool's state into the panel (the pull).
    virtual void updateFromTool() = 0;
    virtual void beginEdit();
    virtual void endEdit();
    virtual bool isEditing() const;
    // Commits the tool's figure and finishes its operation.
    virtual void confirm();
    // Resets the tool; panels then zero their coordinates.
    virtual void cancel();

signals:
    // The panel changed the tool's figure (or a new figure was confirmed or reset).
    void updated();
    // The edit of an existing figure was confirmed or cancelled.
    void editFinished();

public slots:
    // One polling step.
    virtual void sync() = 0;

protected:
    CadGUI(QWidget* parent, CadTool* tool);

    // The tool's creation colour with each component times 255, truncated.
    QColor toolColor() const;
    void setToolColor(const QColor& color);
    void writeName(const QString& name);
    QString toolName() const;
    // Once the panel's form is built (its slots connected by name): each
    // coordinate box accepts any value, the colour button shows the tool's
    // creation colour and the name box the tool's name, which the name slot
    // keeps for the next tick.
    void showForm(std::initializer_list<QDoubleSpinBox*> boxes, ColorButtonWidget* colour, QLineEdit* name);
    // The name as typed; it goes into the tool on every tick.
    const QString& typedName() const { return _name; }
    // The control point that a polyline or polygon panel shows: the current
    // one, or (with no current point inside the list) the next-to-last;
    // false when there is none of these, and the panel keeps its point.
    bool shownFigurePoint(glm::dvec3& point) const;
    // Writes the point as the current control point, when there is one.
    void writeFigurePoint(const glm::dvec3& point);

private slots:
    // The widgets every panel's form has, connected by object name.
    void on_colorButton_colorChanged(const QColor& color);
    void on_lineEditName_textChanged(const QString& text);
    void on_pushButtonOk_clicked(bool checked = false);
    void on_pushButtonReset_clicked(bool checked = false);

private:
    CadTool* const _tool;
    bool _editing = false;
    QTimer _timer;
    QString _name;
};
