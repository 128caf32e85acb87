#include "PlanarCurves.h"

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/Interface_Arc2D.h>
#include <ShapeKernel/Interface_PolyLine2D.h>
#include <ShapeKernel/Interface_Segment2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {
namespace details {

PlanarCurve planarCurveOf(const Curve2D& curve)
{
  PlanarCurve view;
  const Interface_Curve2D* c = curve.implementation().get();
  if (c == nullptr)
    return view;
  if (const Interface_Segment2D* s = c->isSegment())
    view.segment = s->isEuclidean();
  else if (const Interface_PolyLine2D* p = c->isPolyLine())
    view.polyline = p->isEuclidean();
  else if (const Interface_Arc2D* a = c->isArc())
    view.arc = a->isEuclidean();
  view.planar = view.segment || view.polyline || view.arc || curve.isEuclidean();
  return view;
}

QRNReal2D planarPointAt(const Curve2D& curve, const PlanarCurve& view, double t)
{
  if (view.segment)
    return view.segment->evaluateAt(t).coord();
  if (view.polyline)
    return view.polyline->evaluateAt(t).coord();
  if (view.arc)
    return view.arc->evaluateAt(t).coord();
  return curve.evaluateAt(t).coord();
}

QRNReal2D planarStart(const Curve2D& curve, const PlanarCurve& view)
{
  if (view.segment)
    return view.segment->startPoint().coord();
  if (view.polyline)
    return view.polyline->vertices().front().coord();
  if (view.arc)
    return view.arc->startPoint().coord();
  return curve.startPoint().coord();
}

QRNReal2D planarEnd(const Curve2D& curve, const PlanarCurve& view)
{
  if (view.segment)
    return view.segment->endPoint().coord();
  if (view.polyline)
    return view.polyline->vertices().back().coord();
  if (view.arc)
    return view.arc->endPoint().coord();
  return curve.endPoint().coord();
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
