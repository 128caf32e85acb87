// The model sections a save writes from the skin and what a loaded model's
// sections set up afterwards (the sections filled here as a reader would).

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTerminal.h>
#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Both lookups take bad input without failing: a number outside the named range (19 and -1 here)
// gives an empty string, and a name that matches nothing gives 0. The name lookup ignores case,
// which lets a section written by hand still find its check.
TEST(ModelSections, CategoryNamesAndIndices)
{
  EXPECT_STREQ(QRNSkin::checkCategoryName(9), "Wire Radius");
  EXPECT_STREQ(QRNSkin::checkCategoryName(18), "Placement");
  EXPECT_STREQ(QRNSkin::checkCategoryName(19), "");
  EXPECT_STREQ(QRNSkin::checkCategoryName(-1), "");
  EXPECT_EQ(QRNSkin::checkCategoryIndex("wire radius"), 9);
  EXPECT_EQ(QRNSkin::checkCategoryIndex("MESH NORMALS"), 8);
  EXPECT_EQ(QRNSkin::checkCategoryIndex("nothing"), 0);
}

TEST(ModelSections, SaveRebuildsParametersValidationAndTerminals)
{
  // VALIDATION and TERMINAL start with stale entries to show two policies. VALIDATION is rebuilt
  // from the passed checks, so "Harness" vanishes and checks 3 and 9 appear by name. TERMINAL is
  // merged: the sets are written under their positions "0" and "1", while the old key "7" stays.
  QRNSkin skin;
  skin.autosmoothing = false;
  skin.getAttributeSections()["VALIDATION"] = {{"Harness", "passed"}};
  skin.getAttributeSections()["TERMINAL"] = {{"7", "old"}};
  skin.invalidateAllChecks();
  skin.markCheckPassed(3);
  skin.markCheckPassed(9);
  skin.getTerminalList()->addTerminalSet("A", 1);
  skin.getTerminalList()->addTerminalSet("B", 1);
  skin.saveSkinModel("unused", false);
  EXPECT_EQ(skin.getAttributeSections()["PARAMETERS"],
            (std::map<std::string, std::string>{{"AutoSmoothing", "0"},
                                                {"MaxNumTriPerPatch", std::to_string(skin.maxNumTriPerPatch)}}));
  EXPECT_EQ(skin.getAttributeSections()["VALIDATION"],
            (std::map<std::string, std::string>{{"Duplicate Mesh Vertices", "passed"}, {"Wire Radius", "passed"}}));
  EXPECT_EQ(skin.getAttributeSections()["TERMINAL"],
            (std::map<std::string, std::string>{{"0", "A"}, {"1", "B"}, {"7", "old"}}));
}

TEST(ModelSections, AfterLoading)
{
  struct Case
  {
    const char* label;
    std::map<std::string, std::map<std::string, std::string>> sections;
    bool nonEmpty;
    bool smoothing;
    // A negative limit means the skin must keep the value it had before loading.
    int limit;
    std::set<int> passed;
    bool cad;
  };
  const Case cases[] = {
      {"empty skin: passed checks from VALIDATION, any case; an unknown name gives 0",
       {{"VALIDATION", {{"Duplicate Mesh Vertices", "passed"}, {"wire radius", "passed"}, {"x", "passed"}}},
        {"PARAMETERS", {{"AutoSmoothing", "FALSE"}, {"MaxNumTriPerPatch", "2500"}}}},
       false, false, 2500, {0, 3, 9}, false},
      {"a skin with nodes: every check invalidated; \"no\" is on; a limit without digits is kept",
       {{"VALIDATION", {{"Wire Radius", "passed"}}}, {"PARAMETERS", {{"AutoSmoothing", "no"}, {"MaxNumTriPerPatch", "many"}}}},
       true, true, -1, {}, false},
      {"\"0\" is off; out-of-range limit kept; CAD section",
       {{"PARAMETERS", {{"AutoSmoothing", "0"}, {"MaxNumTriPerPatch", "20000000"}}}, {"CAD", {}}},
       false, false, -1, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QRNSkin skin;
    // Starts from the opposite of the expected value, so a pass proves that the section was
    // applied and not that the default happened to fit.
    skin.autosmoothing = !c.smoothing;
    const int before = skin.maxNumTriPerPatch;
    if (c.nonEmpty)
      skin.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), 1);
    // Taken before the sections are applied, because the answer decides what VALIDATION does: an
    // empty skin takes over the listed checks, a filled one drops them. That is why the second
    // case ends with no passed check although its section lists "Wire Radius".
    const bool wasEmpty = skin.isEmptyForModelLoad();
    EXPECT_EQ(wasEmpty, !c.nonEmpty);
    skin.getAttributeSections() = c.sections;
    skin.applyLoadedModel(wasEmpty);
    EXPECT_EQ(skin.autosmoothing, c.smoothing);
    EXPECT_EQ(skin.maxNumTriPerPatch, c.limit < 0 ? before : c.limit);
    EXPECT_EQ(skin.getChecksPassed(), c.passed);
    EXPECT_EQ(skin.isCADskin(), c.cad);
    if (c.nonEmpty)
      EXPECT_EQ(skin.getChecksToRun().size(), 18u);
  }
}

TEST(ModelSections, LooseEdgesGetOneGroup)
{
  // With only 127 taken, the loose edges go to a new group 126. With 1 to 127 all taken there is
  // no free number, and they join the existing 127, whose name is not compared.
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full);
    QRNSkin skin;
    if (full)
      for (int g = 1; g <= 127; ++g)
        skin.insGroup(g);
    else
      skin.insGroup(127);
    QRNEdge* a = skin.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), 1);
    QRNEdge* b = skin.insSegment(QRNReal3D(0, 1, 0), QRNReal3D(1, 1, 0), 1);
    QRNComputation progress;
    ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
    ASSERT_EQ(skin.getEdgeList().size(), 2u);
    // The segments were inserted with group 1, so they are made loose by hand, after the glueing
    // and just before the load step that must regroup them.
    a->group = b->group = -1;
    skin.applyLoadedModel(false);
    const int want = full ? 127 : 126;
    EXPECT_EQ(a->group, want);
    EXPECT_EQ(b->group, want);
    ASSERT_NE(skin.getGroup(want), nullptr);
    if (!full)
      EXPECT_STREQ(skin.getGroup(want)->getName(), "Ungrouped edges");
  }
}

}  // namespace
