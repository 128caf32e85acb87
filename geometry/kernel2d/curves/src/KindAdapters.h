/*
 * Macros stamp out one adapter template and one null class per curve kind, so that code holding an
 * Interface_Curve2D can work with concrete curves of either metric. A kind operation converts its
 * arguments, calls the held object and wraps the result in a handle. An operation on two curves is
 * resolved in two virtual calls: the first finds the kind of the left curve, which then calls the
 * member for that kind on the right curve. The null classes fill the same slots with a throw, so a
 * null curve can stand on either side. The operation lists drive both families, which keeps their
 * signatures in step.
 */
#pragma once
// The eighteen kind adapters Adapter_<Kind>2D<Metric> and the null objects
// Invalid_Curve2D and Invalid_<Kind>2D, generated from the operation lists.
//
// A kind adapter adds to the adapter template the kind's own operations, the
// metric queries (the held object for its metric, null for the other), its kind
// query (itself) and the five dispatch entries, which call the other curve's
// operation for this kind with roles and out-points exchanged. The concrete class
// defaults to the kind's class of the metric; the kernel's tests give a
// recording class in its place.

#include <ShapeKernel/Interface_Arc2D.h>
#include <ShapeKernel/Interface_ArcLocus2D.h>
#include <ShapeKernel/Interface_BufferCurve2D.h>
#include <ShapeKernel/Interface_MovingSpiral2D.h>
#include <ShapeKernel/Interface_PolyLine2D.h>
#include <ShapeKernel/Interface_RhumbLine2D.h>
#include <ShapeKernel/Interface_SegLocus2D.h>
#include <ShapeKernel/Interface_Segment2D.h>
#include <ShapeKernel/Interface_WindSpiral2D.h>

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcLocus2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/MovingSpiral2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/RhumbLine2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/WindSpiral2D.h>

// The kinds' operations return other kinds' classes, which must be complete
// where the adapters' virtual members are instantiated.
#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>

#include "Adapter_Curve2D.h"

namespace QRN {
namespace ShapeKernel {
namespace details {

// Maps a metric tag and a kind name to the concrete class, which the adapters use as their default
// Impl. The primary template is only declared, so a tag without a specialization fails to compile
// instead of picking a wrong class.
template <class Metric>
struct CurveClasses;
// For Arc this expands to "using Arc = ArcEuclidean2D;". The alias has the bare kind name, so the
// adapter macro can write CurveClasses<Metric>::K with the same K it pastes into class names.
#define SK_CURVE_CLASS_E(K) using K = K##Euclidean2D;
#define SK_CURVE_CLASS_L(K) using K = K##Ellipsoidic2D;
// For this tag an adapter holds a Euclidean object, so isEuclidean() hands out its address and
// isEllipsoidic() gives null. The adapters choose with if constexpr because the unused branch
// would return a pointer to the wrong class and must not be instantiated.
template <>
struct CurveClasses<Euclidean>
{
  // Expands to one alias per kind in the list, so a new kind needs a class in both metrics before
  // this header compiles.
  SK_CURVE_KINDS(SK_CURVE_CLASS_E)
};
// The ellipsoidic counterpart must offer the same alias names, because the adapter template looks
// them up without knowing which metric it has.
template <>
struct CurveClasses<Ellipsoidic>
{
  SK_CURVE_KINDS(SK_CURVE_CLASS_L)
};
#undef SK_CURVE_CLASS_E
#undef SK_CURVE_CLASS_L

}  // namespace details

// Generates one forwarding member from an entry of an operation list. The entry brings params and
// args with their own parentheses, so a whole parameter list travels as one macro argument and
// "concrete args" becomes a call. The member name seen through the interface and the one called on
// the held object are separate, so they may differ. The use of this-> is required: m_impl sits in
// a base that depends on the template parameters, where a plain name would not be found.
#define SK_ADAPT_KIND_OP(R, name, concrete, params, args)  \
  R name params const override                             \
  {                                                        \
    return details::wrapAs<R>(this->m_impl.concrete args); \
  }

// Hooks for the members a kind adapter computes itself.
#define SK_NO_ADAPTER_EXTRA(K)

// The two-curve members make the second call of the dispatch, and the out-points need care. For
// arc.nearestPoint(seg, q), seg.nearestPointArc(arc, t) returns the point on seg, which goes to q,
// while t, filled in for the arc, is returned. Likewise arc.projectCurve(seg, p, q) calls
// seg.projectOnArc, and projectOnCurve calls projectArc: the returned pair goes to p and q, and t1
// and t2 form the result. In equals the cast names the kind interface so that the operator==
// overload for this kind is chosen.
#define SK_DEFINE_KIND_ADAPTER(K, EXTRA)                                                                       \
  template <class Metric, class Impl = typename details::CurveClasses<Metric>::K>                              \
  class Adapter_##K##2D final : public Interface_##K##2D, public Adapter_Curve2D<Metric, Impl>{                \
    public : explicit Adapter_##K##2D(const Impl& impl) : Adapter_Curve2D<Metric, Impl>(impl){}                \
    explicit Adapter_##K##2D(Impl&& impl) : Adapter_Curve2D<Metric, Impl>(std::move(impl)){}                   \
                                                                                                               \
    SK_KIND_OPS_##K(SK_ADAPT_KIND_OP, SK_ADAPT_KIND_OP)                                                        \
                                                                                                               \
      const K##Euclidean2D *                                                                                   \
    isEuclidean() const override{if constexpr (details::MetricTraits<Metric>::euclidean) return &this->m_impl; \
  else return nullptr;                                                                                         \
  }                                                                                                            \
  const K##Ellipsoidic2D* isEllipsoidic() const override                                                       \
  {                                                                                                            \
    if constexpr (details::MetricTraits<Metric>::euclidean)                                                    \
      return nullptr;                                                                                          \
    else                                                                                                       \
      return &this->m_impl;                                                                                    \
  }                                                                                                            \
  const Interface_##K##2D * is##K() const override                                                             \
  {                                                                                                            \
    return this;                                                                                               \
  }                                                                                                            \
                                                                                                               \
  Point2D nearestPoint(const Interface_Curve2D& other, Point2D& q) const override                              \
  {                                                                                                            \
    Point2D t;                                                                                                 \
    q = other.nearestPoint##K(*this, t);                                                                       \
    return t;                                                                                                  \
  }                                                                                                            \
  std::vector<Point2D> intersect(const Interface_Curve2D& other, bool flag) const override                     \
  {                                                                                                            \
    return other.intersect##K(*this, flag);                                                                    \
  }                                                                                                            \
  PointPair2D projectCurve(const Interface_Curve2D& other, Point2D& p, Point2D& q) const override              \
  {                                                                                                            \
    Point2D t1;                                                                                                \
    Point2D t2;                                                                                                \
    const PointPair2D mine = other.projectOn##K(*this, t1, t2);                                                \
    p = mine.first;                                                                                            \
    q = mine.second;                                                                                           \
    return PointPair2D(t1, t2);                                                                                \
  }                                                                                                            \
  PointPair2D projectOnCurve(const Interface_Curve2D& other, Point2D& p, Point2D& q) const override            \
  {                                                                                                            \
    Point2D t1;                                                                                                \
    Point2D t2;                                                                                                \
    const PointPair2D mine = other.project##K(*this, t1, t2);                                                  \
    p = mine.first;                                                                                            \
    q = mine.second;                                                                                           \
    return PointPair2D(t1, t2);                                                                                \
  }                                                                                                            \
  bool equals(const Interface_Curve2D& other) const override                                                   \
  {                                                                                                            \
    return other == static_cast<const Interface_##K##2D &>(*this);                                             \
  }                                                                                                            \
  EXTRA(K)                                                                                                     \
  }                                                                                                            \
  ;

// The planar segment and rhumb-line adapters compute their middle point,
// evaluation and tangent at a point from the held end points.
#define SK_SEGMENT_ADAPTER_EXTRA(K)                                                            \
  Point2D midPoint() const override                                                            \
  {                                                                                            \
    if constexpr (details::MetricTraits<Metric>::euclidean) {                                  \
      const QRNReal2D a = this->m_impl.startPoint().coord();                                   \
      const QRNReal2D b = this->m_impl.endPoint().coord();                                     \
      return Point2D(PointEuclidean2D((a.x + b.x) * 0.5, (a.y + b.y) * 0.5));                  \
    } else {                                                                                   \
      return Point2D(this->m_impl.evaluateAt(0.5));                                            \
    }                                                                                          \
  }                                                                                            \
  Point2D evaluateAt(double t) const override                                                  \
  {                                                                                            \
    if constexpr (details::MetricTraits<Metric>::euclidean) {                                  \
      const QRNReal2D a = this->m_impl.startPoint().coord();                                   \
      const QRNReal2D b = this->m_impl.endPoint().coord();                                     \
      return Point2D(PointEuclidean2D(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)));          \
    } else {                                                                                   \
      return Point2D(this->m_impl.evaluateAt(t));                                              \
    }                                                                                          \
  }                                                                                            \
  Line2D tangent(const Point2D& a) const override                                              \
  {                                                                                            \
    if constexpr (details::MetricTraits<Metric>::euclidean) {                                  \
      double t = 0.0;                                                                          \
      const PointEuclidean2D p = this->m_impl.projectPoint(details::conv<Metric>(a), t);       \
      const QRNReal2D d = this->m_impl.endPoint().coord() - this->m_impl.startPoint().coord(); \
      return Line2D(LineEuclidean2D(p, PointEuclidean2D(p.coord() + d)));                      \
    } else {                                                                                   \
      return Line2D(this->m_impl.tangent(details::conv<Metric>(a)));                           \
    }                                                                                          \
  }                                                                                            \
  Line2D tangent(const double& t) const override                                               \
  {                                                                                            \
    return Line2D(this->m_impl.tangent(t));                                                    \
  }

// The spiral adapters take their fixed-parameter points from the evaluation; a
// spiral never lies on a line, whose conversion only checks the metric.
#define SK_SPIRAL_ADAPTER_EXTRA(K)                                     \
  Point2D startPoint() const override                                  \
  {                                                                    \
    return details::wrapAs<Point2D>(this->m_impl.evaluateAt(0.0));     \
  }                                                                    \
  Point2D midPoint() const override                                    \
  {                                                                    \
    return details::wrapAs<Point2D>(this->m_impl.evaluateAt(0.5));     \
  }                                                                    \
  Point2D endPoint() const override                                    \
  {                                                                    \
    return details::wrapAs<Point2D>(this->m_impl.evaluateAt(1.0));     \
  }                                                                    \
  bool isLyingOn(const Line2D& line) const override                    \
  {                                                                    \
    static_cast<void>(details::conv<Metric>(line));                    \
    return false;                                                      \
  }

// The operation lists are expanded below, inside the adapter templates, so Metric here means the
// template parameter of the class being generated. The macro has to be defined before the first
// expansion and stay until the last one. It is removed right after them, because a one-letter
// macro left in a header would rewrite unrelated code in the files that include it.
#define C(x) details::conv<Metric>(x)
// Segment and RhumbLine get the extra that interpolates between the end points in the Euclidean
// case: with ends (0,0) and (8,4), evaluateAt(0.25) gives (2,1) and midPoint() gives (4,2). Their
// tangent at a point first projects that point on the curve, then adds end minus start to get the
// line's second point; ends (1,1) and (4,5) give the offset (3,4). In the ellipsoidic case the
// held object answers instead. Both spirals get the extra that evaluates at 0, 0.5 and 1 for
// start, middle and end.
SK_DEFINE_KIND_ADAPTER(Arc, SK_NO_ADAPTER_EXTRA)
SK_DEFINE_KIND_ADAPTER(Segment, SK_SEGMENT_ADAPTER_EXTRA)
SK_DEFINE_KIND_ADAPTER(WindSpiral, SK_SPIRAL_ADAPTER_EXTRA)
SK_DEFINE_KIND_ADAPTER(SegLocus, SK_NO_ADAPTER_EXTRA)
SK_DEFINE_KIND_ADAPTER(ArcLocus, SK_NO_ADAPTER_EXTRA)
SK_DEFINE_KIND_ADAPTER(MovingSpiral, SK_SPIRAL_ADAPTER_EXTRA)
SK_DEFINE_KIND_ADAPTER(PolyLine, SK_NO_ADAPTER_EXTRA)
SK_DEFINE_KIND_ADAPTER(RhumbLine, SK_SEGMENT_ADAPTER_EXTRA)
SK_DEFINE_KIND_ADAPTER(BufferCurve, SK_NO_ADAPTER_EXTRA)
#undef C

// The null curve: every operation throws InvalidGeometry "Invalid geometric
// object"; the kind queries answer null. One process-wide instance.
class Invalid_Curve2D : public virtual Interface_Curve2D
{
public:
  // Callers share this object by reference and must not delete it. Its operations are const and
  // the class declares no data members, so one user cannot leave anything behind for another.
  static const Invalid_Curve2D& instance();

// Takes the same five parameters as SK_ADAPT_KIND_OP, so the same lists can generate throwing
// members; concrete and args are simply not used. The body has no return statement even when R is
// not void, which is valid only because throwInvalidGeometry does not come back.
#define SK_INVALID_OP(R, name, concrete, params, args) \
  R name params const override                         \
  {                                                    \
    details::throwInvalidGeometry();                   \
  }
// These five members are the receiving end of the dispatch, so a null curve also throws as the
// right-hand operand: arc.intersect(null, flag) calls null.intersectArc(arc, flag), which ends
// here. Without them the class would stay abstract for each kind left out. Even the comparison
// throws, so a null curve is never reported as merely different.
#define SK_INVALID_PER_KIND(K)                                                           \
  Point2D nearestPoint##K(const Interface_##K##2D &, Point2D&) const override            \
  {                                                                                      \
    details::throwInvalidGeometry();                                                     \
  }                                                                                      \
  PointPair2D project##K(const Interface_##K##2D &, Point2D&, Point2D&) const override   \
  {                                                                                      \
    details::throwInvalidGeometry();                                                     \
  }                                                                                      \
  PointPair2D projectOn##K(const Interface_##K##2D &, Point2D&, Point2D&) const override \
  {                                                                                      \
    details::throwInvalidGeometry();                                                     \
  }                                                                                      \
  std::vector<Point2D> intersect##K(const Interface_##K##2D &, bool) const override      \
  {                                                                                      \
    details::throwInvalidGeometry();                                                     \
  }                                                                                      \
  bool operator==(const Interface_##K##2D &) const override                              \
  {                                                                                      \
    details::throwInvalidGeometry();                                                     \
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // The lists take two generator macros, and the null class passes the same one for both because
  // its members behave alike. The parameter names come from the lists and stay unused in these
  // bodies, hence the suppressed warning around this block.
  SK_CURVE_PLAIN_OPS(SK_INVALID_OP, SK_INVALID_OP)
  SK_CURVE_KINDS(SK_INVALID_PER_KIND)
  Point2D nearestPoint(const Interface_Curve2D&, Point2D&) const override
  {
    // Throws without asking the other curve, so the result does not depend on its kind. Nothing is
    // written first, which leaves the caller's out-point as it was.
    details::throwInvalidGeometry();
  }
  // The flag is not even named: passing false does not hold back this exception, so a caller that
  // wants an empty result for a null curve has to test for it beforehand.
  std::vector<Point2D> intersect(const Interface_Curve2D&, bool) const override
  {
    details::throwInvalidGeometry();
  }
  PointPair2D projectCurve(const Interface_Curve2D&, Point2D&, Point2D&) const override
  {
    // The throw comes before either out-point is touched; callers must not read p and q as results
    // after catching it.
    details::throwInvalidGeometry();
  }
  PointPair2D projectOnCurve(const Interface_Curve2D&, Point2D&, Point2D&) const override
  {
    details::throwInvalidGeometry();
  }
  // A shape is not one of the curve kinds, so neither the per-kind macro nor the dispatch covers
  // this member and it is written out by hand.
  PointPair2D projectShape(const IShape2D&, Point2D&, Point2D&) const override
  {
    details::throwInvalidGeometry();
  }
  // Comparing a null curve with itself or with another null curve throws as well, rather than
  // answering true.
  bool equals(const Interface_Curve2D&) const override
  {
    details::throwInvalidGeometry();
  }
#pragma GCC diagnostic pop
#undef SK_INVALID_PER_KIND

protected:
  // Protected rather than private, because the null classes of the kinds derive from this one and
  // need to construct it as their base.
  Invalid_Curve2D() = default;
};

// The null object of a kind: its kind operations throw InvalidGeometry, its
// metric queries answer null, its kind query answers itself.
#define SK_DEFINE_INVALID_KIND(K)                                                                    \
  class Invalid_##K##2D final : public Interface_##K##2D, public Invalid_Curve2D                     \
  {                                                                                                  \
  public:                                                                                            \
    static const Invalid_##K##2D & instance();                                                       \
    SK_KIND_OPS_##K(SK_INVALID_OP, SK_INVALID_OP) const K##Euclidean2D* isEuclidean() const override \
    {                                                                                                \
      return nullptr;                                                                                \
    }                                                                                                \
    const K##Ellipsoidic2D* isEllipsoidic() const override                                           \
    {                                                                                                \
      return nullptr;                                                                                \
    }                                                                                                \
    const Interface_##K##2D * is##K() const override                                                 \
    {                                                                                                \
      return this;                                                                                   \
    }                                                                                                \
                                                                                                     \
  private:                                                                                           \
    Invalid_##K##2D() = default;                                                                     \
  };
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
// Creates Invalid_Arc2D and its siblings. Each takes the general operations from Invalid_Curve2D
// and adds only what its kind needs. Interface_Curve2D is a virtual base there, so a class that
// also reaches it virtually through its kind interface holds a single one, and the inherited
// overrides serve both paths. A non-null answer from isArc() therefore does not mean there is an
// arc to use: both metric queries still give null. The private constructors leave instance() as
// the way to obtain an object, and SK_INVALID_OP must stay defined up to this point.
SK_CURVE_KINDS(SK_DEFINE_INVALID_KIND)
#pragma GCC diagnostic pop
#undef SK_DEFINE_INVALID_KIND
#undef SK_INVALID_OP

}  // namespace ShapeKernel
}  // namespace QRN
