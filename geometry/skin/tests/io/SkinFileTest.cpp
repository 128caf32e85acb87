// The skin model file as a whole: the lines each record kind is written as,
// the empty skin, the save-load-save round trip of a rich skin, the atomic
// save and the loader's dispatch and header checks.

#include "RichSkin.h"
#include "SkinFileHelpers.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>

#include <SkinForge/QRNSkinReader.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <regex>
#include <string>
#include <unistd.h>

using namespace SkinFileHelpers;

// Three files are compared: two saves of the built skin, then a save of the skin loaded from the
// first. The first pair must agree before the last comparison can say anything about the loader,
// since a writer with an unstable order would make that one fail as well.
TEST(SkinFile, RichSkinRoundTripIsByteIdentical)
{
  QRNSkin built;
  RichSkin::build(built);
  const std::string first = scratchPath("rich1.skin");
  const std::string again = scratchPath("rich1b.skin");
  ASSERT_TRUE(QRNSkinReader(&built).saveSkinModel(first.c_str()));
  // The same object is saved again, so a save that changed the skin it writes would show here.
  ASSERT_TRUE(QRNSkinReader(&built).saveSkinModel(again.c_str()));
  EXPECT_EQ(RichSkin::slurp(first), RichSkin::slurp(again)) << "two saves of one skin differ";
  QRNSkin loaded;
  // The log is in place before the load, because its constructor empties the shared list and the
  // warning checked at the end has to arrive after that.
  MessageLog messages;
  ASSERT_TRUE(QRNSkinReader(&loaded).loadSkinModel(first.c_str()));
  const std::string second = scratchPath("rich2.skin");
  ASSERT_TRUE(QRNSkinReader(&loaded).saveSkinModel(second.c_str()));
  EXPECT_EQ(RichSkin::slurp(first), RichSkin::slurp(second));
  // The equipment model is missing: its reference stays, one fault is shown.
  EXPECT_EQ(loaded.getNMeshRefList(), 1);
  EXPECT_TRUE(messages.has("Warning! The File contains 1 errors."));
}

// Each pattern must match one whole line somewhere in the saved text. Neither the order of the
// lines nor how often a kind occurs is checked, so a new record kind needs its own row here to be
// covered.
TEST(SkinFile, EveryRecordKindHasItsLine)
{
  QRNSkin built;
  RichSkin::build(built);
  const std::string path = scratchPath("golden.skin");
  ASSERT_TRUE(QRNSkinReader(&built).saveSkinModel(path.c_str()));
  const std::vector<std::string> lines = RichSkin::lines(RichSkin::slurp(path));
  const struct
  {
    // The kind serves the failure message alone; the search goes by the pattern.
    const char* kind;
    const char* pattern;
  } golden[] = {
      {"node", R"(N\d+: \(0\.5, 0, 0\))"},
      {"edge curve", R"(E\d+:\tSEGMENT)"},
      {"boundary loop", R"(B:\text\t4\t11\t6\t6\t6)"},
      {"loop point", R"(\t\(0\.199999999999999955591079014994,0\))"},
      {"solid geometry", R"(S1:\tCOMPLEX_SOLID\t1)"},
      {"node topology", R"(N\d+:\tinc E\d+ E\d+ E\d+ P\d+ P\d+)"},
      {"suppressed edge", R"(E\d+ g-2:\tN\d+-N\d+\tinc P\d+ P\d+)"},
      {"free edge", R"(E\d+ g2:\tN\d+-N\d+)"},
      {"patch with loop", R"(P2 g1:\tor: \+\textL: \(B1\)( \+E\d+){5})"},
      {"solid topology", R"(S1 g1: 1: P3 )"},
      {"edge vertex list", R"( A:"EdgeVertList"="(\d+ )+" A:"MeshAlgorithm"=.*)"},
      {"patch bulk and escapes",
       R"( A:"BULK"="1 2" .* A:"NOTE"="quote \\" back \\\\ line\\nend")"},
      {"common vertex", R"(CV:\tV\d+: \(0\.5,0,0\) 2: V\d+ V\d+)"},
      {"canonical object", R"(O1:\tCAN_SPHERE)"},
      {"canonical patches", R"( A:"PATCHES"="2" A:"PATCHES_SIZE"="1" A:"SCATTERER"="0\.25")"},
      {"group with backslash", R"(G1:\tM\t0S\t0E\t[^\t]+\t[^\t]+\tMetal\\\\back\\hull plate)"},
      {"group, empty material", R"(G2:\tP\t1S\t0E\t[^\t]+\t0\.002[0-9]*\t\\wire set)"},
      {"group, blank type", R"(G3:\tX\t0S\t1E\t[^\t]+\t[^\t]+\tConductor\\free)"},
      {"group wire", R"(\tS1: V\d+ V\d+)"},
      {"edge mesh", R"(E\d+:\t0V 2S)"},
      {"patch mesh", R"(P1:\t4V 3E)"},
      {"mesh vertex", R"(\tV\d+: \(1\.25,0\.75,0\) 2: V\d+ V\d+)"},
      {"double-face quadrilateral", R"(\tDQ1: V\d+ V\d+ V\d+ V\d+\t,,,)"},
      {"element bulk", R"( A:"BULK"="3 5")"},
      {"neighbour on the last side", R"(\tT\d+: V\d+ V\d+ V\d+\t,,T\d+)"},
      {"boundary edge", R"(BE0:\t1 A:"LEFT"="\d+" A:"RIGHT"="\d+")"},
      {"boundary edge points", R"(\t\(0, 0, 0\)\t\(1, 0, 0\))"},
      {"wedge", R"(W0:\t1\t2 A:"LEFT"="\d+" A:"RIGHT"="\d+")"},
      {"wedge normals", R"(\t\(0, 0, 1\)\t\(0, 1, 0\))"},
      {"mesh reference", R"(M: \(1,2,3\),\(10,20,30\))"},
      {"group pair", R"(\t2,6)"},
      {"named section", R"(A:PARAMETERS)"},
      {"vertex section", R"( A:"0"="\d+ 1 2" A:"SIZE"="1")"},
      {"port on an edge", R"(\tE\d+ 1 -1)"},
      {"port on patch edges", R"(\tP2 E\d+ 0 1)"},
      {"network port", R"(\tN0 box)"},
      {"series RLC", R"(\tRLCs 50 1e-08 2\.4999999999999998e-12)"},
      {"parallel RLC", R"(\tRLCp 51 2e-08 2\.4999999999999998e-12)"},
      {"impedance", R"(\tZ 75 1e-08)"},
      {"admittance", R"(\tY 0\.30000000000000004 -3\.25)"},
      {"resistance", R"(\tR 1e-08)"},
      {"inductance", R"(\tL 6\.0000000000000008e-08)"},
      {"capacitance", R"(\tC 2\.4999999999999998e-12)"},
      {"external value", R"(\text1 lib_part)"},
      {"load on patch edges", R"(\tP1 E\d+)"},
      {"black box", R"(BB)"},
      {"floating ports", R"(1 Floating Ports:)"},
      {"floating position", R"(2 )"},
      {"black box size", R"(2 3 Black Box Parameters)"},
      {"black box entry", R"(1 2\t1 2 1e-08 -0\.5)"},
      {"network port naming a port", R"(PP0 P np)"},
      {"network port naming a load", R"(PP1 L nl)"},
      {"unconnected network port", R"(PP2 N)"},
      {"transmission line", R"(TL C)"},
      {"line impedance", R"(Z 50 1\.0000000000000001e-09)"},
      {"line value", R"(V 0\.66000000000000003)"},
      {"line port on a wire", R"(PP0 L 0\.125 W \d+ N 1)"},
      {"line port unconnected", R"(PP1 L 1e-08 N)"},
      {"volume table", R"(V:I\d+ B\d+)"},
  };
  // regex_match has to consume the full line, so the short patterns are strict too: "BB" is met by
  // a line of exactly those two letters, not by "BB 1", and "2 " needs its trailing blank. A field
  // added to the end of a record therefore breaks its row.
  for (const auto& g : golden) {
    const std::regex re(g.pattern);
    bool found = false;
    for (const std::string& line : lines)
      found = found || std::regex_match(line, re);
    EXPECT_TRUE(found) << g.kind << ": no line matches " << g.pattern;
  }
}

// The writer prints coordinates without the C library: each vertex line is
// the one "%.30g" gives for doubles of every kind of digit string.
TEST(SkinFile, VertexLinesHoldWhatPrintfWrites)
{
  // Twelve values make four vertices of three coordinates. Among them are a zero with a sign, the
  // smallest subnormal and the largest finite double, and 9007199254740993, which no double can
  // hold: it is stored as 9007199254740992, and that is what both sides must print.
  const double values[] = {0.1, 1.0 / 3.0, -0.0, 1e-300, 4.9406564584124654e-324, 1.7976931348623157e308,
                           123456789.123456789, -2.5e-7, 1e22, 9007199254740993.0, 0.30000000000000004, 7.0};
  QRNSkin skin;
  QRNPatch* patch = skin.insPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1);
  skin.insertNewEntitiesWithoutComputation();
  std::vector<QRNMeshVert*> corners;
  // The index takes 0, 3, 6 and 9; at 12 the condition 14 < 12 ends the loop. The number of values
  // has to stay a multiple of three, or the last ones are left out of the test.
  for (std::size_t i = 0; i + 2 < std::size(values); i += 3)
    corners.push_back(patch->mesh->insVert(QRNReal3D(values[i], values[i + 1], values[i + 2]), false));
  // The two triangles share the side from corner 0 to corner 2 and between them use all four
  // vertices.
  patch->mesh->insElemAsGiven({corners[0], corners[1], corners[2]});
  patch->mesh->insElemAsGiven({corners[0], corners[2], corners[3]});
  // Should the save ask a question about these extreme coordinates, the log answers yes, so the
  // save is not refused for that reason.
  MessageLog answers;
  const std::string path = scratchPath("printf_digits.skin");
  ASSERT_TRUE(QRNSkinReader(&skin).saveSkinModel(path.c_str()));
  const std::string text = RichSkin::slurp(path);
  for (const QRNMeshVert* v : corners) {
    // With 30 significant digits a number takes at most 37 characters, counting sign, decimal
    // point and a three-digit exponent. Three of them with the label and the punctuation fit well
    // within 256.
    char line[256];
    // The text ends after the closing bracket and one blank, so what follows on the vertex line is
    // left open. snprintf uses the decimal mark of the current locale, so this comparison counts
    // on a point being in force; that is one reason why CommaLocale has to put the old locale
    // back.
    std::snprintf(line, sizeof line, "\tV%d: (%.30g,%.30g,%.30g) ", v->number, v->position.x, v->position.y,
                  v->position.z);
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

TEST(SkinFile, EmptySkinIsHeaderSeparatorsAndVolumes)
{
  QRNSkin skin;
  // The name has no extension on purpose: the save adds ".skin", which is why the text is read
  // from path + ".skin", and the load further down is given the bare name again.
  const std::string path = scratchPath("empty");
  ASSERT_TRUE(QRNSkinReader(&skin).saveSkinModel(path.c_str()));
  const std::vector<std::string> lines = RichSkin::lines(RichSkin::slurp(path + ".skin"));
  // Twelve header lines and three separators, in file order. The comparison is exact, so a changed
  // default tolerance or one more object count in the header shows up here.
  const std::vector<std::string> head = {
      "Skin_Model_v1.9",   "TOLERANCE = 1.000000e-03", "MESH_TOLERANCE = 1.000000e-05",
      "0 Nodes",           "0 Edges",                  "0 Patches",
      "0 Solids",          "0 Elements",               "0 Segments",
      "0 Vertices",        "0 Common Vertices",        "0 Canonical Objects",
      std::string(39, '*'), std::string(39, '*'),      std::string(39, '*')};
  // No volumes: the table line counts none (the free space is no volume).
  std::vector<std::string> whole = head;
  whole.push_back("V:I0 B0");
  EXPECT_EQ(lines, whole);
  QRNSkin back;
  EXPECT_TRUE(QRNSkinReader(&back).loadSkinModel(path.c_str()));
  EXPECT_EQ(back.getNNodes(), 0);
}

// The cases run from the file name, through a failed write and a refused save, to a group left out
// of the file. Each uses its own scratch name, so a file found at the end of a case was put there
// by that case.
TEST(SkinFile, SaveNamesAndFailures)
{
  QRNSkin skin;
  RichSkin::build(skin);
  const std::string bare = scratchPath("named");
  ASSERT_TRUE(QRNSkinReader(&skin).saveSkinModel(bare.c_str()));
  EXPECT_TRUE(std::filesystem::exists(bare + ".skin"));
  // An extension in capitals counts as present: the file must exist under the very name given,
  // without a further ".skin". The ".part" name beside it must be gone once the save has
  // succeeded.
  const std::string capitals = scratchPath("caps.SKIN");
  ASSERT_TRUE(QRNSkinReader(&skin).saveSkinModel(capitals.c_str()));
  EXPECT_TRUE(std::filesystem::exists(capitals));
  EXPECT_FALSE(std::filesystem::exists(capitals + ".part"));

  // A disk that fills up: the old file stays, no ".part" is left, false.
  const std::string target = scratchPath("full.skin");
  {
    std::FILE* f = std::fopen(target.c_str(), "w");
    std::fputs("old content\n", f);
    std::fclose(f);
  }
  // create_symlink throws when the name is already taken, while remove merely returns false when
  // there is nothing to delete, so this line makes the next one dependable.
  std::filesystem::remove(target + ".part");
  // On Linux /dev/full opens normally and fails writes with "no space left". The save thus gets
  // past opening its ".part" file and fails while writing, which with buffered output may show
  // only at the flush or the close. A save that ignored those results would replace the old
  // content.
  std::filesystem::create_symlink("/dev/full", target + ".part");
  EXPECT_FALSE(QRNSkinReader(&skin).saveSkinModel(target.c_str()));
  EXPECT_EQ(RichSkin::slurp(target), "old content\n");
  // symlink_status looks at the link itself, so a link left behind is found whatever its target
  // is.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target + ".part")));
  // A skin that fails its check is saved only when the host agrees; the
  // edge without a curve reads back with a segment between its nodes.
  QRNSkin broken;
  QRNEdge* curveless = broken.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), 1);
  broken.insertNewEntitiesWithoutComputation();
  // The curve is freed by hand and the pointer cleared, so whatever looks at the edge later finds
  // null and not freed memory.
  delete curveless->curve;
  curveless->curve = nullptr;
  const std::string refused = scratchPath("refused.skin");
  {
    // The two logs live in separate blocks because they share one message list, one answer and the
    // host's callback. If they overlapped, the destructor of the first would unregister the
    // callback the second relies on.
    MessageLog no(false);
    EXPECT_FALSE(QRNSkinReader(&broken).saveSkinModel(refused.c_str()));
    EXPECT_TRUE(no.has("The skin is corrupted.\n\n"));
  }
  // This has to be checked before the next block, which saves to the same name and does create the
  // file.
  EXPECT_FALSE(std::filesystem::exists(refused));
  {
    MessageLog yes(true);
    ASSERT_TRUE(QRNSkinReader(&broken).saveSkinModel(refused.c_str()));
    QRNSkin back;
    ASSERT_TRUE(QRNSkinReader(&back).loadSkinModel(refused.c_str()));
    // This is an ASSERT because the next line dereferences edge 0.
    ASSERT_EQ(back.getNEdges(), 1);
    EXPECT_NE(back.getEdge(0)->curve, nullptr);
  }
  // The hidden antenna group is numbered but not written.
  QRNSkin hidden;
  QRNGroup* antenna = hidden.insGroup(9);
  antenna->name = "HideAntennasGroupSDES";
  QRNMesh* global = hidden.getGlobalMesh();
  // C++ leaves open which of the two insVert calls runs first, so either vertex may get the lower
  // number. Nothing below depends on it.
  antenna->getWireMesh()->insWire(global->insVert(QRNReal3D(0, 0, 0), false),
                                  global->insVert(QRNReal3D(1, 0, 0), false));
  const std::string hiddenPath = scratchPath("hidden.skin");
  ASSERT_TRUE(QRNSkinReader(&hidden).saveSkinModel(hiddenPath.c_str()));
  const std::string hiddenText = RichSkin::slurp(hiddenPath);
  // The leading line break ties the match to the start of a line, so "11 Segments" would not pass
  // for "1 Segments". The header counts the wire of the hidden group although no "G9:" record
  // follows.
  EXPECT_NE(hiddenText.find("\n1 Segments\n"), std::string::npos);
  EXPECT_EQ(hiddenText.find("\nG9:"), std::string::npos);
  // A folder that does not exist.
  EXPECT_FALSE(QRNSkinReader(&skin).saveSkinModel((scratchPath("nowhere") + "/x.skin").c_str()));
}

TEST(SkinFile, FirstLineAndHeaderDecideTheLoad)
{
  const std::string rich = richFile();
  // The body is the saved file from its second line on, and most cases put a first line of their
  // own before it. The refused tolerance drops one line more from the body, so that its own
  // TOLERANCE line takes the place of the saved one.
  const std::string body = rich.substr(rich.find('\n') + 1);
  // A refusal tells the host what and where; a refused tolerance is the
  // skin's own message and loads nothing more.
  const struct
  {
    const char* name;
    std::string text;
    bool loads;
    // Null means that the message is not checked for that case, not that the host must stay
    // silent.
    const char* says;
  } cases[] = {
      {"version 1.9", rich, true, nullptr},
      {"trailing blank", "Skin_Model_v1.9 \n" + body, false,
       "Skin model file: the first line names no version from 1.0 to 1.9 at line 1 of "},
      {"one line without line break", "Skin_Model_v1.9", false, "Skin model file: the first line names no version"},
      {"older version", "Skin_Model_v1.5\n" + body, false, nullptr},
      {"unknown", "Skin_Model_v2.0\n" + body, false, "Skin model file: the first line names no version"},
      {"empty file", "", false, "Skin model file: the file is empty in "},
      {"tolerance refused", "Skin_Model_v1.9\nTOLERANCE = 1.000000e-09\n" + body.substr(body.find('\n') + 1), false,
       nullptr},
      {"count above the file size", "Skin_Model_v1.9\nTOLERANCE = 1.000000e-03\nMESH_TOLERANCE = 1.000000e-05\n"
                                    "1000000000 Nodes\n",
       false, "Skin model file: a count beyond what the file's size can hold at line 4"},
      {"negative count", "Skin_Model_v1.9\nTOLERANCE = 1.000000e-03\nMESH_TOLERANCE = 1.000000e-05\n-1 Nodes\n",
       false, "Skin model file: a count beyond what the file's size can hold at line 4"},
  };
  // Both bad counts stand in the Nodes line, the fourth after the version and the two tolerances,
  // and a negative count gets the same words as one that is too large. The file is a few dozen
  // bytes long, so a count of 1000000000 has to be refused by comparing it with the size, before
  // room is made for it.
  for (const auto& c : cases) {
    // The one name serves all cases, since writeFile truncates the file before writing. The skin
    // is new each time, so nothing a refused load left behind reaches the next case.
    const std::string path = writeFile("first_line.skin", c.text);
    QRNSkin skin;
    MessageLog quiet;
    EXPECT_EQ(QRNSkinReader(&skin).loadSkinModel(path.c_str()), c.loads) << c.name;
    if (c.says) {
      EXPECT_TRUE(quiet.has(c.says)) << c.name;
    }
  }
  // The extension is added as for saving.
  const std::string path = writeFile("noext.skin", rich);
  QRNSkin skin;
  MessageLog quiet;
  // Five characters are the length of ".skin", so "noext.skin" is asked for as "noext". The
  // temporary string lives until the call has returned, which keeps its c_str() valid.
  EXPECT_TRUE(QRNSkinReader(&skin).loadSkinModel(path.substr(0, path.size() - 5).c_str()));
}

TEST(SkinFile, WindowsLineEndsAndCommaLocaleReadTheSame)
{
  // The expected text is taken before CommaLocale exists. Were it first built under the comma
  // locale, a writer that followed the locale could put the same commas on both sides of the
  // comparison.
  const std::string rich = richFile();
  std::string crlf;
  // Each line break becomes a carriage return and a line break. The save is then compared with the
  // plain text, so a carriage return kept at the end of a name or a value would show as a
  // difference.
  for (char c : rich) {
    if (c == '\n')
      crlf += '\r';
    crlf += c;
  }
  QRNSkin skin;
  MessageLog quiet;
  ASSERT_TRUE(QRNSkinReader(&skin).loadSkinModel(writeFile("crlf.skin", crlf).c_str()));
  const std::string out = scratchPath("crlf_out.skin");
  ASSERT_TRUE(QRNSkinReader(&skin).saveSkinModel(out.c_str()));
  EXPECT_EQ(RichSkin::slurp(out), rich);

  // The locale stays in force until the test ends and so covers both the load and the save. A
  // reader using strtod would stop at the point and take "0.5" as 0, and a writer using printf
  // would print "0,5".
  CommaLocale comma;
  if (!comma.active())
    GTEST_SKIP() << "no comma-decimal locale could be made";
  // GTEST_SKIP returns from the test, so this half stands last: the line-end checks have already
  // run when no such locale is available.
  QRNSkin again;
  ASSERT_TRUE(QRNSkinReader(&again).loadSkinModel(writeFile("comma.skin", rich).c_str()));
  const std::string commaOut = scratchPath("comma_out.skin");
  ASSERT_TRUE(QRNSkinReader(&again).saveSkinModel(commaOut.c_str()));
  EXPECT_EQ(RichSkin::slurp(commaOut), rich);
}

TEST(SkinFile, ProgressAndLogFollowThePhases)
{
  // Only the nodes have a count above zero, so the other phases pass with nothing to load and yet
  // must report themselves.
  std::string text = "Skin_Model_v1.9\nTOLERANCE = 1.000000e-03\nMESH_TOLERANCE = 1.000000e-05\n25 Nodes\n0 "
                     "Edges\n0 Patches\n0 Solids\n0 Elements\n0 Segments\n0 Vertices\n0 Common Vertices\n0 "
                     "Canonical Objects\n" +
                     std::string(39, '*') + "\n";
  for (int i = 1; i <= 25; ++i)
    text += "N" + std::to_string(i) + ": (" + std::to_string(i) + ", 0, 0)\n";
  text += std::string(39, '*') + "\n" + std::string(39, '*') + "\nV:I0 B0\n";
  // The callbacks are registered by this constructor, so it has to come before the load.
  ProgressLog progress;
  QRNSkin skin;
  ASSERT_TRUE(QRNSkinReader(&skin).loadSkinModel(writeFile("nodes25.skin", text).c_str()));
  // The whole sequence is compared, so one call more or less fails the test. The values do not
  // simply rise: after 5 they go back to 0 and count up to 2 before 15 follows.
  EXPECT_EQ(progress.values, (std::vector<int>{0, 5, 0, 1, 2, 15, 20, 40, 60, 90, 100}));
  EXPECT_EQ(progress.texts,
            (std::vector<std::string>{"Reading the numbers of objects", "Loading the Nodes", "Loading the Edges",
                                      "Loading the Patches", "Loading the topological relations ",
                                      "Reading the mesh", "Clean-up"}));
  EXPECT_EQ(skin.getNNodes(), 25);
}

namespace {

// A file of no objects whose model records are `records`.
std::string recordsOnly(const std::string& records)
{
  // All nine counts are zero and the three separators follow each other directly, so the records
  // are the first thing to read after an empty mesh. They must end with a line break, because the
  // volume line is joined straight on to them.
  std::string text = "Skin_Model_v1.9\nTOLERANCE = 1.000000e-03\nMESH_TOLERANCE = 1.000000e-05\n";
  for (const char* kind : {"Nodes", "Edges", "Patches", "Solids", "Elements", "Segments", "Vertices"})
    text += std::string("0 ") + kind + "\n";
  text += "0 Common Vertices\n0 Canonical Objects\n";
  for (int i = 0; i < 3; ++i)
    text += std::string(39, '*') + "\n";
  return text + records + "V:I0 B0\n";
}

}  // namespace

TEST(SkinFile, ModelRecordsAfterTheMesh)
{
  // The records hold awkward input on purpose: a section without a name, port names with one or
  // two hash signs, the load "first" given twice with 50 and then 99, a line port on a wire that
  // does not exist, and network ports that name the ports and loads read before them.
  const std::string records = "A:\n A:\"lost\"=\"no\"\n"
                              "A:SECTION\n A:\"THICKNESS\"=\"0.5\" A:\"x\"=\"y\"\n"
                              "LP:feed#3\n\tN0 bb\nLP:a#b#c\n\tN1 bb\nLP:a##2\n\tN2 bb\n"
                              "LL:first\n\tR 50.000000\nLL:second\n\tC 1e-12\nLL:first\n\tR 99\n"
                              "LN:line\n2 Ports\nTL X\nZ 50 0\nV 1\nPP0 L 0.5 W 1 N 1\nPP1 L 0 N\n"
                              "LN:bb\n3 Ports\nBB\n1 Floating Ports:\n2 \n0 0 Black Box Parameters\n"
                              "PP0 P feed#3\nPP1 N\nPP2 L second\n";
  QRNSkin skin;
  MessageLog messages;
  ASSERT_TRUE(QRNSkinReader(&skin).loadSkinModel(writeFile("records.skin", recordsOnly(records)).c_str()));
  // An empty section name is skipped; the records after it still read.
  auto& sections = skin.getAttributeSections();
  EXPECT_EQ(sections.count(""), 0u);
  ASSERT_EQ(sections.count("SECTION"), 1u);
  // The record gives THICKNESS as 0.5, yet no text is expected under that key, while "x" beside it
  // keeps its value.
  EXPECT_EQ(sections["SECTION"]["THICKNESS"], "");
  EXPECT_EQ(sections["SECTION"]["x"], "y");

  const struct
  {
    // A port is looked up by its full name in the file, while its label and number are split from
    // it. "feed#3" gives "feed" and 3, and "a##2" loses both hash signs and gives "a" and 2. In
    // "a#b#c" the part after the last hash is no number, so the name stays whole and the number is
    // 1.
    const char* name;
    const char* base;
    int number;
  } ports[] = {{"feed#3", "feed", 3}, {"a#b#c", "a#b#c", 1}, {"a##2", "a", 2}};
  for (const auto& p : ports) {
    const QRNPort& port = skin.getPort(p.name);
    EXPECT_EQ(port.label, p.base) << p.name;
    EXPECT_EQ(port.value, p.number) << p.name;
    EXPECT_EQ(port.kind, 2) << p.name;
    EXPECT_EQ(port.networkName, "bb") << p.name;
  }
  EXPECT_TRUE(skin.getPort("feed#3").extra.empty()) << "the network's port line takes the pending number";
  const QRNLoad& first = skin.getLoad("first");
  EXPECT_EQ(first.valueType, 4);
  // The second record named "first" says 99, so 50 here also shows that the earlier record wins.
  EXPECT_EQ(first.values[0], 50) << "a load that is not the last keeps its value";
  EXPECT_EQ(skin.getLoad("second").valueType, 6);
  // The letter of a load line decides both the type and the slot: R gives type 4 and fills
  // values[0], C gives type 6 and fills values[2].
  EXPECT_EQ(skin.getLoad("second").values[2], 1e-12);

  const QRNNetwork& line = skin.getNetwork("line");
  EXPECT_FALSE(line.IsBlackBox());
  // The file puts this port on wire 1, but the mesh has no wires, so the port stays unconnected.
  // Its length of 0.5 is kept all the same.
  EXPECT_FALSE(line.IsFirstPortConnected());
  EXPECT_DOUBLE_EQ(line.ports[0].lenght, 0.5);
  // The first number of the Z line is stored in lineAdmittance as it stands, 50 and not 1/50.
  EXPECT_EQ(line.lineAdmittance[0], 50);
  const QRNNetwork& box = skin.getNetwork("bb");
  ASSERT_EQ(box.ports.size(), 3u);
  // The file lists position 2 as floating. Positions count from zero, so that is the last of the
  // three ports.
  EXPECT_EQ(std::vector<bool>({box.ports[0].floating, box.ports[1].floating, box.ports[2].floating}),
            std::vector<bool>({false, false, true}));
  EXPECT_EQ(box.ports[0].portName, "feed#3");
  EXPECT_EQ(box.ports[2].loadName, "second");
  // "X" for the line's state and wire 1 of no wires.
  EXPECT_TRUE(messages.has("Warning! The File contains 2 errors."));
}
