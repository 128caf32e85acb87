#pragma once
// A checkable round button with a needle, drawn over the tomography view.
// The view sets the angle (degrees) from the heading of the current
// trajectory; the needle turns counter-clockwise by the angle only while the
// compass is checked and points up otherwise. The dial is the Button's image
// (idle or checked); the needle image is kept at 85 % of the size.
// setAnchorPoint puts the compass's top-right corner on the anchor. The
// property "opacity" lets property animations fade it. type() is UserType + 1
// (65537). GUI thread only.

#include <CoreRT/Button.h>

namespace CoreRT {

class CORE_EXPORT Compass : public Button {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
public:
    enum { Type = UserType + 1 };

    // The acquisition and review windows pass 80 and 80.0 (the opacity is
    // clamped to 0..1 by the framework).
    Compass(int size, double opacity);

    void setNeedleImage(const QImage& image);
    void setAngle(double degrees) { setAnglePrivate(degrees); }
    double angle() const { return _angle; }

    void setAnchorPoint(int x, int y) override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

private:
    void setAnglePrivate(double degrees);

    QImage _needle;
    double _angle = 0.0;
};

}  // namespace CoreRT
