/*
 * Stores a sphere as centre and radius and provides its report, record, transforms and box. It has
 * no frame, so its record ends with the centre and a rotation affects nothing but the position.
 * The box is refreshed by computeBoundingBox, not by the transforms.
 */
#include <SurfKit/QRNSolidSphere.h>

#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/RecordGrammar.h>

#include <memory>

QRNSolidSphere::QRNSolidSphere(QRNSkinParameters* parameters) : QRNSolid(parameters, SOLID_SPHERE) {}

QRNSolidSphere::QRNSolidSphere(QRNSkinParameters* parameters, const QRNReal3D& c, double r)
    : QRNSolid(parameters, SOLID_SPHERE), center(c), radius(r)
{
}

QRNSolidSphere::QRNSolidSphere(const QRNSolidSphere& other) = default;
QRNSolidSphere& QRNSolidSphere::operator=(const QRNSolidSphere& other) = default;
QRNSolidSphere::~QRNSolidSphere() = default;

std::ostream& QRNSolidSphere::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>SPHERE</h3>";
  out << "<b>Radius: </b>" << radius << "<br />";
  out << "<b>Center: </b>" << center << "<br />";
  return out;
}

QRNSolidSphere* QRNSolidSphere::copy() const { return new QRNSolidSphere(*this); }

bool QRNSolidSphere::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "SOLID_SPHERE");
  RecordGrammar::printC(file, "\t%.30g\t", radius);
  RecordGrammar::writePoint(file, center);
  return true;
}

QRNSolidSphere* QRNSolidSphere::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  if (!file)
    return nullptr;
  std::unique_ptr<QRNSolidSphere> sphere(new QRNSolidSphere(parameters));
  // The tabs and the newline in the format match any run of whitespace, so the radius is the
  // single conversion, and the stream is left at the centre.
  if (RecordGrammar::scanC(file, "\t%lf\t\n", &sphere->radius) != 1 || !RecordGrammar::readPoint(file, sphere->center))
    return nullptr;
  return sphere.release();
}

void QRNSolidSphere::computeBoundingBox()
{
  const QRNReal3D r(radius, radius, radius);
  // The radius must not be negative, or the minimum would exceed the maximum. Centre (1, 2, 3)
  // with radius 2 gives (-1, 0, 1) to (3, 4, 5).
  boundingBox = QRNBox(center - r, center + r);
}

void QRNSolidSphere::move(const QRNReal3D& offset) { center += offset; }

// Turns the centre about the global origin; a sphere centred there stays unchanged.
void QRNSolidSphere::rotate(const QRNMatrix3D& rotation) { center = rotation * center; }

void QRNSolidSphere::scale(double factor)
{
  center *= factor;
  radius *= factor;
}
