// Base of the drawing objects that an object manager holds and draws.
//
// Objects live behind std::shared_ptr (make them with the kinds' New() or
// std::make_shared). Every object gets a process-wide identifier at
// construction, increasing from 1, so "ordered by identifier" is the order of
// creation. Coordinates are world units (the renderer's model-view maps them);
// sizes in the style are pixels. Hit tests work in the x-y plane.
#pragma once

#include "Framework/FrameworkExport.h"
#include "Framework/Objects/VStyle.h"
#include <GlmBox/box3.h>

#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OpenGL {
class Renderer;
}

class FRAMEWORK_EXPORT VObject : public std::enable_shared_from_this<VObject> {
public:
    // type() of the kinds.
    enum Type { GroupType = 0, PointType = 1, PolyLineType = 2, SplineStripType = 3, MeshType = 4,
                CircleType = 5, PolygonType = 6 };

    virtual ~VObject();
    VObject(const VObject&) = delete;
    VObject& operator=(const VObject&) = delete;

    unsigned int id() const { return m_id; }
    virtual int type() const = 0;

    // The world extent of what the object draws (pen widths, which are
    // pixels, are not included). Empty when it draws nothing.
    virtual glm::box3 boundingBox() const = 0;
    // Draws with the renderer's current matrices. Needs a current context.
    // Saves and restores the OpenGL state it changes.
    virtual void draw(OpenGL::Renderer* renderer) const = 0;
    // Whether the world point (x, y; z ignored) lies on what the object draws,
    // allowing `tolerance` world units.
    virtual bool hitTest(const glm::dvec3& point, double tolerance) const = 0;
    // The defining points (vertices, centre line, centre); kinds without
    // points give an empty list.
    virtual std::vector<glm::dvec3> getPoints() const;
    // Marks a selected object (a frame around its box, by default).
    virtual void drawSelection(OpenGL::Renderer* renderer) const;

    const VStyle& style() const { return m_style; }
    virtual void setStyle(const VStyle& style) { m_style = style; }
    // The style's base colour.
    OpenGL::Color color() const { return m_style.baseColor(); }
    virtual void setColor(const OpenGL::Color& color) { m_style.setBaseColor(color); }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Objects with selection disabled are never selected (and setSelected
    // does nothing to them); disabling it clears a selection.
    virtual void enableSelection(bool enable);
    bool isSelectionEnabled() const { return m_selectable; }
    virtual bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);

    // Named texts carried with the figure, e.g. "Name". Missing keys give "".
    std::string attribute(const std::string& key) const;
    void setAttribute(const std::string& key, const std::string& value);

protected:
    VObject();

private:
    unsigned int m_id;
    VStyle m_style;
    bool m_visible = true;
    bool m_selectable = true;
    bool m_selected = false;
    std::map<std::string, std::string> m_attributes;
};
