/*
 * Represents a cylinder by radius, height, lower base centre and a frame whose third column is the
 * axis, with its report, file record, transforms and box. The record is radius, height, centre and
 * frame, in the order the reader expects. After a transform the stored box is out of date until
 * computeBoundingBox is called.
 */
#include <SurfKit/QRNSolidCylinder.h>

#include "RecordFrame.h"
#include "SolidHelpers.h"

#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/RecordGrammar.h>

#include <memory>

QRNSolidCylinder::QRNSolidCylinder(QRNSkinParameters* parameters) : QRNSolid(parameters, SOLID_CYLINDER) {}

QRNSolidCylinder::QRNSolidCylinder(QRNSkinParameters* parameters, double r, double h, const QRNReal3D& center,
                                   const QRNMatrix3D& frame, bool firstFlag, bool secondFlag)
    : QRNSolid(parameters, SOLID_CYLINDER), radius(r), height(h), lowerBaseCenter(center), orientation(frame),
      firstBaseFlag(firstFlag), secondBaseFlag(secondFlag)
{
}

QRNSolidCylinder::QRNSolidCylinder(const QRNSolidCylinder& other) = default;
QRNSolidCylinder& QRNSolidCylinder::operator=(const QRNSolidCylinder& other) = default;
QRNSolidCylinder::~QRNSolidCylinder() = default;

std::ostream& QRNSolidCylinder::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>CYLINDER</h3>";
  out << "<b>Radius: </b>" << radius << "<br />";
  out << "<b>Height: </b>" << height << "<br />";
  out << "<b>Lower base center: </b>" << lowerBaseCenter << "<br />";
  out << "<b>Orientation:</b><br />" << orientation << "<br />";
  return out;
}

QRNSolidCylinder* QRNSolidCylinder::copy() const { return new QRNSolidCylinder(*this); }

bool QRNSolidCylinder::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "SOLID_CYLINDER");
  RecordGrammar::printC(file, "\t%.30g\t", radius);
  RecordGrammar::printC(file, "\t%.30g\t", height);
  RecordGrammar::writePoint(file, lowerBaseCenter);
  RecordGrammar::writeFrame(file, orientation);
  return true;
}

// The keyword must be consumed before this call. Null means no file or a record that did not
// parse; otherwise ownership passes to the caller through release.
QRNSolidCylinder* QRNSolidCylinder::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  if (!file)
    return nullptr;
  std::unique_ptr<QRNSolidCylinder> cylinder(new QRNSolidCylinder(parameters));
  char separator;
  // Two numbers and the separator between them are 3 conversions; a short count stops the chain
  // before the point and frame are read.
  if (RecordGrammar::scanC(file, "\t%lf%c%lf\n", &cylinder->radius, &separator, &cylinder->height) != 3 ||
      !RecordGrammar::readPoint(file, cylinder->lowerBaseCenter) ||
      !RecordGrammar::readFrame(file, cylinder->orientation))
    return nullptr;
  return cylinder.release();
}

void QRNSolidCylinder::computeBoundingBox()
{
  // Starts with the box of the two base centres. The bounds are ordered per axis, so the cylinder
  // may point in any direction.
  boundingBox = SolidHelpers::boxOf({lowerBaseCenter, lowerBaseCenter + height * orientation.column(2)});
  // Widening by the radius on every axis encloses the rims at any orientation, with slack along
  // the axis: radius 1 and height 5 from the origin along z span z from -1 to 6.
  const QRNReal3D widen(radius, radius, radius);
  boundingBox.min -= widen;
  boundingBox.max += widen;
}

void QRNSolidCylinder::move(const QRNReal3D& offset) { lowerBaseCenter += offset; }

void QRNSolidCylinder::rotate(const QRNMatrix3D& rotation)
{
  lowerBaseCenter = rotation * lowerBaseCenter;
  SolidHelpers::turnFrame(orientation, rotation);
}

void QRNSolidCylinder::scale(double factor)
{
  lowerBaseCenter *= factor;
  radius *= factor;
  height *= factor;
}
