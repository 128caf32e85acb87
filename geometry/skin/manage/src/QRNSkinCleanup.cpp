// Clean-up helpers over arrays of curves and surfaces before insertion:
// null-length and duplicate entries, and the simpler forms of straight
// curves and planar surfaces. Conversions replace an entry only when they
// give a result, deleting the old object.

#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNComplexShape.h>
#include <SurfKit/QRNGeometricalObject.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSegment.h>

namespace {

// Walks arrays of curve or surface pointers: the query methods write int flags into an array the
// caller supplies, and the simplify methods swap entries in place. Kind tags are tested before a
// dynamic_cast, so null entries and unhandled kinds are passed over. The QRNSkin methods here
// return true whatever they find, so results are read from the arrays.
constexpr double kCleanUpTolerance = 1e-8;

using Kind = QRNGeometricalObject::Type;

// A null object matches no kind, so array entries can be passed in unchecked.
template <typename T>
bool isKind(T* object, Kind kind)
{
  return object && object->getType() == kind;
}

template <typename T>
bool isOneOf(T* object, Kind a, Kind b)
{
  return isKind(object, a) || isKind(object, b);
}

}  // namespace

bool QRNSkin::nullLengthCurves(QRNLine** curves, int n, int* flags)
{
  for (int i = 0; i < n; ++i)
    flags[i] = curves[i] && curves[i]->getLength() < kCleanUpTolerance ? 1 : 0;
  return true;
}

// Compares each entry with the earlier ones only, so the first of a group of equal curves keeps 0
// and later ones get 1: A, B, A, A gives 0, 0, 1, 1. Null entries are never flagged.
bool QRNSkin::duplicateCurves(QRNLine** curves, int n, int* flags)
{
  for (int i = 0; i < n; ++i) {
    flags[i] = 0;
    for (int j = 0; j < i && !flags[i]; ++j) {
      if (curves[i] && curves[j] && curves[i]->equals(*curves[j], kCleanUpTolerance) != 0)
        flags[i] = 1;
    }
  }
  return true;
}

bool QRNSkin::duplicateSurfaces(QRNSurface** surfaces, int n, int* flags)
{
  for (int i = 0; i < n; ++i) {
    flags[i] = 0;
    for (int j = 0; j < i && !flags[i]; ++j) {
      if (surfaces[i] && surfaces[j] && surfaces[i]->equals(*surfaces[j], kCleanUpTolerance, false))
        flags[i] = 1;
    }
  }
  return true;
}

bool QRNSkin::simplifiableCurves(QRNLine** curves, int n, int* flags)
{
  for (int i = 0; i < n; ++i) {
    if (isKind(curves[i], Kind::NUBS_CURVE))
      flags[i] = curves[i]->isLinear() ? 1 : 0;
  }
  return true;
}

bool QRNSkin::simplifyCurves(QRNLine** curves, int n)
{
  for (int i = 0; i < n; ++i) {
    if (!isOneOf(curves[i], Kind::NUBS_CURVE, Kind::NURBS_CURVE))
      continue;
    auto* spline = dynamic_cast<QRNNUBSCurve*>(curves[i]);
    if (!spline || !spline->isLinear())
      continue;
    // The segment is made before the delete because spline and curves[i] are the same object. A
    // null result leaves the entry as it was; after a swap, other pointers to the old curve
    // dangle.
    if (QRNSegment* segment = spline->convertToSegment()) {
      delete curves[i];
      curves[i] = segment;
    }
  }
  return true;
}

// A flag is written only when a branch applies: null entries, other kinds and spline surfaces
// without parameters keep the value the caller stored.
bool QRNSkin::simplifiableSurfaces(QRNSurface** surfaces, int n, int* flags)
{
  for (int i = 0; i < n; ++i) {
    QRNSurface* s = surfaces[i];
    if (auto* polygon = isKind(s, Kind::POLYGON) ? dynamic_cast<QRNPolygon*>(s) : nullptr)
      flags[i] = polygon->isSimplifiable() ? 1 : 0;
    else if (isOneOf(s, Kind::NUBS_SURFACE, Kind::NURBS_SURFACE) && s->getParameters())
      flags[i] = s->isPlanar(s->getParameters()->tolerance) ? 1 : 0;
    else if (auto* shape = isKind(s, Kind::COMPLEX_SHAPE) ? dynamic_cast<QRNComplexShape*>(s) : nullptr)
      flags[i] = shape->isPolygon() ? 1 : 0;
  }
  return true;
}

bool QRNSkin::simplifySurfaces(QRNSurface** surfaces, int n)
{
  for (int i = 0; i < n; ++i) {
    QRNSurface* s = surfaces[i];
    // Stays null unless a test passes and its conversion returns an object; only then is the old
    // surface deleted.
    QRNSurface* simpler = nullptr;
    if (auto* polygon = isKind(s, Kind::POLYGON) ? dynamic_cast<QRNPolygon*>(s) : nullptr) {
      if (polygon->isSimplifiable())
        simpler = polygon->simplify();
    } else if (isOneOf(s, Kind::NUBS_SURFACE, Kind::NURBS_SURFACE) && s->getParameters()) {
      auto* spline = dynamic_cast<QRNNUBSSurface*>(s);
      if (spline && spline->isPlanar(s->getParameters()->tolerance))
        simpler = spline->convertToPlanarShape();
    } else if (auto* shape = isKind(s, Kind::COMPLEX_SHAPE) ? dynamic_cast<QRNComplexShape*>(s) : nullptr) {
      if (shape->isPolygon())
        simpler = shape->convertToPolygon();
    }
    if (simpler) {
      delete s;
      surfaces[i] = simpler;
    }
  }
  return true;
}

// Visits each unordered pair once, so four surfaces give six pairs. In a mixed pair the complex
// shape is passed first, whichever of the two comes first in the array.
bool QRNSkin::makePlanarShapesAdjacent(QRNSurface** surfaces, int n, double tolerance)
{
  const auto polygonAt = [&](int i) {
    return isKind(surfaces[i], Kind::POLYGON) ? dynamic_cast<QRNPolygon*>(surfaces[i]) : nullptr;
  };
  const auto shapeAt = [&](int i) {
    return isKind(surfaces[i], Kind::COMPLEX_SHAPE) ? dynamic_cast<QRNComplexShape*>(surfaces[i]) : nullptr;
  };
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      QRNPolygon* pi = polygonAt(i);
      QRNPolygon* pj = polygonAt(j);
      QRNComplexShape* ci = shapeAt(i);
      QRNComplexShape* cj = shapeAt(j);
      if (pi && pj)
        QRNPolygon::makePolygonsAdjacent(*pi, *pj, tolerance);
      else if (pi && cj)
        QRNComplexShape::makeShapesAdjacent(*cj, *pi, tolerance);
      else if (ci && pj)
        QRNComplexShape::makeShapesAdjacent(*ci, *pj, tolerance);
      else if (ci && cj)
        QRNComplexShape::makeShapesAdjacent(*ci, *cj, tolerance);
    }
  }
  return true;
}
