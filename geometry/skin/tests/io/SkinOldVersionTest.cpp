// Skin model files of versions 1.0 to 1.8: the same square written by hand
// in each version loads to the skin its 1.9 file gives (1.0 to 1.5: to one
// skin); the records each older version lacks or reads otherwise, one case
// each; every fixture cut at every line and with its numbers out of range.

#include "SkinFileHelpers.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

using namespace SkinFileHelpers;

namespace OldVersions {

// `version` is the digit after "1.", so "9" reads square_v19.skin. Tests also compare its first
// character, as in `version[0] < '4'`, which works only while it stays one digit.
std::string fixture(const std::string& version)
{
  return RichSkin::slurp(std::string(SKIN_FILE_TEST_DIR) + "/fixtures/square_v1" + version + ".skin");
}

// The 1.9 text the loaded `text` saves as; empty when it does not load.
std::string savedAs19(const std::string& text, QRNSkin& skin)
{
  // Each call writes the same two scratch names, so the input of an earlier call is overwritten. A
  // refused load returns an empty string before anything is saved, and callers test for that with
  // `empty()`.
  if (!QRNSkinReader(&skin).loadSkinModel(writeFile("old_in.skin", text).c_str()))
    return {};
  const std::string out = scratchPath("old_out.skin");
  // EXPECT, not ASSERT: the fatal gtest macros return without a value and so cannot be used in a
  // function that returns a string.
  EXPECT_TRUE(QRNSkinReader(&skin).saveSkinModel(out.c_str()));
  return RichSkin::slurp(out);
}

// For callers that need only the text. Feeding a saved text back through it gives the round-trip
// check: a 1.9 file must save as itself.
std::string savedAs19(const std::string& text)
{
  QRNSkin skin;
  return savedAs19(text, skin);
}

// `records` placed after the mesh: before the volume table where the
// version has one.
std::string withRecords(const std::string& version, const std::string& records)
{
  // In a version with a volume table, text appended at the very end would come after that table;
  // inserting at the found position puts the records ahead of it instead.
  std::string text = fixture(version);
  const std::size_t volumes = text.find("V:I0 B0\n");
  return volumes == std::string::npos ? text + records : text.insert(volumes, records);
}

// Changes the first match only. A `from` that is not in the fixture fails the test and returns the
// text unchanged, so a case cannot pass unnoticed on an unedited file after a fixture has been
// altered.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct OldFileWatchdog
{
  // SIGALRM ends the process by default, so a reader stuck in a loop stops the whole test program.
  // A process has one such timer: a second watchdog alive at the same time would replace the first
  // one's time.
  explicit OldFileWatchdog(unsigned seconds) { alarm(seconds); }
  // Cancels the pending alarm; otherwise it would go off in whichever test runs later.
  ~OldFileWatchdog() { alarm(0); }
};

}  // namespace OldVersions

using namespace OldVersions;

TEST(SkinOldVersions, EachVersionLoadsToTheSkinOfItsNewerFile)
{
  MessageLog quiet;
  // The baseline is the 1.9 fixture loaded and saved, not its raw bytes, so the comparison is
  // between two outputs of the same writer.
  const std::string current = savedAs19(fixture("9"));
  ASSERT_FALSE(current.empty());
  for (const char* version : {"7", "8"}) {
    const std::string saved = savedAs19(fixture(version));
    EXPECT_EQ(saved, current) << "version 1." << version;
    EXPECT_EQ(savedAs19(saved), saved) << "version 1." << version << " saved again";
  }
  // gtest evaluates the streamed part only when the check fails, so `front()` is not called on an
  // empty list.
  EXPECT_TRUE(quiet.texts().empty()) << quiet.texts().front();
}

TEST(SkinOldVersions, Versions10To15LoadTheSquare)
{
  MessageLog quiet;
  std::string first;
  for (const char* version : {"0", "1", "2", "3", "4", "5"}) {
    SCOPED_TRACE(version);
    QRNSkin skin;
    const std::string saved = savedAs19(fixture(version), skin);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(savedAs19(saved), saved) << "saved again";
    EXPECT_EQ(skin.getNodeList().size(), 4u);
    EXPECT_EQ(skin.getEdgeList().size(), 4u);
    // Fatal, because `front()` below needs a patch to be there; the node and edge counts above can
    // fail and let the test go on.
    ASSERT_EQ(skin.getPatchList().size(), 1u);
    QRNMesh2D* mesh = skin.getPatchList().front()->mesh;
    ASSERT_NE(mesh->firstElement, nullptr);
    EXPECT_EQ(mesh->getNumElements(), 2);
    // Before 1.4 an element line goes to the front of the list.
    const QRNReal3D corner = mesh->firstElement->verts[1]->position;
    // The second vertex tells which element leads. In file order that is T1 with V1 V2 V3, whose
    // V2 lies at y 0; when lines are put in front, the later element leads and its second vertex
    // lies at y 1.
    EXPECT_EQ(corner.y, version[0] < '4' ? 1 : 0);
    EXPECT_EQ(skin.getEdgeList().front()->mesh->numWires, 1);
    EXPECT_EQ(skin.getGroup(1)->material, "Metal");
    EXPECT_EQ(skin.getGlobalMesh()->numVertices, 4);
    // 1.0 (no loop reference) to 1.3 load to one skin.
    if (first.empty())
      first = saved;
    else if (version[0] < '4')
      EXPECT_EQ(saved, first);
  }
  EXPECT_TRUE(quiet.texts().empty()) << quiet.texts().front();
}

TEST(SkinOldVersions, RecordsOfVersions10To15)
{
  // Each case is a fixture with one replacement. An empty `from` loads the fixture as it stands,
  // and a null `check` means that only the load result and the messages matter.
  const struct
  {
    const char* what;
    const char* version;
    const char* from;
    const char* to;
    bool loads;
    const char* message;  // the start of the one message, or empty
    std::function<void(QRNSkin&)> check;
  } cases[] = {
      {"1.3 near count 0 leaves no vertex; naming it is a fault", "3", "V4: (0,1,0) 2: V1 V3", "V4: (0,1,0) 0:", true,
       "Warning! The File contains 1 errors.",
       [](QRNSkin& skin) {
         // Without V4 the file's four vertices become three, and the element that names V4 is
         // lost, leaving one of two. That lost element is the one error reported.
         EXPECT_EQ(skin.getGlobalMesh()->numVertices, 3);
         EXPECT_EQ(skin.getPatchList().front()->mesh->getNumElements(), 1);
       }},
      {"1.4 keeps a common vertex near nothing", "4", "V4: (0,1,0) 2: V1 V3", "V4: (0,1,0) 0:", true, "",
       [](QRNSkin& skin) { EXPECT_EQ(skin.getPatchList().front()->mesh->getNumElements(), 2); }},
      {"1.3 neighbour 0 is a fault, -1 is none", "3", "T-1 T-1 T2", "T0 T-1 T2", true,
       "Warning! The File contains 1 errors.", nullptr},
      {"1.2 counts no faults", "2", "T-1 T-1 T2", "T0 T-1 T2", true, "", nullptr},
      {"1.4 \",,\" puts the neighbour on side 2", "4", "", "", true, "",
       [](QRNSkin& skin) {
         // The line is "T1: V1 V2 V3" followed by ",,T2": two empty fields leave sides 0 and 1
         // without a neighbour, and side 2 must point to the element next in the list.
         QRNMeshElem* e = skin.getPatchList().front()->mesh->firstElement;
         EXPECT_EQ(e->adjacent[0], nullptr);
         EXPECT_EQ(e->adjacent[1], nullptr);
         ASSERT_NE(e->adjacent[2], nullptr);
         EXPECT_EQ(e->adjacent[2]->elem, e->next);
       }},
      {"1.3 edge block past the edge count", "3", "E1:\t1 Segments", "E5:\t1 Segments", false, "File corrupted!!",
       nullptr},
      {"1.3 patch block past the patch count", "3", "P1:\t0V 2E", "P2:\t0V 2E", false, "File corrupted!!", nullptr},
      {"1.3 material with blanks, read whole", "3", "\tMetal\n", "\tSheet metal 2 mm\n", true, "",
       [](QRNSkin& skin) { EXPECT_EQ(skin.getGroup(1)->material, "Sheet metal 2 mm"); }},
      {"1.2 material is one word", "2", "\tMetal\n", "\tSheet metal\n", true, "",
       [](QRNSkin& skin) { EXPECT_EQ(skin.getGroup(1)->material, "Sheet"); }},
      {"1.3 empty material takes no next line", "3", "\tMetal\n", "\t\n", true, "",
       [](QRNSkin& skin) {
         // A reader that skipped blanks to find the word would run on into the following line. The
         // vertex count of 4 shows that the records after the group were still read in full.
         EXPECT_EQ(skin.getGroup(1)->material, "");
         EXPECT_EQ(skin.getGlobalMesh()->numVertices, 4);
       }},
      {"1.0 group wires numbered per record", "0", "G1:\tM\t0S\t0E\t1e-05\t1e-05\tMetal\n",
       "G1:\tM\t2S\t0E\t1e-05\t1e-05\tMetal\n\tS1:\t(0,0,5)\t(1,0,5)\n\tS2:\t(1,0,5)\t(2,0,5)\n"
       "G2:\tM\t2S\t0E\t1e-05\t1e-05\tMetal\n\tS1:\t(0,0,6)\t(1,0,6)\n\tS2:\t(1,0,6)\t(2,0,6)\n",
       true, "",
       [](QRNSkin& skin) {
         // Both group records number their wires S1 and S2. Numbers carried over from one record
         // to the next would give a group the wrong wires or the wrong count.
         for (int g : {1, 2}) {
           QRNMesh1D* wires = skin.getGroup(g)->getWireMesh();
           EXPECT_EQ(wires->numWires, 2) << g;
           // Put in front: the second line leads.
           ASSERT_NE(wires->firstWire, nullptr);
           // S2 runs from x 1 to x 2 and S1 from x 0 to x 1, so a start at x 1 identifies S2.
           EXPECT_EQ(wires->firstWire->verts[0]->position.x, 1) << g;
         }
       }},
      {"1.2 patch vertex line drops its (u, v) pair", "2", "CV:\tV4: (0,1,0) 2: V1 V3\nP1:\t0V 2E\n",
       "P1:\t1V 2E\n\tV4: (0.5,0.25) (0,1,0) 0:\n",
       true, "",
       [](QRNSkin& skin) {
         // The line holds (0.5,0.25) and then (0,1,0). Taking the first pair as the position would
         // give x 0.5 and y 0.25 instead of 0 and 1.
         QRNMesh2D* mesh = skin.getPatchList().front()->mesh;
         ASSERT_NE(mesh->firstVertex, nullptr);
         EXPECT_EQ(mesh->firstVertex->position.y, 1);
         EXPECT_EQ(mesh->firstVertex->position.x, 0);
       }},
      {"1.5 double-faced quadrilateral", "5", "\tT1: V1 V2 V3\t,,T2\n", "\tDQ1: V1 V2 V3 V4\t,,,\n", true, "",
       [](QRNSkin& skin) {
         QRNMeshElem* e = skin.getPatchList().front()->mesh->firstElement;
         EXPECT_EQ(e->numVerts, 4);
         EXPECT_TRUE(e->isDoubleFace());
       }},
      {"1.5 element letter neither T nor Q", "5", "\tT1: V1 V2 V3\t,,T2\n", "\tX1: V1 V2 V3\t,,T2\n", true,
       "Warning! The File contains 1 errors.",
       [](QRNSkin& skin) { EXPECT_EQ(skin.getPatchList().front()->mesh->getNumElements(), 1); }},
      {"1.5 double-face list naming element 1", "5", "\t\t(1,0,0)\n", "\t\t(1,0,0)\nDoubleFace Elements 1\nT1\n",
       true, "",
       [](QRNSkin& skin) {
         const std::vector<QRNMeshElem*> all = skin.getMeshElements(std::vector<int>{0, 1});
         // Checked before indexing. The list names element 1 alone, so the second element must
         // stay single-faced.
         ASSERT_EQ(all.size(), 2u);
         EXPECT_TRUE(all[0]->isDoubleFace());
         EXPECT_FALSE(all[1]->isDoubleFace());
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    MessageLog messages;
    QRNSkin skin;
    // The test on `*k.from` keeps an empty search string away from `replaced`, where it would
    // match at position 0.
    const std::string text = *k.from ? replaced(fixture(k.version), k.from, k.to) : fixture(k.version);
    EXPECT_EQ(QRNSkinReader(&skin).loadSkinModel(writeFile("old_case.skin", text).c_str()), k.loads);
    if (*k.message) {
      EXPECT_TRUE(messages.has(k.message));
      // Exactly one message: a fault that is reported twice, or that sets off a second report,
      // fails the case too.
      EXPECT_EQ(messages.texts().size(), 1u);
    } else {
      EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
    }
    // A refused load is judged by its result and message alone; the checks call `front()` on lists
    // that a refused load need not have filled.
    if (k.check && k.loads)
      k.check(skin);
  }
}

TEST(SkinOldVersions, Version16RebuildsBordersAndTakesGroupMeshSettings)
{
  MessageLog quiet;
  QRNSkin skin;
  const std::string saved = savedAs19(fixture("6"), skin);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(savedAs19(saved), saved);
  // The two-point border tracts of the file are rebuilt from the patch's edges.
  EXPECT_EQ(saved.find("B:\text\t4\t2\t2\t2\t2\n"), std::string::npos);
  // Without this check the one above would also pass on a file that had lost its border record
  // altogether. The record must still be there with four tracts, only no longer with two points in
  // each.
  EXPECT_NE(saved.find("B:\text\t4\t"), std::string::npos);
  // No attribute line: the patch takes its group's mesh settings.
  EXPECT_NE(saved.find("P1 g1:\tor: +\textL: (B1) +E1 +E2 +E3 +E4\n A:\"MeshAlgorithm\"=\"Paver\""),
            std::string::npos);
  EXPECT_EQ(skin.getPatchList().size(), 1u);
}

TEST(SkinOldVersions, ProgressOnlyFromVersion18)
{
  MessageLog quiet;
  for (const char* version : {"6", "7", "8"}) {
    ProgressLog progress;
    QRNSkin skin;
    ASSERT_TRUE(QRNSkinReader(&skin).loadSkinModel(writeFile("progress.skin", fixture(version)).c_str()));
    if (std::string(version) == "8") {
      // Compares the whole list, so order and number of the steps count, and so does the blank at
      // the end of "Loading the topological relations ".
      EXPECT_EQ(progress.texts, (std::vector<std::string>{"Reading the numbers of objects", "Loading the Nodes",
                                                          "Loading the Edges", "Loading the Patches",
                                                          "Loading the topological relations ", "Reading the mesh",
                                                          "Clean-up"}));
      ASSERT_FALSE(progress.values.empty());
      EXPECT_EQ(progress.values.back(), 100);
    } else {
      EXPECT_TRUE(progress.texts.empty()) << version;
      EXPECT_TRUE(progress.values.empty()) << version;
    }
  }
}

TEST(SkinOldVersions, PatchBulkAndSuppressedNodesFromVersion18)
{
  MessageLog quiet;
  for (const char* version : {"7", "8"}) {
    SCOPED_TRACE(version);
    // The same attribute goes into both versions. In 1.8 "1 2" becomes front volume 1 and back
    // volume 2 and is no longer an attribute; in 1.7 both volumes stay 0 and the attribute
    // remains.
    std::string text = replaced(fixture(version), "P1 g1:\tor: +\textL: (B1) +E1 +E2 +E3 +E4\n A:",
                                "P1 g1:\tor: +\textL: (B1) +E1 +E2 +E3 +E4\n A:\"BULK\"=\"1 2\"");
    QRNSkin skin;
    ASSERT_TRUE(QRNSkinReader(&skin).loadSkinModel(writeFile("bulk.skin", text).c_str()));
    QRNPatch* p = skin.getPatchList().front();
    const bool v18 = std::string(version) == "8";
    EXPECT_EQ(p->frontVolume, v18 ? 1 : 0);
    EXPECT_EQ(p->backVolume, v18 ? 2 : 0);
    EXPECT_EQ(p->attributeSet().find("BULK") != p->attributeSet().end(), !v18) << "1.7 keeps it an attribute";
  }
}

TEST(SkinOldVersions, RecordsAfterTheMeshByVersion)
{
  MessageLog messages;
  // Port c and load x both refer to network bb, and only c carries an N line among the ports.
  // These are the lines on which 1.8 and 1.9 differ below.
  const std::string ports = "LP:a\n\tE1 1 -1\nLP:b\n\tE2 1 -1\nLP:c\n\tE3 1 -1\n\tN0 bb\n"
                            "LL:x\n\tN1 bb\n\text1 lib\n";
  // The port lines are numbered 2 and 1, out of order and not starting at 0, so that connecting by
  // file order and connecting by number give different results.
  const std::string network = "LN:bb\n2 Ports\nBB\n1 Floating Ports:\n1 \n0 0 Black Box Parameters\n"
                              "PP2 P a\nPP1 P b\n";
  {
    // 1.7: the named section is stored; the port records after it are not read.
    QRNSkin skin;
    // The port records follow the section directly, so the stored section proves that reading got
    // that far before the empty lists are checked.
    ASSERT_TRUE(QRNSkinReader(&skin).loadSkinModel(
        writeFile("records.skin", withRecords("7", "A:SECTION\n A:\"x\"=\"y\"\n" + ports)).c_str()));
    EXPECT_EQ(skin.getAttributeSections()["SECTION"]["x"], "y");
    EXPECT_TRUE(skin.getPortList().empty());
    EXPECT_TRUE(skin.getLoadList().empty());
  }
  {
    // 1.8: no network place, no connected flag, no external load; the port
    // lines connect in file order whatever number they carry.
    QRNSkin skin;
    ASSERT_TRUE(QRNSkinReader(&skin).loadSkinModel(writeFile("records.skin", withRecords("8", ports + network)).c_str()));
    const QRNPort& c = skin.getPort("c");
    EXPECT_NE(c.kind, 2);
    EXPECT_TRUE(c.networkName.empty());
    EXPECT_FALSE(c.connected);
    const QRNLoad& x = skin.getLoad("x");
    EXPECT_TRUE(x.networkName.empty());
    EXPECT_NE(x.valueType, 101);
    const QRNNetwork& bb = skin.getNetwork("bb");
    ASSERT_EQ(bb.ports.size(), 2u);
    // In file order "PP2 P a" comes first and takes place 0, and "PP1 P b" takes place 1.
    EXPECT_EQ(bb.ports[0].portName, "a");
    EXPECT_EQ(bb.ports[1].portName, "b");
  }
  {
    // The same records in 1.9 keep all of it.
    QRNSkin skin;
    ASSERT_TRUE(QRNSkinReader(&skin).loadSkinModel(writeFile("records.skin", withRecords("9", ports + network)).c_str()));
    EXPECT_EQ(skin.getPort("c").networkName, "bb");
    EXPECT_TRUE(skin.getPort("c").connected);
    EXPECT_EQ(skin.getLoad("x").valueType, 101);
    // "PP2" names no port of two; "PP1" is the second.
    EXPECT_EQ(skin.getNetwork("bb").ports[0].portName, "");
    // Here the number is a place counted from 0: with two ports, 1 is the last valid one and 2 is
    // out of range, which leaves place 0 without a name.
    EXPECT_EQ(skin.getNetwork("bb").ports[1].portName, "b");
  }
  {
    // 1.8 creates no port a network names: the load fails and says which.
    messages.texts().clear();
    QRNSkin skin;
    EXPECT_FALSE(QRNSkinReader(&skin).loadSkinModel(
        writeFile("records.skin",
                  withRecords("8", "LN:bb\n1 Ports\nBB\n0 Floating Ports:\n0 0 Black Box Parameters\nPP0 P ghost\n"))
            .c_str()));
    EXPECT_TRUE(messages.has("ghost is not a valid port name"));
  }
}

TEST(SkinOldVersions, RefusedToleranceEndsTheLoadAsASuccess)
{
  MessageLog quiet;
  for (const char* version : {"0", "3", "5", "6", "7", "8"}) {
    QRNSkin skin;
    // The search text also fits the tail of a MESH_TOLERANCE line, but that line holds
    // 1.000000e-05 in the 1.5 fixture, so the value keeps the match on the main tolerance.
    const std::string text = replaced(fixture(version), "TOLERANCE = 1.000000e-03", "TOLERANCE = 1.000000e-09");
    EXPECT_TRUE(QRNSkinReader(&skin).loadSkinModel(writeFile("tolerance.skin", text).c_str())) << version;
    // The result alone cannot tell this from a full load; the empty patch list shows that the load
    // stopped at the tolerance.
    EXPECT_TRUE(skin.getPatchList().isEmpty()) << version;
  }
  // 1.5's mesh tolerance refused the same way.
  QRNSkin skin;
  // The MESH_ prefix keeps the main tolerance valid, so the refusal can come only from the second
  // value.
  const std::string text = replaced(fixture("5"), "MESH_TOLERANCE = 1.000000e-05", "MESH_TOLERANCE = 1.000000e-30");
  EXPECT_TRUE(QRNSkinReader(&skin).loadSkinModel(writeFile("tolerance.skin", text).c_str()));
  EXPECT_TRUE(skin.getPatchList().isEmpty());
}

TEST(SkinOldVersions, EdgeWithNeitherCurveNorNodesLeavesTheSkin)
{
  for (const char* version : {"7", "9"}) {
    SCOPED_TRACE(version);
    MessageLog messages;
    QRNSkin skin;
    // The header now announces five edges while the records still describe four. The fifth gets
    // neither curve nor nodes, must be gone after the load, and counts as the one error.
    const std::string text = replaced(fixture(version), "4 Edges\n", "5 Edges\n");
    ASSERT_TRUE(QRNSkinReader(&skin).loadSkinModel(writeFile("noedge.skin", text).c_str()));
    EXPECT_EQ(skin.getEdgeList().size(), 4u);
    EXPECT_EQ(skin.getPatchList().size(), 1u);
    EXPECT_TRUE(messages.has("Warning! The File contains 1 errors."));
  }
}

TEST(SkinOldVersions, Version12EdgeBlocksByGroup)
{
  // An edge of group -1 makes its own wires from point lines; an edge of
  // any other group names wires of the file's table.
  MessageLog quiet;
  for (const bool grouped : {false, true}) {
    SCOPED_TRACE(grouped);
    std::string text = fixture("2");
    if (grouped) {
      // The two replacements belong together: the group on the topology line decides how the
      // edge's mesh block is read, so changing one without the other would leave a block in the
      // wrong form.
      text = replaced(text, "E1 g-1:\tN1-N2\tinc P1\n", "E1 g3:\tN1-N2\tinc P1\n");
      text = replaced(text, "E1:\t1 Segments\n\t\t(0,0,0)\n\t\t(1,0,0)\n", "E1:\t1S\n\tS1:\t(0,0,0)\t(1,0,0)\n");
    }
    QRNSkin skin;
    ASSERT_TRUE(QRNSkinReader(&skin).loadSkinModel(writeFile("groups.skin", text).c_str()));
    QRNMesh1D* mesh = skin.getEdgeList().front()->mesh;
    ASSERT_EQ(mesh->numWires, 1);
    ASSERT_NE(mesh->firstWire, nullptr);
    // Both forms describe the same wire from (0,0,0) to (1,0,0), so the same checks serve both
    // passes.
    EXPECT_EQ(mesh->firstWire->verts[1]->position.x, 1);
    EXPECT_TRUE(quiet.texts().empty()) << quiet.texts().front();
  }
}

// Every version's fixture, one case each.
class SkinOldVersionDamage : public testing::TestWithParam<const char*>
{
};

TEST_P(SkinOldVersionDamage, NeitherCrashesNorHangs)
{
  OldFileWatchdog dog(60);
  MessageLog quiet;
  const std::regex number("[0-9]+");
  const std::vector<std::string> lines = RichSkin::lines(fixture(GetParam()));
  // Starts at 1 so that at least the version line is kept. Each step tries a cut after a whole
  // line and one halfway through the next.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string text;
    for (std::size_t k = 0; k < i; ++k)
      text += lines[k] + "\n";
    // The returned text is ignored, since damaged input may load or be refused. What does load
    // must still save, which `savedAs19` checks itself.
    savedAs19(text);
    savedAs19(text + lines[i].substr(0, lines[i].size() / 2));
  }
  // 1000000000 still fits a 32-bit int, so it gets through number parsing and tests the range
  // checks on counts and indices.
  for (const char* value : {"0", "-1", "1000000000"})
    for (std::size_t i = 3; i < lines.size(); ++i) {
      std::string text;
      // Only line `i` is changed, but in it every run of digits is: with "-1", "V4: (0,1,0)"
      // becomes "V-1: (-1,-1,-1)". The first three lines keep their numbers.
      for (std::size_t k = 0; k < lines.size(); ++k)
        text += (k == i ? std::regex_replace(lines[k], number, value) : lines[k]) + "\n";
      savedAs19(text);
    }
}

// The values start at "0" and have no gaps, so the index gtest adds to a case's name is also the
// version digit. Each case has its own 60 seconds.
INSTANTIATE_TEST_SUITE_P(Versions, SkinOldVersionDamage,
                         testing::Values("0", "1", "2", "3", "4", "5", "6", "7", "8"));
