#include <CoreRT/ToggleButtonWidget.h>

#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

ToggleButtonWidget::ToggleButtonWidget(QWidget* parent) : QToolButton(parent) { setCheckable(true); }

void ToggleButtonWidget::setIdleIcon(const QPixmap& pixmap)
{
    _idleIcon = pixmap;
    update();
}

void ToggleButtonWidget::setPressedIcon(const QPixmap& pixmap)
{
    _pressedIcon = pixmap;
    update();
}

void ToggleButtonWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap& pixmap = isChecked() ? _pressedIcon : _idleIcon;
    if (pixmap.isNull())
        return;
    if (isEnabled()) {
        painter.drawPixmap(rect(), pixmap);
        return;
    }
    QStyleOption option;
    option.initFrom(this);
    painter.drawPixmap(rect(), style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option));
}
