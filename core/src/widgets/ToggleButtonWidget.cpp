#include <CoreRT/ToggleButtonWidget.h>

#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>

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
    const QPixmap& pixmap = isChecked() ? _pressedIcon : _idleIcon;
    if (pixmap.isNull()) {
        paintWithoutPicture();
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isEnabled()) {
        painter.drawPixmap(rect(), pixmap);
        return;
    }
    QStyleOption option;
    option.initFrom(this);
    painter.drawPixmap(rect(), style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option));
}

// Without its picture the button is still found and read: a plain tool
// button face with its text, or its tool tip when it has no text.
void ToggleButtonWidget::paintWithoutPicture()
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    option.state |= QStyle::State_Raised;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    const QString label = text().isEmpty() ? toolTip() : text();
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect().adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWordWrap, label);
}

bool ToggleButtonWidget::event(QEvent* event)
{
    // The tool tip may be what a button without its picture shows.
    if (event->type() == QEvent::ToolTipChange)
        update();
    return QToolButton::event(event);
}
