#include <CoreRT/ProgressButtonWidget.h>

#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

namespace CoreRT {

ProgressButtonWidget::ProgressButtonWidget(QWidget* parent, Qt::WindowFlags f) : StatusButtonWidget(parent, f)
{
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, QColor::fromRgbF(0.75, 0.75, 0.75, 1.0));
    gradient.setColorAt(1.0, QColor::fromRgbF(0.45, 0.45, 0.45, 1.0));
    _background = QBrush(gradient);
}

void ProgressButtonWidget::updateProgress(float progress)
{
    if (progress < 0.0f)
        progress = 0.0f;
    else if (progress > 100.0f)
        progress = 100.0f;
    _progress = progress;

    if (_failureLimit <= progress)
        alarmFailure();
    else if (_warningLimit <= progress)
        alarmWarning();
    else
        alarmNone();
    setText(QString::number(int(progress)) + QStringLiteral(" %"));
}

void ProgressButtonWidget::paintEvent(QPaintEvent* event)
{
    StatusButtonWidget::paintEvent(event);

    QToolButton* button = toolButton();
    const int W = button->width();
    const int H = button->height();
    const QSize iconSize = button->iconSize();
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                            .arg(double(_progress))
                            .arg(double(_warningLimit))
                            .arg(double(_failureLimit))
                            .arg(W)
                            .arg(H)
                            .arg(iconSize.width())
                            .arg(iconSize.height());
    if (key == _drawnKey)
        return;
    _drawnKey = key;

    const int w8 = int(0.8 * W);
    const int h8 = int(0.8 * H);
    const double fill = _progress * h8 / 100.0;

    QPixmap pixmap(iconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF frame(0.1 * W, 0.1 * H, w8, h8);
    painter.fillRect(frame, _background);

    QLinearGradient gradient(0, 0, 0, h8);
    gradient.setColorAt(1.0, QColor::fromRgbF(0.44, 0.8, 0.35));
    gradient.setColorAt(1.0 - _warningLimit / 100.0, QColor::fromRgbF(1.0, 1.0, 0.25));
    gradient.setColorAt(1.0 - _failureLimit / 100.0, QColor::fromRgbF(1.0, 0.25, 0.25));
    gradient.setColorAt(0.0, QColor::fromRgbF(1.0, 0.25, 0.25));
    painter.fillRect(QRectF(0.1 * W, 0.1 * H + h8 - fill, w8, fill), gradient);

    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    painter.end();

    setIcon(pixmap);
}

}  // namespace CoreRT
