// Draws and edits axis-parallel rectangles (a VPolygon of four corners):
// control points are two opposite corners.
//
// Mode data: with the square flag the figure is a square whose side is the
// larger extent of the two corners (the second corner moves out, keeping its
// direction from the first); the size flag tells panels to show the second
// corner as width and height from the first (the tool keeps it only).
#pragma once

#include "Framework/Cad/CadToolFigure.h"

class FRAMEWORK_EXPORT CadToolRectangle : public CadToolFigure {
public:
    CadToolRectangle();
    int minimumPoints() const override { return 2; }
    int maximumPoints() const override { return 2; }

    bool square() const { return m_square; }
    void setSquare(bool on) { m_square = on; }
    bool sizeMode() const { return m_size; }
    void setSizeMode(bool on) { m_size = on; }

protected:
    std::shared_ptr<VObject> makeFigure(const std::vector<glm::dvec3>& points) const override;
    bool readFigure(const VObject& figure, std::vector<glm::dvec3>& points) const override;
    void writeFigure(VObject& figure, const std::vector<glm::dvec3>& points) const override;

private:
    std::vector<glm::dvec3> corners(const std::vector<glm::dvec3>& points) const;

    bool m_square = false;
    bool m_size = false;
};
