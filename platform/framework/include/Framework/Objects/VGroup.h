// A set of objects drawn, hit and bounded together, kept in identifier
// order. setColor() colours every member; selection belongs to the group.
#pragma once

#include "Framework/Objects/VObject.h"

class FRAMEWORK_EXPORT VGroup : public VObject {
public:
    VGroup();
    static std::shared_ptr<VGroup> New();

    // False for a null object, the group itself, or one already held.
    bool addObject(const std::shared_ptr<VObject>& object);
    bool removeObject(unsigned int id);
    void clear() { m_objects.clear(); }
    // Members in identifier order.
    std::vector<std::shared_ptr<VObject>> objects() const;
    size_t objectCount() const { return m_objects.size(); }
    // The member with the smallest identifier, or null.
    std::shared_ptr<VObject> firstObject() const;

    int type() const override { return GroupType; }
    glm::box3 boundingBox() const override;
    void draw(OpenGL::Renderer* renderer) const override;
    bool hitTest(const glm::dvec3& point, double tolerance) const override;
    // The members' points one after the other.
    std::vector<glm::dvec3> getPoints() const override;
    void setColor(const OpenGL::Color& color) override;

private:
    std::map<unsigned int, std::shared_ptr<VObject>> m_objects;
};
