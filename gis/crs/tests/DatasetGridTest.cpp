// Grid datasets read from text files in grid order and in any order.
#include <GeoFrame/DatasetGrid.h>
#include <GeoFrame/GeoFrameException.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace QRN::GeoFrame;
using QRN::EXCEPTION::GeoFrameException;

namespace {

std::string writeGridFixture(const std::string& name, const std::string& text)
{
  const std::string path = std::string(::testing::TempDir()) + "grid_" + std::to_string(::getpid()) + "_" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

int gridErrorCode(DatasetGrid& grid, const std::string& path, char separator, int a, int b, int v, int f)
{
  try {
    grid.loadDataset(path, separator, a, b, v, f);
  } catch (const GeoFrameException& e) {
    return e.getCode();
  }
  return 0;
}

}  // namespace

TEST(DatasetGridTest, TableDataGeometryAndLastLineWithoutLineFeed)
{
  for (const bool finalLineFeed : {true, false}) {
    std::string text = "10;45;1.5\n10.5;45;1.6\n11;45;1.7\n10;45.5;1.8";
    if (finalLineFeed)
      text += "\n";
    TableData grid(DatasetGrid::DecimalDegrees);
    grid.loadDataset(writeGridFixture("table.txt", text), ';', 0, 1, 2, -1);
    EXPECT_EQ(grid.x0, 10);
    EXPECT_EQ(grid.y0, 45);
    EXPECT_EQ(grid.dx, 0.5);
    EXPECT_EQ(grid.dy, 0.5);
    EXPECT_TRUE(grid.firstVariesFastest);
    EXPECT_EQ(grid.rowLength, 3);
    // The last line counts also without a line feed after it.
    ASSERT_EQ(grid.nodes.size(), 4u) << finalLineFeed;
    EXPECT_DOUBLE_EQ(grid.nodes[3].undulation, 1.8);
    for (const GridNode& node : grid.nodes)
      EXPECT_TRUE(node.valid);
  }

  // Second coordinate fastest, CR LF line ends, a run of separators.
  TableData columns(DatasetGrid::DecimalDegrees);
  columns.loadDataset(writeGridFixture("columns.txt", "45  10  1\r\n46  10  2\r\n45  11  3\r\n46  11  4\r\n"), ' ', 1,
                      0, 2, -1);
  EXPECT_FALSE(columns.firstVariesFastest);
  EXPECT_EQ(columns.dy, 1);
  EXPECT_EQ(columns.dx, 1);
  EXPECT_EQ(columns.rowLength, 2);
  EXPECT_EQ(columns.nodes.size(), 4u);
}

TEST(DatasetGridTest, FilesThatAreNoGridThrowCode4)
{
  struct Case
  {
    const char* name;
    const char* text;
    bool free;
    int flagColumn;
  };
  const Case cases[] = {
      {"same.txt", "10;45;1\n10;45;2\n", false, -1},         // neither coordinate changes
      {"diagonal.txt", "10;45;1\n11;46;2\n", false, -1},     // both change
      {"short.txt", "10;45\n11;45\n", false, -1},            // no value column
      {"flagless.txt", "10;45;1\n11;45;2\n", false, 3},      // no flag column
      {"irregular.txt", "0;0;1\n0.3;0;1\n0.6;0;1\n1.0;0;1\n0;1;1\n", true, -1},  // range 1.0 in steps of 0.3
      {"flat.txt", "0;0;1\n1;0;1\n2;0;1\n", true, -1},       // no extent along the second coordinate
      {"empty.txt", "", true, -1},
      // Three rows whose smallest gap asks for 12501 x 12501 nodes.
      {"tinygap.txt", "0;0;1\n0.00008;0.00008;1\n1;1;1\n", true, -1},
      // A coordinate that reads as infinity: range and spacing both infinite.
      {"infinite.txt", "0;0;1\n14.e1171;0;1\n0;1;1\n", true, -1},
  };
  for (const Case& c : cases) {
    const std::string path = writeGridFixture(c.name, c.text);
    if (c.free) {
      FreeDataset grid(DatasetGrid::DecimalDegrees);
      EXPECT_EQ(gridErrorCode(grid, path, ';', 0, 1, 2, c.flagColumn), 4) << c.name;
    } else {
      TableData grid(DatasetGrid::DecimalDegrees);
      EXPECT_EQ(gridErrorCode(grid, path, ';', 0, 1, 2, c.flagColumn), 4) << c.name;
    }
  }
  TableData missing(DatasetGrid::DecimalDegrees);
  EXPECT_EQ(gridErrorCode(missing, "/nonexistent/grid.txt", ';', 0, 1, 2, -1), 4);
}

TEST(DatasetGridTest, FreeDatasetPlacesShuffledNodesAndFlags)
{
  // A 3 x 2 grid, shuffled; the node (1, 1) is missing, the node (2, 0) is flagged off.
  const std::string text = "1;1;11;1\n0;0;0;1\n2;1;21;1\n0;1;1;1\n2;0;20;0\n1;0;10;1\n";
  FreeDataset grid(DatasetGrid::DecimalDegrees);
  grid.loadDataset(writeGridFixture("free.txt", text), ';', 0, 1, 2, 3);
  EXPECT_EQ(grid.rowLength, 3);
  EXPECT_EQ(grid.nodeCount, 6);
  ASSERT_EQ(grid.nodes.size(), 6u);
  const double values[] = {0, 10, 20, 1, 11, 21};
  const bool valid[] = {true, true, false, true, true, true};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(grid.nodes[i].valid, valid[i]) << i;
    if (valid[i])
      EXPECT_DOUBLE_EQ(grid.nodes[i].undulation, values[i]) << i;
  }
  // Without the line of (1, 1) that node has no value; a flag column below 1
  // makes every named node valid.
  FreeDataset gap(DatasetGrid::DecimalDegrees);
  gap.loadDataset(writeGridFixture("gap.txt", "0;0;0;0\n1;0;10;0\n2;0;20;0\n0;1;1;0\n2;1;21;0\n"), ';', 0, 1, 2, 0);
  ASSERT_EQ(gap.nodes.size(), 6u);
  EXPECT_FALSE(gap.nodes[4].valid);
  EXPECT_TRUE(gap.nodes[2].valid);

  // A row whose coordinates are not numbers names no node.
  FreeDataset odd(DatasetGrid::DecimalDegrees);
  odd.loadDataset(writeGridFixture("nan.txt", "0;0;0\n1;0;10\nnan;nan;5\n0;1;1\n1;1;11\n"), ';', 0, 1, 2, -1);
  ASSERT_EQ(odd.nodes.size(), 4u);
  EXPECT_DOUBLE_EQ(odd.nodes[3].undulation, 11);
}

TEST(DatasetGridTest, FreeDatasetNodesOnDecimalStepsKeepTheirPlace)
{
  // 0.1-degree steps: (0.3 - 0) / 0.1 is 2.9999999999999996 in doubles, which
  // truncation would put on the node before.
  std::string text;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 8; ++i)
      text += std::to_string(i * 0.1 + 0.0) + ";" + std::to_string(j * 0.1) + ";" + std::to_string(100 * j + i) + "\n";
  FreeDataset grid(DatasetGrid::DecimalDegrees);
  grid.loadDataset(writeGridFixture("decimal.txt", text), ';', 0, 1, 2, -1);
  ASSERT_EQ(grid.rowLength, 8);
  ASSERT_EQ(grid.nodes.size(), 24u);
  for (int k = 0; k < 24; ++k) {
    EXPECT_TRUE(grid.nodes[k].valid) << k;
    EXPECT_DOUBLE_EQ(grid.nodes[k].undulation, 100 * (k / 8) + k % 8) << k;
  }
}

TEST(DatasetGridTest, DegreesMinutesSecondsColumns)
{
  // Value in field 1, latitude from field 2, longitude from field 5 (three fields each).
  const std::string text = "GEO 1.0 S20 0 0 E130 0 0\nGEO 2.0 S20 0 0 E130 30 0\nGEO 3.0 S19 30 0 E130 0 0\n";
  TableData grid(DatasetGrid::DegreesMinutesSeconds);
  grid.loadDataset(writeGridFixture("dms.txt", text), ' ', 5, 2, 1, -1);
  EXPECT_DOUBLE_EQ(grid.x0, 130);
  EXPECT_DOUBLE_EQ(grid.y0, -20);
  EXPECT_DOUBLE_EQ(grid.dx, 0.5);
  EXPECT_DOUBLE_EQ(grid.dy, 0.5);
  EXPECT_EQ(grid.rowLength, 2);
}

TEST(DatasetGridTest, SplitAndLastLine)
{
  EXPECT_EQ(TableData::split("a;;b", ';'), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(TableData::split("", ';').empty());
  EXPECT_EQ(TableData::split(";a;", ';'), (std::vector<std::string>{"a"}));
  std::vector<std::string> out{"x"};
  TableData::split("y z", ' ', out);
  EXPECT_EQ(out, (std::vector<std::string>{"x", "y", "z"}));

  struct Case
  {
    const char* text;
    const char* last;
  };
  for (const Case& c : {Case{"a\nb", "b"}, Case{"a\nb\n", ""}, Case{"single", "single"}, Case{"", ""}}) {
    std::ifstream file(writeGridFixture("last.txt", c.text), std::ios::binary);
    EXPECT_EQ(TableData::lastline(file), c.last) << c.text;
  }
  std::ifstream closed;
  EXPECT_EQ(TableData::lastline(closed), "");
}
