#pragma once
// A multi-line note box with a red anchor dot, drawn over a view and pinned
// by the view to a point of the data.
//
// The view keeps the data point in the world coordinates and places the box
// through the screen coordinates, the anchor point in item coordinates
// (Qt scene pixels, y down). The anchor is a corner of the box chosen by the
// alignment: left/top (the default) puts the box to the right of and below
// the anchor, right/bottom to the left and above. The box is as wide as the
// longest line (by characters) plus 16 and as high as the lines plus 8, in
// Calibri 12 pt. The text is fixed: a new text means a new tooltip.
//
// At construction the framework item's timer starts with 1000 ms per line
// of text; when it expires the tooltip fades out and hides (the framework
// item's behaviour). setVisible/isVisible are the tooltip's own flag, read
// when painting; the item stays in the scene. type() is UserType + 4
// (65540). GUI thread only.

#include <CoreRT/CoreExport.h>

#include "Framework/QtFwk/GraphicsItem.h"

#include <QString>
#include <QStringList>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace CoreRT {

class CORE_EXPORT Tooltip : public QtFwk::GraphicsItem {
    Q_OBJECT
public:
    enum { Type = UserType + 4 };

    static constexpr int displayMsPerLine = 1000;

    // Lines are split at every '\n', empty ones kept (a trailing '\n' adds
    // an empty last line).
    explicit Tooltip(const QString& text);

    QString text() const { return _text; }
    QStringList lines() const { return _lines; }

    // Initially (-1, -1, -1).
    void setWorldCoordinates(const glm::dvec3& coordinates) { _world = coordinates; }
    glm::dvec3 worldCoordinates() const { return _world; }
    // Initially (0, 0).
    void setScreenCoordinates(const glm::ivec2& coordinates);
    glm::ivec2 screenCoordinates() const { return _screen; }

    void alignTop();
    void alignBottom();
    void alignLeft();
    void alignRight();
    bool isAlignedLeft() const { return _alignLeft; }
    bool isAlignedTop() const { return _alignTop; }

    void setVisible(bool visible);
    bool isVisible() const { return _visible; }

    // The box.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

private:
    void setAlignment(bool left, bool top);

    QString _text;
    QStringList _lines;
    glm::dvec3 _world{-1.0, -1.0, -1.0};
    glm::ivec2 _screen{0, 0};
    bool _visible = true;
    bool _alignLeft = true;
    bool _alignTop = true;
};

}  // namespace CoreRT
