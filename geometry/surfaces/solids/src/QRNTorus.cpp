/*
 * Holds a torus as centre, inner radius, section radius and a frame whose third column is the
 * axis, and reports, stores, transforms and bounds it. The major radius is not a field: it is
 * derived as inner plus section radius wherever it is needed. The record stores the two fields
 * themselves, followed by centre and frame. The box must be recomputed after a transform.
 */
#include <SurfKit/QRNTorus.h>

#include "RecordFrame.h"
#include "SolidHelpers.h"

#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/RecordGrammar.h>

#include <algorithm>
#include <cmath>
#include <memory>

QRNTorus::QRNTorus(QRNSkinParameters* parameters) : QRNSolid(parameters, TORUS) {}

QRNTorus::QRNTorus(QRNSkinParameters* parameters, const QRNReal3D& c, double inner, double section,
                   const QRNMatrix3D& frame)
    : QRNSolid(parameters, TORUS), center(c), innerRadius(inner), sectionRadius(section), orientation(frame)
{
}

QRNTorus::QRNTorus(const QRNTorus& other) = default;
QRNTorus& QRNTorus::operator=(const QRNTorus& other) = default;
QRNTorus::~QRNTorus() = default;

std::ostream& QRNTorus::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>TORUS</h3>";
  // An inner radius of 3 and a section radius of 1 are reported as a major radius of 4.
  out << "<b>Major radius: </b>" << innerRadius + sectionRadius << "<br />";
  out << "<b>Section radius: </b>" << sectionRadius << "<br />";
  out << "<b>Center: </b>" << center << "<br />";
  out << "<b>Orientation:</b><br />" << orientation << "<br />";
  return out;
}

QRNTorus* QRNTorus::copy() const { return new QRNTorus(*this); }

bool QRNTorus::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "TORUS");
  RecordGrammar::printC(file, "\t%.30g\t", innerRadius);
  RecordGrammar::printC(file, "\t%.30g\t", sectionRadius);
  RecordGrammar::writePoint(file, center);
  RecordGrammar::writeFrame(file, orientation);
  return true;
}

QRNTorus* QRNTorus::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  if (!file)
    return nullptr;
  std::unique_ptr<QRNTorus> torus(new QRNTorus(parameters));
  char separator;
  // The separator counts towards the 3 conversions. A failure at any of the three reads returns
  // null, and the unique_ptr deletes the partial torus.
  if (RecordGrammar::scanC(file, "\t%lf%c%lf\n", &torus->innerRadius, &separator, &torus->sectionRadius) != 3 ||
      !RecordGrammar::readPoint(file, torus->center) || !RecordGrammar::readFrame(file, torus->orientation))
    return nullptr;
  return torus.release();
}

void QRNTorus::computeBoundingBox()
{
  // The tube centre circle (major radius R in the plane normal to the axis n)
  // reaches R sqrt(1 - n_i^2) along global axis i; the tube adds its radius.
  const double major = innerRadius + sectionRadius;
  // The reach formula holds for a unit axis, so the column is normalised first.
  const QRNReal3D axis = orientation.column(2).versor();
  QRNReal3D half;
  for (int i = 0; i < 3; ++i)
    half[i] = std::fabs(major) * std::sqrt(std::max(0.0, 1.0 - axis[i] * axis[i])) + std::fabs(sectionRadius);
  boundingBox = QRNBox(center - half, center + half);
}

void QRNTorus::move(const QRNReal3D& offset) { center += offset; }

void QRNTorus::rotate(const QRNMatrix3D& rotation)
{
  center = rotation * center;
  SolidHelpers::turnFrame(orientation, rotation);
}

void QRNTorus::scale(double factor)
{
  center *= factor;
  // Scaling both radii scales the derived major radius by the same factor.
  innerRadius *= factor;
  sectionRadius *= factor;
}
