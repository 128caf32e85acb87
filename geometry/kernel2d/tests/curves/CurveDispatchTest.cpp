// Double dispatch between curves, over recording curves of all nine kinds built on
// the kind adapters; handle sharing and the null objects.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>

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

#include "KindAdapters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace QRN::ShapeKernel;
namespace X = QRN::EXCEPTION;

namespace dispatchtest {

// What the last recording callee saw.
struct Record
{
  // Begins with the base name of the entry, such as "nearestPoint" or "projectOn", and ends with a
  // kind, so one string shows both which operation was chosen and for which kind.
  std::string operation;
  // The tests number their recorders 1 and 2, so a value of 0 after a reset means that no recorder
  // has been reached.
  int callee = 0;
  // Makes note() throw once it has written the two fields above. Assigning a fresh Record() clears
  // this flag as well.
  bool throwing = false;
};
// One global for every recorder, written without a lock, so recording calls must stay on one
// thread. Tests assign a fresh Record() before they look at it, otherwise what an earlier call
// left behind could pass for the new answer.
Record record;
// Goes up in both constructors of a recorder and down in its destructor. The sharing test reads it
// to see when the one object behind several handles is destroyed.
std::atomic<int> liveRecorders{0};

// A concrete curve of kind Base that notes its per-kind calls and answers fixed
// points: its result and its out-points differ, so an exchange shows.
template <class Base, class Point>
struct Recorder : Base
{
  // The parameter hides the member of the same name: in id(id) the outer name is the member and
  // the inner one the argument.
  explicit Recorder(int id) : id(id) { ++liveRecorders; }
  // The copy must count too, because the makers below build a temporary recorder and hand it to an
  // adapter. Declaring this constructor also suppresses the implicit move, so moves come through
  // here. Without the increment the temporary's destructor would take away a count that the stored
  // copy still needs.
  Recorder(const Recorder& other) : Base(other), id(other.id) { ++liveRecorders; }
  ~Recorder() { --liveRecorders; }

  // Const because the adapters are held as pointers to const. What it changes is the global
  // record, not the curve.
  void note(const char* operation) const
  {
    record.operation = operation;
    record.callee = id;
    // The throw comes after the two assignments, so a refused call is still on record. The
    // operations below call note() before they touch their out-points, so a throwing callee never
    // writes its own numbers into them.
    if (record.throwing)
      throw X::NotImplemented(std::wstring(L"Recorder"));
  }

// Stamps out the four operations for one kind K. The partner is a template parameter without a
// name, so a partner of either metric's class will do and none of its data is read. Each point has
// numbers of its own: nearestPoint puts (11, 12) in q and returns (21, 22), so a result of (11,
// 12) at the handle shows that the two have changed places. intersect carries its flag in the y
// coordinate, 1 for true and 0 for false.
#define SK_RECORD_PER_KIND(K)                                                    \
  template <class Partner>                                                       \
  Point nearestPoint##K(const Partner&, Point& q) const                          \
  {                                                                              \
    note("nearestPoint" #K);                                                     \
    q = Point(11, 12);                                                           \
    return Point(21, 22);                                                        \
  }                                                                              \
  template <class Partner>                                                       \
  std::pair<Point, Point> project##K(const Partner&, Point& p, Point& q) const   \
  {                                                                              \
    note("project" #K);                                                          \
    p = Point(31, 32);                                                           \
    q = Point(33, 34);                                                           \
    return {Point(41, 42), Point(43, 44)};                                       \
  }                                                                              \
  template <class Partner>                                                       \
  std::pair<Point, Point> projectOn##K(const Partner&, Point& p, Point& q) const \
  {                                                                              \
    note("projectOn" #K);                                                        \
    p = Point(35, 36);                                                           \
    q = Point(37, 38);                                                           \
    return {Point(45, 46), Point(47, 48)};                                       \
  }                                                                              \
  template <class Partner>                                                       \
  std::vector<Point> intersect##K(const Partner&, bool flag) const               \
  {                                                                              \
    note("intersect" #K);                                                        \
    return {Point(51, flag ? 1 : 0)};                                            \
  }
  // One expansion per kind in the list gives each recorder the full set of operations, whatever
  // its own kind is. A kind added to the list is covered here without further edits.
  SK_CURVE_KINDS(SK_RECORD_PER_KIND)
#undef SK_RECORD_PER_KIND

  int id;
};

// Reached by the adapters' equality with each kind.
template <class Base, class Point, class Partner>
bool curvesEqual(const Recorder<Base, Point>& self, const Partner&)
{
  // The name is "equals" followed by the partner's class name, which goes on past the kind, so the
  // test compares just the front part of it.
  std::string name = "equals";
  // Narrows one character at a time, which keeps the text intact as long as class names are plain
  // ASCII.
  for (const wchar_t* c = Partner::className(); *c; ++c)
    name += static_cast<char>(*c);
  // The pointer is good only while the local string lives. That is enough, since note() copies the
  // text into the record's own string.
  self.note(name.c_str());
  return true;
}

template <class Metric>
using PointOf = typename details::MetricTraits<Metric>::Point;

// One line of the table that the tests walk: a kind and the way to build a recording curve of it.
struct KindRow
{
  // Made from the macro argument by #K, so it is a literal that outlives the table and is spelled
  // exactly as in the recorded operation names.
  const char* kind;
  // Takes the id for the record first, then true for the ellipsoidic metric or false for the
  // planar one.
  std::function<Curve2D(int, bool)> make;
};

// Defines a maker for kind K. The metric is a run-time flag here but a template argument of the
// adapter, hence the two branches. The recorder passed in is a temporary; when the maker returns,
// only the one inside the adapter is left, and the sharing test counts on exactly one live
// recorder per curve made.
#define SK_RECORDING_MAKER(K)                                                                             \
  Curve2D recording##K(int id, bool ellipsoidic)                                                          \
  {                                                                                                       \
    if (ellipsoidic)                                                                                      \
      return Curve2D(std::make_shared < const Adapter_##K##2D < Ellipsoidic, Recorder < K##Ellipsoidic2D, \
                     PointEllipsoidic2D >>> (Recorder<K##Ellipsoidic2D, PointEllipsoidic2D>(id)));        \
    return Curve2D(std::make_shared < const Adapter_##K##2D < Euclidean, Recorder < K##Euclidean2D,       \
                   PointEuclidean2D >>> (Recorder<K##Euclidean2D, PointEuclidean2D>(id)));                \
  }
// Expanded at namespace scope, this gives free functions such as recordingArc and
// recordingPolyLine. They have to stand before the table below, which takes them by name, and some
// tests call them directly.
SK_CURVE_KINDS(SK_RECORDING_MAKER)
#undef SK_RECORDING_MAKER

#define SK_KIND_ROW(K) KindRow{#K, recording##K},
const std::vector<KindRow> kinds = {SK_CURVE_KINDS(SK_KIND_ROW)};
#undef SK_KIND_ROW

QRNReal2D xy(const Point2D& p)
{
  return p.coord();
}

}  // namespace dispatchtest

using namespace dispatchtest;

namespace {

// True when f throws E or a type derived from it. EXPECT_THROW builds its jump labels from the
// line number, and a macro expansion has a single line number throughout, so several of them in
// one checking macro would clash; this function inside EXPECT_TRUE can be repeated there.
template <class E, class F>
bool throwsAs(F f)
{
  try {
    f();
  } catch (const E&) {
    return true;
  } catch (...) {
    // Another exception is swallowed and reported as false, so the caller's EXPECT_TRUE fails
    // while the remaining kinds are still checked.
    return false;
  }
  // Reached when f returned normally, which counts as a failure just like the wrong exception.
  return false;
}

// Compares exactly, without a tolerance. The expected values are small whole numbers, which a
// double holds exactly, and they stay within 180 of longitude and 90 of latitude, so the same
// numbers serve both metrics.
void expectAt(const Point2D& p, double x, double y)
{
  EXPECT_EQ(p.coord().x, x);
  EXPECT_EQ(p.coord().y, y);
}

}  // namespace

TEST(CurveDispatch, EveryEntryReachesThePartnersOperationForThisKindWithRolesExchanged)
{
  for (bool ellipsoidic : {false, true}) {
    // The row has to be taken by reference, because its address gives its index in the table. The
    // partner is found four rows further on, wrapping at the end: with nine kinds row 0 meets row
    // 4 and row 7 meets row 2, and no row meets itself.
    for (const KindRow& row : kinds) {
      SCOPED_TRACE(std::string(row.kind) + (ellipsoidic ? " ellipsoidic" : " planar"));
      const std::string kind = row.kind;
      // This curve gets id 1 and the partner id 2, so a recorded callee of 2 proves that the work
      // was done by the partner.
      const Curve2D self = row.make(1, ellipsoidic);
      // The partner is of another kind: the block is chosen by this curve's kind.
      const Curve2D other = kinds[(&row - kinds.data() + 4) % kinds.size()].make(2, ellipsoidic);
      // Clears what the previous row left, whose callee was also 2.
      record = Record();

      Point2D q;
      const Point2D p = self.nearestPoint(other, q);
      EXPECT_EQ(record.operation, "nearestPoint" + kind);
      EXPECT_EQ(record.callee, 2);
      // The partner returned (21, 22) and wrote (11, 12) to its out-point. Seen from this curve
      // the two are swapped: the result is the partner's out-point, and q is what the partner
      // returned.
      expectAt(p, 11, 12);
      expectAt(q, 21, 22);

      // The flag has to arrive unchanged for the y of the crossing to be 1. Crossings belong to
      // both curves, so there is nothing to exchange in this case.
      const std::vector<Point2D> crossings = self.intersect(other, true);
      EXPECT_EQ(record.operation, "intersect" + kind);
      // Stops the test on a wrong count, because the next line indexes the vector.
      ASSERT_EQ(crossings.size(), 1u);
      expectAt(crossings[0], 51, 1);

      Point2D a;
      Point2D b;
      // With the roles turned round, projecting this curve on the other becomes projectOn for the
      // partner. Its out-points (35, 36) and (37, 38) come back as the pair, and its returned pair
      // lands in a and b.
      PointPair2D pair = self.projectCurve(other, a, b);
      EXPECT_EQ(record.operation, "projectOn" + kind);
      expectAt(pair.first, 35, 36);
      expectAt(pair.second, 37, 38);
      expectAt(a, 45, 46);
      expectAt(b, 47, 48);

      // The mirror case: projectOnCurve reaches the partner's project operation. The same a and b
      // are used again, so the values of the call before must be overwritten.
      pair = self.projectOnCurve(other, a, b);
      EXPECT_EQ(record.operation, "project" + kind);
      expectAt(pair.first, 31, 32);
      expectAt(pair.second, 33, 34);
      expectAt(a, 41, 42);
      expectAt(b, 43, 44);

      EXPECT_TRUE(self.equals(other));
      // Six is the length of "equals". For the kind Segment the first 13 characters are compared,
      // and the rest of the class name, which depends on the metric, is left out.
      EXPECT_EQ(record.operation.substr(0, 6 + kind.size()), "equals" + kind);
      EXPECT_EQ(record.callee, 2);
    }
  }
}

TEST(CurveDispatch, OutPointsHoldTheBridgedValueWhenTheCalleeThrows)
{
  const Curve2D callee = recordingPolyLine(2, false);
  record = Record();
  // Stays set in the global record, so it has to be cleared again before another test expects a
  // recorder to answer.
  record.throwing = true;
// Calls the implementation directly instead of going through the handles, so the recorder with id
// 2 is the receiver and no roles are exchanged. The out-points start at (7, 7) and must read (0,
// 0) afterwards: the callee threw before writing, so the zeros come from the layer between the
// general point and the metric's own point. The partner must outlive the reference taken to its
// interface.
#define SK_CHECK_BRIDGE(K)                                                                                \
  {                                                                                                       \
    const Curve2D partner = recording##K(1, false);                                                       \
    const Interface_##K##2D & face = *partner.implementation()->is##K();                                  \
    Point2D q(PointEuclidean2D(7, 7));                                                                    \
    EXPECT_TRUE(throwsAs<X::NotImplemented>([&] { callee.implementation()->nearestPoint##K(face, q); })); \
    expectAt(q, 0, 0);                                                                                    \
    Point2D a(PointEuclidean2D(7, 7));                                                                    \
    Point2D b(PointEuclidean2D(7, 7));                                                                    \
    EXPECT_TRUE(throwsAs<X::NotImplemented>([&] { callee.implementation()->project##K(face, a, b); }));   \
    expectAt(a, 0, 0);                                                                                    \
    expectAt(b, 0, 0);                                                                                    \
    EXPECT_TRUE(throwsAs<X::NotImplemented>([&] { callee.implementation()->projectOn##K(face, a, b); })); \
    EXPECT_TRUE(a.isEuclidean());                                                                         \
  }
  SK_CURVE_KINDS(SK_CHECK_BRIDGE)
#undef SK_CHECK_BRIDGE
  record.throwing = false;
}

// Two kinds of refusal are told apart: curves of different metrics give IncompatibleGeometry, a
// curve without an object gives InvalidGeometry.
TEST(CurveDispatch, MixedMetricsAndNullPartnersAreRefusedBeforeTheCallee)
{
  for (const KindRow& row : kinds) {
    SCOPED_TRACE(row.kind);
    const Curve2D planar = row.make(1, false);
    const Curve2D ellipsoidal = kinds[0].make(2, true);
    record = Record();
    Point2D q;
    Point2D a;
    Point2D b;
    EXPECT_THROW(planar.nearestPoint(ellipsoidal, q), X::IncompatibleGeometry);
    EXPECT_THROW(planar.intersect(ellipsoidal, false), X::IncompatibleGeometry);
    EXPECT_THROW(planar.projectCurve(ellipsoidal, a, b), X::IncompatibleGeometry);
    EXPECT_THROW(planar.projectOnCurve(ellipsoidal, a, b), X::IncompatibleGeometry);
    EXPECT_THROW(planar.equals(ellipsoidal), X::IncompatibleGeometry);
    // The ids in play are 1 and 2, so 0 shows that none of the five refused calls got as far as a
    // recorder.
    EXPECT_EQ(record.callee, 0);

    // The default curve on either side.
    EXPECT_THROW(Curve2D().nearestPoint(planar, q), X::InvalidGeometry);
    // A default curve has no metric either, yet the error is the one for a missing object and not
    // the one for a mismatch.
    EXPECT_THROW(planar.nearestPoint(Curve2D(), q), X::InvalidGeometry);
    EXPECT_THROW(planar.intersect(Curve2D(), false), X::InvalidGeometry);
    EXPECT_THROW(Curve2D().projectCurve(planar, a, b), X::InvalidGeometry);
    EXPECT_THROW(planar.projectOnCurve(Curve2D(), a, b), X::InvalidGeometry);
    EXPECT_THROW(Curve2D().equals(planar), X::InvalidGeometry);
  }
  // A partner over a kind's null object answers null to both unwraps.
  const Curve2D callee = recordingArc(2, false);
// A default handle of a kind still has an implementation that can be dereferenced and passed as
// that kind. What it lacks is a curve in either metric, so the refusal is IncompatibleGeometry,
// unlike that of a default Curve2D above.
#define SK_CHECK_NULL_PARTNER(K)                                                                                     \
  {                                                                                                                  \
    const K##2D nullKind;                                                                                            \
    Point2D q;                                                                                                       \
    Point2D a;                                                                                                       \
    Point2D b;                                                                                                       \
    EXPECT_TRUE(throwsAs<X::IncompatibleGeometry>(                                                                   \
      [&] { callee.implementation()->nearestPoint##K(*nullKind.implementation(), q); }));                            \
    EXPECT_TRUE(throwsAs<X::IncompatibleGeometry>(                                                                   \
      [&] { callee.implementation()->project##K(*nullKind.implementation(), a, b); }));                              \
    EXPECT_TRUE(throwsAs<X::IncompatibleGeometry>(                                                                   \
      [&] { callee.implementation()->projectOn##K(*nullKind.implementation(), a, b); }));                            \
    EXPECT_TRUE(throwsAs<X::IncompatibleGeometry>(                                                                   \
      [&] { callee.implementation()->intersect##K(*nullKind.implementation(), true); }));                            \
    EXPECT_TRUE(throwsAs<X::IncompatibleGeometry>([&] { *callee.implementation() == *nullKind.implementation(); })); \
  }
  // Reset once for all kinds, so the check after the expansions covers every refused call
  // together.
  record = Record();
  SK_CURVE_KINDS(SK_CHECK_NULL_PARTNER)
#undef SK_CHECK_NULL_PARTNER
  EXPECT_EQ(record.callee, 0);
}

TEST(CurveHandle, KindTestsConversionsAndMetricsAskTheObject)
{
  for (bool ellipsoidic : {false, true}) {
    for (const KindRow& row : kinds) {
      SCOPED_TRACE(row.kind);
      const Curve2D c = row.make(1, ellipsoidic);
      const std::string kind = row.kind;
      // The nine answers are compared with the row's name, so each row demands one true and eight
      // false.
      EXPECT_EQ(c.isSegment(), kind == "Segment");
      EXPECT_EQ(c.isArc(), kind == "Arc");
      EXPECT_EQ(c.isWindSpiral(), kind == "WindSpiral");
      EXPECT_EQ(c.isSegLocus(), kind == "SegLocus");
      EXPECT_EQ(c.isArcLocus(), kind == "ArcLocus");
      EXPECT_EQ(c.isMovingSpiral(), kind == "MovingSpiral");
      EXPECT_EQ(c.isPolyLine(), kind == "PolyLine");
      EXPECT_EQ(c.isRhumbLine(), kind == "RhumbLine");
      EXPECT_EQ(c.isBufferCurve(), kind == "BufferCurve");
      EXPECT_EQ(c.isEuclidean(), !ellipsoidic);
      EXPECT_EQ(c.isEllipsoidic(), ellipsoidic);
      EXPECT_TRUE(c.isValid());
      if (kind == "Segment") {
        const Segment2D s = c.toSegment();
        EXPECT_EQ(s.isEuclidean(), !ellipsoidic);
        // The curve and the segment made from it hold the same object, hence two owners. A
        // conversion that copied the curve would leave the count at 1.
        EXPECT_EQ(c.implementation().use_count(), 2);
        EXPECT_THROW(c.toArc(), X::IncompatibleGeometry);
      } else {
        EXPECT_THROW(c.toSegment(), X::IncompatibleGeometry);
      }
    }
  }
}

TEST(CurveHandle, NullHandlesAreInvalidAndThrowOnUse)
{
  const Curve2D none;
  EXPECT_FALSE(none.isValid());
  EXPECT_FALSE(none.isEuclidean());
  EXPECT_FALSE(none.isEllipsoidic());
  EXPECT_FALSE(none.isSegment());
  EXPECT_FALSE(none.isBufferCurve());
  // Conversions ask for a kind and report a mismatch, whereas operations such as length need an
  // object and report an invalid one.
  EXPECT_THROW(none.toSegment(), X::IncompatibleGeometry);
  EXPECT_THROW(none.length(), X::InvalidGeometry);
  // Two default curves do not count as equal; the comparison is refused before any answer.
  EXPECT_THROW(none.equals(Curve2D()), X::InvalidGeometry);

  // Over a kind's null object: of that kind, yet of no metric, so not valid.
  const Curve2D nullSegment{Segment2D()};
  EXPECT_TRUE(nullSegment.isSegment());
  EXPECT_FALSE(nullSegment.isEuclidean());
  EXPECT_FALSE(nullSegment.isEllipsoidic());
  EXPECT_FALSE(nullSegment.isValid());
  EXPECT_THROW(nullSegment.length(), X::InvalidGeometry);
  // The conversion to a segment succeeds, since the kind is right. It is toEuclidean that refuses.
  EXPECT_THROW(nullSegment.toSegment().toEuclidean(), X::IncompatibleGeometry);
  EXPECT_THROW(Segment2D().inverse(), X::InvalidGeometry);
  EXPECT_FALSE(Segment2D().isValid());
  EXPECT_FALSE(Arc2D().isValid());
}

TEST(CurveHandle, CopiesShareOneObjectAndTheLastOneDestroysIt)
{
  // Counts are compared with this starting value, so recorders that may live elsewhere do not
  // matter.
  const int before = liveRecorders.load();
  {
    Curve2D c = recordingSegment(1, false);
    EXPECT_EQ(liveRecorders.load(), before + 1);
    Curve2D copy = c;
    Curve2D assigned;
    assigned = copy;
    // Three owners: c, the copy constructed from it and the one assigned.
    EXPECT_EQ(c.implementation().use_count(), 3);
    EXPECT_TRUE(c.equals(assigned));  // same object: no pairwise equality reached
    {
      std::vector<std::thread> threads;
      for (int t = 0; t < 6; ++t)
        threads.emplace_back([&c] {
          // Each round adds three owners, by copying, by converting to a segment and by converting
          // back, and drops them again. Six threads do this 20000 times on one object, so an
          // update lost from the count would show afterwards.
          for (int i = 0; i < 20000; ++i) {
            Curve2D local = c;
            Segment2D kind = local.toSegment();
            Curve2D back(kind);
          }
        });
      // The threads use c by reference, and destroying a std::thread that has not been joined ends
      // the program, so they are joined before the vector goes.
      for (std::thread& th : threads)
        th.join();
    }
    EXPECT_EQ(c.implementation().use_count(), 3);
    copy = Curve2D();
    assigned = Curve2D();
    // Two of the three owners are gone, and c alone keeps the recorder alive until the block ends.
    EXPECT_EQ(liveRecorders.load(), before + 1);
  }
  EXPECT_EQ(liveRecorders.load(), before);
}

TEST(CurveHandle, PlaceholderKindsNameTheirClassAndOperation)
{
  try {
    // Even a default spiral has an implementation that answers here, with NotImplemented and not
    // with the error for an invalid curve.
    Curve2D(WindSpiralEllipsoidic2D()).bufferize(1.0);
    FAIL();
  } catch (const X::NotImplemented& e) {
    EXPECT_STREQ(e.what(), "WindSpiralEllipsoidic2D::bufferize");
  }
  try {
    Point2D onArc;
    // The first dispatch goes to the partner, the arc. The message nevertheless names the spiral's
    // own operation for arcs, so the pair has been handed back to the spiral.
    Curve2D(WindSpiralEuclidean2D()).nearestPoint(Curve2D(ArcEuclidean2D()), onArc);
    FAIL();
  } catch (const X::NotImplemented& e) {
    EXPECT_STREQ(e.what(), "WindSpiralEuclidean2D::nearestPointArc");
  }
}
