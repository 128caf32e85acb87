#pragma once
// A checkable tool button drawn entirely from two pixmaps: the idle icon
// while unchecked, the pressed icon while checked, stretched over the whole
// button; no frame and no text. Disabled, it shows the style's disabled
// (greyed) variant of the icon of its state. The properties "idleIcon" and
// "pressedIcon" let forms set the pixmaps.

#include <CoreRT/CoreExport.h>

#include <QPixmap>
#include <QToolButton>

class CORE_EXPORT ToggleButtonWidget : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap idleIcon READ idleIcon WRITE setIdleIcon)
    Q_PROPERTY(QPixmap pressedIcon READ pressedIcon WRITE setPressedIcon)
public:
    explicit ToggleButtonWidget(QWidget* parent = nullptr);

    void setIdleIcon(const QPixmap& pixmap);
    void setPressedIcon(const QPixmap& pixmap);
    QPixmap idleIcon() const { return _idleIcon; }
    QPixmap pressedIcon() const { return _pressedIcon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _idleIcon;
    QPixmap _pressedIcon;
};
