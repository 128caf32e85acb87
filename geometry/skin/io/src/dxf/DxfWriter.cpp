// DXF export: the version header and one ENTITIES section. Polygon patches become closed
// LWPOLYLINEs, circular disks CIRCLEs, and the boundary edges of other
// patches and the free edges LINE, ARC, ELLIPSE or SPLINE records, each
// edge once. Points of the object-system kinds (ARC, CIRCLE, LWPOLYLINE)
// are written in their object system; reals keep all their digits. The
// file is written beside the target and renamed onto it only when every
// write succeeded.

#include "../ExchangeFiles.h"

#include <SkinForge/DxfFrame.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNDisk.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSegment.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const double kDxfOutPi = 3.141592653589793;

// Lines of one DXF file; the first failed write sticks.
class DxfOut
{
public:
  explicit DxfOut(std::FILE* file) : file(file) {}
  void text(const char* line) { ok = ok && std::fprintf(file, "%s\n", line) >= 0; }
  void code(int group) { ok = ok && std::fprintf(file, group >= 100 ? "%d\n" : "%3d\n", group) >= 0; }
  void real(int group, double value)
  {
    code(group);
    ok = ok && std::fprintf(file, "%.17g\n", value) >= 0;
  }
  void integer(int group, long long value)
  {
    code(group);
    ok = ok && std::fprintf(file, "%lld\n", value) >= 0;
  }
  void point(int group, const QRNReal3D& p)
  {
    real(group, p.x);
    real(group + 10, p.y);
    real(group + 20, p.z);
  }
  // R2000 readers take a record's groups by subclass, so each record names
  // its subclasses before their groups.
  void begin(const char* name, const char* subclass)
  {
    text(name);
    marker("AcDbEntity");
    code(8);
    text("0");
    marker(subclass);
  }
  void marker(const char* subclass)
  {
    code(100);
    text(subclass);
  }
  void end() { code(0); }
  bool good() const { return ok; }

private:
  std::FILE* file;
  bool ok = true;
};

// The frame's right-handed normal: a mirrored frame turns about -z.
QRNReal3D dxfFrameNormal(const QRNMatrix3D& m)
{
  return m.column(0).cross(m.column(1)).versor();
}

// The world point in the object system of n.
QRNReal3D dxfToObject(const QRNReal3D& p, const QRNReal3D& n)
{
  return arbitraryAxisFrame(n).inverse() * p;
}

double dxfTolerance(const QRNObject& object)
{
  return object.getParameters() ? object.getParameters()->tolerance : 0.0;
}

bool writeDXFLine(DxfOut& out, const QRNSegment& segment)
{
  out.begin("LINE", "AcDbLine");
  out.point(10, segment.getStart());
  out.point(11, segment.getEnd());
  out.end();
  return true;
}

// A circular arc: centre in the object system of its normal, angles from
// that system's x axis.
bool writeDXFArc(DxfOut& out, const QRNArc& arc)
{
  const QRNMatrix3D& m = arc.getOrientation();
  const QRNReal3D n = dxfFrameNormal(m);
  const QRNMatrix3D ocs = arbitraryAxisFrame(n);
  const QRNReal3D x = m.column(0);
  const double offset = std::atan2(x.dot(ocs.column(1)), x.dot(ocs.column(0)));
  const double start = arc.getStartAngle() + offset;
  out.begin("ARC", "AcDbCircle");
  out.point(10, dxfToObject(arc.getCenter(), n));
  out.real(40, arc.getMajorAxis());
  out.point(210, n);
  out.marker("AcDbArc");
  out.real(50, start * (180.0 / kDxfOutPi));
  out.real(51, (start + arc.getSweepAngle()) * (180.0 / kDxfOutPi));
  out.end();
  return true;
}

// An elliptic arc on its larger axis; the arc's polar angles become DXF's
// eccentric anomalies.
bool writeDXFEllipse(DxfOut& out, const QRNArc& arc)
{
  const QRNMatrix3D& m = arc.getOrientation();
  double a = arc.getMajorAxis(), b = arc.getMinorAxis();
  QRNReal3D major = m.column(0) * a;
  double start = arc.getStartAngle();
  if (b > a) {
    // The y axis becomes the major one: angles shift by a quarter turn.
    major = m.column(1) * b;
    start -= kDxfOutPi / 2.0;
    std::swap(a, b);
  }
  if (!(a > 0.0))
    return false;
  const double t0 = eccentricFromPolar(start, a, b);
  const double t1 = eccentricFromPolar(start + arc.getSweepAngle(), a, b);
  out.begin("ELLIPSE", "AcDbEllipse");
  out.point(10, arc.getCenter());
  out.point(11, major);
  out.real(40, b / a);
  out.real(41, t0);
  out.real(42, t1);
  out.point(210, dxfFrameNormal(m));
  out.end();
  return true;
}

bool writeDXFSpline(DxfOut& out, const QRNNUBSCurve& curve, const std::vector<double>* weights)
{
  out.begin("SPLINE", "AcDbSpline");
  if (weights)
    out.integer(70, 4);
  out.integer(71, curve.getDegree());
  out.integer(72, static_cast<long long>(curve.getKnots().size()));
  out.integer(73, static_cast<long long>(curve.getControlPoints().size()));
  for (double k : curve.getKnots())
    out.real(40, k);
  if (weights)
    for (double w : *weights)
      out.real(41, w);
  for (const QRNReal3D& p : curve.getControlPoints())
    out.point(10, p);
  out.end();
  return true;
}

bool writeDXFCircle(DxfOut& out, const QRNDisk& disk)
{
  if (std::fabs(disk.majorAxis - disk.minorAxis) > dxfTolerance(disk))
    return false;
  const QRNReal3D n = dxfFrameNormal(disk.orientation);
  out.begin("CIRCLE", "AcDbCircle");
  out.point(10, dxfToObject(disk.center, n));
  out.real(40, disk.majorAxis);
  out.point(210, n);
  out.end();
  return true;
}

// Closed, with the first vertex repeated; vertices in the object system of
// the plane normal at elevation N·P.
bool writeDXFLwPolyline(DxfOut& out, const QRNPolygon& polygon)
{
  const QRNReal3D n = polygon.getNormalVersor();
  const QRNMatrix3D inverse = arbitraryAxisFrame(n).inverse();
  const std::vector<QRNReal3D>& vertices = polygon.getVertices();
  out.begin("LWPOLYLINE", "AcDbPolyline");
  out.integer(90, static_cast<long long>(vertices.size()) + 1);
  out.integer(70, 1);
  out.real(38, n.dot(polygon.getOrigin()));
  for (std::size_t i = 0; i <= vertices.size() && !vertices.empty(); ++i) {
    const QRNReal3D v = inverse * vertices[i % vertices.size()];
    out.real(10, v.x);
    out.real(20, v.y);
  }
  out.point(210, n);
  out.end();
  return true;
}

bool writeDxfCurve(DxfOut& out, QRNLine* curve)
{
  if (!curve)
    return false;
  switch (curve->getType()) {
  case QRNGeometricalObject::SEGMENT:
    return writeDXFLine(out, *static_cast<QRNSegment*>(curve));
  case QRNGeometricalObject::ARC: {
    const QRNArc& arc = *static_cast<QRNArc*>(curve);
    if (std::fabs(arc.getMajorAxis() - arc.getMinorAxis()) < dxfTolerance(arc))
      return writeDXFArc(out, arc);
    return writeDXFEllipse(out, arc);
  }
  case QRNGeometricalObject::NUBS_CURVE:
    return writeDXFSpline(out, *static_cast<QRNNUBSCurve*>(curve), nullptr);
  case QRNGeometricalObject::NURBS_CURVE: {
    const QRNNURBSCurve& nurbs = *static_cast<QRNNURBSCurve*>(curve);
    return writeDXFSpline(out, nurbs, &nurbs.getWeights());
  }
  default:
    return false;
  }
}

void writeDxfEdge(DxfOut& out, QRNEdge* edge)
{
  if (edge && !edge->visited)
    edge->visited = writeDxfCurve(out, edge->curve);
}

}  // namespace

bool QRNSkinReader::saveDXFModel(const char* path)
{
  if (!path || !skin)
    return false;
  ExchangeFiles::OutputFile file(path, "w");
  if (!file)
    return false;
  DxfOut out(file.get());
  // The version header: without it readers take the file for R12, which
  // has no LWPOLYLINE, ELLIPSE or SPLINE.
  for (const char* line : {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1015", "  0", "ENDSEC"})
    out.text(line);
  out.text("  0");
  out.text("SECTION");
  out.text("  2");
  out.text("ENTITIES");
  out.text("  0");
  skin->getEdgeList().forEach([](QRNEdge* edge) {
    if (edge)
      edge->visited = false;
  });
  skin->getPatchList().forEach([&](QRNPatch* patch) {
    if (!patch || !patch->surface)
      return;
    QRNSurface* surface = patch->surface;
    if (surface->getType() == QRNGeometricalObject::POLYGON) {
      writeDXFLwPolyline(out, *static_cast<QRNPolygon*>(surface));
      return;
    }
    if (surface->getType() == QRNGeometricalObject::DISK && writeDXFCircle(out, *static_cast<QRNDisk*>(surface)))
      return;
    for (QRNEdge* edge : patch->getBoundary())
      writeDxfEdge(out, edge);
  });
  skin->getEdgeList().forEach([&](QRNEdge* edge) {
    if (edge && edge->getTopologicalType() == 0)
      writeDxfEdge(out, edge);
  });
  out.text("ENDSEC");
  out.text("  0");
  out.text("EOF");
  return out.good() && file.commit();
}
