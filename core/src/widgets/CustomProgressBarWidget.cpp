#include <CoreRT/CustomProgressBarWidget.h>

#include "application/DisplayUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace CoreRT {

CustomProgressBarWidget::CustomProgressBarWidget(QWidget* parent) : QProgressBar(parent) { setupUi(); }

void CustomProgressBarWidget::setupUi()
{
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, QColor::fromRgbF(0.75, 0.75, 0.75, 1.0));
    gradient.setColorAt(1.0, QColor::fromRgbF(0.45, 0.45, 0.45, 1.0));
    _background = QBrush(gradient);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
}

void CustomProgressBarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int W = width();
    const int H = height();
    const double x = maximum() != 0 ? double(value()) * W / maximum() : 0.0;

    painter.fillRect(QRect(0, 0, W, H), _background);
    QLinearGradient gradient(0, 0, W, 0);
    gradient.setColorAt(0.0, QColor::fromRgbF(0.44, 0.8, 0.35));
    gradient.setColorAt(0.7, QColor::fromRgbF(1.0, 1.0, 0.25));
    gradient.setColorAt(0.85, QColor::fromRgbF(1.0, 0.25, 0.25));
    gradient.setColorAt(1.0, QColor::fromRgbF(1.0, 0.25, 0.25));
    painter.fillRect(QRectF(0, 0, x, H), gradient);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, W, H));

    const QString label = text() + QLatin1Char(' ') + QString::fromStdString(displaySpeedUnits().symbol());
    QFont font(QStringLiteral("Calibri"), 20);
    font.setWeight(QFont::Bold);
    const QFontMetrics metrics(font);
    QRect box = metrics.boundingRect(label);
    const int third = box.width() / 3;
    box.adjust(-third, 0, third, 0);
    const QPoint origin = rect().center() - box.center();

    QPainterPath path;
    path.addText(origin, font, label);
    painter.setBrush(Qt::white);
    painter.drawPath(path);
}

}  // namespace CoreRT
