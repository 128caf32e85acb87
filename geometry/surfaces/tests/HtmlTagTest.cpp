// Per-stream delimiter records and the writers that read them.
#include <SurfKit/HtmlTag.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

std::string text(const std::ostringstream& out)
{
  return out.str();
}

TEST(HtmlTagTest, DefaultsWithoutInstalledTexts)
{
  // Each call gets a new stream, so no delimiter record can leak from one expectation into the
  // next.
  const auto write = [](auto&& f) {
    std::ostringstream out;
    f(out);
    return out.str();
  };
  EXPECT_EQ(write([](std::ostream& o) { o << QRNReal3D(1, 2, 3); }), "1 2 3");
  EXPECT_EQ(write([](std::ostream& o) { o << QRNReal2D(1, 2); }), "1 2");
  EXPECT_EQ(write([](std::ostream& o) { o << std::vector<double>{1.5, 2}; }), "(1.5,2)");
  EXPECT_EQ(write([](std::ostream& o) { o << std::vector<int>{}; }), "()");
  // Four distinct values show the order: the first index is the row, rows end in a line break and
  // columns are parted by commas.
  QRNMatrix m(2, 2);
  m(0, 0) = 1;
  m(0, 1) = 2;
  m(1, 0) = 3;
  m(1, 1) = 4;
  EXPECT_EQ(write([&](std::ostream& o) { writeHtmlInfo(o, m); }), "1,2\n3,4");
  EXPECT_EQ(write([](std::ostream& o) { writeHtmlInfo(o, QRNMatrix(0, 3)); }), "");
  EXPECT_EQ(write([](std::ostream& o) { o << std::vector<QRNReal3D>{{1, 2, 3}, {4, 5, 6}}; }), "(1 2 3,4 5 6)");
  EXPECT_EQ(write([](std::ostream& o) { o << std::vector<QRNReal2D>{{1, 2}}; }), "(1 2)");
  EXPECT_EQ(write([](std::ostream& o) { o << QRNMatrix3D(); }), "1,0,0\n0,1,0\n0,0,1");
  QRNTensor<QRNReal3D, 2> net(2, 2);
  // A single entry off the diagonal tells rows from columns; the others stay zero.
  net(1, 0) = QRNReal3D(7, 8, 9);
  EXPECT_EQ(write([&](std::ostream& o) { o << net; }), "0 0 0,0 0 0\n7 8 9,0 0 0");
  EXPECT_EQ(write([](std::ostream& o) { o << QRNTensor<QRNReal3D, 2>(0, 4); }), "");
  // The stream's own precision, untouched by the writers.
  std::ostringstream out;
  // Six significant digits are the stream default, so 0.1234567 comes out as 0.123457.
  out << HtmlTag::forPoints("<", "|", ">") << QRNReal2D(0.1234567, 1);
  EXPECT_EQ(text(out), "<0.123457|1>");
  EXPECT_EQ(out.precision(), 6);
}

TEST(HtmlTagTest, RecordsArePerStreamAndReplaceable)
{
  std::ostringstream a, b;
  // The record goes to a only; b has to keep writing with the default delimiters.
  a << HtmlTag::forLists("[", "; ", "]") << std::vector<int>{1, 2};
  b << std::vector<int>{1, 2};
  EXPECT_EQ(a.str(), "[1; 2]");
  EXPECT_EQ(b.str(), "(1,2)");
  // The second record replaces the first for later output, while text already written stays.
  a << HtmlTag::forLists("{", " ", "}") << std::vector<int>{3};
  EXPECT_EQ(a.str(), "[1; 2]{3}");
  EXPECT_EQ(HtmlTag::current(a, HtmlTag::listKind).text(0), "{");
  // A foreign kind is ignored; an unknown index reads the matrix default.
  const int foreign = std::ios_base::xalloc();
  a << HtmlTag(foreign, "x", "y", "z");
  EXPECT_EQ(a.pword(foreign), nullptr);
  EXPECT_EQ(HtmlTag::current(a, foreign).text(2), "\n");
  std::ostringstream m;
  // The row separator closes one row and opens the next, so the opening and closing texts supply
  // only the outermost tags.
  m << HtmlTag::forMatrices("<table><tr><td>", "</td><td>", "</td></tr><tr><td>", "</td></tr></table>")
    << QRNMatrix3D(1, 2, 3, 4, 5, 6, 7, 8, 9);
  EXPECT_EQ(m.str(),
            "<table><tr><td>1</td><td>2</td><td>3</td></tr><tr><td>4</td><td>5</td><td>6</td></tr><tr><td>7</td>"
            "<td>8</td><td>9</td></tr></table>");
}

TEST(HtmlTagTest, CopyfmtGivesEachStreamItsOwnCopy)
{
  auto source = std::make_unique<std::ostringstream>();
  *source << HtmlTag::forLists("[", ";", "]");
  std::ostringstream target;
  // Installed before copyfmt, which overwrites all of the stream's format storage, this record
  // included.
  target << HtmlTag::forPoints("<", ",", ">");
  target.copyfmt(*source);
  EXPECT_NE(target.pword(HtmlTag::listKind), source->pword(HtmlTag::listKind));
  *source << HtmlTag::forLists("{", "|", "}");
  // The source has moved on to braces by now; brackets here prove that the target holds its own
  // record.
  target << std::vector<int>{1, 2};
  EXPECT_EQ(target.str(), "[1;2]");
  source.reset();  // frees only its own copy
  // Replacing the record after the source is gone also frees the target's copy, which must not be
  // shared.
  target << HtmlTag::forLists("(", " ", ")") << std::vector<int>{3, 4};
  EXPECT_EQ(target.str(), "[1;2](3 4)");
  // The point record of the target was erased by the copy: the default again.
  target << QRNReal2D(5, 6);
  EXPECT_EQ(target.str(), "[1;2](3 4)5 6");
}

}  // namespace
