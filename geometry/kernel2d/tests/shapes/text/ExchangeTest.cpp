// The exchange text format: the writer's bytes per kind, the reader on a
// hand-written file of every kind, appending, foreign lines and the quirks.
#include <ShapeKernel/ComplexShape2D.h>
#include <ShapeKernel/Exchange.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Shape2D.h>

#include "../ShapeTestSupport.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <stdexcept>

using namespace QRN::ShapeKernel;
using namespace ShapeTestSupport;
using namespace TextTestSupport;

namespace {

// Runs the exchange text format in both directions: objects are exported and compared with exact
// bytes, hand-written text is imported, and imported objects are exported again to show that
// nothing changes. A text opens with a header line, and each object then has a kind word, a body
// and a closing #. Importing into a vector appends to it, which the tests use to check counts and
// positions. Bodies that run out of fields are expected to throw std::out_of_range, while texts
// the format cannot carry are refused with GeometricException on export.
std::string exported(const std::vector<Object>& objects)
{
  std::ostringstream out;
  exportOnStream(out, objects);
  return out.str();
}

// Starts from an empty vector, so the size of the result counts just what the text gave.
// Exceptions pass through, which lets EXPECT_THROW wrap the call.
std::vector<Object> imported(const std::string& text)
{
  std::istringstream in(text);
  std::vector<Object> objects;
  importFromStream(in, objects);
  return objects;
}

Line2D eucLine(double x, double y, double azimuth)
{
  return makeLine(pt(x, y), azimuth);
}

// The four integers all differ, so a swapped field shows up in the written bytes, and 0.25 is
// exact in binary and prints short.
iTextCharacteristics characteristics()
{
  iTextCharacteristics ch;
  ch.name = "label";
  ch.int1 = 1;
  ch.int2 = -2;
  ch.int3 = 3;
  ch.int4 = 4;
  ch.real = 0.25;
  ch.flag = true;
  return ch;
}

Shape2D squareOf(double size)
{
  return Shape2D(points({{0, 0}, {size, 0}, {size, size}, {0, size}}), true, true);
}

// The order matters: ReaderOfEveryKind expects entry k to have kind k + 1. The multitext runs over
// a line break between its two markers, and the multishape is a 10 by 10 square with a hole from 2
// to 4 in both directions.
const char* const kEveryKind =
  "ShapeKernel 1.0.0\n"
  "shape\neuc\nseg\t0\t0\t4\t0\nseg\t4\t0\t4\t4\nseg\t4\t4\t0\t4\nseg\t0\t4\t0\t0\n#\n"
  "curve\nell\narc\t10\t20\t1000\t0\t90\n#\n"
  "point\neuc\t3\t4\n#\n"
  "line\nell\t1.5\t2.5\t45\n#\n"
  "text\neuc\t1\t2\ta text with spaces\n#\n"
  "multitext\neuc\t0\t0\t90\t<Text>\tfirst\tsecond\nthird\t<\\Text>\tname\t1\t2\t3\t4\t0.5\t1\n#\n"
  "multishape\neuc\nexternal\nseg\t0\t0\t10\t0\nseg\t10\t0\t10\t10\nseg\t10\t10\t0\t10\nseg\t0\t10\t0\t0\n"
  "internal\nseg\t2\t2\t2\t4\nseg\t2\t4\t4\t4\nseg\t4\t4\t4\t2\nseg\t4\t2\t2\t2\n#\n";

}  // namespace

TEST(Exchange, WriterBytes)
{
  // An empty list still writes the header, and an object without content writes only its closing
  // #.
  EXPECT_EQ(exported({}), "ShapeKernel 1.0.0\n");
  EXPECT_EQ(exported({Object()}), "ShapeKernel 1.0.0\n#\n");
  EXPECT_EQ(exported({Object(pt(3, 4))}), "ShapeKernel 1.0.0\npoint\neuc\t3\t4\n#\n");
  // Null values keep their kind word and get undef as the body, so they hold their place in the
  // list.
  EXPECT_EQ(exported({Object(Point2D()), Object(Curve2D()), Object(Shape2D()), Object(MultiShape2D())}),
            "ShapeKernel 1.0.0\npoint\nundef\n#\ncurve\nundef\n#\nshape\nundef\n#\nmultishape\nundef\n#\n");
  EXPECT_EQ(exported({Object(Point2D(PointEllipsoidic2D(0.1, -45)))}),
            "ShapeKernel 1.0.0\npoint\nell\t0.10000000000000001\t-45\n#\n");
  EXPECT_EQ(exported({Object(eucLine(1, 2, 90))}), "ShapeKernel 1.0.0\nline\neuc\t1\t2\t90\n#\n");
  // The tab and line feed of the text are written as they are, so only the markers tell them apart
  // from field and line ends. The seven characteristics follow the closing marker, with the flag
  // as 1.
  EXPECT_EQ(exported({Object(eucLine(0, 0, 90), std::wstring(L"a\tb\nc"), characteristics())}),
            "ShapeKernel 1.0.0\nmultitext\neuc\t0\t0\t90\t<Text>\ta\tb\nc\t<\\Text>\tlabel\t1\t-2\t3\t4\t0.25\t1\n#\n");
  const Shape2D circle(std::vector<Curve2D>{Curve2D(makeCircle(pt(1, 1), 2.0, false))}, true, true);
  const std::string circleText = exported({Object(circle)});
  // The 33 characters are 18 for the header line, 6 for shape, 4 for euc and 5 for arc, a tab and
  // the centre's x of 1. The angles are left out of the check.
  EXPECT_EQ(circleText.substr(0, 33), "ShapeKernel 1.0.0\nshape\neuc\narc\t1");
  EXPECT_EQ(circleText.substr(circleText.size() - 3), "\n#\n");

  // Shell tools see the fields.
  ScratchFolder folder;
  const std::string path = folder.file("point.txt");
  exportOnFile(path, {Object(pt(3, 4))});
  EXPECT_EQ(run({"head", "-1", path}), "ShapeKernel 1.0.0\n");
  EXPECT_EQ(run({"awk", "-F\t", "NR==3 {print $1, $2, $3}", path}), "euc 3 4\n");
}

TEST(Exchange, ReaderOfEveryKind)
{
  const std::vector<Object> objects = imported(kEveryKind);
  // Stops the test on a wrong count, since the indexing below would run past the end.
  ASSERT_EQ(objects.size(), 7u);
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(objects[k].kind(), k + 1);
  EXPECT_TRUE(objects[0].toShape().contains(pt(2, 2)));
  EXPECT_TRUE(objects[0].isIShape());
  EXPECT_TRUE(objects[1].toCurve().isEllipsoidic());
  EXPECT_TRUE(objects[1].toCurve().isArc());
  EXPECT_EQ(objects[2].toPoint().coord().x, 3.0);
  EXPECT_TRUE(objects[3].toLine().isEllipsoidic());
  EXPECT_DOUBLE_EQ(objects[3].toLine().azimuth(), 45.0);
  EXPECT_EQ(objects[4].toTextW(), L"a text with spaces");
  // The tab and line feed inside the text are kept, but the tabs next to the markers are not part
  // of it.
  EXPECT_EQ(objects[5].toTextW(), L"first\tsecond\nthird");
  const iTextCharacteristics ch = objects[5].getTextCharacteristics();
  EXPECT_EQ(ch.name, "name");
  EXPECT_EQ((std::vector<int>{ch.int1, ch.int2, ch.int3, ch.int4}), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ch.real, 0.5);
  EXPECT_TRUE(ch.flag);
  const MultiShape2D ring = objects[6].toMultiShape();
  // The point (1, 1) lies between the outer square and the hole, and (3, 3) lies in the hole.
  EXPECT_TRUE(ring.contains(pt(1, 1)));
  EXPECT_FALSE(ring.contains(pt(3, 3)));
  // Comparing addresses shows that repeated calls refer to the same object, not to a new one each
  // time.
  EXPECT_EQ(&objects[6].toIShape(), &objects[6].toIShape());
  EXPECT_TRUE(objects[6].toIShape().contains(pt(1, 1)));

  // Written again, everything reads back the same.
  const std::string again = exported(objects);
  // The comparison starts from the writer's own output, so the hand-written text need not match it
  // byte for byte.
  EXPECT_EQ(exported(imported(again)), again);
  const std::vector<Object> back = imported(again);
  EXPECT_TRUE(back[0].toShape().equals(objects[0].toShape()));
  EXPECT_TRUE(back[6].toMultiShape().equals(ring));
}

TEST(Exchange, AppendsAndSkipsForeignLines)
{
  std::vector<Object> objects{Object(pt(1, 1)), Object(pt(2, 2))};
  // Unknown words, blank lines and comments stand before, between and after two points. Only the
  // points count, and they land at positions 2 and 3, behind the two objects already there.
  std::istringstream in("ShapeKernel 1.0.0\nsomething else\npoint\neuc\t3\t4\n#\n\n// note\n"
                        "point\nell\t5\t6\n#\ntrailing words\n");
  importFromStream(in, objects);
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0].toPoint().coord().x, 1.0);
  EXPECT_EQ(objects[2].toPoint().coord().x, 3.0);
  EXPECT_TRUE(objects[3].toPoint().isEllipsoidic());

  std::istringstream headerOnly("ShapeKernel 1.0.0\n");
  // The form without a vector has to return one object, and a text with only a header has none to
  // give.
  EXPECT_THROW(importFromStream(headerOnly), std::out_of_range);
}

TEST(Exchange, ReaderQuirks)
{
  struct Case
  {
    const char* body;
    std::size_t objects;  // read, when nothing is thrown
    bool outOfRange;
  };
  // Each body is placed after a header line, and many lack the closing # to show what happens at
  // the end of input. In the case with the vanished name, six fields follow the marker instead of
  // seven: 1 is taken as the name, the rest move up by one and the flag is missing. An unclosed
  // multitext is dropped, but the point before it is kept.
  const std::vector<Case> cases = {
    {"point\neuc\t3\n", 0, true},                                 // short body
    {"point\n\n", 0, true},                                       // empty body
    {"point\nundef\n", 1, false},                                 // the null point
    {"point\nfoo\t1\t2\n", 1, false},                             // another tag: the null point
    {"line\nfoo\t1\t2\t30\n", 1, false},                          // read as Euclidean
    {"text\neuc\t1\t2\n", 0, false},                              // no text: nothing
    {"multitext\neuc\t0\t0\t0\t<Text>\ta\nb\t<\\Text>\tx\n", 0, false},  // 6 tokens or fewer: nothing
    {"multitext\neuc\t0\t0\t0\t<Text>\ta\t<\\Text>\tx\t1\n", 0, true},    // fields missing after the marker
    {"multitext\neuc\t0\t0\t0\t<Text>\ta\t<\\Text>\t1\t2\t3\t4\t0.5\t1\n", 0, true},  // the name vanished
    {"multitext\nundef\npoint\neuc\t1\t2\n#\n", 2, false},          // "undef": null line, empty text
    {"point\neuc\t1\t2\n#\nmultitext\neuc\t0\t0\t0\t<Text>\tnever closed\nmore\n", 1, false},
    {"shape\neuc\nseg\t0\t0\t1\t0\nseg\t1\t0\t0\t1\nseg\t0\t1\t0\t0\n", 1, false},  // shape at the end
  };
  for (const Case& c : cases) {
    std::vector<Object> objects;
    std::istringstream in(std::string("ShapeKernel 1.0.0\n") + c.body);
    if (c.outOfRange) {
      EXPECT_THROW(importFromStream(in, objects), std::out_of_range) << c.body;
    } else {
      EXPECT_NO_THROW(importFromStream(in, objects)) << c.body;
      EXPECT_EQ(objects.size(), c.objects) << c.body;
    }
  }
  const std::vector<Object> undef = imported("ShapeKernel 1.0.0\nmultitext\nundef\n#\n");
  ASSERT_EQ(undef.size(), 1u);
  EXPECT_TRUE(undef[0].isMultiText());
  EXPECT_FALSE(undef[0].toLine().isValid());
  EXPECT_EQ(undef[0].toTextW(), L"");
  // A curve with a metric but no curve line gives GeometricException, not the std::out_of_range of
  // a point that is too short.
  EXPECT_THROW(imported("ShapeKernel 1.0.0\ncurve\neuc\n#\n"), QRN::EXCEPTION::GeometricException);
  EXPECT_TRUE(imported("ShapeKernel 1.0.0\npoint\nfoo\t1\t2\n#\n")[0].isPoint());

  // A comma-decimal LC_NUMERIC changes nothing.
  CommaLocale comma;
  // Without this check the test would also pass where no comma locale could be set, and so prove
  // nothing.
  ASSERT_TRUE(comma.active());
  const std::vector<Object> p = imported("ShapeKernel 1.0.0\npoint\neuc\t0.5\t1e-3\n#\n");
  EXPECT_EQ(p.at(0).toPoint().coord().x, 0.5);
  EXPECT_EQ(p.at(0).toPoint().coord().y, 1e-3);
  EXPECT_EQ(exported({Object(pt(0.5, 0.25))}), "ShapeKernel 1.0.0\npoint\neuc\t0.5\t0.25\n#\n");
}

TEST(Exchange, TextsTheReaderWouldNotGiveBackAreRefused)
{
  const Point2D p = pt(1, 2);
  const Line2D l = eucLine(0, 0, 0);
  iTextCharacteristics unnamed = characteristics();
  unnamed.name = "";
  iTextCharacteristics tabbed = characteristics();
  tabbed.name = "a\tb";
  // A point's text is one field on one line, so it may not be empty or hold a tab or line feed. A
  // multitext may hold both, but not a tab at either end, two tabs in a row, a tab after a line
  // feed or the closing marker itself. Its name must be present and free of tabs, because an empty
  // field gets lost and shifts those after it.
  const std::vector<Object> refused = {
    Object(p, std::wstring()),      Object(p, std::wstring(L"a\tb")), Object(p, std::wstring(L"a\nb")),
    Object(l, L"x", unnamed),        Object(l, L"x", tabbed),          Object(l, std::wstring(L"\tx"), characteristics()),
    Object(l, std::wstring(L"x\t"), characteristics()), Object(l, std::wstring(L"x\t\ty"), characteristics()),
    Object(l, std::wstring(L"x\n\ty"), characteristics()), Object(l, std::wstring(L"<\\Text>"), characteristics()),
  };
  for (std::size_t i = 0; i < refused.size(); ++i) {
    std::ostringstream out;
    // A valid point goes first, so the stream shows how far the export came. The refused object
    // must be checked before any of its bytes are written, which leaves a text that can still be
    // imported.
    EXPECT_THROW(exportOnStream(out, std::vector<Object>{Object(p), refused[i]}), QRN::EXCEPTION::GeometricException)
      << i;
    EXPECT_EQ(out.str(), "ShapeKernel 1.0.0\npoint\neuc\t1\t2\n#\n");  // nothing of the refused one
  }
  // What is accepted comes back unchanged.
  const std::vector<Object> kept = {
    Object(p, std::wstring(L" spaced  text ")), Object(p, std::wstring(L"\u00e9t\u00e9 \u6f22")),
    Object(l, std::wstring(L"a\tb\nc\n\nd\n"), characteristics()), Object(l, std::wstring(), characteristics()),
    Object(l, std::wstring(L"\nlead"), characteristics()),
  };
  // Runs of spaces, non-ASCII letters and line feeds at either end must all survive the narrow
  // stream. An empty text is fine for a multitext, though refused for a point's text.
  const std::vector<Object> back = imported(exported(kept));
  ASSERT_EQ(back.size(), kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(back[i].toTextW(), kept[i].toTextW()) << i;
    EXPECT_EQ(back[i].getTextCharacteristics().name, kept[i].getTextCharacteristics().name);
  }
}

TEST(Exchange, FilesAndPrintOnFile)
{
  ScratchFolder folder;
  const std::string path = folder.file("objects.txt");
  exportOnFile(path, {Object(pt(3, 4))});
  std::vector<Object> objects{Object(pt(0, 0))};
  importFromFile(path, objects);
  // One object was there before, so two shows that importing from a file appends as well.
  EXPECT_EQ(objects.size(), 2u);
  const std::wstring wide(path.begin(), path.end());
  EXPECT_TRUE(importFromFile(wide).isPoint());
  EXPECT_THROW(importFromFile(folder.file("missing.txt"), objects), std::exception);
  try {
    // The path is in a folder that does not exist, so opening fails even though there is nothing
    // to write.
    exportOnFile(std::string("/nonexistent/x.txt"), std::vector<Object>{});
    ADD_FAILURE();
  } catch (const QRN::EXCEPTION::GeometricException& e) {
    EXPECT_STREQ(e.what(), "Error: file /nonexistent/x.txt could not be opened");
  }
  // A UTF-8 narrow path names the same file as its wide form.
  const std::string accented = folder.file("\xc3\xa9t\xc3\xa9.txt");
  exportOnFile(accented, {Object(pt(1, 1))});
  EXPECT_EQ(readAll(accented).substr(0, 17), "ShapeKernel 1.0.0");
  // A hexadecimal escape takes in each hexadecimal digit that follows it, so a letter from a to f
  // right after xa9 would change the name. The dot ends it here.
  const std::string accentedPoint = folder.file("p\xc3\xa9.txt");
  pt(5, 6).printOnFile(accentedPoint.c_str());
  EXPECT_EQ(readAll(accentedPoint), "ShapeKernel 1.0.0\npoint\neuc\t5\t6\n#\n");
  const std::string accentedShape = folder.file("s\xc3\xa9.txt");
  // A std::string path writes plain curve lines, not the exchange format, so the shape is read
  // back with readFromFile and needs its metric named.
  squareOf(2).printOnFile(accentedShape);
  EXPECT_EQ(Shape2D::readFromFile(accentedShape, "euc").equals(squareOf(2)), true);

  // The single-object writers of the handles.
  pt(3, 4).printOnFile(path.c_str());
  // The whole content is compared, and the next writer replaces it in the same file, so each check
  // must come before the next write.
  EXPECT_EQ(readAll(path), "ShapeKernel 1.0.0\npoint\neuc\t3\t4\n#\n");
  eucLine(1, 2, 90).printOnFile(path.c_str());
  EXPECT_EQ(readAll(path), "ShapeKernel 1.0.0\nline\neuc\t1\t2\t90\n#\n");
  seg(0, 0, 1, 0).printOnFile(path.c_str());
  EXPECT_EQ(readAll(path), "ShapeKernel 1.0.0\ncurve\neuc\nseg\t0\t0\t1\t0\n#\n");
  const Shape2D square(points({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), true, true);
  square.printOnFile(path.c_str());
  // wide names the same file as path, so this reads the square written just before.
  EXPECT_TRUE(importFromFile(wide).toShape().equals(square));
}
