#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNFSSMaterial.h>
#include <SkinForge/SkinContext.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNGeometricalObject.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSurface.h>

#include <SkinForge/SkinForgeRuntime.h>
#include <Basics/QRNComputation.h>

#include <algorithm>
#include <cmath>

PainterHook QRNFSS::painter{&SkinForgeRuntime::painterHooks, SkinForgeRuntime::FSS};

namespace {

QRNReal3D times(const QRNMatrix3D& m, const QRNReal3D& v)
{
  return QRNReal3D(m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
                   m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z);
}

QRNSkin* skinOf(QRNSurface* surface)
{
  return surface ? SkinContext::skinOf(surface->getParameters()) : nullptr;
}

bool planarKind(std::int32_t type)
{
  switch (type) {
  case QRNGeometricalObject::OLYGON:
  case QRNGeometricalObject::POLYGON:
  case QRNGeometricalObject::DISK:
  case QRNGeometricalObject::SPIRAL_SURFACE:
  case QRNGeometricalObject::COMPLEX_SHAPE:
    return true;
  default:
    return false;
  }
}

}  // namespace

QRNFSS::QRNFSS(QRNSkinParameters* record) : QRNPaintSetting(QRNObject::Type(0), record) {}

QRNFSS::QRNFSS(QRNSkinParameters* record, QRNFSSMaterial* fssMaterial)
    : QRNPaintSetting(QRNObject::Type(0), record), material(fssMaterial)
{
}

int QRNFSS::compute(FSSMethod how, QRNReal3D& direction, double width, double height, QRNComputation& computation)
{
  if (how != FSS_VERSOR && how != FSS_NORMAL)
    return -1;
  direction = direction.versor();
  method = how;
  orientation = direction;
  cellWidth = width;
  cellHeight = height;
  return compute(computation);
}

int QRNFSS::compute(FSSParameters& p, QRNComputation& computation)
{
  return compute(p.method, p.orientation, p.width, p.height, computation);
}

int QRNFSS::compute(QRNComputation& computation)
{
  if (material && material->width < 0.0)
    material->width = cellWidth;
  if (material && material->height < 0.0)
    material->height = cellHeight;
  if (!surface && !element)
    return 0;
  // Sizes that are not positive would lay cells for ever or divide by zero.
  if ((method != FSS_VERSOR && method != FSS_NORMAL) || !(cellWidth > 0.0) || !(cellHeight > 0.0))
    return -1;
  return surface ? layOnSurface(computation) : layOnElement();
}

int QRNFSS::layOnSurface(QRNComputation& computation)
{
  if (SkinContext* skin = SkinContext::of(skinOf(surface)))
    skin->invalidateCheck(true);
  if (!planarKind(surface->getType())) {
    empty = true;
    return -1;
  }
  QRNReal2D low, high;
  surface->getExternalBoundaryBox(low, high);
  const double uc = 0.5 * (low.x + high.x), vc = 0.5 * (low.y + high.y);
  QRNReal3D n = surface->normalAt(uc, vc);
  if (!surface->isCoOriented())
    n = -n;
  const QRNReal3D across = orientation.cross(n);
  if (std::fabs(across.x) < 1e-8 && std::fabs(across.y) < 1e-8 && std::fabs(across.z) < 1e-8 &&
      across.dot(across) < 1e-16) {
    SkinContext::Message("The given orientation is parallel to the surface's normal", SkinContext::MESSAGE_ERROR);
    empty = true;
    return 0;
  }
  empty = false;
  const QRNReal3D p0 = surface->evaluateAt(uc, vc);
  QRNReal3D a;
  if (method == FSS_VERSOR) {
    const QRNReal3D su = surface->uDerivativeAt(uc, vc), sv = surface->vDerivativeAt(uc, vc);
    a = (orientation.dot(su) * su + orientation.dot(sv) * sv).versor();
  } else {
    a = n.cross(orientation).versor();
  }
  const QRNReal3D b = a.cross(n);
  const QRNBox& box = surface->getBoundingBox();
  const QRNReal3D d = box.max - box.min;
  const QRNReal3D diagonals[4] = {{d.x, d.y, d.z}, {d.x, -d.y, -d.z}, {d.x, d.y, -d.z}, {d.x, -d.y, d.z}};
  double ea = 0.0, eb = 0.0;
  for (const QRNReal3D& g : diagonals) {
    eb = std::max(eb, std::fabs(g.dot(b)));
    ea = std::max(ea, std::fabs(g.dot(a)));
  }
  computation.setTotal(ea * eb);
  const double w = cellWidth, h = cellHeight;
  const auto attempt = [&](const QRNReal3D& candidate) {
    double u = 0.0, v = 0.0;
    surface->parametersAt(candidate, u, v);
    if (surface->contains(u, v)) {
      parameterPositions.push_back(QRNReal2D(u, v));
      orientations.push_back(a);
    }
  };
  for (int i = 0; 2.0 * i * w < eb; ++i) {
    for (int j = 0; 2.0 * j * h < ea; ++j) {
      if (computation.addProgress(4.0 * w * h))
        return -1;
      attempt(p0 + (i * w) * b + (j * h) * a);
      if (i != 0 || j != 0)
        attempt(p0 - (i * w) * b - (j * h) * a);
      if (i != 0 && j != 0) {
        attempt(p0 - (i * w) * b + (j * h) * a);
        attempt(p0 + (i * w) * b - (j * h) * a);
      }
    }
  }
  return 0;
}

void QRNFSS::move(const QRNReal3D& v)
{
  for (QRNReal3D& p : positions)
    p += v;
}

void QRNFSS::rotate(const QRNMatrix3D& m, bool orientationOnly)
{
  orientation = times(m, orientation);
  if (!orientationOnly)
    for (QRNReal3D& p : positions)
      p = times(m, p);
  for (QRNReal3D& o : orientations)
    o = times(m, o);
}

bool QRNFSS::transform(const QRNReal3D& centre, double scale, const QRNMatrix3D& m, const QRNReal3D& shift)
{
  orientation = times(m, orientation);
  for (QRNReal3D& o : orientations)
    o = times(m, o);
  for (QRNReal3D& p : positions)
    p = scale * times(m, p - centre) + centre + shift;
  return true;
}

std::ostream& QRNFSS::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable << "<h3>Fss</h3>";
  if (method == FSS_VERSOR)
    out << "<b>Method: </b>Versor<br />";
  else if (method == FSS_NORMAL)
    out << "<b>Method: </b>Normal<br />";
  out << "<b>Orientation: </b>" << orientation << "<br />";
  return out;
}

void QRNFSS::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNFSS::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}
