// Damaged skin model files: the rich file cut at every line, its numbers
// set to 0, -1 and 10^9 line by line, 10 kB names and keywords, mixed line
// ends. Each must load (or be refused) without a crash or a hang, and what
// loads must save again. Run under the sanitizer build as well.

#include "SkinFileHelpers.h"

#include <gtest/gtest.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace SkinFileHelpers;

namespace {

// A hang ends the program instead of the run.
struct Watchdog
{
  explicit Watchdog(unsigned seconds) { alarm(seconds); }
  ~Watchdog() { alarm(0); }
};

std::string joined(const std::vector<std::string>& lines, std::size_t count)
{
  std::string text;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i)
    text += lines[i] + "\n";
  return text;
}

// True when the load succeeded.
bool loadAndSaveAgain(const std::string& text, const std::string& what)
{
  SCOPED_TRACE(what);
  QRNSkin skin;
  const std::string path = writeFile("hostile.skin", text);
  const bool loaded = QRNSkinReader(&skin).loadSkinModel(path.c_str());
  if (loaded) {
    const std::string out = scratchPath("hostile_out.skin");
    EXPECT_TRUE(QRNSkinReader(&skin).saveSkinModel(out.c_str()));
  }
  return loaded;
}

}  // namespace

TEST(SkinHostile, RichFileCutAtEveryLine)
{
  Watchdog dog(120);
  MessageLog quiet;
  const std::vector<std::string> lines = RichSkin::lines(richFile());
  // Past the header every cut loads; one inside a record is reported.
  const std::size_t header = 13;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    MessageLog::texts().clear();
    const bool loaded = loadAndSaveAgain(joined(lines, i), "cut after line " + std::to_string(i));
    if (i >= header) {
      EXPECT_TRUE(loaded) << "cut after line " << i;
      if (i + 4 < lines.size())
        EXPECT_TRUE(quiet.has("Warning! The File contains")) << "cut after line " << i;
    }
    // The same line cut in its middle.
    std::string text = joined(lines, i - 1) + lines[i - 1].substr(0, lines[i - 1].size() / 2);
    MessageLog::texts().clear();
    if (loadAndSaveAgain(text, "cut inside line " + std::to_string(i)) && i > header)
      EXPECT_TRUE(quiet.has("Warning! The File contains")) << "cut inside line " << i << ": " << lines[i - 1];
  }
}

TEST(SkinHostile, NumbersOutOfTheirTables)
{
  Watchdog dog(120);
  MessageLog quiet;
  const std::vector<std::string> lines = RichSkin::lines(richFile());
  const std::regex number("[0-9]+");
  for (const char* value : {"0", "-1", "1000000000"}) {
    for (std::size_t i = 3; i < lines.size(); ++i) {
      std::vector<std::string> changed = lines;
      changed[i] = std::regex_replace(lines[i], number, value);
      if (changed[i] == lines[i])
        continue;
      loadAndSaveAgain(joined(changed, changed.size()), std::string(value) + " in line " + std::to_string(i + 1));
    }
  }
}

TEST(SkinHostile, LongNamesAndMixedLineEnds)
{
  Watchdog dog(60);
  MessageLog quiet;
  const std::string rich = richFile();
  const std::string longWord(10000, 'x');
  const struct
  {
    const char* name;
    const char* from;
  } replaced[] = {{"group name", "hull plate"}, {"port name", "feed#2"},        {"section name", "PARAMETERS"},
                  {"curve keyword", "SEGMENT"}, {"surface keyword", "POLYGON"}, {"canonical keyword", "CAN_SPHERE"},
                  {"network name", "box"},      {"load word", "RLCs"},          {"attribute name", "MeshAlgorithm"}};
  for (const auto& r : replaced) {
    std::string text = rich;
    for (std::size_t at = text.find(r.from); at != std::string::npos; at = text.find(r.from, at + longWord.size()))
      text.replace(at, std::string(r.from).size(), longWord);
    loadAndSaveAgain(text, r.name);
  }
  std::string mixed;
  int line = 0;
  for (char c : rich) {
    if (c == '\n' && ++line % 3 == 0)
      mixed += '\r';
    mixed += c;
  }
  QRNSkin skin;
  ASSERT_TRUE(QRNSkinReader(&skin).loadSkinModel(writeFile("mixed.skin", mixed).c_str()));
  const std::string out = scratchPath("mixed_out.skin");
  ASSERT_TRUE(QRNSkinReader(&skin).saveSkinModel(out.c_str()));
  EXPECT_EQ(RichSkin::slurp(out), rich);
  // Lone carriage returns and NUL bytes are no line ends.
  std::string odd = rich;
  odd[odd.find("N1:")] = '\0';
  loadAndSaveAgain(odd, "NUL byte");
  std::string lone = rich;
  for (std::size_t at = lone.find("\n\t"); at != std::string::npos; at = lone.find("\n\t", at + 2))
    lone[at] = '\r';
  loadAndSaveAgain(lone, "lone carriage returns");
}

namespace {

std::string header(const char* version, int nodes, int edges, int patches)
{
  return std::string("Skin_Model_v") + version + "\nTOLERANCE = 1e-3\nMESH_TOLERANCE = 1e-5\n" +
         std::to_string(nodes) + " Nodes\n" + std::to_string(edges) + " Edges\n" + std::to_string(patches) +
         " Patches\n" + (std::string(version) == "1.9" ? "0 Solids\n" : "") +
         "0 Elements\n0 Segments\n0 Vertices\n0 Common Vertices\n0 Canonical Objects\n*\n";
}

// Every incidence names a live entity that names it back.
void expectIncidencesAgree(QRNSkin& skin)
{
  std::set<const void*> edges, patches;
  skin.getEdgeList().forEach([&](QRNEdge* e) { edges.insert(e); });
  skin.getPatchList().forEach([&](QRNPatch* p) { patches.insert(p); });
  skin.getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* item) {
    auto* n = dynamic_cast<QRNNode*>(item);
    ASSERT_NE(n, nullptr);
    n->incEdges.forEach([&](QRNEdge* e) {
      ASSERT_TRUE(edges.count(e)) << "a node names an edge that is gone";
      EXPECT_TRUE(e->firstNode == n || e->lastNode == n);
    });
    n->incPatches.forEach([&](QRNPatch* p) { EXPECT_TRUE(patches.count(p)) << "a node names a patch that is gone"; });
  });
  for (const void* e : edges)
    static_cast<const QRNEdge*>(e)->incPatches.forEach(
        [&](QRNPatch* p) { EXPECT_TRUE(patches.count(p)) << "an edge names a patch that is gone"; });
}

}  // namespace

// A patch without a surface leaves the skin with the edges only it used.
// An edge named twice in the topology, or a node listing an edge it does
// not end, once left a node naming the freed edge; a header declaring far
// more objects than records once made the clean-up quadratic.
TEST(SkinHostile, DroppedEntitiesLeaveNothingNamingThem)
{
  Watchdog dog(60);
  MessageLog quiet;
  const std::string nodes = "N1: (0, 0, 0)\nN2: (1, 0, 0)\nN3: (0, 1, 0)\n*\n";
  std::string manyNodes;
  for (int n = 1; n <= 2000; ++n)
    manyNodes += "N" + std::to_string(n) + ": (0, 0, 0)\n";
  const struct
  {
    const char* name;
    std::string text;
    std::size_t edgesLeft, patchesLeft;
  } cases[] = {
      {"1.7 edge record twice", header("1.7", 3, 1, 1) + nodes +
                                    "E1 g-1:\tN1-N2\n A:\nE1 g-1:\tN2-N3\n A:\nP1 g1:\tor: +\textL: (B0) +E1\n A:\n*\n",
       0, 0},
      {"1.8 edge record twice", header("1.8", 3, 1, 1) + nodes +
                                    "E1 g-1:\tN1-N2\n A:\nE1 g-1:\tN2-N3\n A:\nP1 g1:\tor: +\textL: (B0) +E1\n A:\n*\n",
       0, 0},
      {"1.9 edge record twice", header("1.9", 3, 1, 1) + nodes +
                                    "E1 g-1:\tN1-N2\n A:\nE1 g-1:\tN2-N3\n A:\nP1 g1:\tor: +\textL: (B0) +E1\n A:\n*\n",
       0, 0},
      {"1.0 node lists an edge it does not end",
       "Skin_Model_v1.0\nTOLERANCE = 1e-3\n3 Nodes\n1 Edges\n1 Patches\n0 Elements\n0 Vertices\n0 Common Vertices\n*\n" +
           nodes + "N1:\tinc E1 P1\nN2:\tinc E1\nN3:\tinc E1\nE1 g-1:\tN2-N3\tinc P1\nP1 g1:\tor: +\textL: +E1\n*\n",
       1, 1},
      {"1.9 edge without ends under a bare patch",
       header("1.9", 3, 2, 1) + nodes + "E2 g-1:\tN1-N2\n A:\nP1 g1:\tor: +\textL: (B0) +E1 +E2\n A:\n*\n", 1, 0},
      {"1.9 header of 20000 each", header("1.9", 20000, 20000, 20000) + manyNodes + "*\n*\n", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QRNSkin skin;
    ASSERT_TRUE(QRNSkinReader(&skin).loadSkinModel(writeFile("dropped.skin", c.text).c_str()));
    expectIncidencesAgree(skin);
    EXPECT_EQ(skin.getEdgeList().size(), c.edgesLeft);
    EXPECT_EQ(skin.getPatchList().size(), c.patchesLeft);
    EXPECT_TRUE(QRNSkinReader(&skin).saveSkinModel(scratchPath("dropped_out.skin").c_str()));
  }
}

// A wire whose end names a vertex past the table has no such end: it goes
// with the degenerate wires, so no edge's vertex list holds a missing vertex
// (once read as a null vertex by the next save).
TEST(SkinHostile, WireMissingAnEndIsDropped)
{
  Watchdog dog(30);
  MessageLog quiet;
  const std::string text = std::string("Skin_Model_v1.9\nTOLERANCE = 1e-3\nMESH_TOLERANCE = 1e-5\n") +
                           "2 Nodes\n1 Edges\n0 Patches\n0 Solids\n0 Elements\n2 Segments\n3 Vertices\n"
                           "0 Common Vertices\n0 Canonical Objects\n*\nN1: (0, 0, 0)\nN2: (1, 0, 0)\n"
                           "E1:\tSEGMENT\n\t(0,0,0)\n\t(1,0,0)\n A:\n*\nN1:\n A:\nN2:\n A:\nE1 g-1:\tN1-N2\n A:\n*\n"
                           "E1:\t3V 2S\n\tV1: (0,0,0) 0:\n\tV2: (0.5,0,0) 0:\n\tV3: (1,0,0) 0:\n"
                           "\tS1: V1 V2\n A:\n\tS2: V2 V9\n A:\n";
  QRNSkin skin;
  ASSERT_TRUE(QRNSkinReader(&skin).loadSkinModel(writeFile("wire_end.skin", text).c_str()));
  ASSERT_EQ(skin.getEdgeList().size(), 1u);
  skin.getEdgeList().front()->meshVertices.forEach([](QRNMeshVert* v) { EXPECT_NE(v, nullptr); });
  // The whole wire stays; the one missing its end is gone.
  const QRNEdge* edge = skin.getEdgeList().front();
  ASSERT_NE(edge->mesh, nullptr);
  int wires = 0;
  for (const QRNMeshWire* w = edge->mesh->firstWire; w; w = w->next)
    ++wires;
  EXPECT_EQ(wires, 1);
  EXPECT_TRUE(QRNSkinReader(&skin).saveSkinModel(scratchPath("wire_end_out.skin").c_str()));
}

// Side lists are each element's word: an element naming itself, or a
// neighbour that does not name it back, keeps no such record (once left
// naming an element the clearing of its patch's mesh had freed).
TEST(SkinHostile, SideRecordsNamedByOneElementOnlyAreDropped)
{
  Watchdog dog(30);
  MessageLog quiet;
  const std::string square = std::string("Skin_Model_v1.9\nTOLERANCE = 1e-3\nMESH_TOLERANCE = 1e-5\n") +
                             "0 Nodes\n0 Edges\n1 Patches\n0 Solids\n3 Elements\n0 Segments\n4 Vertices\n"
                             "0 Common Vertices\n0 Canonical Objects\n*\nP1:\tPOLYGON\n\t4\n\t(0,0,0)\n\t(1,0,0)\n"
                             "\t(1,1,0)\n\t(0,1,0)\n A:\n*\nP1 g1:\tor: +\n A:\n*\n"
                             "P1:\t4V 3E\n\tV1: (0,0,0) 0:\n\tV2: (1,0,0) 0:\n\tV3: (1,1,0) 0:\n\tV4: (0,1,0) 0:\n";
  // The element lines, and how many side records stay on T1, T2 and T3.
  const struct
  {
    const char* name;
    const char* lines;
    int kept[3];
  } cases[] = {
      {"itself and backwards", "\tT1: V1 V2 V3\t,,T1\n A:\n\tT2: V1 V3 V4\tT1,,\n A:\n\tT3: V2 V3 V4\t,,\n A:\n",
       {0, 0, 0}},
      {"forwards", "\tT1: V1 V2 V3\t,,T2\n A:\n\tT2: V1 V3 V4\t,,\n A:\n\tT3: V2 V3 V4\t,,\n A:\n", {0, 0, 0}},
      {"both ways beside one way", "\tT1: V1 V2 V3\t,,T2\n A:\n\tT2: V1 V3 V4\tT1,,T3\n A:\n\tT3: V2 V3 V4\t,,\n A:\n",
       {1, 1, 0}},
      {"both ways", "\tT1: V1 V2 V3\t,,T2\n A:\n\tT2: V1 V3 V4\tT1,,\n A:\n\tT3: V2 V3 V4\t,,\n A:\n", {1, 1, 0}},
  };
  for (const auto& c : cases) {
    QRNSkin skin;
    ASSERT_TRUE(QRNSkinReader(&skin).loadSkinModel(writeFile("sides.skin", square + c.lines).c_str())) << c.name;
    const std::vector<QRNMeshElem*> elements = skin.getMeshElements(0);
    ASSERT_EQ(elements.size(), 3u) << c.name;
    for (QRNMeshElem* e : elements) {
      int kept = 0;
      for (const QRNMeshAdjElem* head : e->adjacent)
        for (const QRNMeshAdjElem* r = head; r; r = r->next)
          ++kept;
      EXPECT_EQ(kept, c.kept[e->number - 1]) << c.name << ": element " << e->number;
    }
    EXPECT_TRUE(QRNSkinReader(&skin).saveSkinModel(scratchPath("sides_out.skin").c_str())) << c.name;
  }
}

// A refused read leaves the skin as it was, whether it was empty or held a
// model: the saved file and the lists a file leaves out (new entities,
// groups, mesh vertices, ports, loads, objects) are the same before and
// after. Skin model, SRF and SGM files cut at forty places each; SRF and SGM
// files were once refused only after their records before the cut were in.
TEST(SkinHostile, RefusedReadLeavesTheSkinAsItWas)
{
  Watchdog dog(240);
  MessageLog quiet;
  const auto state = [](QRNSkin& skin) {
    const std::string out = scratchPath("refused_out.skin");
    EXPECT_TRUE(QRNSkinReader(&skin).saveSkinModel(out.c_str()));
    std::string text = RichSkin::slurp(out);
    for (std::size_t count :
         {std::size_t(skin.getNodeList().size()), std::size_t(skin.getTempNodeList().size()),
          std::size_t(skin.getEdgeList().size()), std::size_t(skin.getTempEdgeList().size()),
          std::size_t(skin.getPatchList().size()), std::size_t(skin.getTempPatchList().size()),
          std::size_t(skin.getGroupList().size()), std::size_t(skin.getGlobalMesh()->getNumVertices()),
          skin.getPortList().size(), skin.getLoadList().size(), std::size_t(skin.getNCanonicalObjs()),
          std::size_t(skin.getSolidList().size()), skin.getWedges().size(), skin.getMeshVertexes().size()})
      text += " " + std::to_string(count);
    return text;
  };
  struct Case
  {
    const char* file;  // in the readers' corpus, its first byte naming the reader
    const char* extension;
  };
  const std::string corpus = std::string(SKIN_FILE_TEST_DIR) + "/fuzz/files-corpus/";
  const std::string model = std::string(SKIN_FILE_TEST_DIR) + "/fixtures/square_v19.skin";
  for (const Case c : {Case{"srf-triangles", ".srf"}, Case{"srf-records", ".srf"}, Case{"sgm-wires", ".sgm"},
                       Case{"skin-v19", ".skin"}, Case{"skin-v15", ".skin"}}) {
    const std::string bytes = RichSkin::slurp(corpus + c.file).substr(1);
    ASSERT_FALSE(bytes.empty()) << c.file;
    int refused = 0;
    for (int k = 1; k < 40; ++k) {
      const std::string path = writeFile(std::string("refused") + c.extension, bytes.substr(0, bytes.size() * k / 40));
      for (const bool holding : {false, true}) {
        QRNSkin skin;
        if (holding)
          ASSERT_TRUE(QRNSkinReader(&skin).loadSkinModel(model.c_str()));
        const std::string before = state(skin);
        QRNSkinReader reader(&skin);
        std::map<int, QRNMeshWire*> wires;
        const std::string extension = c.extension;
        const bool loaded = extension == ".srf"   ? reader.loadMeshSRF(path.c_str(), 'M', false, true)
                            : extension == ".sgm" ? reader.loadMeshSGM(path.c_str(), wires, true)
                                                  : reader.loadSkinModel(path.c_str());
        if (loaded)
          continue;
        ++refused;
        EXPECT_EQ(state(skin), before) << c.file << " cut at " << k << "/40" << (holding ? " into a model" : "");
      }
    }
    EXPECT_GT(refused, 0) << c.file;
  }
}
