// The object base: deep copies with attributes and colour.
#include <SurfKit/QRNObject.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Opens up the inherited colour and display pointers so a test can fill them. Both receive heap
// objects that the base then owns and frees.
struct Painted : QRNPaintSetting
{
  Painted() : QRNPaintSetting(static_cast<Type>(100000001), nullptr) {}
  void paint(const QRNReal3D& c) { color = new QRNReal3D(c); }
  void show(QRNDisplayData* d) { displayData = d; }
  bool hasDisplayData() const { return displayData != nullptr; }
};

// Counts living instances through a reference, so the counter must outlive each display. It shows
// whether deleting the owner also frees its display data.
struct CountedDisplay : QRNDisplayData
{
  explicit CountedDisplay(int& alive) : count(alive) { ++count; }
  ~CountedDisplay() override { --count; }
  int& count;
};

TEST(ObjectTest, CopiesOwnTheirAttributesAndColour)
{
  int alive = 0;
  auto* original = new Painted;
  EXPECT_EQ(original->getType(), 100000001);
  EXPECT_EQ(original->getLongTag(), 0);
  EXPECT_EQ(original->getColor(), QRNReal3D());
  original->setLongTag(42);
  original->getAttributes().setAttribute("k", "v");
  original->paint(QRNReal3D(0.1, 0.2, 0.3));
  original->show(new CountedDisplay(alive));
  EXPECT_EQ(alive, 1);

  const Painted copy(*original);
  EXPECT_EQ(copy.getLongTag(), 42);
  EXPECT_FALSE(copy.hasDisplayData());
  // Changing the original after the copy was made separates a deep copy from a shared one: the
  // copy must still read "v" below, even once the original is gone.
  original->getAttributes().setAttribute("k", "changed");
  delete original;  // frees its colour and display data only
  EXPECT_EQ(alive, 0);
  Painted& c = const_cast<Painted&>(copy);
  EXPECT_EQ(c.getColor(), QRNReal3D(0.1, 0.2, 0.3));
  char buffer[8];
  ASSERT_TRUE(c.getAttributes().getAttribute("k", buffer, 8));
  EXPECT_STREQ(buffer, "v");

  std::ostringstream out;
  c.getHTMLInfo(out);
  EXPECT_TRUE(out.str().empty());
  c.draw();
  c.basicDraw();

  // Through the interface, as owners destroy the whole object.
  QRN::CompGeom::Utility::Object* base = new Painted(c);
  EXPECT_EQ(base->getLongTag(), 42);
  // Deleting through the interface works only with a virtual destructor there; the copy's own
  // colour and attributes are released on this path.
  delete base;

  std::FILE* file = std::tmpfile();
  c.writeAttributes(file);
  std::rewind(file);
  Painted read;
  read.readAttributes(file);
  std::fclose(file);
  EXPECT_TRUE(read.getAttributes().hasAttribute("k"));
}

}  // namespace
