#include <SkinForge/QRNMeshCanonicalSphere.h>

#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNSphere.h>
#include <SurfKit/RecordGrammar.h>

#include <cmath>
#include <locale>
#include <sstream>

QRNPainter* QRNMeshCanonicalSphere::painter = nullptr;

QRNMeshCanonicalSphere::QRNMeshCanonicalSphere(QRNSkinParameters* parameters)
    : QRNMeshCanonicalObj(parameters, CANONICAL_SPHERE)
{
}

QRNMeshCanonicalSphere::QRNMeshCanonicalSphere(QRNSkinParameters* parameters, double r, QRNReal3D c, int number,
                                               bool isScatterer, double radiusEM)
    : QRNMeshCanonicalObj(parameters, CANONICAL_SPHERE), center(c), radius(r), scatterer(isScatterer),
      emRadius(radiusEM)
{
  group = number;
}

QRNMeshCanonicalSphere::QRNMeshCanonicalSphere(const QRNSphere& sphere, int number, bool isScatterer,
                                               double radiusEM)
    : QRNMeshCanonicalSphere(sphere.getParameters(), sphere.radius, sphere.center, number, isScatterer, radiusEM)
{
}

QRNMeshCanonicalSphere::QRNMeshCanonicalSphere(const QRNMeshCanonicalSphere& other)
    : QRN::CompGeom::Utility::Object(other), QRNMeshCanonicalObj(other), center(other.center), radius(other.radius),
      scatterer(other.scatterer), emRadius(other.emRadius)
{
}

QRNMeshCanonicalSphere& QRNMeshCanonicalSphere::operator=(const QRNMeshCanonicalSphere& other)
{
  if (this != &other) {
    QRNMeshCanonicalObj::operator=(other);
    center = other.center;
    radius = other.radius;
    scatterer = other.scatterer;
    emRadius = other.emRadius;
  }
  return *this;
}

QRNMeshCanonicalSphere::~QRNMeshCanonicalSphere() = default;

std::ostream& QRNMeshCanonicalSphere::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  if (scatterer) {
    out << "<h2>Scatterer</h2>" << "Group: " << group << "<br /><br />" << "<b>Center: </b>" << center << "<br />"
        << "<b>Radius: </b>" << radius << "<br />" << "<b>EM radius: </b>" << emRadius << "<br />";
  } else {
    out << "<h2>Canonical Sphere</h2>" << "<b>Group: </b>" << group << "<br />" << "<b>Center: </b>" << center
        << "<br />" << "<b>Radius: </b>" << radius << "<br />";
  }
  return out;
}

void QRNMeshCanonicalSphere::draw()
{
  drawWith(painter, false);
}

void QRNMeshCanonicalSphere::basicDraw()
{
  drawWith(painter, true);
}

QRNMeshCanonicalSphere* QRNMeshCanonicalSphere::copy() const
{
  return new QRNMeshCanonicalSphere(*this);
}

bool QRNMeshCanonicalSphere::equals(const QRNMeshCanonicalObj* other, double tol) const
{
  const auto* s = dynamic_cast<const QRNMeshCanonicalSphere*>(other);
  if (!s || s->type != type)
    return false;
  if (std::fabs(radius - s->radius) > tol)
    return false;
  return CanonicalMath::sameWithin(center, s->center, tol);
}

void QRNMeshCanonicalSphere::move(const QRNReal3D& translation)
{
  center += translation;
}

void QRNMeshCanonicalSphere::rotate(const QRNMatrix3D& rotation)
{
  center = rotation * center;
}

void QRNMeshCanonicalSphere::scale(double factor)
{
  center *= factor;
  radius *= factor;
}

void QRNMeshCanonicalSphere::symmetrize(const QRNReal3D& point, const QRNReal3D& normal)
{
  center = CanonicalMath::mirrorPoint(center, point, CanonicalMath::unitOrZero(normal));
}

QRNBox QRNMeshCanonicalSphere::box() const
{
  const QRNReal3D c = placed(center);
  const QRNReal3D r(radius, radius, radius);
  return QRNBox(c - r, c + r);
}

bool QRNMeshCanonicalSphere::contains(const QRNReal3D& point, double tol) const
{
  return (point - center).norm() - tol <= radius;
}

void QRNMeshCanonicalSphere::saveGeometry(std::FILE* file) const
{
  RecordGrammar::printC(file, "\tCAN_SPHERE\n\t%d\n", group);
  RecordGrammar::printC(file, "\t%.30g,(%.30g,%.30g,%.30g)\n", radius, center.x, center.y, center.z);
  // The record itself has no room for the scatterer: it rides on the attributes.
  auto& own = const_cast<AttributeImpl&>(attributes);
  if (scatterer) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(12);
    text << emRadius;
    AttributeImpl::setString(own["SCATTERER"], text.str());
  } else {
    own.remove("SCATTERER");
  }
}

void QRNMeshCanonicalSphere::saveGeometryAsBin(QRNBinaryStream& stream) const
{
  stream.writeInt(CANONICAL_SPHERE);
  stream.writeInt(group);
  stream.writeDouble(radius);
  stream.writePoint(center);
  stream.writeInt(scatterer ? 1 : 0);
  stream.writeDouble(emRadius);
}

bool QRNMeshCanonicalSphere::isValid(char letter) const
{
  return letter == 'P' || letter == 'S';
}

QRNMeshCanonicalSphere* QRNMeshCanonicalSphere::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  int number = 0;
  double r = 0.0;
  QRNReal3D c;
  char s[5];
  if (RecordGrammar::scanC(file, "\t%d\n", &number) != 1)
    return nullptr;
  if (RecordGrammar::scanC(file, "\t%lf%c%c%lf%c%lf%c%lf%c\n", &r, &s[0], &s[1], &c.x, &s[2], &c.y, &s[3], &c.z,
                           &s[4]) != 9)
    return nullptr;
  return new QRNMeshCanonicalSphere(parameters, r, c, number, false, 0.0);
}

QRNMeshCanonicalSphere* QRNMeshCanonicalSphere::readGeometryAsBin(QRNBinaryStream& stream,
                                                                  QRNSkinParameters* parameters)
{
  const int number = stream.readInt();
  const double r = stream.readDouble();
  const QRNReal3D c = stream.readPoint();
  const bool isScatterer = stream.readInt() != 0;
  const double radiusEM = stream.readDouble();
  return new QRNMeshCanonicalSphere(parameters, r, c, number, isScatterer, radiusEM);
}
