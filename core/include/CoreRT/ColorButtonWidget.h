#pragma once
// A tool button showing a colour swatch (the middle 60 % of the button, a
// vertical gradient around the colour); a click opens the colour dialog and
// an accepted choice becomes the colour, announced by colorChanged().
// setColor changes the colour silently. Initially Qt's yellow.

#include <CoreRT/CoreExport.h>

#include <QColor>
#include <QToolButton>

class CORE_EXPORT ColorButtonWidget : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit ColorButtonWidget(QWidget* parent = nullptr);

    // Shown at the next paint; no signal.
    void setColor(const QColor& color) { _color = color; }
    QColor color() const { return _color; }

signals:
    void colorChanged(const QColor& c);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    // Opens a modal colour dialog (not preset to the current colour).
    void selectColor(bool checked);

private:
    QColor _color = Qt::yellow;
};
