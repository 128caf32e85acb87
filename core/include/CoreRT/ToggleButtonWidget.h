#pragma once
// A checkable tool button drawn entirely from two pixmaps: the idle icon
// while unchecked, the pressed icon while checked, stretched over the whole
// button; no frame and no text (a button whose pictures did not load shows
// its text or tool tip instead). Disabled, it shows the style's disabled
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
    bool event(QEvent* event) override;

private:
    void paintWithoutPicture();

    QPixmap _idleIcon;
    QPixmap _pressedIcon;
};
