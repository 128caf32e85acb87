// Mesh settings: the edge settings a patch's settings imply, and the
// attribute texts the skin model file keeps them in.

#include <SkinForge/QRNMeshSettings.h>
#include <SurfKit/QRNObject.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct Entity
{
  // The object is built with the address of the record, so the record has to be declared before
  // it: members are initialised in that order.
  QRNSkinParameters record;
  QRNObject object{&record};

  std::string text(const char* key) const
  {
    const auto it = object.attributeSet().find(key);
    // A missing key gives "<missing>", which keeps it apart from a key that is present with an
    // empty text.
    return it == object.attributeSet().end() ? "<missing>" : AttributeImpl::getString(it->second);
  }
  void set(const std::map<std::string, std::string>& values)
  {
    for (const auto& [key, value] : values)
      object.attributeSet().setAttribute(key.c_str(), value.c_str());
  }
};

TEST(MeshSettingsTest, EdgeSettingsOfAPatch)
{
  struct Row
  {
    const char* name;
    QRNMesh2DSettings patch;
    int kind;
    double length, approx;
    int steps;
  };
  // The expected edge steps equal the mean of the two patch counts in integer arithmetic: (3 + 4)
  // / 2 = 3, and (-3 + 0) / 2 = -1, because the fraction is dropped towards zero.
  const Row rows[] = {
      {"paver", QRNMesh2DSettings().paver(0.25), QRNMesh1DSettings::WIRE_LENGTH, 0.25, 0, 0},
      {"adaptive", QRNMesh2DSettings().adaptive(0.5, 0.01), QRNMesh1DSettings::MINIMAL, 0.5, 0.01, 0},
      {"isoparametric 3 + 4", QRNMesh2DSettings().isoparam(3, 4), QRNMesh1DSettings::WIRE_NUMBER, 0, 0, 3},
      {"isoparametric -3 + 0", QRNMesh2DSettings().isoparam(-3, 0), QRNMesh1DSettings::WIRE_NUMBER, 0, 0, -1},
      {"unmeshed", QRNMesh2DSettings(), QRNMesh1DSettings::UNMESHED, 0, 0, 0},
  };
  for (const Row& row : rows) {
    const QRNMesh1DSettings edge(row.patch);
    EXPECT_EQ(edge.kind, row.kind) << row.name;
    EXPECT_EQ(edge.length, row.length) << row.name;
    EXPECT_EQ(edge.approximation, row.approx) << row.name;
    EXPECT_EQ(edge.steps, row.steps) << row.name;
  }
  // A canonical patch implies nothing for its edges, so they end up unmeshed like those of an
  // unmeshed patch.
  QRNMesh2DSettings canonical;
  canonical.kind = QRNMesh2DSettings::CANONICAL;
  EXPECT_EQ(QRNMesh1DSettings(canonical).kind, QRNMesh1DSettings::UNMESHED);
  // The solver letter picks quadrilaterals and leaves the kind.
  QRNMesh2DSettings s;
  s.paver(1.0);
  // One object goes through all the letters, so the final 'x' after 'S' also shows that the flag
  // is cleared again and not merely left unset.
  for (char letter : {'M', 'I', 'P', 'G', 'S', 'x'}) {
    s.quads(letter);
    EXPECT_EQ(s.quadrilaterals, letter == 'P' || letter == 'G' || letter == 'S') << letter;
    EXPECT_EQ(s.kind, QRNMesh2DSettings::PAVER);
  }
}

TEST(MeshSettingsTest, EdgeSettingsRoundTripThroughAttributes)
{
  struct Row
  {
    const char* name;
    QRNMesh1DSettings written;
    std::map<std::string, std::string> texts;
    // The values expected after reading, kept apart from those written because the texts hold six
    // significant digits: 1.23456789 becomes "1.23457" and is read as 1.23457.
    double length, approx;
  };
  const Row rows[] = {
      {"wire length", QRNMesh1DSettings().wireLength(0.125),
       {{"MeshAlgorithm", "WireLength"}, {"MeshLength", "0.125"}}, 0.125, 0},
      {"wire number", QRNMesh1DSettings().wireNumber(12), {{"MeshAlgorithm", "WireNumber"}, {"MeshSteps", "12"}}, 0, 0},
      {"minimal", QRNMesh1DSettings().minimal(1.23456789, 1e-7),
       {{"MeshAlgorithm", "Minimal"}, {"MeshLength", "1.23457"}, {"MeshApprox", "1e-07"}}, 1.23457, 1e-7},
      {"isoparametric", QRNMesh1DSettings().isoparam(7), {{"MeshAlgorithm", "Isoparam"}, {"MeshSteps", "7"}}, 0, 0},
      {"unmeshed", QRNMesh1DSettings(), {{"MeshAlgorithm", "Unmeshed"}}, 0, 0},
  };
  for (const Row& row : rows) {
    Entity e;
    row.written.copy_settings_to_attributes(e.object);
    for (const auto& [key, value] : row.texts)
      EXPECT_EQ(e.text(key.c_str()), value) << row.name << " " << key;
    // The sizes must agree, so a kind writes its own keys and no others: a wire number leaves no
    // "MeshLength" behind.
    EXPECT_EQ(e.object.attributeSet().size(), row.texts.size()) << row.name;
    // Reading starts from fresh settings. Fields whose key was not written therefore keep their
    // initial value, which is why the length expected for a wire number is 0.
    QRNMesh1DSettings read;
    read.copy_attributes_to_settings(e.object);
    EXPECT_EQ(read.kind, row.written.kind) << row.name;
    EXPECT_EQ(read.steps, row.written.steps) << row.name;
    EXPECT_DOUBLE_EQ(read.length, row.length) << row.name;
    EXPECT_DOUBLE_EQ(read.approximation, row.approx) << row.name;
  }
}

TEST(MeshSettingsTest, PatchSettingsRoundTripThroughAttributes)
{
  Entity e;
  QRNMesh2DSettings written;
  written.adaptive(0.5, 0.02).quads('P');
  written.copy_settings_to_attributes(e.object);
  EXPECT_EQ(e.text("MeshAlgorithm"), "Adaptive");
  EXPECT_EQ(e.text("MeshApprox"), "0.02");
  EXPECT_EQ(e.text("MeshQuads"), "1");
  // Writing another kind leaves the keys of other kinds as they are.
  written.isoparam(3, 4);
  written.copy_settings_to_attributes(e.object);
  EXPECT_EQ(e.text("MeshAlgorithm"), "Isoparam");
  EXPECT_EQ(e.text("MeshStepsV"), "4");
  // This "1" dates from the first writing: the isoparametric settings neither rewrite nor remove
  // the key.
  EXPECT_EQ(e.text("MeshQuads"), "1");
  e.object.attributeSet().remove("MeshQuads");
  // An isoparametric patch has no "MeshQuads": the flag read stays as it was.
  QRNMesh2DSettings read;
  // The flag is set before reading, so the check below would catch a read that cleared it for want
  // of the key.
  read.quads('S');
  read.copy_attributes_to_settings(e.object);
  EXPECT_EQ(read.kind, QRNMesh2DSettings::ISOPARAM);
  EXPECT_EQ(read.stepsU, 3);
  EXPECT_TRUE(read.quadrilaterals);
  QRNMesh2DSettings canonical;
  canonical.kind = QRNMesh2DSettings::CANONICAL;
  Entity c;
  canonical.copy_settings_to_attributes(c.object);
  EXPECT_EQ(c.text("MeshAlgorithm"), "Canonical");
  QRNMesh2DSettings back;
  back.copy_attributes_to_settings(c.object);
  EXPECT_EQ(back.kind, QRNMesh2DSettings::CANONICAL);
}

TEST(MeshSettingsTest, ReadingPatchSettingsFromForeignTexts)
{
  struct Row
  {
    const char* name;
    std::map<std::string, std::string> texts;
    int kind;
    double length;
    // In these rows only "FALSE", "false" and "0" clear the flag; "no" and the empty text set it.
    // When the key is absent the starting value stays.
    bool quads;
  };
  // Start: paver 2.0 with quadrilaterals.
  const Row rows[] = {
      {"no algorithm: untouched", {{"MeshLength", "5"}}, QRNMesh2DSettings::PAVER, 2.0, true},
      {"paver without length keeps kind and length", {{"MeshAlgorithm", "Paver"}, {"MeshQuads", "FALSE"}},
       QRNMesh2DSettings::PAVER, 2.0, false},
      {"\"no\" is true", {{"MeshAlgorithm", "Paver"}, {"MeshLength", "3"}, {"MeshQuads", "no"}},
       QRNMesh2DSettings::PAVER, 3.0, true},
      {"\"0\" is false", {{"MeshAlgorithm", "Paver"}, {"MeshLength", " 4.5mm"}, {"MeshQuads", "0"}},
       QRNMesh2DSettings::PAVER, 4.5, false},
      {"empty flag is true", {{"MeshAlgorithm", "Paver"}, {"MeshQuads", ""}}, QRNMesh2DSettings::PAVER, 2.0, true},
      {"lower case is another name", {{"MeshAlgorithm", "paver"}, {"MeshLength", "3"}}, QRNMesh2DSettings::UNMESHED,
       2.0, true},
      {"a text without a number reads as 0", {{"MeshAlgorithm", "Paver"}, {"MeshLength", "fine"}},
       QRNMesh2DSettings::PAVER, 0.0, true},
      {"adaptive needs both lengths", {{"MeshAlgorithm", "Adaptive"}, {"MeshLength", "1"}, {"MeshQuads", "false"}},
       QRNMesh2DSettings::PAVER, 2.0, false},
      {"isoparametric needs both steps", {{"MeshAlgorithm", "Isoparam"}, {"MeshStepsU", "3"}},
       QRNMesh2DSettings::PAVER, 2.0, true},
  };
  // Each row reads into settings that already hold a kind, a length and a flag, so "kept" and
  // "reset" can be told apart. The adaptive row lacks "MeshApprox": kind and length stay as they
  // were, yet its "MeshQuads" is still taken.
  for (const Row& row : rows) {
    Entity e;
    e.set(row.texts);
    QRNMesh2DSettings s;
    s.paver(2.0).quads('G');
    s.copy_attributes_to_settings(e.object);
    EXPECT_EQ(s.kind, row.kind) << row.name;
    // Exact equality works because 2, 3, 4.5 and 0 have exact doubles. In " 4.5mm" the leading
    // blank and the trailing letters are passed over.
    EXPECT_EQ(s.length, row.length) << row.name;
    EXPECT_EQ(s.quadrilaterals, row.quads) << row.name;
  }
  // A value that is not text reads as empty text: 0, whatever came before.
  Entity numeric;
  numeric.object.attributeSet().setAttribute("MeshAlgorithm", "WireLength");
  // Stored as a number and not as a text, unlike the other attributes of this test.
  numeric.object.attributeSet().setAttribute("MeshLength", 7.0);
  QRNMesh1DSettings edge;
  // Starting from 9 separates the outcomes: 9 would mean the field was skipped, 7 that the number
  // was used, and 0 is what is expected.
  edge.wireLength(9.0);
  edge.copy_attributes_to_settings(numeric.object);
  EXPECT_EQ(edge.kind, QRNMesh1DSettings::WIRE_LENGTH);
  EXPECT_EQ(edge.length, 0.0);
  // Any other algorithm name makes an edge unmeshed, its fields kept.
  numeric.object.attributeSet().setAttribute("MeshAlgorithm", "Paver");
  // The kind is moved to wire number first, so the change to unmeshed comes from the read that
  // follows. "Paver" is a patch algorithm and not one an edge knows.
  edge.wireNumber(5);
  edge.copy_attributes_to_settings(numeric.object);
  EXPECT_EQ(edge.kind, QRNMesh1DSettings::UNMESHED);
  EXPECT_EQ(edge.steps, 5);
}

}  // namespace
