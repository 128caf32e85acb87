// Canonical sphere, ellipse and NURBS patch, the base's dispatchers and the
// records: text records parsed by Python's float(), binary ones by struct.

#include <SkinForge/QRNMeshCanonicalCone.h>
#include <SkinForge/QRNMeshCanonicalEllipse.h>
#include <SkinForge/QRNMeshCanonicalNURBSSurface.h>
#include <SkinForge/QRNMeshCanonicalSphere.h>
#include "MeshRefProbe.h"
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNIOException.h>
#include <SurfKit/QRNSkinParameters.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <FacetFile/SrfNurbsRecords.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace canonical_object_test {

using Net = QRNMeshCanonicalNURBSSurface::Net;

// Splits at any white space, so the tab that leads a record line yields no empty word.
std::vector<std::string> words(const std::string& line)
{
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;)
    out.push_back(w);
  return out;
}

// A final line end adds no empty entry, so the size is the number of lines written.
std::vector<std::string> lines(const std::string& text)
{
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    out.push_back(l);
  return out;
}

// One expected value of a decoded record: an integer or a double compared bit for bit.
struct Value
{
  // Both constructors are implicit on purpose: a brace list can mix counts and coordinates, and
  // the argument's type alone decides how the value is compared later.
  Value(int i) : integer(true), n(i) {}
  Value(double v) : x(v) {}
  bool integer = false;
  int n = 0;
  double x = 0;
};

// The first words of a decoded line are labels; `first` says how many to skip. The sizes must
// match exactly, so a surplus value fails as well as a missing one.
void expectValues(const std::vector<std::string>& got, std::size_t first, const std::vector<Value>& want,
                  const std::string& what)
{
  ASSERT_EQ(got.size(), first + want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i].integer) {
      // Compared as numbers, so it makes no difference how the script prints an integer.
      EXPECT_EQ(std::strtod(got[first + i].c_str(), nullptr), want[i].n) << what << " value " << i;
    } else {
      const double read = std::strtod(got[first + i].c_str(), nullptr);
      // A comparison with == would accept 0.0 for -0.0; comparing the bytes does not. strtod has
      // to recover the exact double, so the script must print enough digits.
      EXPECT_EQ(std::memcmp(&read, &want[i].x, sizeof read), 0)
          << what << " value " << i << ": " << got[first + i] << " for " << want[i].x;
    }
  }
}

std::vector<Value> frameValues(const QRNMatrix3D& m)
{
  std::vector<Value> out;
  // Takes the nine entries in the order in which the matrix stores them, which is the order the
  // records are expected to have.
  for (double v : m.m)
    out.emplace_back(v);
  return out;
}

std::vector<Value> sphereValues(const QRNMeshCanonicalSphere& s)
{
  // This list stops at the centre. Scatterer flag and EM radius are absent because the text record
  // does not carry them; the binary test appends them itself.
  return {s.getGroup(), s.getRadius(), s.getCenter().x, s.getCenter().y, s.getCenter().z};
}

std::vector<Value> ellipseValues(const QRNMeshCanonicalEllipse& e)
{
  std::vector<Value> v = {e.getGroup(), e.getA(), e.getB(), e.getCenter().x, e.getCenter().y, e.getCenter().z};
  for (const Value& f : frameValues(e.getOrientation()))
    v.push_back(f);
  return v;
}

std::vector<Value> coneValues(const QRNMeshCanonicalCone& c)
{
  // The order is the record's, not that of the constructor: height and tilts come before the
  // centre. Text and binary records share it, so both tests use this list.
  std::vector<Value> v = {c.getGroup(), c.getLowerA(), c.getLowerB(), c.getUpperA(), c.getUpperB(),
                          c.getHeight(), c.getLowerTilt(), c.getUpperTilt(), c.getCenter().x, c.getCenter().y,
                          c.getCenter().z};
  for (const Value& f : frameValues(c.getOrientation()))
    v.push_back(f);
  return v;
}

// The text record's order: counts, net, weights, knots, loops.
std::vector<Value> nurbsTextValues(const QRNMeshCanonicalNURBSSurface& s)
{
  std::vector<Value> v = {s.getGroup(), s.getNU(), s.getNV(), s.getNumUKnots(), s.getNumVKnots()};
  // The points are taken in storage order, the weights below row by row through (i, j).
  for (long long k = 0; k < s.getNet().count(); ++k)
    for (int c = 0; c < 3; ++c)
      v.emplace_back(s.getNet().data()[k][c]);
  for (int i = 0; i < s.getNU(); ++i)
    for (int j = 0; j < s.getNV(); ++j)
      v.emplace_back(s.getWeights()(i, j));
  for (double k : s.getUKnots())
    v.emplace_back(k);
  for (double k : s.getVKnots())
    v.emplace_back(k);
  v.emplace_back(s.getNumLoops());
  v.emplace_back(s.getOuterFlag());
  // Without loops this and the next loop run zero times, so the null arrays of an untrimmed
  // surface are not read.
  for (int i = 0; i < s.getNumLoops(); ++i)
    v.emplace_back(s.getLoopSizes()[i]);
  // Two numbers per point: the seven points of trimmedPatch give 14 values.
  for (int k = 0; k < 2 * s.getNumLoopPoints(); ++k)
    v.emplace_back(s.getLoopPoints()[k]);
  return v;
}

// Awkward doubles: a third, a tenth, a huge and a tiny one, a negative zero.
constexpr double third = 1.0 / 3.0;
// Neither a tenth nor a third has a finite binary form. A writer that printed too few digits would
// give back a neighbouring double and fail the comparison of the bytes.
constexpr double tenth = 0.1;

// Four corners with awkward z values. The 1e300 shows whether a huge coordinate passes through
// records, boxes and scaling checks unharmed.
Net bilinearNet()
{
  Net net(2, 2);
  net(0, 0) = QRNReal3D(0, 0, 0);
  net(0, 1) = QRNReal3D(0, 1, tenth);
  net(1, 0) = QRNReal3D(1, 0, third);
  net(1, 1) = QRNReal3D(1, 1, 1e300);
  return net;
}

QRNMeshCanonicalNURBSSurface* trimmedPatch(QRNSkinParameters* record)
{
  // The sizes 4 and 3 add up to seven points, stored one after the other as 14 coordinates: the
  // outer square first, then the inner triangle.
  const int sizes[2] = {4, 3};
  const double points[14] = {0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.1, 0.9, 0.4, 0.4, 0.6, 0.4, 0.5, third};
  QRNMatrix weights(2, 2);
  weights(0, 0) = 1;
  weights(0, 1) = 0.5;
  weights(1, 0) = third;
  weights(1, 1) = 2;
  // The caller owns the result; the tests put it into a unique_ptr at once.
  return new QRNMeshCanonicalNURBSSurface(record, {0, 0, 1, 1}, {0, 0, 1, 1}, bilinearNet(), weights, 2, 1, sizes,
                                          points, 7);
}

class CanonicalObjectTest : public testing::Test
{
protected:
  std::string path(const std::string& name) const { return folder.file(name); }

  // Has Python decode the file independently of the C++ reader, so an error made alike in writer
  // and reader cannot hide.
  std::string run(const char* mode, const std::string& file) const
  {
    return TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/canonical_records.py", mode,
                                 file})
        .out;
  }

  // Every object's text record written to one file.
  std::string writeText(const std::vector<const QRNMeshCanonicalObj*>& objects, const std::string& name) const
  {
    // The records follow each other without separators, so each one must end exactly where the
    // next begins. Closing the file flushes it before the script or the reader opens it.
    const std::string file = path(name);
    std::FILE* f = std::fopen(file.c_str(), "w");
    for (const QRNMeshCanonicalObj* o : objects)
      o->saveGeometry(f);
    std::fclose(f);
    return file;
  }

  // Reads the records back through the base dispatcher, keyword by keyword.
  std::vector<std::unique_ptr<QRNMeshCanonicalObj>> readText(const std::string& file)
  {
    std::vector<std::unique_ptr<QRNMeshCanonicalObj>> out;
    std::FILE* f = std::fopen(file.c_str(), "r");
    char keyword[64];
    // The width 63 leaves room for the terminating zero in 64 bytes. The white space in the format
    // also swallows the line end after the keyword, so readGeometry starts at the record's first
    // value. A record that cannot be read is kept as a null entry for the caller to check.
    while (std::fscanf(f, "\t%63s\n", keyword) == 1)
      out.emplace_back(QRNMeshCanonicalObj::readGeometry(f, keyword, &record));
    std::fclose(f);
    return out;
  }

  QRNSkinParameters record;
  TestSupport::TempFolder folder{"skinforge-canonical"};
};

TEST_F(CanonicalObjectTest, TextRecordsCarryEveryValueExactlyAndReadBackEqual)
{
  QRNMeshCanonicalSphere sphere(&record, 2.0, QRNReal3D(1, 0, 0), 3, false, 0.0);
  // A negative zero, a subnormal number (1e-310) and a negative group: each is easily lost by a
  // careless writer or reader.
  QRNMeshCanonicalSphere oddSphere(&record, third, QRNReal3D(-0.0, 1e-310, -tenth), -4, false, 0.0);
  QRNMatrix3D frame(std::cos(tenth), -std::sin(tenth), 0, std::sin(tenth), std::cos(tenth), 0, 0, 0, 1);
  QRNMeshCanonicalEllipse ellipse(&record, third, tenth, QRNReal3D(1e-20, 2, 3), frame, 5);
  QRNMeshCanonicalCone cone(&record, 2, 1, 1, 0.5, QRNReal3D(third, tenth, 7), 2.5, frame, 0.3, -tenth, 9);
  std::unique_ptr<QRNMeshCanonicalNURBSSurface> patch(trimmedPatch(&record));
  // Neither weights nor loops are given. The weights then are all 1 and are still written out.
  QRNMeshCanonicalNURBSSurface bare(&record, {0, 0, 1, 1}, {0, 0, 1, 1}, bilinearNet(), 2);

  const std::string file = writeText({&sphere, &oddSphere, &ellipse, &cone, patch.get(), &bare}, "records.txt");
  const std::vector<std::string> decoded = lines(run("text", file));
  ASSERT_EQ(decoded.size(), 6u) << run("text", file);
  struct Row
  {
    const char* keyword;
    // The number of lines the script counted for the record, keyword line included. The cone has
    // 8: keyword, group, semi-axes, height with tilts, centre and three frame rows.
    const char* lines;
    std::vector<Value> values;
  };
  const Row rows[] = {
      {"CAN_SPHERE", "3", sphereValues(sphere)},
      {"CAN_SPHERE", "3", sphereValues(oddSphere)},
      {"CAN_ELLIPSE", "6", ellipseValues(ellipse)},
      // group, four semi-axes, h and tilts, centre, three frame rows
      {"CAN_CONE", "8", coneValues(cone)},
      // keyword with group, 2 count lines, 2 net rows, 2 weight rows, 2 knot lines, loop line, sizes, 7 points
      {"CAN_NURBS", "18", nurbsTextValues(*patch)},
      // no loops: the sizes line is a lone tab
      {"CAN_NURBS", "11", nurbsTextValues(bare)},
  };
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    // Words 0 to 2 are the keyword, the line count and the tab flag; the values start at word 3.
    const std::vector<std::string> got = words(decoded[i]);
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], rows[i].keyword);
    EXPECT_EQ(got[1], rows[i].lines) << rows[i].keyword;
    EXPECT_EQ(got[2], "1") << rows[i].keyword << ": every line led by a tab";
    expectValues(got, 3, rows[i].values, rows[i].keyword);
  }

  // The same file is now read by the C++ side and compared with the objects it came from.
  const auto back = readText(file);
  const QRNMeshCanonicalObj* sources[] = {&sphere, &oddSphere, &ellipse, &cone, patch.get(), &bare};
  ASSERT_EQ(back.size(), 6u);
  for (std::size_t i = 0; i < back.size(); ++i) {
    ASSERT_TRUE(back[i]) << i;
    // equals leaves the group out, so it needs a check of its own.
    EXPECT_EQ(back[i]->getGroup(), sources[i]->getGroup()) << i;
    // 1e-100 in effect demands identical values. Zero could not be used, since equals with
    // tolerance 0 is false even for an object and itself.
    for (const double tol : {1e-100, 1e-12, 1.0})
      EXPECT_TRUE(back[i]->equals(sources[i], tol)) << i << " tol " << tol;
  }
  auto* nurbs = dynamic_cast<QRNMeshCanonicalNURBSSurface*>(back[4].get());
  ASSERT_TRUE(nurbs);
  EXPECT_EQ(nurbs->getNumLoops(), 2);
  EXPECT_EQ(nurbs->getOuterFlag(), 1);
  // equals does not look at the loops either, so their points are compared here byte for byte.
  EXPECT_EQ(std::memcmp(nurbs->getLoopPoints(), patch->getLoopPoints(), 14 * sizeof(double)), 0);
  auto* noLoops = dynamic_cast<QRNMeshCanonicalNURBSSurface*>(back[5].get());
  ASSERT_TRUE(noLoops);
  // A surface without loops has null arrays, not empty ones; code that reads them must check the
  // number of loops first.
  EXPECT_EQ(noLoops->getLoopSizes(), nullptr);
  EXPECT_EQ(noLoops->getLoopPoints(), nullptr);
  EXPECT_EQ(dynamic_cast<QRNMeshCanonicalSphere&>(*back[0]).isScatterer(), false);
}

TEST_F(CanonicalObjectTest, ShortOrDamagedTextRecordsGiveNull)
{
  QRNMeshCanonicalSphere sphere(&record, 2.0, QRNReal3D(1, 0, 0), 3, false, 0.0);
  QRNMeshCanonicalEllipse ellipse(&record, 1, 2, QRNReal3D(), QRNMatrix3D(), 1);
  QRNMeshCanonicalCone cone(&record, 1, 1, 1, 1, QRNReal3D(), 2, QRNMatrix3D(), 0, 0, 1);
  std::unique_ptr<QRNMeshCanonicalNURBSSurface> patch(trimmedPatch(&record));
  for (const QRNMeshCanonicalObj* object :
       std::vector<const QRNMeshCanonicalObj*>{&sphere, &ellipse, &cone, patch.get()}) {
    const std::string file = writeText({object}, "whole.txt");
    std::FILE* f = std::fopen(file.c_str(), "r");
    std::string text;
    // c is an int so that EOF stays distinct from every character value.
    for (int c; (c = std::fgetc(f)) != EOF;)
      text += static_cast<char>(c);
    std::fclose(f);
    const std::string keyword = words(text)[0];
    // Cut the record at every line end past the keyword line (the final line end excepted).
    for (std::size_t cut = text.find('\n') + 1; cut < text.size() - 1; cut = text.find('\n', cut) + 1) {
      const std::string part = path("part.txt");
      std::FILE* out = std::fopen(part.c_str(), "w");
      // The keyword line is dropped from the file because the keyword is passed to readGeometry
      // separately.
      std::fputs(text.substr(text.find('\n') + 1, cut - text.find('\n') - 1).c_str(), out);
      std::fclose(out);
      std::FILE* in = std::fopen(part.c_str(), "r");
      std::unique_ptr<QRNMeshCanonicalObj> read(QRNMeshCanonicalObj::readGeometry(in, keyword.c_str(), &record));
      std::fclose(in);
      // A record cut short must give null rather than an object filled in halfway.
      EXPECT_FALSE(read) << keyword << " cut after " << cut << " characters";
    }
  }
  // Counts the rest of the file cannot hold, negative counts, a letter for a number.
  for (const char* body : {"\t1\n\t2000000000 2000000000\n\t4 4\n", "\t1\n\t-2 2\n\t4 4\n",
                           "\t1\n\t0 0\n\t0 0\n\t\n\t\n\t-1 0\n", "\t1\n\t0 0\n\t0 0\n\t\n\t\n\t1 1\n\t2147483647 \n",
                           "\t1\n\t0 0\n\t3 0\n\t0 x 1\n"}) {
    const std::string part = path("hostile.txt");
    std::FILE* out = std::fopen(part.c_str(), "w");
    std::fputs(body, out);
    std::fclose(out);
    std::FILE* in = std::fopen(part.c_str(), "r");
    std::unique_ptr<QRNMeshCanonicalObj> read(QRNMeshCanonicalObj::readGeometry(in, "CAN_NURBS", &record));
    std::fclose(in);
    EXPECT_FALSE(read) << body;
  }
  // Keywords are compared exactly, case included.
  std::FILE* empty = std::fopen(path("empty.txt").c_str(), "w+");
  // Null tells the caller that the keyword is unknown; no exception is thrown here, unlike in the
  // binary reader.
  EXPECT_EQ(QRNMeshCanonicalObj::readGeometry(empty, "CAN_TORUS", &record), nullptr);
  EXPECT_EQ(QRNMeshCanonicalObj::readGeometry(empty, "can_sphere", &record), nullptr);
  std::fclose(empty);
}

TEST_F(CanonicalObjectTest, BinaryRecordsDecodeWithStructAndReadBackInOrder)
{
  QRNMeshCanonicalSphere scatterer(&record, 2.0, QRNReal3D(1, tenth, third), 3, true, 0.123456789012345);
  QRNMeshCanonicalSphere plain(&record, third, QRNReal3D(0, 0, -1), 4, false, 0.0);
  QRNMeshCanonicalCone cone(&record, 2, 1, 1, 0.5, QRNReal3D(third, tenth, 7), 2.5, QRNMatrix3D(), 0.3, -tenth, 9);
  QRNMeshCanonicalEllipse ellipse(&record, third, tenth, QRNReal3D(1e-20, 2, 3), QRNMatrix3D(), 5);
  std::unique_ptr<QRNMeshCanonicalNURBSSurface> patch(trimmedPatch(&record));
  // The kinds are mixed, so a record that reads too much or too little puts the next one out of
  // step. The scatterer stands first because the test later returns to offset 0 for it.
  const std::vector<const QRNMeshCanonicalObj*> objects = {&scatterer, &cone, &plain, &ellipse, patch.get()};
  {
    // The inner block destroys the stream before the script opens the file. Name and extension are
    // passed apart and make records.bin; the last two arguments select writing here and reading
    // further down.
    QRNBinaryStream out(path("records").c_str(), "bin", false, true);
    for (const QRNMeshCanonicalObj* o : objects)
      o->saveGeometryAsBin(out);
  }
  const std::vector<std::string> decoded = lines(run("bin", path("records.bin")));
  // One line for each of the five objects and a closing one.
  ASSERT_EQ(decoded.size(), 6u) << run("bin", path("records.bin"));
  std::vector<Value> scattererRow = sphereValues(scatterer);
  // A binary sphere has two values more than a text one: the scatterer flag and the EM radius. A
  // plain sphere has them as well, both zero.
  scattererRow.emplace_back(1);
  scattererRow.emplace_back(0.123456789012345);
  std::vector<Value> plainRow = sphereValues(plain);
  plainRow.emplace_back(0);
  plainRow.emplace_back(0.0);
  // The binary NURBS record: counts, net, weights, knots, loop counts, sizes, points.
  std::vector<Value> nurbsRow = nurbsTextValues(*patch);
  expectValues(words(decoded[0]), 1, scattererRow, "scatterer");
  expectValues(words(decoded[1]), 1, coneValues(cone), "cone");
  expectValues(words(decoded[2]), 1, plainRow, "sphere");
  expectValues(words(decoded[3]), 1, ellipseValues(ellipse), "ellipse");
  expectValues(words(decoded[4]), 1, nurbsRow, "nurbs");
  EXPECT_EQ(decoded[5], "end 0");

  QRNBinaryStream in(path("records").c_str(), "bin", true, false);
  // One stream serves all objects, and each read must stop exactly at the start of the next
  // record.
  for (const QRNMeshCanonicalObj* source : objects) {
    std::unique_ptr<QRNMeshCanonicalObj> read(QRNMeshCanonicalObj::readGeometryAsBin(in, &record));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->equals(source, 1e-100));
    EXPECT_EQ(read->getGroup(), source->getGroup());
  }
  // equals ignores the scatterer flag and the EM radius, so the loop above would not notice if
  // they were lost.
  auto check = [&](const QRNMeshCanonicalSphere& s, bool scatters, double em) {
    EXPECT_EQ(s.isScatterer(), scatters);
    EXPECT_EQ(s.getEMRadius(), em);
  };
  in.seekg(0);
  std::unique_ptr<QRNMeshCanonicalObj> first(QRNMeshCanonicalObj::readGeometryAsBin(in, &record));
  // The binary record keeps all fifteen digits of the radius, while the text attribute keeps
  // twelve.
  check(dynamic_cast<QRNMeshCanonicalSphere&>(*first), true, 0.123456789012345);
}

TEST_F(CanonicalObjectTest, BinaryReaderRefusesUnknownCodesAndCountsTheStreamCannotHold)
{
  struct Case
  {
    const char* name;
    std::vector<int> ints;
  };
  // After the type code come group, rows, columns, the two knot counts, loop count, outer flag and
  // then the loop sizes. A net of 100000 by 100000 has 10^10 points, more than a 32-bit int can
  // hold, so the check must not multiply in int.
  const Case cases[] = {
      {"unknown code", {300000013}},
      {"negative rows", {300000012, 1, -1, 2, 4, 4}},
      {"huge net", {300000012, 1, 100000, 100000, 4, 4}},
      {"knots beyond the stream", {300000012, 1, 0, 0, 1000000, 0}},
      {"negative loops", {300000012, 1, 0, 0, 0, 0, -5, 1}},
      {"loops beyond the stream", {300000012, 1, 0, 0, 0, 0, 1000000000, 1}},
      {"loop points beyond the stream", {300000012, 1, 0, 0, 0, 0, 1, 1, 100000000}},
  };
  for (const Case& c : cases) {
    {
      QRNBinaryStream out(path("bad").c_str(), "bin", false, true);
      for (int v : c.ints)
        out.writeInt(v);
    }
    QRNBinaryStream in(path("bad").c_str(), "bin", true, false);
    // Reaching the line after the read means the record was accepted. ADD_FAILURE notes it and
    // lets the remaining cases run.
    try {
      delete QRNMeshCanonicalObj::readGeometryAsBin(in, &record);
      ADD_FAILURE() << c.name << ": no exception";
    } catch (const QRNIOException& e) {
      EXPECT_EQ(e.code, 3) << c.name;
      // Only the unknown code consists of a single int, and only its message is fixed; for the bad
      // counts the error code is enough.
      if (c.ints.size() == 1) {
        EXPECT_EQ(e.message, "Invalid canonical object type.");
      }
    }
  }
}

TEST_F(CanonicalObjectTest, ScattererTravelsAsAnAttributeThroughTheSkinReader)
{
  QRNMeshCanonicalSphere sphere(&record, 2.0, QRNReal3D(1, 0, 0), 3, true, 0.123456789012345);
  const std::string file = path("skin.txt");
  std::FILE* f = std::fopen(file.c_str(), "w");
  // In a skin file a number and a colon precede the record. saveGeometry continues the same line
  // with its keyword, and the attribute line must follow the geometry.
  std::fprintf(f, "1:");
  sphere.saveGeometry(f);
  sphere.writeAttributes(f);
  char text[64] = {};
  ASSERT_TRUE(sphere.attributeSet().getAttribute("SCATTERER", text, sizeof text));
  // The attribute holds twelve significant digits: 0.123456789012345 becomes 0.123456789012.
  EXPECT_STREQ(text, "0.123456789012");
  // Saved again as no scatterer, the attribute goes.
  sphere.setScatterer(false, 0.0);
  std::fprintf(f, "2:");
  sphere.saveGeometry(f);
  sphere.writeAttributes(f);
  EXPECT_FALSE(sphere.attributeSet().hasAttribute("SCATTERER"));
  // An unknown keyword: its attribute line is read and dropped, nothing is added.
  std::fprintf(f, "3:\tCAN_TORUS\n A:\"X\"=\"1\"\n");
  // A truncated cone.
  std::fprintf(f, "4:\tCAN_CONE\n\t1\n\t1,1,1,1\n");
  std::fclose(f);

  QRNSkin skin;
  QRNSkinReader reader(&skin);
  std::FILE* in = std::fopen(file.c_str(), "r");
  // 0 means the record was read, 1 that it was not. The second sphere also returns 0, although it
  // is dropped as a duplicate.
  EXPECT_EQ(reader.readCanonicalObj(in, true), 0);
  EXPECT_EQ(reader.readCanonicalObj(in, true), 0);
  EXPECT_EQ(reader.readCanonicalObj(in, true), 1);
  EXPECT_EQ(reader.readCanonicalObj(in, true), 1);
  std::fclose(in);
  // The second sphere equals the first within the tolerance: the first is kept.
  ASSERT_EQ(skin.getCanonicalObjList().size(), 1u);
  auto* read = dynamic_cast<QRNMeshCanonicalSphere*>(skin.getCanonicalObjList().front());
  ASSERT_TRUE(read);
  // The second sphere was saved as no scatterer, so the flag proves that the first one was kept
  // and not overwritten.
  EXPECT_TRUE(read->isScatterer());
  // The shortened value from the attribute comes back, not the one the sphere was built with.
  EXPECT_EQ(read->getEMRadius(), 0.123456789012);
  EXPECT_EQ(read->getGroup(), 3);
}

TEST_F(CanonicalObjectTest, SphereGeometry)
{
  const QRNMeshCanonicalSphere sphere(&record, 2.0, QRNReal3D(1, 0, 0), 3, false, 0.5);
  // contains at r + tol, not beyond
  for (const double tol : {0.0, 0.25, 1.0}) {
    // The tolerances 0, 0.25 and 1 are exact in binary, so the sum is exactly the limit and the
    // point on it counts as inside. A point 1e-9 further out does not.
    EXPECT_TRUE(sphere.contains(QRNReal3D(1 + 2 + tol, 0, 0), tol)) << tol;
    EXPECT_FALSE(sphere.contains(QRNReal3D(1 + 2 + tol + 1e-9, 0, 0), tol)) << tol;
  }
  // tol = 0 never equal, not even to itself; group and EM radius take no part
  EXPECT_FALSE(sphere.equals(&sphere, 0.0));
  const QRNMeshCanonicalSphere other(&record, 2.0, QRNReal3D(1, 0, 0), 8, true, 9.0);
  EXPECT_TRUE(sphere.equals(&other, 1e-12));
  const QRNMeshCanonicalEllipse disk(&record, 2, 2, QRNReal3D(1, 0, 0), QRNMatrix3D(), 3);
  // An object of another kind is unequal at any tolerance, even with the same centre and size.
  EXPECT_FALSE(sphere.equals(&disk, 1.0));

  QRNMeshCanonicalSphere mirrored(sphere);
  // A zero normal defines no plane, so the call must leave the sphere alone.
  mirrored.symmetrize(QRNReal3D(5, 5, 5), QRNReal3D(0, 0, 0));
  EXPECT_EQ(mirrored.getCenter(), sphere.getCenter());
  // The normal need not have unit length or a given sign. Mirrored in the plane x = 3, the centre
  // moves from 1 to 5.
  mirrored.symmetrize(QRNReal3D(3, 0, 0), QRNReal3D(-7, 0, 0));
  EXPECT_EQ(mirrored.getCenter(), QRNReal3D(5, 0, 0));

  // The box follows the mesh reference's placement.
  TestMeshRef reference(&record);
  // The stored centre stays local and only the box is shifted: -1 to 3 in x becomes 9 to 13.
  reference.origin.x = 10;
  QRNMeshCanonicalSphere local(sphere);
  local.setMeshRef(&reference);
  const QRNBox world = sphere.box(), placed = local.box();
  EXPECT_EQ(world.min, QRNReal3D(-1, -2, -2));
  EXPECT_EQ(world.max, QRNReal3D(3, 2, 2));
  EXPECT_EQ(placed.min, QRNReal3D(9, -2, -2));
  EXPECT_EQ(placed.max, QRNReal3D(13, 2, 2));

  // Transformed copies: identity gives an equal object; factor 2 about the centre keeps it.
  std::unique_ptr<QRNMeshCanonicalObj> same(sphere.copy(QRNReal3D(), QRNMatrix3D(), QRNReal3D(4, 4, 4), 1.0));
  EXPECT_TRUE(same->equals(&sphere, 1e-100));
  std::unique_ptr<QRNMeshCanonicalObj> doubled(sphere.copy(QRNReal3D(), QRNMatrix3D(), sphere.getCenter(), 2.0));
  auto& big = dynamic_cast<QRNMeshCanonicalSphere&>(*doubled);
  EXPECT_EQ(big.getRadius(), 4.0);
  EXPECT_EQ(big.getCenter(), sphere.getCenter());
  // The factor doubles the radius but leaves the EM radius at 0.5.
  EXPECT_EQ(big.getEMRadius(), 0.5);
  // A quarter turn about z through (0, 0, 0) and a shift: p -> R p + t.
  QRNMeshCanonicalSphere moved(sphere);
  // The centre (1, 0, 0) turns to (0, 1, 0) and is then shifted by (0, 0, 1). Shifting first would
  // be a different motion in general, so the order matters.
  moved.move(QRNReal3D(0, 0, 1), QRNMatrix3D(0, -1, 0, 1, 0, 0, 0, 0, 1), QRNReal3D(), 1.0);
  EXPECT_TRUE(CanonicalMath::sameWithin(moved.getCenter(), QRNReal3D(0, 1, 1), 1e-15));

  for (const char letter : {'P', 'S', 'G', 'F', ' '})
    EXPECT_EQ(sphere.isValid(letter), letter == 'P' || letter == 'S') << letter;
}

TEST_F(CanonicalObjectTest, EllipseGeometry)
{
  struct ValidCase
  {
    double a, b;
    char letter;
    bool valid;
  };
  // For 'P' and 'S' the ellipse must be a circle: a difference of 5e-9 passes and 2e-8 does not.
  // 'G' takes any of these shapes. The limit itself is excluded here, while the cone accepts a
  // difference of exactly 1e-8.
  const ValidCase valid[] = {
      {1, 1, 'P', true},         {1, 1, 'S', true},      {1, 1 + 2e-8, 'P', false}, {1, 1 + 2e-8, 'S', false},
      {1, 1 + 2e-8, 'G', true},  {1, 1 + 5e-9, 'P', true}, {1, 1, 'F', false},
      // strictly below 1e-8: exactly 1e-8 is no circle
      {1e-8, 0, 'P', false},
  };
  for (const ValidCase& c : valid)
    EXPECT_EQ(QRNMeshCanonicalEllipse(&record, c.a, c.b, QRNReal3D(), QRNMatrix3D(), 1).isValid(c.letter), c.valid)
        << c.a << " " << c.b << " " << c.letter;

  QRNMeshCanonicalEllipse ellipse(&record, 2, 1, QRNReal3D(), QRNMatrix3D(), 1);
  QRNBox b = ellipse.box();
  EXPECT_EQ(b.min, QRNReal3D(-2, -1, 0));
  EXPECT_EQ(b.max, QRNReal3D(2, 1, 0));
  // A quarter turn about z swaps the extents, 2 by 1 becoming 1 by 2. The matrix entries are 0 and
  // 1 in size, so exact comparison is justified.
  ellipse.rotate(QRNMatrix3D(0, -1, 0, 1, 0, 0, 0, 0, 1));
  b = ellipse.box();
  EXPECT_EQ(b.min, QRNReal3D(-1, -2, 0));
  EXPECT_EQ(b.max, QRNReal3D(1, 2, 0));
  TestMeshRef reference(&record);
  reference.origin.x = 10;
  ellipse.setMeshRef(&reference);
  // The turned box begins at x = -1, and the reference adds 10.
  EXPECT_EQ(ellipse.box().min, QRNReal3D(9, -2, 0));

  // The mirror keeps a right-handed frame; a zero normal changes nothing.
  QRNMeshCanonicalEllipse tilted(&record, 2, 1, QRNReal3D(1, 2, 3),
                                 QRNMatrix3D(std::cos(0.4), 0, std::sin(0.4), 0, 1, 0, -std::sin(0.4), 0,
                                             std::cos(0.4)),
                                 1);
  const QRNMatrix3D before = tilted.getOrientation();
  tilted.symmetrize(QRNReal3D(), QRNReal3D());
  EXPECT_EQ(tilted.getOrientation(), before);
  for (const QRNReal3D& n : {QRNReal3D(1, 0, 0), QRNReal3D(0, 3, 0), QRNReal3D(1, 1, 1)}) {
    // Each normal starts from a fresh copy, so the mirrors do not build on each other. Two of the
    // normals are not of unit length.
    QRNMeshCanonicalEllipse m(tilted);
    m.symmetrize(QRNReal3D(0.5, 0, 0), n);
    EXPECT_NEAR(m.getOrientation().determinant(), 1.0, 1e-12);
  }
  tilted.symmetrize(QRNReal3D(0.5, 0, 0), QRNReal3D(1, 0, 0));
  // Mirrored in the plane x = 0.5, the centre goes from x = 1 to 0.
  EXPECT_EQ(tilted.getCenter(), QRNReal3D(0, 2, 3));
  // An ellipse is flat and has no inside: contains is false even for its own centre with a
  // generous tolerance.
  EXPECT_FALSE(tilted.contains(tilted.getCenter(), 1.0));
}

TEST_F(CanonicalObjectTest, NurbsSurface)
{
  // A bilinear patch without weights: all 1, 4 + 4 + 16 + 0 + 0 + 6 values.
  QRNMeshCanonicalNURBSSurface bilinear(&record, {0, 0, 1, 1}, {0, 0, 1, 1}, bilinearNet(), 2);
  // The 16 stands for four control points with x, y, z and weight each.
  EXPECT_EQ(bilinear.computeDataNumberForSRF(), 30);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      EXPECT_EQ(bilinear.getWeights()(i, j), 1.0);

  // Loops given inner first: the outer one leads, flag 1, 2 * 7 + 2 more values.
  std::list<QRNBoundaryLoop> loops;
  loops.push_back(QRNBoundaryLoop({3}, {QRNReal2D(0.4, 0.4), QRNReal2D(0.6, 0.4), QRNReal2D(0.5, 0.6)}, nullptr,
                                  false));
  loops.push_back(QRNBoundaryLoop({4},
                                  {QRNReal2D(0, 0), QRNReal2D(1, 0), QRNReal2D(1, 1), QRNReal2D(0, 1)}, nullptr,
                                  true));
  QRNMeshCanonicalNURBSSurface trimmed(&record);
  // An empty weight matrix means all weights are 1; the later comparison with the bilinear patch,
  // which is exact for weights, depends on that.
  trimmed.initialize(2, {0, 0, 1, 1}, {0, 0, 1, 1}, bilinearNet(), QRNMatrix(0, 0), loops);
  ASSERT_EQ(trimmed.getNumLoops(), 2);
  EXPECT_EQ(trimmed.getLoopSizes()[0], 4);
  EXPECT_EQ(trimmed.getLoopSizes()[1], 3);
  EXPECT_EQ(trimmed.getOuterFlag(), 1);
  // The points are stored as x, y pairs, so index 2 is the x of the outer loop's second corner.
  // The four outer corners take indices 0 to 7, and the inner loop starts at 8.
  EXPECT_EQ(trimmed.getLoopPoints()[2], 1.0);
  EXPECT_EQ(trimmed.getLoopPoints()[8], 0.4);
  EXPECT_EQ(trimmed.computeDataNumberForSRF(), 30 + 16);

  // Value 0 of FacetFile's packed 'N' record of the same data is that number.
  const std::string srf = path("patch.srf");
  SRF_File* file = SRF_OpenWriteFile(srf.c_str());
  ASSERT_TRUE(file);
  // The counts repeat those of the trimmed patch: four knots each way, a 2 by 2 net, two loops and
  // seven points. Their contents may stay zero, as only the counts enter the number checked below.
  const int sizes[7] = {4, 4, 2, 2, 2, 7, 1};
  ASSERT_EQ(SRF_SetNurbsSizes(file, sizes), 1);
  const float knots[4] = {0, 0, 1, 1};
  SRF_SetNurbsUKnots(file, knots);
  SRF_SetNurbsVKnots(file, knots);
  const int dims[2] = {4, 3};
  SRF_SetNurbsBoundaryDimensions(file, dims);
  float points[14] = {};
  SRF_SetNurbsAllBoundaryPoints(file, points);
  ASSERT_EQ(SRF_WriteRecord(file), 1);
  SRF_CloseFile(file);
  std::FILE* raw = std::fopen(srf.c_str(), "rb");
  unsigned char frame[12];
  ASSERT_EQ(std::fread(frame, 1, sizeof frame, raw), sizeof frame);
  std::fclose(raw);
  float packed = 0;
  // The first packed value sits after eight bytes. It should be 30 + 16 = 46, which a float holds
  // exactly.
  std::memcpy(&packed, frame + 8, sizeof packed);
  EXPECT_EQ(packed, static_cast<float>(trimmed.computeDataNumberForSRF()));

  // Knots and weights compare exactly, whatever the tolerance.
  QRNMeshCanonicalNURBSSurface shifted(&record, {0, 0, 1 + 1e-15, 1}, {0, 0, 1, 1}, bilinearNet(), 2);
  EXPECT_FALSE(shifted.equals(&bilinear, 1.0));
  // Loops take no part in equals: the trimmed and the untrimmed patch compare as equal. Code that
  // cares about the trimming must compare loops itself.
  EXPECT_TRUE(trimmed.equals(&bilinear, 1e-100));
  QRNMatrix heavier(2, 2);
  heavier(0, 0) = heavier(0, 1) = heavier(1, 0) = 1;
  heavier(1, 1) = 1 + 1e-15;
  EXPECT_FALSE(QRNMeshCanonicalNURBSSurface(&record, {0, 0, 1, 1}, {0, 0, 1, 1}, bilinearNet(), heavier, 2)
                   .equals(&bilinear, 1.0));
  for (const char letter : {'S', 'G', 'P'})
    EXPECT_EQ(bilinear.isValid(letter), letter == 'S');

  // Scaling moves control points only; the box is theirs.
  QRNMeshCanonicalNURBSSurface scaled(trimmed);
  // Knots and loop points are coordinates in the parameter plane and have no length, so a change
  // of size must leave them as they are.
  scaled.scale(2);
  EXPECT_EQ(scaled.getNet()(1, 0), QRNReal3D(2, 0, 2 * third));
  EXPECT_EQ(scaled.getUKnots(), trimmed.getUKnots());
  EXPECT_EQ(std::memcmp(scaled.getLoopPoints(), trimmed.getLoopPoints(), 14 * sizeof(double)), 0);
  EXPECT_EQ(bilinear.box().max, QRNReal3D(1, 1, 1e300));

  // Copies are deep: assignment replaces the arrays, both destroy their own.
  std::unique_ptr<QRNMeshCanonicalNURBSSurface> target(trimmedPatch(&record));
  *target = bilinear;
  EXPECT_EQ(target->getLoopSizes(), nullptr);
  *target = trimmed;
  // Shared arrays would be deleted twice, once by each surface.
  ASSERT_NE(target->getLoopPoints(), trimmed.getLoopPoints());
  EXPECT_EQ(target->getLoopPoints()[8], 0.4);
  // copy() keeps the group, not the attributes.
  trimmed.attributeSet().setAttribute("TAG", "x");
  // The tag is set just before copying, so its absence from the copy shows that attributes are
  // left behind deliberately while the group is carried over.
  std::unique_ptr<QRNMeshCanonicalObj> copied(trimmed.copy());
  EXPECT_EQ(copied->getGroup(), 2);
  EXPECT_FALSE(static_cast<QRNObject&>(*copied).attributeSet().hasAttribute("TAG"));

  // Negative counts handed to the constructor: the standard allocation failure.
  const int negative[1] = {-3};
  // A loop count of -1 in the first call, a valid count with a loop size of -3 in the second. Both
  // must throw before the null point array is read.
  EXPECT_THROW((void)QRNMeshCanonicalNURBSSurface(&record, {}, {}, Net(), -1, 0, nullptr, nullptr, 1),
               std::bad_alloc);
  EXPECT_THROW((void)QRNMeshCanonicalNURBSSurface(&record, {}, {}, Net(), 1, 0, negative, nullptr, 1),
               std::bad_alloc);
}

TEST_F(CanonicalObjectTest, HtmlDescriptions)
{
  std::ostringstream scatterer, sphere, ellipse;
  QRNMeshCanonicalSphere(&record, 2, QRNReal3D(1, 0, 0), 3, true, 0.25).getHTMLInfo(scatterer);
  // A scatterer gets its own heading and the EM radius line. The plain sphere below has a radius
  // of 0.25 set too, but does not show it.
  EXPECT_EQ(scatterer.str(), "<h2>Scatterer</h2>Group: 3<br /><br /><b>Center: </b>1 0 0<br /><b>Radius: </b>2<br />"
                             "<b>EM radius: </b>0.25<br />");
  // A third appears as 0.333333, the six digits a stream prints by default, so this text is for
  // reading and not for restoring values.
  QRNMeshCanonicalSphere(&record, third, QRNReal3D(1, 0, 0), 3, false, 0.25).getHTMLInfo(sphere);
  EXPECT_EQ(sphere.str(),
            "<h2>Canonical Sphere</h2><b>Group: </b>3<br /><b>Center: </b>1 0 0<br /><b>Radius: </b>0.333333<br />");
  QRNMeshCanonicalEllipse(&record, 2, 1, QRNReal3D(0, 0, 1), QRNMatrix3D(), 4).getHTMLInfo(ellipse);
  EXPECT_EQ(ellipse.str(), "<h2>Canonical Ellipse</h2>Group: 4<br /><b>Center: </b>0 0 1<br /><b>Axes: </b>2,1<br />"
                           "<b>Orientation:</b><br /><table border=\"1\"><tr><td>1</td><td>0</td><td>0</td></tr><tr>"
                           "<td>0</td><td>1</td><td>0</td></tr><tr><td>0</td><td>0</td><td>1</td></tr></table><br />");
  std::ostringstream nurbs;
  QRNMeshCanonicalNURBSSurface(&record, {0, 0, 1, 1}, {0, 1}, Net(1, 1), 2).getHTMLInfo(nurbs);
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // this string.
  EXPECT_EQ(nurbs.str().rfind("<h2>Canonical NURBS</h2><b>N. U control points: </b>1<br />", 0), 0u) << nurbs.str();
  EXPECT_NE(nurbs.str().find("<b>U knots:</b><br />0<br />0<br />1<br />1<br /><b>V knots:</b><br />0<br />1<br />"),
            std::string::npos)
      << nurbs.str();
}

// A net with rows but no columns (or the reverse) holds no point: it reads
// as 0 x 0, so the record written from it reads back to the same record.
TEST_F(CanonicalObjectTest, EmptyNetRecordsReadBackAsWritten)
{
  for (const std::vector<int>& sizes : {std::vector<int>{9, 0}, std::vector<int>{0, 7}}) {
    {
      QRNBinaryStream out(path("empty").c_str(), "bin", false, true);
      // The order is type code, group, rows, columns, two knot counts, loop count and outer flag.
      // Exactly one of the net's dimensions is zero in each case.
      for (int v : {300000012, 1, sizes[0], sizes[1], 0, 0, 0, 0})
        out.writeInt(v);
      // Four spare ints follow the record, so the stream does not end where the record does.
      for (int pad = 0; pad < 4; ++pad)
        out.writeInt(0);
    }
    std::unique_ptr<QRNMeshCanonicalObj> read;
    {
      QRNBinaryStream in(path("empty").c_str(), "bin", true, false);
      read.reset(QRNMeshCanonicalObj::readGeometryAsBin(in, &record));
    }
    ASSERT_TRUE(read) << sizes[0] << " x " << sizes[1];
    const auto* nurbs = dynamic_cast<const QRNMeshCanonicalNURBSSurface*>(read.get());
    ASSERT_TRUE(nurbs);
    // Both counts must be 0 although the file says 9 or 7 for one of them.
    EXPECT_EQ(nurbs->getNU(), 0);
    EXPECT_EQ(nurbs->getNV(), 0);
    {
      QRNBinaryStream out(path("again").c_str(), "bin", false, true);
      // Written from the normalised object and without the spare ints, the record must be readable
      // at its exact length.
      read->saveGeometryAsBin(out);
    }
    QRNBinaryStream in(path("again").c_str(), "bin", true, false);
    std::unique_ptr<QRNMeshCanonicalObj> again(QRNMeshCanonicalObj::readGeometryAsBin(in, &record));
    EXPECT_TRUE(again) << "the written record reads back";
  }
}

}  // namespace canonical_object_test
