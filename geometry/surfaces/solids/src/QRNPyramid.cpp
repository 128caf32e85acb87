/*
 * Describes a frustum with rectangular bases by two lengths, two widths, a height, the lower base
 * centre and a frame, and handles its report, record, transforms and box. Both rectangles are
 * centred on the frame's third axis, the upper one at the given height. saveGeometry and
 * readGeometry share one field order. Moving, turning or scaling leaves the stored box as it was,
 * so computeBoundingBox has to follow.
 */
#include <SurfKit/QRNPyramid.h>

#include "RecordFrame.h"
#include "SolidHelpers.h"

#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/RecordGrammar.h>

#include <memory>

QRNPyramid::QRNPyramid(QRNSkinParameters* parameters) : QRNSolid(parameters, PYRAMID) {}

// The upper base dimensions come first here, while the record and the HTML report put the lower
// base first.
QRNPyramid::QRNPyramid(QRNSkinParameters* parameters, double upperLength, double upperWidth, double lowerLength,
                       double lowerWidth, double h, const QRNReal3D& center, const QRNMatrix3D& frame,
                       bool upperClosed, bool lowerClosed)
    : QRNSolid(parameters, PYRAMID), upperBaseLength(upperLength), upperBaseWidth(upperWidth),
      lowerBaseLength(lowerLength), lowerBaseWidth(lowerWidth), height(h), lowerBaseCenter(center),
      orientation(frame), upperBaseClosed(upperClosed), lowerBaseClosed(lowerClosed)
{
}

QRNPyramid::QRNPyramid(const QRNPyramid& other) = default;
QRNPyramid& QRNPyramid::operator=(const QRNPyramid& other) = default;
QRNPyramid::~QRNPyramid() = default;

std::ostream& QRNPyramid::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>PYRAMID</h3>";
  out << "<b>Lower base length: </b>" << lowerBaseLength << "<br />";
  out << "<b>Lower base width: </b>" << lowerBaseWidth << "<br />";
  out << "<b>Upper base length: </b>" << upperBaseLength << "<br />";
  out << "<b>Upper base width: </b>" << upperBaseWidth << "<br />";
  out << "<b>Height: </b>" << height << "<br />";
  out << "<b>Lower base center: </b>" << lowerBaseCenter << "<br />";
  out << "<b>Orientation:</b><br />" << orientation << "<br />";
  return out;
}

QRNPyramid* QRNPyramid::copy() const { return new QRNPyramid(*this); }

bool QRNPyramid::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "PYRAMID");
  for (double value : {lowerBaseLength, lowerBaseWidth, upperBaseLength, upperBaseWidth, height})
    RecordGrammar::printC(file, "\t%.30g\t", value);
  RecordGrammar::writePoint(file, lowerBaseCenter);
  RecordGrammar::writeFrame(file, orientation);
  return true;
}

// Fills a new pyramid directly from the file and returns null if a number, the point or the frame
// fails to parse, the unique_ptr deleting the partial object. The caller owns a returned pyramid.
QRNPyramid* QRNPyramid::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  if (!file)
    return nullptr;
  std::unique_ptr<QRNPyramid> pyramid(new QRNPyramid(parameters));
  char s[4];
  // Five numbers with four separator characters between them make 9 conversions; the tab left
  // after the height is skipped by the trailing whitespace in the format.
  if (RecordGrammar::scanC(file, "\t%lf%c%lf%c%lf%c%lf%c%lf\n", &pyramid->lowerBaseLength, &s[0],
                           &pyramid->lowerBaseWidth, &s[1], &pyramid->upperBaseLength, &s[2],
                           &pyramid->upperBaseWidth, &s[3], &pyramid->height) != 9 ||
      !RecordGrammar::readPoint(file, pyramid->lowerBaseCenter) ||
      !RecordGrammar::readFrame(file, pyramid->orientation))
    return nullptr;
  return pyramid.release();
}

void QRNPyramid::computeBoundingBox()
{
  // extend can only enlarge a box, so it starts empty again; otherwise corners from before a move
  // would stay covered.
  boundingBox = QRNBox();
  // All eight corners: the larger rectangle alone misses the other one's
  // corners once the frustum is tilted.
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2) {
      // The fields are full lengths, hence the halves: a lower base of 4 by 2 has the local
      // corners (±2, ±1, 0).
      SolidHelpers::extend(boundingBox, lowerBaseCenter + orientation * QRNReal3D(sx * 0.5 * lowerBaseLength,
                                                                                  sy * 0.5 * lowerBaseWidth, 0.0));
      SolidHelpers::extend(boundingBox, lowerBaseCenter + orientation * QRNReal3D(sx * 0.5 * upperBaseLength,
                                                                                  sy * 0.5 * upperBaseWidth, height));
    }
}

void QRNPyramid::move(const QRNReal3D& offset) { lowerBaseCenter += offset; }

void QRNPyramid::rotate(const QRNMatrix3D& rotation)
{
  lowerBaseCenter = rotation * lowerBaseCenter;
  SolidHelpers::turnFrame(orientation, rotation);
}

void QRNPyramid::scale(double factor)
{
  lowerBaseCenter *= factor;
  upperBaseLength *= factor;
  upperBaseWidth *= factor;
  lowerBaseLength *= factor;
  lowerBaseWidth *= factor;
  height *= factor;
}
