// Draws and edits straight lines (a VPolyLine of two vertices): control
// points start and end.
//
// Mode data for panels that enter the end point as a length and an angle
// from the start (degrees, from the x axis towards the y axis): the tool
// keeps the flag and the two values; it does not move points by itself.
#pragma once

#include "Framework/Cad/CadToolFigure.h"

class FRAMEWORK_EXPORT CadToolLine : public CadToolFigure {
public:
    CadToolLine();
    int minimumPoints() const override { return 2; }
    int maximumPoints() const override { return 2; }

    bool lengthAndAngle() const { return m_lengthAndAngle; }
    void setLengthAndAngle(bool on) { m_lengthAndAngle = on; }
    double length() const { return m_length; }
    void setLength(double length) { m_length = length; }
    double angle() const { return m_angle; }
    void setAngle(double degrees) { m_angle = degrees; }

protected:
    std::shared_ptr<VObject> makeFigure(const std::vector<glm::dvec3>& points) const override;
    bool readFigure(const VObject& figure, std::vector<glm::dvec3>& points) const override;
    void writeFigure(VObject& figure, const std::vector<glm::dvec3>& points) const override;

private:
    bool m_lengthAndAngle = false;
    double m_length = 0.0;
    double m_angle = 0.0;
};
