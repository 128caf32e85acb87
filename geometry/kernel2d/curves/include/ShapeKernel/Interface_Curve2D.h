#pragma once
// The implementation interface behind Curve2D and the nine kind handles: 89
// operations in a fixed slot order (CurveOperations.h holds the lists). An
// operation between two curves travels by double dispatch: the dispatch entry of
// this curve (nearestPoint, intersect, projectCurve, projectOnCurve, equals with
// another Interface_Curve2D) calls, on the other curve, the operation of the
// per-kind block for this curve's kind, handing itself over as its kind
// interface; the other curve then knows both concrete classes.
//
// The kind queries answer the object's kind interface or null; every other
// operation is pure. Results are new handles; nothing is ever changed in place.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveOperations.h>
#include <ShapeKernel/Forward.h>
#include <ShapeKernel/QRNReal2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

#define SK_FORWARD_KIND_INTERFACE(K) class Interface_##K##2D;
SK_CURVE_KINDS(SK_FORWARD_KIND_INTERFACE)
#undef SK_FORWARD_KIND_INTERFACE

using PointPair2D = std::pair<Point2D, Point2D>;

class SHAPEKERNEL_EXPORT Interface_Curve2D
{
public:
#define SK_DECLARE_PURE(R, name, concrete, params, args) virtual R name params const = 0;
#define SK_DECLARE_NEAREST(K) virtual Point2D nearestPoint##K(const Interface_##K##2D & other, Point2D & q) const = 0;
#define SK_DECLARE_PROJECT(K) \
  virtual PointPair2D project##K(const Interface_##K##2D & other, Point2D & p, Point2D & q) const = 0;
#define SK_DECLARE_PROJECT_ON(K) \
  virtual PointPair2D projectOn##K(const Interface_##K##2D & other, Point2D & p, Point2D & q) const = 0;
#define SK_DECLARE_INTERSECT(K) \
  virtual std::vector<Point2D> intersect##K(const Interface_##K##2D & other, bool flag) const = 0;
#define SK_DECLARE_EQUAL(K) virtual bool operator==(const Interface_##K##2D & other) const = 0;
#define SK_DECLARE_QUERY(K)                       \
  virtual const Interface_##K##2D * is##K() const \
  {                                               \
    return nullptr;                               \
  }

  SK_CURVE_OPS_A(SK_DECLARE_PURE, SK_DECLARE_PURE)
  // Dispatch entry: the point of this curve nearest to `other`; q gets other's point.
  virtual Point2D nearestPoint(const Interface_Curve2D& other, Point2D& q) const = 0;
  SK_CURVE_OPS_B(SK_DECLARE_PURE, SK_DECLARE_PURE)
  // Dispatch entry: the intersection points; the flag is handed on unchanged.
  virtual std::vector<Point2D> intersect(const Interface_Curve2D& other, bool flag) const = 0;
  SK_CURVE_OPS_C(SK_DECLARE_PURE, SK_DECLARE_PURE)
  SK_CURVE_KINDS(SK_DECLARE_NEAREST)
  // Dispatch entry into the other curve's projectOn block.
  virtual PointPair2D projectCurve(const Interface_Curve2D& other, Point2D& p, Point2D& q) const = 0;
  SK_CURVE_KINDS(SK_DECLARE_PROJECT)
  // Dispatch entry into the other curve's project block.
  virtual PointPair2D projectOnCurve(const Interface_Curve2D& other, Point2D& p, Point2D& q) const = 0;
  SK_CURVE_KINDS(SK_DECLARE_PROJECT_ON)
  virtual PointPair2D projectShape(const IShape2D& shape, Point2D& p, Point2D& q) const = 0;
  SK_CURVE_KINDS(SK_DECLARE_INTERSECT)
  // Dispatch entry into the other curve's equality with this kind.
  virtual bool equals(const Interface_Curve2D& other) const = 0;
  SK_CURVE_KINDS(SK_DECLARE_EQUAL)
  SK_CURVE_OPS_D(SK_DECLARE_PURE, SK_DECLARE_PURE)
  SK_CURVE_KIND_QUERIES(SK_DECLARE_QUERY)
  virtual ~Interface_Curve2D();

#undef SK_DECLARE_PURE
#undef SK_DECLARE_NEAREST
#undef SK_DECLARE_PROJECT
#undef SK_DECLARE_PROJECT_ON
#undef SK_DECLARE_INTERSECT
#undef SK_DECLARE_EQUAL
#undef SK_DECLARE_QUERY
};

}  // namespace ShapeKernel
}  // namespace QRN
