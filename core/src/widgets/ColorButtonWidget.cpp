#include <CoreRT/ColorButtonWidget.h>

#include <QColorDialog>
#include <QLinearGradient>
#include <QPainter>

ColorButtonWidget::ColorButtonWidget(QWidget* parent) : QToolButton(parent)
{
    setCheckable(false);
    connect(this, &QToolButton::clicked, this, &ColorButtonWidget::selectColor);
}

void ColorButtonWidget::selectColor(bool)
{
    QColorDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    _color = dialog.selectedColor();
    update();
    emit colorChanged(_color);
}

void ColorButtonWidget::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);

    const float w = float(width());
    const float h = float(height());
    const float mx = w - 0.8f * w;
    const float my = h - 0.8f * h;
    const QRect swatch(int(mx), int(my), int(w - 2 * mx), int(h - 2 * my));

    QLinearGradient gradient(QPointF(0, h - 2 * my), QPointF(0, my));
    gradient.setColorAt(0.0, _color.darker(120));
    gradient.setColorAt(0.2, _color);
    gradient.setColorAt(0.8, _color);
    gradient.setColorAt(1.0, _color.lighter(200));

    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(gradient);
    painter.drawRect(swatch);
}
