/*
 * Keeps a regular prism as a side count, side length, height, lower base centre and orientation
 * frame, and reports, stores, transforms and bounds it. The frame's third column is the axis along
 * which the height runs. saveGeometry writes the record that readGeometry parses, so both must
 * keep one field order. The transforms change only these values; the stored box follows when
 * computeBoundingBox runs again.
 */
#include <SurfKit/QRNPrism.h>

#include "RecordFrame.h"
#include "SolidHelpers.h"

#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/RecordGrammar.h>

#include <cmath>
#include <memory>

QRNPrism::QRNPrism(QRNSkinParameters* parameters) : QRNSolid(parameters, PRISM) {}

QRNPrism::QRNPrism(QRNSkinParameters* parameters, double side, int sides, double h, const QRNReal3D& center,
                   const QRNMatrix3D& frame, bool upperClosed, bool lowerClosed)
    : QRNSolid(parameters, PRISM), sideLength(side), numberOfSides(sides), height(h), lowerBaseCenter(center),
      orientation(frame), upperBaseClosed(upperClosed), lowerBaseClosed(lowerClosed)
{
}

QRNPrism::QRNPrism(const QRNPrism& other) = default;
QRNPrism& QRNPrism::operator=(const QRNPrism& other) = default;
QRNPrism::~QRNPrism() = default;

std::ostream& QRNPrism::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>PRISM</h3>";
  out << "<b>Number of sides: </b>" << numberOfSides << "<br />";
  out << "<b>Sides length: </b>" << sideLength << "<br />";
  out << "<b>Height: </b>" << height << "<br />";
  out << "<b>Lower base center: </b>" << lowerBaseCenter << "<br />";
  out << "<b>Orientation:</b><br />" << orientation << "<br />";
  return out;
}

QRNPrism* QRNPrism::copy() const { return new QRNPrism(*this); }

bool QRNPrism::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "PRISM");
  RecordGrammar::printC(file, "\t%d\t", numberOfSides);
  RecordGrammar::printC(file, "\t%.30g\t", sideLength);
  RecordGrammar::printC(file, "\t%.30g\t", height);
  RecordGrammar::writePoint(file, lowerBaseCenter);
  RecordGrammar::writeFrame(file, orientation);
  return true;
}

// Parses what follows the keyword, which the caller must already have consumed. On failure the
// unique_ptr frees the half-filled prism; on success the caller owns the result.
QRNPrism* QRNPrism::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  if (!file)
    return nullptr;
  std::unique_ptr<QRNPrism> prism(new QRNPrism(parameters));
  char separator[2];
  // Each %c takes the tab written after a number and counts as a conversion, so 3 numbers and 2
  // separators give 5.
  if (RecordGrammar::scanC(file, "\t%d%c%lf%c%lf\n", &prism->numberOfSides, &separator[0], &prism->sideLength,
                           &separator[1], &prism->height) != 5 ||
      prism->numberOfSides > maxRecordSides || !RecordGrammar::readPoint(file, prism->lowerBaseCenter) ||
      !RecordGrammar::readFrame(file, prism->orientation))
    return nullptr;
  return prism.release();
}

void QRNPrism::computeBoundingBox()
{
  const QRNReal3D& c = lowerBaseCenter;
  const QRNReal3D top = height * orientation.column(2);
  boundingBox = SolidHelpers::boxOf({c, c + top});
  // With fewer than 3 sides there is no rim and the box covers just the axis; this also keeps 0
  // out of the division below.
  if (numberOfSides < 3)
    return;
  // Every corner of both rims: a tilted prism's upper rim reaches past the
  // lower one.
  const double step = 6.283185307179586 / numberOfSides;
  // A side is a chord of the circumscribed circle: 6 sides of length 2 give 2 / (2 sin 30°) = 2.
  const double circumradius = sideLength / (2.0 * std::sin(step / 2.0));
  for (int k = 0; k < numberOfSides; ++k) {
    const QRNReal3D corner =
        c + orientation * QRNReal3D(circumradius * std::cos(k * step), circumradius * std::sin(k * step), 0.0);
    SolidHelpers::extend(boundingBox, corner);
    SolidHelpers::extend(boundingBox, corner + top);
  }
}

void QRNPrism::move(const QRNReal3D& offset) { lowerBaseCenter += offset; }

void QRNPrism::rotate(const QRNMatrix3D& rotation)
{
  // The turn is about the global origin, so the centre moves as well as the frame.
  lowerBaseCenter = rotation * lowerBaseCenter;
  SolidHelpers::turnFrame(orientation, rotation);
}

void QRNPrism::scale(double factor)
{
  lowerBaseCenter *= factor;
  sideLength *= factor;
  height *= factor;
}
