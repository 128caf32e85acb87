// The geometric object base: construction, the interface through every base,
// the lifecycle rules with a counting display object, and the HTML manipulator.
#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNGeometricalObject.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Raises the test's counter when built and lowers it when destroyed, so a display object that is
// never freed leaves the counter above its starting value.
struct CountedDisplay : QRNDisplayData
{
  explicit CountedDisplay(int& alive) : count(alive) { ++count; }
  ~CountedDisplay() override { --count; }
  // A reference to the test's own variable, which has to outlive every display object counting on
  // it.
  int& count;
};

// The smallest concrete geometric object: the base rules are all it has.
struct Probe : QRNGeometricalObject
{
  explicit Probe(QRNSkinParameters* p) : QRNGeometricalObject(p) {}
  Probe(QRNSkinParameters* p, Type t) : QRNGeometricalObject(p, t) {}
  Probe(QRNSkinParameters* p, QRNObject::Type t) : QRNGeometricalObject(p, t) {}
  Probe* copy() const override { return new Probe(*this); }
  bool saveGeometry(std::FILE*) const override { return true; }
  // A fixed, uneven box, so that a copied box can be recognised by its corner (1, 2, 3).
  void computeBoundingBox() override { boundingBox = QRNBox(QRNReal3D(0, 0, 0), QRNReal3D(1, 2, 3)); }

  void paint(const QRNReal3D& c)
  {
    // The object owns its colour on the heap, so the old one goes before the new one is stored.
    // The argument must not refer to the current colour, which is already gone when c is read.
    delete color;
    color = new QRNReal3D(c);
  }
  void show(QRNDisplayData* d)
  {
    // Takes ownership of d and frees the display data held before.
    delete displayData;
    displayData = d;
  }
  // Hands out the pointer itself: tests can tell an unset colour from a black one and see whether
  // two objects share one.
  const QRNReal3D* colour() const { return color; }
  bool hasDisplayData() const { return displayData != nullptr; }
  void select() { selected = true; }
  void hide() { visible = false; }
};

std::string text(Probe& p, const char* name)
{
  char buffer[32] = {};
  return p.getAttributes().getAttribute(name, buffer, sizeof buffer) ? buffer : "<none>";
}

TEST(GeometricalObjectTest, ConstructorsGiveTheEmptyStartingState)
{
  QRNSkinParameters record;
  // The empty box is inside out, with min at the largest double and max at its negative, so the
  // first point added to it sets both corners.
  const double big = std::numeric_limits<double>::max();
  struct Case
  {
    const char* name;
    std::function<Probe*()> make;
    std::int32_t type;
  };
  // One case for each constructor, with the type code it must yield; the record-only form falls
  // back to the general geometry code.
  const std::vector<Case> cases = {
      {"record only", [&] { return new Probe(&record); }, 100000000},
      {"geometry type", [&] { return new Probe(&record, QRNGeometricalObject::TORUS); }, 100000024},
      {"any kind code", [&] { return new Probe(&record, static_cast<QRNObject::Type>(200000003)); }, 200000003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe* p = c.make();
    EXPECT_EQ(p->getType(), c.type);
    EXPECT_EQ(p->getLongTag(), 0);
    EXPECT_FALSE(p->getAttributes().hasAttribute("k"));
    // With no colour stored, getColor answers black while the pointer stays null.
    EXPECT_EQ(p->getColor(), QRNReal3D(0, 0, 0));
    EXPECT_EQ(p->colour(), nullptr);
    EXPECT_FALSE(p->hasDisplayData());
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(p->isSelected());
    EXPECT_EQ(p->getParameters(), &record);
    EXPECT_EQ(p->getBoundingBox().min, QRNReal3D(big, big, big));
    EXPECT_EQ(p->getBoundingBox().max, QRNReal3D(-big, -big, -big));
    EXPECT_TRUE(p->buildNURBSRep());
    // The base class has nothing to report, so the stream must stay empty.
    std::ostringstream out;
    p->getHTMLInfo(out);
    EXPECT_EQ(out.str(), "");
    // Deleting through the interface works only with a virtual destructor there.
    delete static_cast<QRN::CompGeom::Utility::Object*>(p);
  }
  // The fixed codes at both ends of the table.
  EXPECT_EQ(QRNGeometricalObject::GEOMETRICAL_OBJECT, 100000000);
  EXPECT_EQ(QRNGeometricalObject::SEGMENT, 100000001);
  EXPECT_EQ(QRNGeometricalObject::OLYGON, 100000007);
  EXPECT_EQ(QRNGeometricalObject::COMPLEX_SHAPE, 100000016);
  EXPECT_EQ(QRNGeometricalObject::COMPLEX_SOLID, 100000025);
}

TEST(GeometricalObjectTest, EveryBaseAnswersAlikeAndTheRecordIsShared)
{
  QRNSkinParameters record;
  Probe probe(&record, QRNGeometricalObject::DISK);
  QRN::CompGeom::Utility::Object* asInterface = &probe;
  QRNObject* asObject = &probe;
  QRNPaintSetting* asPaint = &probe;
  QRNGeometricalObject* asGeometry = &probe;
  // The tag goes in through one base and the attribute through another; reads through all four
  // pointers must then agree. A second copy of the interface inside the object would show up as a
  // different tag or address.
  asInterface->setLongTag(-5);
  asPaint->getAttributes().setAttribute("name", "rim");
  for (QRN::CompGeom::Utility::Object* o : {asInterface, static_cast<QRN::CompGeom::Utility::Object*>(asObject),
                                            static_cast<QRN::CompGeom::Utility::Object*>(asPaint),
                                            static_cast<QRN::CompGeom::Utility::Object*>(asGeometry)}) {
    EXPECT_EQ(o->getLongTag(), -5);
    EXPECT_EQ(o->getType(), 100000009);
    EXPECT_EQ(&o->getAttributes(), &asObject->getAttributes());
  }
  EXPECT_EQ(static_cast<void*>(asInterface), static_cast<void*>(static_cast<QRN::CompGeom::Utility::Object*>(asGeometry)));

  Probe other(&record);
  // Changed after both objects exist: they see 0.25 because they keep a pointer to the record and
  // not a copy of its values.
  record.tolerance = 0.25;
  EXPECT_EQ(probe.getParameters()->tolerance, 0.25);
  EXPECT_EQ(other.getParameters()->tolerance, 0.25);
}

TEST(GeometricalObjectTest, CopiesAndAssignmentsOwnWhatTheyHold)
{
  QRNSkinParameters record;
  int alive = 0;
  // Gives every piece of state a value other than its default, so a member forgotten by a copy
  // shows up. Each call raises alive by one, and the caller deletes the result.
  const auto dressed = [&] {
    auto* p = new Probe(&record, QRNGeometricalObject::SEGMENT);
    p->setLongTag(7);
    p->getAttributes().setAttribute("k", "v");
    p->paint(QRNReal3D(0.1, 0.2, 0.3));
    p->show(new CountedDisplay(alive));
    p->select();
    p->hide();
    p->computeBoundingBox();
    return p;
  };
  // Leaves display data out, since copies and assignments drop it while self assignment keeps it.
  // The caller checks that part.
  const auto expectLikeDressed = [](Probe& p) {
    EXPECT_EQ(p.getType(), 100000001);
    EXPECT_EQ(p.getLongTag(), 7);
    EXPECT_EQ(text(p, "k"), "v");
    EXPECT_EQ(p.getColor(), QRNReal3D(0.1, 0.2, 0.3));
    EXPECT_TRUE(p.isSelected());
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.getBoundingBox().max, QRNReal3D(1, 2, 3));
  };

  struct Case
  {
    const char* name;
    std::function<void()> run;
  };
  const std::vector<Case> cases = {
      {"copy construction",
       [&] {
         Probe* source = dressed();
         Probe* copy = source->copy();
         EXPECT_FALSE(copy->hasDisplayData());
         // Different addresses prove that the colour was duplicated; sharing it would free it
         // twice.
         EXPECT_NE(copy->colour(), source->colour());
         // The source is altered and then deleted before the copy is examined, so any state still
         // shared between them would surface in the comparison.
         source->getAttributes().setAttribute("k", "changed");
         source->paint(QRNReal3D(9, 9, 9));
         delete source;  // its display data and colour only
         EXPECT_EQ(alive, 0);
         expectLikeDressed(*copy);
         delete copy;
       }},
      {"copy destroyed first",
       [&] {
         Probe* source = dressed();
         delete source->copy();
         // Still 1: destroying the copy must not take the source's display data with it.
         EXPECT_EQ(alive, 1);
         expectLikeDressed(*source);
         delete source;
       }},
      {"assignment over a coloured object with display data",
       [&] {
         Probe* source = dressed();
         Probe target(&record);
         target.paint(QRNReal3D(5, 5, 5));
         // Now alive is 2, one display object for the source and one for the target.
         target.show(new CountedDisplay(alive));
         target.getAttributes().setAttribute("old", "x");
         target = *source;
         EXPECT_EQ(alive, 1);  // the target's display data went, the source's stayed
         EXPECT_FALSE(target.hasDisplayData());
         // Attributes are replaced as a whole and not merged, so the target's earlier entry is
         // gone.
         EXPECT_EQ(text(target, "old"), "<none>");
         // The target is compared after the source has died, which shows that it holds nothing
         // borrowed from it.
         delete source;
         expectLikeDressed(target);
       }},
      {"uncoloured assigned to coloured",
       [&] {
         Probe target(&record);
         target.paint(QRNReal3D(5, 5, 5));
         const Probe plain(&record);
         target = plain;
         // Assigning from an object without a colour must clear the old one, not leave it in
         // place.
         EXPECT_EQ(target.colour(), nullptr);
         EXPECT_EQ(target.getColor(), QRNReal3D(0, 0, 0));
       }},
      {"self assignment",
       [&] {
         Probe* p = dressed();
         Probe& same = *p;
         *p = same;
         expectLikeDressed(*p);
         // Ordinary assignment drops the target's display data; assigning an object to itself has
         // to leave it alone.
         EXPECT_TRUE(p->hasDisplayData());
         delete p;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
    // Each case must return to 0, which also lets the next one count on exact values such as 1.
    EXPECT_EQ(alive, 0);
  }
  // Destroying every object left the borrowed record as it was.
  EXPECT_EQ(record.tolerance, 0.001);
  record.tolerance = 0.5;
  EXPECT_EQ(record.maxNumTriPerPatch, 100000);
}

TEST(GeometricalObjectTest, HtmlTableSetsNotationAndDelimiters)
{
  std::ostringstream out;
  // Fixed notation with 12 digits is set first on purpose: the expected 0.333333 and 1e-07 appear
  // only if htmlTable switches the stream back to general notation with six digits.
  out.setf(std::ios_base::fixed, std::ios_base::floatfield);
  out.precision(12);
  out << htmlTable;
  out << QRNReal3D(1.0 / 3, 2, 1e-7) << "|" << std::vector<double>{1.5, 2.5} << "|"
      << QRNMatrix3D(1, 2, 3, 4, 5, 6, 7, 8, 9);
  EXPECT_EQ(out.str(),
            "0.333333 2 1e-07|1.5<br />2.5<br />|<table border=\"1\"><tr><td>1</td><td>2</td><td>3</td></tr><tr><td>"
            "4</td><td>5</td><td>6</td></tr><tr><td>7</td><td>8</td><td>9</td></tr></table>");
}

}  // namespace
