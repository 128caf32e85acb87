// The harness files: junction numbering shared between the network
// information file and the command file, the command file against a golden
// file, and tubes as Nastran bulk data read back by meshio, walked forward
// and backward along their wire chains, with the walk's guards.

#include "ExportTestSupport.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/AttributeImpl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace ExportTest;

namespace {

// The process-wide junction registries, emptied for one test and given back.
struct JunctionRegistry
{
  // The members copy the sets in the initialiser list, which runs before the body empties the
  // originals.
  JunctionRegistry() : ids(QRNHarness::junctionIDs), names(QRNHarness::junctionNames)
  {
    QRNHarness::junctionIDs.clear();
    QRNHarness::junctionNames.clear();
  }
  ~JunctionRegistry()
  {
    // Assigning the whole set also throws away whatever numbers the test registered, so the next
    // test in the process starts from the earlier contents.
    QRNHarness::junctionIDs = ids;
    QRNHarness::junctionNames = names;
  }
  std::set<int> ids;
  std::set<std::string> names;
};

// Nodes and edges go into the skin, edges become the parts of a tube, and a tube belongs to a
// harness. A test builds in that order because a tube is given pointers to edges and nodes that
// must already exist.
class Harnesses : public ::testing::Test
{
protected:
  QRNNode* node(double x, double y, double z = 0) { return skin.insNode(QRNReal3D(x, y, z)); }
  // An edge from a to b meshed with `wires` equal wires; `forward` lists
  // the chain from a, otherwise from b (the wire chain then runs backward
  // along the tube).
  QRNEdge* edge(QRNNode* a, QRNNode* b, int wires, bool forward = true)
  {
    QRNEdge* e = skin.insEdge(a, b);
    std::vector<QRNMeshVert*> vertices;
    // One vertex more than wires, spaced evenly: an edge from x = 0 to x = 3 with 3 wires gets x =
    // 0, 1, 2, 3. The cast keeps k / wires from truncating to 0, and wires must be at least 1
    // because it is the divisor.
    for (int k = 0; k <= wires; ++k)
      vertices.push_back(e->mesh->insVert(a->getCoord() + (double(k) / wires) * (b->getCoord() - a->getCoord()), false));
    // Insertion puts each wire at the head of the chain.
    for (int k = 0; k < wires; ++k) {
      // With 3 wires, forward inserts wires 2, 1, 0, so wire 0 ends up at the head and the chain
      // reads 0, 1, 2. Backward inserts 0, 1, 2 and the chain reads 2, 1, 0. The wires themselves
      // still run from vertex i to i + 1 in both cases; just their order in the chain changes.
      const int i = forward ? wires - 1 - k : k;
      e->mesh->insWire(vertices[i], vertices[i + 1]);
    }
    return e;
  }
  void dropHarnesses()
  {
    // The list holds plain pointers, so the harnesses are deleted first and the list emptied
    // afterwards; otherwise it would keep pointers to freed objects. The loop itself removes no
    // nodes or edges from the skin.
    for (QRNHarness* h : skin.getHarnessList())
      delete h;
    skin.getHarnessList().clear();
  }
  QRNHarness* harness(const char* name)
  {
    // The harness is allocated here and put straight into the skin's list, which is where
    // dropHarnesses finds it to delete it.
    auto* h = new QRNHarness(name);
    skin.getHarnessList().push_back(h);
    return h;
  }
  // The edges are passed on in the order given, which need not be the order from first to last.
  // The tube object built here is a temporary, so the reference returned comes from looking the
  // name up in the harness; tubes of one harness therefore get different names.
  QRNHarnessTube& tube(QRNHarness* h, const char* name, std::list<QRNEdge*> edges, QRNNode* first, QRNNode* last)
  {
    std::list<QRNTubePart> parts;
    for (QRNEdge* e : edges)
      parts.push_back({e, 0});
    EXPECT_TRUE(h->addTube(QRNHarnessTube(name, h, parts, first, last)));
    return *h->getTube(std::string(name));
  }
  // P (0, 0), Q (3, 0), R (3, 2); tube a from P to Q of 3 wires, tube b
  // from Q to R of 2 wires.
  QRNHarness* pqr(const char* name)
  {
    // The nodes are kept in members so that a test can read or set their attributes afterwards.
    // Both tubes use the same Q, which makes three junctions out of four tube ends.
    P = node(0, 0);
    Q = node(3, 0);
    R = node(3, 2);
    QRNHarness* h = harness(name);
    tube(h, "a", {edge(P, Q, 3)}, P, Q);
    tube(h, "b", {edge(Q, R, 2)}, Q, R);
    return h;
  }

  // Declared first, so it is built before the skin and destroyed after it: the saved sets are put
  // back once the skin and its nodes are gone, and nothing the skin does on its way out can alter
  // them.
  JunctionRegistry registry;
  TestSupport::TempFolder folder{"skin-harness"};
  QRNSkin skin;
  QRNNode* P = nullptr;
  QRNNode* Q = nullptr;
  QRNNode* R = nullptr;
};

TEST_F(Harnesses, NetworkFileNumbersTheJunctions)
{
  pqr("Loom");
  const std::string path = folder.file("net.harn");
  ASSERT_TRUE(QRNSkinReader(&skin).saveHARN(path.c_str()));
  // Junctions are numbered as the tubes meet them: P 1, Q 2, R 3. Q is the end of tube a and the
  // start of tube b under the same number 2. Unnamed junctions keep the blank after JUN_NAME, and
  // the file stops at .END_FILE without a line end.
  const std::string expected = "#network info file\n.FILE_VERSION 01.00.000\n"
                               ".NETWORK Loom\n.TUBES_NUMBER 2\n"
                               "..TUBE_NAME a\n..TUBE_ID 1\n..LEN 3.000000\n..START_NODE 1\n..END_NODE 2\n"
                               "..TUBE_NAME b\n..TUBE_ID 2\n..LEN 2.000000\n..START_NODE 2\n..END_NODE 3\n"
                               ".JUN_NUM 3\n"
                               ".JUN 1\n..JUN_NAME \n..JUN_ID 1\n..X 0.000000\n..Y 0.000000\n..Z 0.000000\n"
                               ".JUN 2\n..JUN_NAME \n..JUN_ID 2\n..X 3.000000\n..Y 0.000000\n..Z 0.000000\n"
                               ".JUN 3\n..JUN_NAME \n..JUN_ID 3\n..X 3.000000\n..Y 2.000000\n..Z 0.000000\n"
                               ".END_FILE";
  EXPECT_EQ(readAll(path), expected);
  // The number is also left on the node as an attribute, not just printed.
  EXPECT_EQ(AttributeImpl::getInt(R->attributeSet()[QRNHarness::JUNCTION_NUMBER]), 3);
}

TEST_F(Harnesses, NetworkFileKeepsGivenNumbersAndSkipsUnorderableTubes)
{
  QRNHarness* h = pqr("Loom");
  // A given number has to be in two places: on the node, where the writer finds it, and in the
  // registry, where it counts as taken. The numbers expected below are P 1, Q 7, R 2: numbering
  // goes on from 1 and does not jump to 8.
  Q->attributeSet().setAttribute(QRNHarness::JUNCTION_NUMBER, 7);
  QRNHarness::junctionIDs.insert(7);
  Q->attributeSet().setAttribute(QRNHarness::JUNCTION_NAME, "hub");
  // Its edge does not reach its last node: not orderable.
  QRNNode* far = node(9, 9);
  tube(h, "c", {edge(node(5, 5), node(6, 6), 1)}, R, far);
  // Its sole tube cannot be ordered either, so the whole network is expected to be absent, whereas
  // Loom stays with its two good tubes and a TUBES_NUMBER of 2.
  QRNHarness* broken = harness("Broken");
  tube(broken, "x", {edge(node(7, 7), node(8, 8), 1)}, far, R);
  const std::string path = folder.file("net.harn");
  ASSERT_TRUE(QRNSkinReader(&skin).saveHARN(path.c_str()));
  const std::vector<std::string> text = lines(readAll(path));
  const std::vector<std::string> tubeLines(text.begin() + 2, text.begin() + 14);
  const std::vector<std::string> expected = {
      ".NETWORK Loom", ".TUBES_NUMBER 2", "..TUBE_NAME a", "..TUBE_ID 1", "..LEN 3.000000", "..START_NODE 1",
      "..END_NODE 7",  "..TUBE_NAME b",  "..TUBE_ID 2",  "..LEN 2.000000", "..START_NODE 7", "..END_NODE 2",
  };
  EXPECT_EQ(tubeLines, expected);
  // Index 14 is .JUN_NUM and a junction takes 6 lines, so the first fills 15 to 20, the second
  // starts at 21 and its name follows at 22.
  EXPECT_EQ(text[22], "..JUN_NAME hub");
  EXPECT_EQ(std::count(text.begin(), text.end(), ".NETWORK Broken"), 0);
  EXPECT_EQ(text.back(), ".END_FILE");
}

TEST_F(Harnesses, NetworkFileWithoutTubes)
{
  const std::string path = folder.file("none.harn");
  harness("Empty");
  // A harness without any tube counts as nothing to write: the answer is false and the file is not
  // even created.
  EXPECT_FALSE(QRNSkinReader(&skin).saveHARN(path.c_str()));
  EXPECT_FALSE(exists(path));

  QRNHarness* only = harness("Unorderable");
  // Here a tube exists but its edge touches neither end node. That is enough for the file to be
  // written, with the header and the end mark and no network or junction count between them.
  tube(only, "x", {edge(node(0, 0), node(1, 0), 1)}, node(5, 5), node(6, 6));
  ASSERT_TRUE(QRNSkinReader(&skin).saveHARN(path.c_str()));
  EXPECT_EQ(readAll(path), "#network info file\n.FILE_VERSION 01.00.000\n.END_FILE");
}

TEST_F(Harnesses, CommandFileSectionBySection)
{
  QRNHarness* h = pqr("Loom");
  QRNSkinReader reader(&skin);
  // This must come before saveCOM and on the same reader, since it is what gives the junctions the
  // numbers that the command file refers to.
  ASSERT_TRUE(reader.saveHARN(folder.file("net.harn").c_str()));
  const std::string path = folder.file("loom.com");
  ASSERT_TRUE(reader.saveCOM(path.c_str(), h));
  const std::string golden = readAll(std::string(SKIN_EXPORT_TEST_DIR) + "/fixtures/loom.com");
  ASSERT_FALSE(golden.empty());
  // Section by section, so that a difference names its section.
  auto sections = [](const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& line : lines(text)) {
      // A section title is a line of exactly three characters that does not start with a blank;
      // the lines after it are joined to it. Lines ahead of the first title belong to no section
      // and are dropped here.
      if (line.size() == 3 && line[0] != ' ')
        out.push_back(line);
      else if (!out.empty())
        out.back() += "\n" + line;
    }
    return out;
  };
  const std::vector<std::string> got = sections(readAll(path));
  const std::vector<std::string> want = sections(golden);
  // The loop below indexes both lists by the length of the expected one, so a difference in length
  // has to stop the test first.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k)
    EXPECT_EQ(got[k], want[k]);
  // The whole text is compared as well, which covers what the sections leave out: lines before the
  // first title and the line ends.
  EXPECT_EQ(readAll(path), golden);
}

TEST_F(Harnesses, CommandFileNamesAndNumbers)
{
  struct Case
  {
    const char* name;
    const char* column;
  };
  // The name column is 20 characters wide. The first name is filled up with 15 blanks, and the
  // second, of 24 characters, loses its last four.
  const Case cases[] = {
      {"Loom5", "Loom5               "},
      {"A harness name of 25 chr", "A harness name of 25"},
  };
  for (const Case& c : cases) {
    // Without this the harnesses of the case before would still be in the list next to the new
    // one.
    dropHarnesses();
    QRNHarness* h = pqr(c.name);
    // A reader on which saveHARN never ran knows no junction numbers.
    const std::string path = folder.file("fresh.com");
    ASSERT_TRUE(QRNSkinReader(&skin).saveCOM(path.c_str(), h));
    const std::vector<std::string> text = lines(readAll(path));
    EXPECT_EQ(text[8], std::string(" Reseau: ") + c.column);
    // The nodes are new and were never numbered, so both ends of the tube show 0 instead of a
    // junction number.
    EXPECT_EQ(text[10], " Tube:   1 nbfil:  -1 Noeud1:   0 Noeud2:   0");
  }
  dropHarnesses();

  // Both nodes have x = 2, so the drawing has no extent in x to scale by.
  QRNHarness* flat = harness("Flat");
  QRNNode* a = node(2, 0);
  QRNNode* b = node(2, 5);
  tube(flat, "t", {edge(a, b, 1)}, a, b);
  const std::string path = folder.file("flat.com");
  QRNSkinReader reader(&skin);
  ASSERT_TRUE(reader.saveHARN(folder.file("flat.harn").c_str()));
  ASSERT_TRUE(reader.saveCOM(path.c_str(), flat));
  const std::string text = readAll(path);
  // One x for every node: scale 1, every Xnoeud 100 with "+".
  EXPECT_NE(text.find("  Xnoeud: +1.0000000E+02 Ynoeud: +1.0000000E+02\n"), std::string::npos) << text;
  // The y extent does scale: 0 to 5 is drawn from 100 to 480, which is 76 per unit.
  EXPECT_NE(text.find("  Xnoeud: +1.0000000E+02 Ynoeud: +4.8000000E+02\n"), std::string::npos) << text;

  // No harness and a harness without tubes both answer false, and neither call may leave a file
  // behind.
  EXPECT_FALSE(reader.saveCOM(folder.file("none.com").c_str(), nullptr));
  QRNHarness* empty = harness("Empty");
  EXPECT_FALSE(reader.saveCOM(folder.file("none.com").c_str(), empty));
  EXPECT_FALSE(exists(folder.file("none.com")));
}

struct TubeCase
{
  // Names the case in the failure trace.
  const char* label;
  // Whether the wire chain of the p-q edge, then of the q-r edge, is listed in the direction of
  // the tube.
  bool firstForward, secondForward;
};

TEST_F(Harnesses, TubeAsNastranReadByMeshio)
{
  // The same tube in three chain directions; the expected output below is shared, because the
  // direction of a chain must not show in the file.
  const TubeCase cases[] = {
      {"both chains forward", true, true},
      {"first chain backward", false, true},
      {"both chains backward", false, false},
  };
  for (const TubeCase& c : cases) {
    SCOPED_TRACE(c.label);
    dropHarnesses();
    // z stays at 1 up to q and rises to 1.5 at r, so the middle vertex of the second edge lies at
    // (3, 1, 1.25) and a lost z coordinate would show.
    QRNNode* p = node(0, 0, 1);
    QRNNode* q = node(3, 0, 1);
    QRNNode* r = node(3, 2, 1.5);
    // The tube gets its q-r edge listed before p-q while its end nodes are p and r, so the writer
    // has to find the order of the edges from the end nodes.
    QRNHarness* h = harness("H");
    // The second edge runs from r to q: the tube meets it at its last node.
    QRNHarnessTube& t = tube(h, "t", {edge(q, r, 2, c.secondForward), edge(p, q, 3, c.firstForward)}, p, r);
    const std::string path = folder.file("tube.nas");
    // This call answers with a number, not a bool: 0 is success.
    ASSERT_EQ(QRNSkinReader(&skin).saveNastranTube(path.c_str(), t), 0);
    const TestSupport::ToolResult meshio = runScript("nastran_tube.py", {path});
    ASSERT_EQ(meshio.status, 0) << meshio.out;
    // The edges have 3 and 2 wires, hence 5 segments and 6 points. Each edge's mesh has its own
    // vertex at q, yet the point (3, 0, 1) must come out once, or the two halves would not be
    // joined.
    const std::vector<std::string> expected = {
        "P 0 0 1", "P 1 0 1", "P 2 0 1", "P 3 0 1", "P 3 1 1.25", "P 3 2 1.5",
        "L 0 1",   "L 1 2",   "L 2 3",   "L 3 4",   "L 4 5",
    };
    EXPECT_EQ(lines(meshio.out), expected);
    const std::vector<std::string> text = lines(readAll(path));
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text[0], "$ QRN Tessaro 05.03.002 001 Nastran Translator");
    EXPECT_EQ(text[1], "BEGIN BULK");
    // Two header lines and six GRID lines come first, so index 8 is the first rod, from point 1 to
    // point 2.
    EXPECT_EQ(text[8], "CROD    1       1       1       2               ");
    EXPECT_EQ(text[text.size() - 3].substr(0, 16), "TOLERANCE       ");
    // 3 + sqrt(4.25) in an 8-column field.
    const std::string length = text[text.size() - 2];
    ASSERT_EQ(length.size(), 24u);
    EXPECT_EQ(length.substr(0, 8), "LENGHT  ");
    // The second leg goes 2 in y and 0.5 in z, so its length is sqrt(4.25). The sum, 5.061553,
    // just fills the 8 columns, and rounding to six decimals stays within the tolerance.
    EXPECT_NEAR(std::stod(length.substr(8, 8)), 3 + std::sqrt(4.25), 1e-6);
    EXPECT_EQ(text.back(), "ENDDATA");
  }
}

TEST_F(Harnesses, TubeWalkGuards)
{
  QRNNode* p = node(0, 0);
  QRNNode* q = node(3, 0);
  QRNNode* r = node(3, 2);
  QRNHarness* h = harness("H");
  const std::string path = folder.file("tube.nas");

  // An edge that is inserted but given no wires, so the walk has nothing to follow once it reaches
  // q.
  QRNEdge* bare = skin.insEdge(q, r);
  QRNHarnessTube& unmeshed = tube(h, "a", {edge(p, q, 3), bare}, p, r);
  // The answer 1 means that the walk stopped part of the way, with the file already begun.
  EXPECT_EQ(QRNSkinReader(&skin).saveNastranTube(path.c_str(), unmeshed), 1);
  const std::vector<std::string> partial = lines(readAll(path));
  // Two header lines and three GRID lines: the p-q edge has 3 wires and one point is written per
  // wire walked. The end point is missing because the walk never finished.
  ASSERT_EQ(partial.size(), 5u);
  EXPECT_EQ(partial[4].substr(0, 4), "GRID");

  // The chain of the second edge ends nowhere near q.
  QRNEdge* off = skin.insEdge(q, r);
  // The edge has the right end nodes but its sole wire runs from (8, 8) to (9, 9), so neither end
  // of the chain can be matched to q.
  off->mesh->insWire(off->mesh->insVert(QRNReal3D(8, 8, 0), false), off->mesh->insVert(QRNReal3D(9, 9, 0), false));
  QRNHarnessTube& astray = tube(h, "b", {edge(p, q, 1), off}, p, r);
  EXPECT_EQ(QRNSkinReader(&skin).saveNastranTube(path.c_str(), astray), 1);
  // One wire was walked before the failure, so one GRID line follows the two header lines. The
  // five lines of the earlier call are gone: the file is started afresh.
  EXPECT_EQ(lines(readAll(path)).size(), 3u);

  // A tube without parts is accepted by the harness; the walk then fails at once and leaves just
  // the two header lines.
  QRNHarnessTube& empty = tube(h, "c", {}, p, r);
  EXPECT_EQ(QRNSkinReader(&skin).saveNastranTube(path.c_str(), empty), 1);
  EXPECT_EQ(lines(readAll(path)).size(), 2u);

  const std::string none = folder.file("none.nas");
  // An edge away from both end nodes is noticed before the file is opened, hence the different
  // answer -1 and no file. The path is a new one, since tube.nas already exists from the calls
  // above.
  QRNHarnessTube& unorderable = tube(h, "d", {edge(node(5, 5), node(6, 6), 1)}, p, r);
  EXPECT_EQ(QRNSkinReader(&skin).saveNastranTube(none.c_str(), unorderable), -1);
  EXPECT_FALSE(exists(none));
}

}  // namespace
