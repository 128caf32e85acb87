// DXF export read back by ezdxf: kinds, counts and world points against the
// skin's own curves; the object system against ezdxf's; whole-file writes.

#include "DxfTestSupport.h"

#include <Basics/QRNComputation.h>
#include <SkinForge/DxfFrame.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/QRNLine.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

using namespace DxfTest;

namespace {

const double kPi = 3.141592653589793;

// The arguments must be perpendicular, since each is only normalised and neither is corrected
// against the other. The third axis is their cross product: x = (1, 0, 0) with y = (0, -1, 0)
// gives (0, 0, -1), a plane seen from below.
QRNMatrix3D frameOf(const QRNReal3D& x, const QRNReal3D& y)
{
  return QRNMatrix3D(x.versor(), y.versor(), x.cross(y).versor());
}

// The ezdxf lines of the skin's export.
std::vector<std::string> exported(QRNSkin& skin, const std::string& path)
{
  QRNComputation computation;
  skin.glueAll(computation, nullptr, nullptr, false);
  QRNSkinReader reader(&skin);
  // The checks here are EXPECT because ASSERT needs a function returning void. A failed save or
  // script therefore still returns its lines, so callers check the number of lines before they
  // index one.
  EXPECT_TRUE(reader.saveDXFModel(path.c_str()));
  const auto run = runScript("dxf_entities.py", {path});
  EXPECT_EQ(run.status, 0) << run.out;
  return lines(run.out);
}

}  // namespace

TEST(DxfExport, EmptySkinIsTheHeaderAndAnEmptySection)
{
  TestSupport::TempFolder folder("dxf");
  const std::string path = folder.path() + "/empty.dxf";
  QRNSkin skin;
  QRNSkinReader reader(&skin);
  ASSERT_TRUE(reader.saveDXFModel(path.c_str()));
  // The whole text is compared, so the padding of group codes and the order of sections are fixed
  // here too; a further header variable would fail this test.
  EXPECT_EQ(readAll(path), "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                           "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

// Each arc's DXF start and end (as ezdxf evaluates ARC or ELLIPSE in world
// coordinates) must be the arc's own ends, whatever its frame and axes.
TEST(DxfExport, ArcsAndEllipsesEndWhereTheCurveEnds)
{
  struct Case
  {
    const char* name;
    // The angles are in radians and sweep is relative to start, so the arc ends at start + sweep.
    double a, b, start, sweep;
    QRNReal3D centre;
    QRNMatrix3D frame;
    const char* kind;
  };
  const QRNMatrix3D identity;
  // The ellipse through a turn ends at 2.5 + 4.5 = 7.0, past 2 pi, so its end parameter wraps to
  // about 0.717. The last case has its longer axis second, while a DXF ellipse is stored by its
  // major axis and a ratio of at most 1.
  const std::vector<Case> cases = {
      {"quarter circle", 2, 2, 0, kPi / 2, {0, 0, 0}, identity, "ARC"},
      {"circle seen from below", 2, 2, 0.3, 1.2, {1, 2, 3}, frameOf({1, 0, 0}, {0, -1, 0}), "ARC"},
      {"circle in the y-z plane", 1.5, 1.5, -0.5, 2.0, {1, 2, 3}, frameOf({0, 1, 0}, {0, 0, 1}), "ARC"},
      {"circle on a tilted plane", 1, 1, 1.0, 4.0, {-1, 0, 2}, frameOf({1, -1, 0.2}, {0.1, 0.3, 1}), "ARC"},
      {"ellipse 4 by 2 from pi/4", 4, 2, kPi / 4, 1.0, {0, 0, 0}, identity, "ELLIPSE"},
      {"ellipse tilted through a turn", 4, 2, 2.5, 4.5, {1, 2, 3}, frameOf({0, 1, 0}, {1, 0, 0.5}), "ELLIPSE"},
      {"second axis larger", 2, 4, 0.2, 2.0, {1, 0, 0}, identity, "ELLIPSE"},
  };
  TestSupport::TempFolder folder("dxf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QRNSkin skin;
    QRNEdge* edge = skin.insArc(c.a, c.b, c.start, c.sweep, c.centre, c.frame, 1);
    ASSERT_NE(edge, nullptr);
    const auto out = exported(skin, folder.path() + "/arc.dxf");
    ASSERT_EQ(out.size(), 1u);
    const auto w = words(out[0]);
    ASSERT_EQ(w.at(0), c.kind);
    // After the kind and the centre in words 1 to 3, an ARC line has one more word before its end
    // points and an ELLIPSE line has four. The start is thus at word 5 or 8 and the end three
    // words later.
    const std::size_t at = w[0] == "ARC" ? 5 : 8;
    // Start is compared with start and end with end, so an arc written in the opposite direction
    // fails even though it covers the same points.
    EXPECT_LT(distance(pointAt(w, at), edge->getLine()->evaluateAt(0.0)), 1e-9);
    EXPECT_LT(distance(pointAt(w, at + 3), edge->getLine()->evaluateAt(1.0)), 1e-9);
    EXPECT_LT(distance(pointAt(w, 1), c.centre), 1e-9);
  }
}

TEST(DxfExport, PolygonsAreClosedPolylinesInTheirObjectSystem)
{
  // An LWPOLYLINE stores 2D points and an elevation in the system derived from its normal. With
  // normal -z that system's x axis is world -x, so the corner (1, 1, 3) is stored as (-1, 1) at
  // elevation -3.
  const std::vector<std::vector<QRNReal3D>> polygons = {
      {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
      {{0, 0, 3}, {0, 1, 3}, {1, 1, 3}, {1, 0, 3}},     // normal -z
      {{1, 0, 0}, {1, 2, 0}, {1, 2, 5}},                 // normal +x
      {{0, 0, 1}, {2, 0, 1.2}, {2, 2, 1.4}, {0, 2, 1.2}},  // tilted
  };
  TestSupport::TempFolder folder("dxf");
  for (const auto& corners : polygons) {
    QRNSkin skin;
    ASSERT_NE(skin.insPolygon(corners, 1), nullptr);
    const std::string path = folder.path() + "/poly.dxf";
    const auto out = exported(skin, path);
    // One record means that the outline's edges are not written again as lines beside the polygon.
    ASSERT_EQ(out.size(), 1u);
    const auto w = words(out[0]);
    ASSERT_EQ(w.at(0), "LWPOLYLINE");
    // The first corner is repeated at the end although the closed flag in word 2 is set. A square
    // gives 5 vertices, the last starting at word 3 + 3 * 4 = 15.
    ASSERT_EQ(std::stoul(w.at(1)), corners.size() + 1);
    EXPECT_EQ(w.at(2), "1");
    // The skin may start the outline at another corner or turn it: every
    // written vertex must be one of the corners, the last the first again.
    for (std::size_t i = 0; i <= corners.size(); ++i) {
      const QRNReal3D p = pointAt(w, 3 + 3 * i);
      double nearest = 1e300;
      for (const QRNReal3D& c : corners)
        nearest = std::min(nearest, distance(p, c));
      EXPECT_LT(nearest, 1e-9) << "vertex " << i;
    }
    EXPECT_LT(distance(pointAt(w, 3), pointAt(w, 3 + 3 * corners.size())), 1e-12);
  }
}

TEST(DxfExport, DisksAreCirclesOnlyWhenCircular)
{
  TestSupport::TempFolder folder("dxf");
  {
    QRNSkin skin;
    ASSERT_NE(skin.insDisk(2, 2, {1, 2, 3}, frameOf({1, 0, 0}, {0, -1, 0}), 1), nullptr);
    const auto out = exported(skin, folder.path() + "/circle.dxf");
    ASSERT_EQ(out.size(), 1u);
    const auto w = words(out[0]);
    ASSERT_EQ(w.at(0), "CIRCLE");
    EXPECT_LT(distance(pointAt(w, 1), {1, 2, 3}), 1e-12);
    EXPECT_EQ(std::stod(w.at(4)), 2.0);
    // The normal is the cross product of the frame's axes, so the circle must keep facing down.
    EXPECT_LT(distance(pointAt(w, 5), {0, 0, -1}), 1e-12);
  }
  {
    QRNSkin skin;
    ASSERT_NE(skin.insDisk(3, 1, {0, 0, 0}, QRNMatrix3D(), 1), nullptr);
    const auto out = exported(skin, folder.path() + "/ellipse.dxf");
    // Without this check an empty export would pass the loop below.
    ASSERT_FALSE(out.empty());
    for (const auto& line : out)
      EXPECT_NE(words(line).at(0), "CIRCLE");
  }
}

// Each edge once, however many patches share it.
TEST(DxfExport, SharedEdgesAreWrittenOnce)
{
  TestSupport::TempFolder folder("dxf");
  QRNSkin skin;
  ASSERT_TRUE(skin.insCylinder(1.0, 2.0, {0, 0, 0}, QRNMatrix3D(), 1));
  QRNComputation computation;
  // Gluing comes before the count so that edges shared by patches are already joined in the edge
  // list.
  skin.glueAll(computation, nullptr, nullptr, false);
  int edges = 0;
  skin.getEdgeList().forEach([&](QRNEdge* e) { edges += e && e->getLine() ? 1 : 0; });
  const auto out = exported(skin, folder.path() + "/cylinder.dxf");
  int curves = 0;
  // CIRCLE and LWPOLYLINE records stand for patches; every other record counts as an edge's curve.
  // The edge count is only an upper bound, because edges that outline a polygon get no record of
  // their own.
  for (const auto& line : out)
    curves += words(line).at(0) == "CIRCLE" || words(line).at(0) == "LWPOLYLINE" ? 0 : 1;
  ASSERT_GT(edges, 0);
  EXPECT_LE(curves, edges);
  std::map<std::string, int> seen;
  for (const auto& line : out)
    EXPECT_EQ(++seen[line], 1) << line;
}

TEST(DxfExport, CoordinatesKeepEveryDigit)
{
  TestSupport::TempFolder folder("dxf");
  const std::string path = folder.path() + "/line.dxf";
  QRNSkin skin;
  // Six decimals would turn 0.123456789 into 0.123457 and fail the comparison below.
  ASSERT_NE(skin.insSegment({0.123456789, 1234.5678, 0}, {2, 0, 0}, 1), nullptr);
  const auto out = exported(skin, path);
  ASSERT_EQ(out.size(), 1u);
  const auto w = words(out[0]);
  ASSERT_EQ(w.at(0), "LINE");
  const QRNReal3D start = pointAt(w, 1), end = pointAt(w, 4);
  // The line may be written in either direction, so the end with the smaller x is taken as the one
  // under test.
  const QRNReal3D expected = start.x < end.x ? start : end;
  EXPECT_DOUBLE_EQ(expected.x, 0.123456789);
  EXPECT_DOUBLE_EQ(expected.y, 1234.5678);
}

TEST(DxfExport, ObjectFrameAgreesWithEzdxf)
{
  // The axis rule changes where both x and y of the normal are below 1/64 = 0.015625: 0.01 falls
  // under it and 0.1 does not, so both branches are compared.
  const std::vector<QRNReal3D> normals = {{0, 0, -1}, {1, 0, 0}, {0.1, 0.1, 0.99}, {0.01, 0.01, 1}, {0, 0, 1}};
  std::vector<std::string> args;
  // std::to_string keeps six decimals, which is enough for these normals of at most two.
  for (const QRNReal3D& n : normals)
    args.push_back(std::to_string(n.x) + "," + std::to_string(n.y) + "," + std::to_string(n.z));
  const auto run = runScript("ocs_axes.py", args);
  ASSERT_EQ(run.status, 0) << run.out;
  const auto out = lines(run.out);
  ASSERT_EQ(out.size(), normals.size());
  for (std::size_t i = 0; i < normals.size(); ++i) {
    const QRNMatrix3D f = arbitraryAxisFrame(normals[i]);
    const auto w = words(out[i]);
    // The axes are the columns of the frame, hence the fixed second index.
    EXPECT_LT(distance({f(0, 0), f(1, 0), f(2, 0)}, pointAt(w, 0)), 1e-9) << i;
    EXPECT_LT(distance({f(0, 1), f(1, 1), f(2, 1)}, pointAt(w, 3)), 1e-9) << i;
  }
  // A normal without a direction must give exactly the identity, not a matrix of NaN.
  const QRNMatrix3D zero = arbitraryAxisFrame({0, 0, 0});
  const QRNMatrix3D nan = arbitraryAxisFrame({NAN, 0, 1});
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(zero(r, c), r == c ? 1.0 : 0.0);
      EXPECT_EQ(nan(r, c), r == c ? 1.0 : 0.0);
    }
}

TEST(DxfExport, FailedWritesLeaveNoFile)
{
  TestSupport::TempFolder folder("dxf");
  QRNSkin skin;
  // Each line record holds six coordinates with their group codes, so 200 of them far exceed the
  // 2048 bytes allowed below and the write is cut midway.
  for (int i = 0; i < 200; ++i)
    skin.insSegment({double(i), 0, 0}, {double(i), 1, 0}, 1);
  skin.insertNewEntitiesWithoutComputation();
  QRNSkinReader reader(&skin);
  // The folder does not exist, so this save fails at opening; the one below fails while writing.
  EXPECT_FALSE(reader.saveDXFModel((folder.path() + "/missing/x.dxf").c_str()));

  const std::string path = folder.path() + "/cut.dxf";
  writeAll(path, "earlier");
  {
    // The limit lives only in this block, around the save. The earlier content survives only if
    // the target is left alone until the new file is complete.
    ExportTest::FileSizeLimit limit(2048);
    EXPECT_FALSE(reader.saveDXFModel(path.c_str()));
  }
  EXPECT_EQ(readAll(path), "earlier");
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

// GDAL's DXF driver reads every kind the export writes.
TEST(DxfExport, GdalReadsEveryKind)
{
  TestSupport::TempFolder folder("dxf");
  const std::string path = folder.path() + "/all.dxf";
  QRNSkin skin;
  skin.insPolygon({{0, 0, 3}, {0, 1, 3}, {1, 1, 3}}, 1);
  skin.insDisk(1, 1, {5, 0, 0}, QRNMatrix3D(), 1);
  skin.insSegment({0, 0, 0}, {1, 2, 3}, 1);
  skin.insArc(2, 2, 0, kPi / 2, {1, 1, 0}, QRNMatrix3D(), 1);
  skin.insArc(4, 2, 0.5, 1, {-5, 0, 0}, QRNMatrix3D(), 1);
  // Six knots for three control points make a curve of degree 6 - 3 - 1 = 2.
  skin.insNURBSCurve({0, 0, 0, 1, 1, 1}, {{0, 0, 9}, {1, 2, 9}, {3, 0, 9}}, 1);
  skin.insertNewEntitiesWithoutComputation();
  ASSERT_TRUE(QRNSkinReader(&skin).saveDXFModel(path.c_str()));
  const auto run = TestSupport::RunTool({GPR_OGRINFO, "-al", path});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;
  // Six inserts must give six features: the triangle's three edges and the disk's rim may not
  // appear as features of their own.
  EXPECT_NE(run.out.find("Feature Count: 6"), std::string::npos) << run.out;
  for (const char* subclass : {"AcDbPolyline", "AcDbCircle", "AcDbLine", "AcDbArc", "AcDbEllipse", "AcDbSpline"})
    EXPECT_NE(run.out.find(subclass), std::string::npos) << subclass;
}
