/*
 * Models a cone between two bases, each with its own x and y axis length and tilt angle, placed by
 * a height, a lower base centre and a frame. The record holds seven numbers, then the centre, then
 * the frame, and the reader depends on that order. The transforms edit the fields in place without
 * touching the stored box, which computeBoundingBox rebuilds from the current values.
 */
#include <SurfKit/QRNSolidCone.h>

#include "RecordFrame.h"
#include "SolidHelpers.h"

#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/RecordGrammar.h>

#include <cmath>
#include <memory>

QRNSolidCone::QRNSolidCone(QRNSkinParameters* parameters) : QRNSolid(parameters, SOLID_CONE) {}

QRNSolidCone::QRNSolidCone(QRNSkinParameters* parameters, double lowerX, double lowerY, double upperX, double upperY,
                           const QRNReal3D& center, double h, const QRNMatrix3D& frame, double lowerTilt,
                           double upperTilt, bool firstFlag, bool secondFlag)
    : QRNSolid(parameters, SOLID_CONE), lowerBaseAxisX(lowerX), lowerBaseAxisY(lowerY), upperBaseAxisX(upperX),
      upperBaseAxisY(upperY), lowerBaseCenter(center), height(h), orientation(frame), lowerBaseTilt(lowerTilt),
      upperBaseTilt(upperTilt), firstBaseFlag(firstFlag), secondBaseFlag(secondFlag)
{
}

QRNSolidCone::QRNSolidCone(const QRNSolidCone& other) = default;
QRNSolidCone& QRNSolidCone::operator=(const QRNSolidCone& other) = default;
QRNSolidCone::~QRNSolidCone() = default;

std::ostream& QRNSolidCone::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>CONE</h3>";
  out << "<b>Lower base axis x: </b>" << lowerBaseAxisX << "<br />";
  out << "<b>Lower base axis y: </b>" << lowerBaseAxisY << "<br />";
  out << "<b>Upper base axis x: </b>" << upperBaseAxisX << "<br />";
  out << "<b>Upper base axis y: </b>" << upperBaseAxisY << "<br />";
  out << "<b>Height: </b>" << height << "<br />";
  out << "<b>Lower base baseTilt: </b>" << lowerBaseTilt << "<br />";
  out << "<b>Upper base baseTilt: </b>" << upperBaseTilt << "<br />";
  out << "<b>Lower base center: </b>" << lowerBaseCenter << "<br />";
  out << "<b>Orientation:</b><br />" << orientation << "<br />";
  return out;
}

QRNSolidCone* QRNSolidCone::copy() const { return new QRNSolidCone(*this); }

bool QRNSolidCone::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "SOLID_CONE");
  // The list order is the one readGeometry scans. %.30g gives more digits than the 17 a double
  // needs to be restored exactly.
  for (double value : {lowerBaseAxisX, lowerBaseAxisY, upperBaseAxisX, upperBaseAxisY, height, lowerBaseTilt,
                       upperBaseTilt})
    RecordGrammar::printC(file, "\t%.30g\t", value);
  RecordGrammar::writePoint(file, lowerBaseCenter);
  RecordGrammar::writeFrame(file, orientation);
  return true;
}

// Starts after the keyword and returns null for a null file or an incomplete record. The stream is
// not rewound after a failure, so it stays where parsing stopped.
QRNSolidCone* QRNSolidCone::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  if (!file)
    return nullptr;
  std::unique_ptr<QRNSolidCone> cone(new QRNSolidCone(parameters));
  char s[6];
  // Seven numbers and six separators make 13 conversions. Two tabs lie between neighbouring
  // numbers: %c takes the first, and %lf skips the second as leading whitespace.
  if (RecordGrammar::scanC(file, "\t%lf%c%lf%c%lf%c%lf%c%lf%c%lf%c%lf\n", &cone->lowerBaseAxisX, &s[0],
                           &cone->lowerBaseAxisY, &s[1], &cone->upperBaseAxisX, &s[2], &cone->upperBaseAxisY, &s[3],
                           &cone->height, &s[4], &cone->lowerBaseTilt, &s[5], &cone->upperBaseTilt) != 13 ||
      !RecordGrammar::readPoint(file, cone->lowerBaseCenter) || !RecordGrammar::readFrame(file, cone->orientation))
    return nullptr;
  return cone.release();
}

namespace {

// The baseTilt of a base about the local y axis.
QRNMatrix3D baseTilt(double angle)
{
  // The angle is in radians, as std::cos and std::sin expect; 0 gives the identity, a base without
  // tilt.
  const double c = std::cos(angle), s = std::sin(angle);
  return QRNMatrix3D(c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c);
}

}  // namespace

void QRNSolidCone::computeBoundingBox()
{
  // The tilt is the right-hand factor, so it acts in local coordinates before the frame turns the
  // base into space.
  const QRNMatrix3D lower = orientation * baseTilt(lowerBaseTilt);
  const QRNMatrix3D upper = orientation * baseTilt(upperBaseTilt);
  boundingBox = QRNBox();
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2) {
      // The axis lengths serve as half extents: 3 and 1 give the local corners (±3, ±1, 0). This
      // rectangle encloses the ellipse with those semi-axes, so the rim needs no sampling.
      SolidHelpers::extend(boundingBox,
                           lowerBaseCenter + lower * QRNReal3D(sx * lowerBaseAxisX, sy * lowerBaseAxisY, 0.0));
      SolidHelpers::extend(boundingBox,
                           lowerBaseCenter + upper * QRNReal3D(sx * upperBaseAxisX, sy * upperBaseAxisY, height));
    }
}

void QRNSolidCone::move(const QRNReal3D& offset) { lowerBaseCenter += offset; }

void QRNSolidCone::rotate(const QRNMatrix3D& rotation)
{
  // Centre and frame must turn by the same matrix, or the cone would change its direction without
  // following its position.
  lowerBaseCenter = rotation * lowerBaseCenter;
  SolidHelpers::turnFrame(orientation, rotation);
}

void QRNSolidCone::scale(double factor)
{
  // The centre is scaled too, since the scaling is about the global origin. The tilts are angles
  // and keep their values.
  lowerBaseCenter *= factor;
  lowerBaseAxisX *= factor;
  lowerBaseAxisY *= factor;
  upperBaseAxisX *= factor;
  upperBaseAxisY *= factor;
  height *= factor;
}
