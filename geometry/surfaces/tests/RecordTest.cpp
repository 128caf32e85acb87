// Text geometry records: the grammar cases under a German global locale, bit
// exact round trips checked by Python's float(), unknown keywords and short
// or malformed bodies.
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/RecordGrammar.h>

#include "CommaLocale.h"

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

// Owns an unnamed temporary file, which disappears when the destructor closes it. Keep one object
// for each handle, and let it outlive every reader that uses the handle.
struct File
{
  // Rewinding puts the reader at offset 0, so the positions that ftell gives later count bytes of
  // the text.
  explicit File(const std::string& text) : handle(std::tmpfile())
  {
    std::fputs(text.c_str(), handle);
    std::rewind(handle);
  }
  File() : handle(std::tmpfile()) {}
  ~File() { std::fclose(handle); }
  // Rewinding also makes the switch from writing to reading that C requires on one stream. The
  // file is left at its end, so a caller that parses it next must rewind first.
  std::string text() const
  {
    std::rewind(handle);
    std::string all;
    for (int c; (c = std::fgetc(handle)) != EOF;)
      all.push_back(static_cast<char>(c));
    return all;
  }
  std::FILE* handle;
};

// Shifting takes the low byte first whatever the host's byte order, so the text matches Python's
// '<d' packing. For 1.0 it is 000000000000f03f.
std::string hexBits(double v)
{
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  std::string out;
  // Little-endian bytes, as struct.pack('<d', v).hex() prints them.
  for (int i = 0; i < 8; ++i) {
    // Two hex digits and the terminating zero.
    char byte[3];
    std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned>((bits >> (8 * i)) & 0xff));
    out += byte;
  }
  return out;
}

// Compares bits because == would take -0.0 for 0.0 and hide a lost sign.
bool sameBits(const QRNReal3D& a, const QRNReal3D& b)
{
  return std::memcmp(&a.x, &b.x, sizeof(double)) == 0 && std::memcmp(&a.y, &b.y, sizeof(double)) == 0 &&
         std::memcmp(&a.z, &b.z, sizeof(double)) == 0;
}

// Gives null for null and for any other kind of line. The pointer is borrowed: the caller's
// unique_ptr keeps ownership.
QRNSegment* asSegment(QRNLine* line)
{
  return line && line->getType() == QRNGeometricalObject::SEGMENT ? static_cast<QRNSegment*>(line) : nullptr;
}

TEST(RecordTest, GrammarCasesUnderAGermanLocale)
{
  QRNSkinParameters record;
  const CommaLocale german;
  // With a decimal point in the locale the cases would pass without testing anything, so the test
  // is skipped and not counted as passed.
  if (!german.active())
    GTEST_SKIP() << "no comma-decimal C locale could be made";

  // 0.1 has no exact binary form and 1e-300 needs an exponent, so the expected text shows both
  // styles, with up to 30 significant digits.
  QRNSegment written(&record, QRNReal3D(0.1, 1e-300, -2.5), QRNReal3D(3, 4, 5));
  File saved;
  ASSERT_TRUE(written.saveGeometry(saved.handle));
  const std::string savedText = saved.text();
  // Decimal points, never commas, whatever the locale.
  ASSERT_EQ(savedText, "\tSEGMENT\n\t(0.100000000000000005551115123126,1.00000000000000002505909183521e-300,-2.5)\n"
                       "\t(3,4,5)\n");

  struct Case
  {
    const char* name;
    const char* keyword;
    std::string body;
    std::optional<std::pair<QRNReal3D, QRNReal3D>> expected;  // none: null
    long position;  // where the file is left; -1 when not checked
  };
  // readGeometry receives the keyword as an argument, so the file must start just after it.
  const std::string body = savedText.substr(std::strlen("\tSEGMENT\n"));
  // In the last case a German reader sees 1.5, 2.5, 3.5, but commas only separate here, so there
  // are six numbers where a point has three. In the third case the ends are 0.0005 apart, which
  // the segment's tolerance does not tell from one point.
  const std::vector<Case> cases = {
      {"written record reads back", "SEGMENT", body, std::make_pair(written.getStart(), written.getEnd()), -1},
      {"coinciding points", "SEGMENT", "\t(1,2,3)\n\t(1,2,3)\n", std::nullopt, -1},
      {"points closer than the tolerance", "SEGMENT", "\t(1,2,3)\n\t(1.0005,2,3)\n", std::nullopt, -1},
      {"lower-case keyword", "segment", body, std::nullopt, 0},
      {"mixed-case keyword", "Segment", body, std::nullopt, 0},
      {"blanks after the parenthesis and the commas", "SEGMENT", "\t( 1, 2,  3)\n\t(4,\t5, 6)\n",
       std::make_pair(QRNReal3D(1, 2, 3), QRNReal3D(4, 5, 6)), -1},
      {"blank between a number and its comma", "SEGMENT", "\t(1 ,2,3)\n\t(4,5,6)\n", std::nullopt, -1},
      {"brackets and semicolons", "SEGMENT", "\t[1;2;3]\n\t[4;5;6]\n",
       std::make_pair(QRNReal3D(1, 2, 3), QRNReal3D(4, 5, 6)), -1},
      {"comma decimals are not numbers here", "SEGMENT", "\t(1,5,2,5,3,5)\n\t(4,5,6)\n", std::nullopt, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const File file(c.body);
    std::unique_ptr<QRNLine> line(QRNLine::readGeometry(file.handle, c.keyword, &record));
    if (c.position >= 0) {
      // A keyword that is not recognised must leave the body unread, so the position stays at 0.
      EXPECT_EQ(std::ftell(file.handle), c.position);
    }
    if (!c.expected) {
      EXPECT_EQ(line, nullptr);
      continue;
    }
    QRNSegment* segment = asSegment(line.get());
    ASSERT_NE(segment, nullptr);
    EXPECT_TRUE(sameBits(segment->getStart(), c.expected->first));
    EXPECT_TRUE(sameBits(segment->getEnd(), c.expected->second));
    // A successful read takes the final newline too, so the next record starts at the beginning of
    // a line.
    EXPECT_EQ(std::ftell(file.handle), static_cast<long>(c.body.size()));
  }

  // Number lists: one number a line reads as one line does.
  struct ListCase
  {
    const char* name;
    const char* text;
    bool read;
  };
  const std::vector<ListCase> lists = {
      {"one line", "\t1.5 -2 3e-7 \n", true},
      {"one number a line", "\t1.5\n-2\n3e-7\n", true},
      {"blank before each separator", "\t1.5 ,-2 ,3e-7 \n", false},
      {"two numbers only", "\t1.5 -2 \n", false},
  };
  for (const ListCase& c : lists) {
    SCOPED_TRACE(c.name);
    const File file(c.text);
    // The 9 is a marker: a failed read must leave the vector as it was, not half filled.
    std::vector<double> values{9};
    EXPECT_EQ(RecordGrammar::readNumberList(file.handle, 3, values), c.read);
    const std::vector<double> expected = c.read ? std::vector<double>{1.5, -2, 3e-7} : std::vector<double>{9};
    EXPECT_EQ(values, expected);
  }
}

TEST(RecordTest, RoundTripsAreBitExactAndPythonReadsTheSameDoubles)
{
  QRNSkinParameters record;
  const CommaLocale german;  // the writer must not care
  // Extremes of double: 5e-324 is the smallest positive value, 1.7976931348623157e308 the largest
  // finite one, and -0.0 differs from 0.0 only in its sign bit.
  const QRNReal3D start(0.1, 1e-300, 5e-324), end(-0.0, 1.7976931348623157e308, -0.1);
  const QRNSegment written(&record, start, end);
  File file;
  written.saveGeometry(file.handle);
  const std::string text = file.text();
  EXPECT_EQ(text.substr(0, 10), "\tSEGMENT\n\t");

  std::rewind(file.handle);
  char keyword[32];
  // Takes the tab and the keyword as a caller reading records would, and leaves the newline to
  // readGeometry. The width of 31 keeps room for the terminating zero in the 32 bytes.
  ASSERT_EQ(std::fscanf(file.handle, "\t%31s", keyword), 1);
  std::unique_ptr<QRNLine> line(QRNLine::readGeometry(file.handle, keyword, &record));
  QRNSegment* read = asSegment(line.get());
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(sameBits(read->getStart(), start));
  EXPECT_TRUE(sameBits(read->getEnd(), end));

  // Drops the keyword line, splits the rest at blanks, brackets and commas, and prints each
  // number's bytes. A writer and reader sharing the same mistake would pass the round trip but not
  // this.
  const char* script = R"(
import re, struct, sys
for field in re.findall(r'[^\s(),]+', sys.stdin.read().split('\n', 1)[1]):
    print(struct.pack('<d', float(field)).hex())
)";
  const TestSupport::ToolResult python = TestSupport::RunTool({"/usr/bin/python3", "-c", script}, text);
  ASSERT_EQ(python.status, 0);
  std::ostringstream expected;
  // The order must be that of the fields in the text, as the output is compared line by line.
  for (const double v : {start.x, start.y, start.z, end.x, end.y, end.z})
    expected << hexBits(v) << "\n";
  EXPECT_EQ(python.out, expected.str()) << text;
}

TEST(RecordTest, ShortOrMalformedBodiesAreRejected)
{
  QRNSkinParameters record;
  const std::vector<const char*> bodies = {
      "",
      "\t(1,2,3)\n",
      "\t(1,2,3)\n\t(4,5",
      "\t(1,2,3)\n\t(4,5,6",  // the closing character is missing
      "\t(1,2,x)\n\t(4,5,6)\n",
      "\t(1,2,3)\n\tSEGMENT\n",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    const File file(body);
    EXPECT_EQ(QRNLine::readGeometry(file.handle, "SEGMENT", &record), nullptr);
  }
  // The ends at the origin that a short body used to leave pass init: the reader refuses them itself.
  const File file("\t(1,2,3)\n");
  // Calls the segment's own reader, so the refusal is tested without the choice by keyword in
  // QRNLine.
  EXPECT_EQ(QRNSegment::readGeometry(file.handle, &record), nullptr);
}

TEST(RecordTest, CountAndListLinesRefuseImpossibleCounts)
{
  const File file("\t-3\n\t2000000000\n\t4 7\n");
  int count = 0, second = 0;
  ASSERT_TRUE(RecordGrammar::readCount(file.handle, count));
  EXPECT_EQ(count, -3);
  std::vector<QRNReal3D> points(1);
  // A negative count is refused before anything is read: the next readCount still finds the line
  // with 2000000000.
  EXPECT_FALSE(RecordGrammar::readPointList(file.handle, count, points));
  ASSERT_TRUE(RecordGrammar::readCount(file.handle, count));
  EXPECT_FALSE(RecordGrammar::readPointList(file.handle, count, points));  // far more than the file holds
  // Neither refusal may change the vector, so it keeps its single entry and no memory is taken for
  // the huge count.
  EXPECT_EQ(points.size(), 1u);
  ASSERT_TRUE(RecordGrammar::readCounts(file.handle, count, second));
  // Checks both numbers and their order at once: 4 * 10 + 7 = 47, while swapped they would give
  // 74.
  EXPECT_EQ(count * 10 + second, 47);

  File lists;
  RecordGrammar::writePointList(lists.handle, {QRNReal3D(1, 2, 3), QRNReal3D(-4, 0.5, 6)});
  // An empty list still writes a line, a tab and a newline, so the number of lines does not depend
  // on the count.
  RecordGrammar::writePointList(lists.handle, {});
  RecordGrammar::writePair(lists.handle, 0.25, -1e-9);
  RecordGrammar::writeTriple(lists.handle, QRNReal3D(7, 8, 9));
  EXPECT_EQ(lists.text(), "\t(1,2,3) (-4,0.5,6) \n\t\n\t0.25,-1.00000000000000006228159145778e-09\n\t7,8,9\n");
  std::rewind(lists.handle);
  double a = 0, b = 0;
  QRNReal3D v;
  // Starts with one element so that reading zero points is seen to empty the vector.
  std::vector<QRNReal3D> none{QRNReal3D()};
  // The list's text carries no count, so the reader must be told the number that was written.
  ASSERT_TRUE(RecordGrammar::readPointList(lists.handle, 2, points));
  EXPECT_EQ(points, (std::vector<QRNReal3D>{QRNReal3D(1, 2, 3), QRNReal3D(-4, 0.5, 6)}));
  ASSERT_TRUE(RecordGrammar::readPointList(lists.handle, 0, none));
  EXPECT_TRUE(none.empty());
  ASSERT_TRUE(RecordGrammar::readPair(lists.handle, a, b));
  EXPECT_EQ(a, 0.25);
  // Exact equality is meant: the long decimal form written above reads back as the same double.
  EXPECT_EQ(b, -1e-9);
  ASSERT_TRUE(RecordGrammar::readTriple(lists.handle, v));
  EXPECT_EQ(v, QRNReal3D(7, 8, 9));
}

}  // namespace
