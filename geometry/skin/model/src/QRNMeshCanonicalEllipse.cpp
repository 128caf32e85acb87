#include <SkinForge/QRNMeshCanonicalEllipse.h>

#include "CanonicalRecords.h"

#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNDisk.h>
#include <SurfKit/RecordGrammar.h>

#include <cmath>

QRNPainter* QRNMeshCanonicalEllipse::painter = nullptr;

QRNMeshCanonicalEllipse::QRNMeshCanonicalEllipse(QRNSkinParameters* parameters)
    : QRNMeshCanonicalObj(parameters, CANONICAL_ELLIPSE)
{
}

QRNMeshCanonicalEllipse::QRNMeshCanonicalEllipse(QRNSkinParameters* parameters, double semiA, double semiB,
                                                 const QRNReal3D& c, const QRNMatrix3D& frame, int number)
    : QRNMeshCanonicalObj(parameters, CANONICAL_ELLIPSE), a(semiA), b(semiB), center(c), orientation(frame)
{
  group = number;
}

QRNMeshCanonicalEllipse::QRNMeshCanonicalEllipse(const QRNDisk& disk, int number)
    : QRNMeshCanonicalEllipse(disk.getParameters(), disk.majorAxis, disk.minorAxis, disk.center, disk.orientation,
                              number)
{
}

QRNMeshCanonicalEllipse::QRNMeshCanonicalEllipse(const QRNMeshCanonicalEllipse& other)
    : QRN::CompGeom::Utility::Object(other), QRNMeshCanonicalObj(other), a(other.a), b(other.b),
      center(other.center), orientation(other.orientation)
{
}

QRNMeshCanonicalEllipse& QRNMeshCanonicalEllipse::operator=(const QRNMeshCanonicalEllipse& other)
{
  if (this != &other) {
    QRNMeshCanonicalObj::operator=(other);
    a = other.a;
    b = other.b;
    center = other.center;
    orientation = other.orientation;
  }
  return *this;
}

QRNMeshCanonicalEllipse::~QRNMeshCanonicalEllipse() = default;

std::ostream& QRNMeshCanonicalEllipse::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h2>Canonical Ellipse</h2>" << "Group: " << group << "<br />" << "<b>Center: </b>" << center << "<br />"
      << "<b>Axes: </b>" << a << "," << b << "<br />" << "<b>Orientation:</b><br />" << orientation << "<br />";
  return out;
}

void QRNMeshCanonicalEllipse::draw()
{
  drawWith(painter, false);
}

void QRNMeshCanonicalEllipse::basicDraw()
{
  drawWith(painter, true);
}

QRNMeshCanonicalEllipse* QRNMeshCanonicalEllipse::copy() const
{
  return new QRNMeshCanonicalEllipse(*this);
}

bool QRNMeshCanonicalEllipse::equals(const QRNMeshCanonicalObj* other, double tol) const
{
  const auto* e = dynamic_cast<const QRNMeshCanonicalEllipse*>(other);
  if (!e || e->type != type)
    return false;
  if (std::fabs(a - e->a) > tol || std::fabs(b - e->b) > tol)
    return false;
  return CanonicalMath::sameWithin(center, e->center, tol);
}

void QRNMeshCanonicalEllipse::move(const QRNReal3D& translation)
{
  center += translation;
}

void QRNMeshCanonicalEllipse::rotate(const QRNMatrix3D& rotation)
{
  center = rotation * center;
  orientation = rotation * orientation;
}

void QRNMeshCanonicalEllipse::scale(double factor)
{
  center *= factor;
  a *= factor;
  b *= factor;
}

void QRNMeshCanonicalEllipse::symmetrize(const QRNReal3D& point, const QRNReal3D& normal)
{
  const QRNReal3D n = CanonicalMath::unitOrZero(normal);
  if (n.squaredNorm() == 0.0)
    return;
  center = CanonicalMath::mirrorPoint(center, point, n);
  orientation = CanonicalMath::mirrorFrame(orientation, n);
}

QRNBox QRNMeshCanonicalEllipse::box() const
{
  QRNBox result;
  for (const auto& corner : {QRNReal3D(a, b, 0), QRNReal3D(a, -b, 0), QRNReal3D(-a, b, 0), QRNReal3D(-a, -b, 0)})
    CanonicalMath::widen(result, placed(center + orientation * corner));
  return result;
}

void QRNMeshCanonicalEllipse::saveGeometry(std::FILE* file) const
{
  RecordGrammar::printC(file, "\tCAN_ELLIPSE\n\t%d\n", group);
  RecordGrammar::printC(file, "\t%.30g,%.30g,(%.30g,%.30g,%.30g)\n", a, b, center.x, center.y, center.z);
  CanonicalRecords::writeFrame(file, orientation);
}

void QRNMeshCanonicalEllipse::saveGeometryAsBin(QRNBinaryStream& stream) const
{
  stream.writeInt(CANONICAL_ELLIPSE);
  stream.writeInt(group);
  stream.writeDouble(a);
  stream.writeDouble(b);
  stream.writePoint(center);
  CanonicalRecords::writeFrame(stream, orientation);
}

bool QRNMeshCanonicalEllipse::isValid(char letter) const
{
  if (letter == 'G')
    return true;
  if (letter == 'P' || letter == 'S')
    return std::fabs(a - b) < 1e-8;
  return false;
}

QRNMeshCanonicalEllipse* QRNMeshCanonicalEllipse::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  int number = 0;
  double semiA = 0.0, semiB = 0.0;
  QRNReal3D c;
  QRNMatrix3D frame;
  char s[6];
  if (RecordGrammar::scanC(file, "\t%d\n", &number) != 1)
    return nullptr;
  if (RecordGrammar::scanC(file, "\t%lf%c%lf%c%c%lf%c%lf%c%lf%c\n", &semiA, &s[0], &semiB, &s[1], &s[2], &c.x,
                           &s[3], &c.y, &s[4], &c.z, &s[5]) != 11)
    return nullptr;
  if (!CanonicalRecords::readFrame(file, frame))
    return nullptr;
  return new QRNMeshCanonicalEllipse(parameters, semiA, semiB, c, frame, number);
}

QRNMeshCanonicalEllipse* QRNMeshCanonicalEllipse::readGeometryAsBin(QRNBinaryStream& stream,
                                                                    QRNSkinParameters* parameters)
{
  const int number = stream.readInt();
  const double semiA = stream.readDouble();
  const double semiB = stream.readDouble();
  const QRNReal3D c = stream.readPoint();
  const QRNMatrix3D frame = CanonicalRecords::readFrame(stream);
  return new QRNMeshCanonicalEllipse(parameters, semiA, semiB, c, frame, number);
}
