// The "NUBS" and "NURBS" records: the written form, round trips bit for bit
// through the surface dispatcher, foreign separators, counts that disagree
// with the knots, and truncated or lying records.
#include "SurfaceNets.h"

#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

using SurfaceNets::clamped;

// A temporary file holding the text, positioned at its start.
struct TextFile
{
  explicit TextFile(const std::string& text) : file(std::tmpfile())
  {
    std::fwrite(text.data(), 1, text.size(), file);
    // A stream open for both writing and reading needs a flush or a reposition between the two.
    // The rewind is that step, and it also puts the reader at the first byte.
    std::rewind(file);
  }
  ~TextFile() { std::fclose(file); }
  // A copy would hold the same FILE pointer, and both destructors would then close it.
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  std::FILE* file;
};

// Returns the exact text that saveGeometry writes, by saving to a temporary file and reading it
// back. The stream starts at position 0, so ftell after the save is the length of the record.
std::string written(const QRNSurface& s)
{
  std::FILE* f = std::tmpfile();
  EXPECT_TRUE(s.saveGeometry(f));
  std::string text(static_cast<std::size_t>(std::ftell(f)), '\0');
  std::rewind(f);
  EXPECT_EQ(text.size(), std::fread(text.data(), 1, text.size(), f));
  std::fclose(f);
  return text;
}

// Reads the keyword as a caller does, then dispatches.
std::unique_ptr<QRNSurface> readBack(const std::string& text, QRNSkinParameters* record)
{
  TextFile in(text);
  char keyword[64];
  // The tab in the format skips any run of white space, and 63 leaves one byte of the buffer for
  // the terminator. Scanning stops right after the keyword, so the dispatcher starts at the
  // counts.
  if (std::fscanf(in.file, "\t%63s", keyword) != 1)
    return nullptr;
  return std::unique_ptr<QRNSurface>(QRNSurface::readGeometry(in.file, keyword, record));
}

// Stricter than ==, which calls 0.0 and -0.0 equal and a NaN unequal to itself.
bool sameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(SurfaceRecordTest, WrittenForm)
{
  QRNSkinParameters record;
  // Points are written row by row with v running fastest: net(0, 1) is second in the expected text
  // and net(1, 0) third. net(0, 0) is not assigned, so the text also expects a new net to start at
  // zero.
  QRNTensor<QRNReal3D, 2> net(2, 2);
  net(0, 1) = QRNReal3D(0, 1, 0);
  net(1, 0) = QRNReal3D(1, 0, 0);
  net(1, 1) = QRNReal3D(1, 1, 0.5);
  QRNNUBSSurface plain(&record, clamped(1, {}), clamped(1, {}), net, SurfaceNets::kNubs);
  EXPECT_EQ("\tNUBS\n\t2 2\n\t4 4\n\t(0,0,0) (0,1,0) \n\t(1,0,0) (1,1,0.5) \n\t0 0 1 1 \n\t0 0 1 1 \n", written(plain));
  QRNMatrix w(2, 2);
  w(0, 0) = 1;
  w(0, 1) = 0.25;
  w(1, 0) = 2;
  w(1, 1) = 0.1;
  QRNNURBSSurface rational(&record, clamped(1, {}), clamped(1, {}), net, w);
  // Weights stand between the points and the knots. 0.1 appears with 30 significant digits, while
  // 0.25 and 2, which are exact in binary, stay short.
  EXPECT_EQ("\tNURBS\n\t2 2\n\t4 4\n\t(0,0,0) (0,1,0) \n\t(1,0,0) (1,1,0.5) \n\t1 0.25 \n"
            "\t2 0.100000000000000005551115123126 \n\t0 0 1 1 \n\t0 0 1 1 \n",
            written(rational));
}

TEST(SurfaceRecordTest, RoundTripsBitForBit)
{
  QRNSkinParameters record;
  for (bool rational : {false, true}) {
    SCOPED_TRACE(rational ? "NURBS" : "NUBS");
    // 11 u knots of degree 3 give 11 - 3 - 1 = 7 points, and 7 v knots of degree 2 give 4. 0.1,
    // 0.7 and 1/3 have no exact binary form, so a record with too few digits would change their
    // bits.
    auto s = SurfaceNets::makeSurface(&record, clamped(3, {0.1, 1.0 / 3, 1.0 / 3}), 3, clamped(2, {0.7}), 2,
                                      rational, 5);
    ASSERT_TRUE(s);
    std::unique_ptr<QRNSurface> back = readBack(written(*s), &record);
    ASSERT_TRUE(back);
    // Equal types are asserted first because the static_casts below rely on them. The sizes
    // follow, since the loops index both surfaces with the counts of the first.
    ASSERT_EQ(s->getType(), back->getType());
    const auto& a = *s;
    const auto& b = static_cast<QRNNUBSSurface&>(*back);
    ASSERT_EQ(a.getNumUControlPoints(), b.getNumUControlPoints());
    ASSERT_EQ(a.getNumVControlPoints(), b.getNumVControlPoints());
    ASSERT_EQ(a.getUKnots().size(), b.getUKnots().size());
    ASSERT_EQ(a.getVKnots().size(), b.getVKnots().size());
    for (std::size_t k = 0; k < a.getUKnots().size(); ++k)
      EXPECT_TRUE(sameBits(a.getUKnots()[k], b.getUKnots()[k]));
    for (std::size_t k = 0; k < a.getVKnots().size(); ++k)
      EXPECT_TRUE(sameBits(a.getVKnots()[k], b.getVKnots()[k]));
    for (long long k = 0; k < a.getControlPoints().count(); ++k)
      for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(sameBits(a.getControlPoints().data()[k][c], b.getControlPoints().data()[k][c]));
    if (rational)
      for (int i = 0; i < a.getNumUControlPoints(); ++i)
        for (int j = 0; j < a.getNumVControlPoints(); ++j)
          EXPECT_TRUE(sameBits(static_cast<const QRNNURBSSurface&>(a).getWeights()(i, j),
                               static_cast<const QRNNURBSSurface&>(b).getWeights()(i, j)));
    // Read back initialised: it evaluates like the original.
    EXPECT_EQ(0.0, (back->evaluateAt(0.3, 0.6) - s->evaluateAt(0.3, 0.6)).norm());
  }
}

TEST(SurfaceRecordTest, AcceptedRecords)
{
  struct Case
  {
    const char* name;
    const char* text;
    int nu, nv;
    std::vector<double> uKnots;  // after init
  };
  // In the last case the degree is 5 - 3 - 1 = 1, so two knots at each end are replaced: -3 -3
  // becomes 0 0 and 7 7 becomes 1 1. The 1.5 stays, although it now exceeds the knots after it.
  const Case cases[] = {
      {"brackets and semicolons", "\tNURBS\n\t2;2\n\t4;4\n\t[0;0;0] [1;0;0] \n\t[0;1;0] [1;1;1] \n\t1;1;\n\t1;2;\n"
                                  "\t0;0;1;1;\n\t0;0;1;1;\n",
       2, 2, {0, 0, 1, 1}},
      {"a comma between the counts", "\tNUBS\n\t2,2\n\t4,4\n\t(0,0,0) (1,0,0) \n\t(0,1,0) (1,1,1) \n\t0 0 1 1 \n"
                                     "\t0 0 1 1 \n",
       2, 2, {0, 0, 1, 1}},
      {"end knots forced, interior knots outside [0, 1] kept",
       "\tNUBS\n\t3 2\n\t5 4\n\t(0,0,0) (1,0,0) \n\t(0,1,0) (1,1,1) \n\t(0,2,0) (1,2,1) \n\t-3 -3 1.5 7 7 \n"
       "\t5 5 6 6 \n",
       3, 2, {0, 0, 1.5, 1, 1}},
  };
  QRNSkinParameters record;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QRNSurface> s = readBack(c.text, &record);
    ASSERT_TRUE(s);
    const auto& b = static_cast<QRNNUBSSurface&>(*s);
    EXPECT_EQ(c.nu, b.getNumUControlPoints());
    EXPECT_EQ(c.nv, b.getNumVControlPoints());
    EXPECT_EQ(c.uKnots, b.getUKnots());
  }
  // The hand-written rational record keeps its weights.
  std::unique_ptr<QRNSurface> s = readBack(cases[0].text, &record);
  // Weights are read row by row, so the last of 1;1;1;2; lands at (1, 1).
  EXPECT_EQ(2.0, static_cast<QRNNURBSSurface&>(*s).getWeights()(1, 1));
}

TEST(SurfaceRecordTest, RefusedRecords)
{
  struct Case
  {
    const char* name;
    const char* text;
    // True means the record parses into an object and only init turns it down; false means the
    // reader itself gives up and returns null.
    bool readerAlone;  // what the class reader answers before init
  };
  // The last case depends on the order of the fields: the four u knots are taken as weights and
  // the four v knots as u knots, so the text ends before any v knots. In the overflow case 100000
  // * 100000 is 10^10, beyond a 32-bit int.
  const Case cases[] = {
      {"2 points with 6 knots: degree 3 needs 4", "\tNUBS\n\t2 2\n\t6 4\n\t(0,0,0) (1,0,0) \n\t(0,1,0) (1,1,1) \n"
                                                  "\t0 0 0 1 1 1 \n\t0 0 1 1 \n",
       true},
      {"zero counts", "\tNUBS\n\t0 0\n\t0 0\n\t\n\t\n", true},
      {"zero v points over many u rows", "\tNUBS\n\t2000000000 0\n\t2 2\n\t0 1 \n\t0 1 \n", true},
      {"a net smaller than the tolerance",
       "\tNUBS\n\t2 2\n\t4 4\n\t(0,0,0) (0.0001,0,0) \n\t(0,0.0001,0) (0.0001,0.0001,0) \n\t0 0 1 1 \n\t0 0 1 1 \n",
       true},
      {"a zero weight", "\tNURBS\n\t2 2\n\t4 4\n\t(0,0,0) (1,0,0) \n\t(0,1,0) (1,1,1) \n\t1 0 \n\t1 1 \n"
                        "\t0 0 1 1 \n\t0 0 1 1 \n",
       true},
      {"a negative count", "\tNUBS\n\t-2 2\n\t4 4\n\t(0,0,0) (1,0,0) \n\t0 0 1 1 \n\t0 0 1 1 \n", false},
      {"a negative knot count", "\tNUBS\n\t2 2\n\t-4 4\n\t(0,0,0) (1,0,0) \n\t(0,1,0) (1,1,1) \n", false},
      {"a count the file cannot hold", "\tNUBS\n\t2000000 2\n\t4 4\n\t(0,0,0) (1,0,0) \n", false},
      {"a net whose size overflows", "\tNUBS\n\t100000 100000\n\t4 4\n\t(0,0,0) (1,0,0) \n", false},
      {"no counts", "\tNUBS\n\tx 2\n", false},
      {"one count only", "\tNUBS\n\t2\n", false},
      {"truncated in a point", "\tNUBS\n\t2 2\n\t4 4\n\t(0,0,0) (1,0,0) \n\t(0,1,0) (1,1", false},
      {"truncated before the v knots", "\tNUBS\n\t2 2\n\t4 4\n\t(0,0,0) (1,0,0) \n\t(0,1,0) (1,1,1) \n\t0 0 1 1 \n",
       false},
      {"a knot that is not a number", "\tNUBS\n\t2 2\n\t4 4\n\t(0,0,0) (1,0,0) \n\t(0,1,0) (1,1,1) \n\t0 0 one 1 \n"
                                      "\t0 0 1 1 \n",
       false},
      {"weights cut short", "\tNURBS\n\t2 2\n\t4 4\n\t(0,0,0) (1,0,0) \n\t(0,1,0) (1,1,1) \n\t1 1 \n\t1 ", false},
      {"rational record without weights", "\tNURBS\n\t2 2\n\t4 4\n\t(0,0,0) (1,0,0) \n\t(0,1,0) (1,1,1) \n"
                                          "\t0 0 1 1 \n\t0 0 1 1 \n",
       false},
  };
  QRNSkinParameters record;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(readBack(c.text, &record));
    // readBack has consumed its own stream, so the class reader gets a new one, again positioned
    // just after the keyword.
    TextFile in(c.text);
    char keyword[64];
    ASSERT_EQ(1, std::fscanf(in.file, "\t%63s", keyword));
    std::unique_ptr<QRNNUBSSurface> alone(std::strcmp(keyword, "NURBS") == 0
                                              ? QRNNURBSSurface::readGeometry(in.file, &record)
                                              : QRNNUBSSurface::readGeometry(in.file, &record));
    EXPECT_EQ(c.readerAlone, alone != nullptr);
  }
}

}  // namespace
