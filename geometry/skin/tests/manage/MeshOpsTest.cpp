/*
 * Checks the order of the mesh optimisation passes and the results of single mesh operations. The
 * sequence runs against a recorder that replaces the passes with notes of their names and lengths,
 * so it can be compared as text without a mesh. The other tests build small meshes by hand, flip
 * an edge or add elements, and then compare return codes, counts and host messages. There a
 * SkinHost::Recorder, unlike the local Recorder of passes, takes the messages, and it has to exist
 * before the call that sends them.
 */
#include "MeshOptimisation.h"
#include "HostRecorder.h"

#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records each pass by name (with its length where it takes one).
struct Recorder : SkinMeshOptimisation::Passes
{
  std::vector<std::string> calls;
  // How many more calls of splitLonger report a split. At 0 the first call already reports none.
  int splitsLeft = 0;
  void note(const std::string& s) { calls.push_back(s); }
  void splitNonConvexNonPlanar() override { note("nonconvex"); }
  void splitAllQuadrilaterals() override { note("quads"); }
  // The suffix tells the two variants apart in the recorded list.
  void eliminate3valent(bool allowQuad) override { note(allowQuad ? "3v+q" : "3v"); }
  void flipDegenerateEdges() override { note("degenerate"); }
  void eliminate2valent() override { note("2v"); }
  // std::to_string prints six decimals, so the expected strings have to be written the same way:
  // -1 becomes "-1.000000".
  void laplacian(double limit) override { note("laplace " + std::to_string(limit)); }
  void eliminateShorter(double length, int option, QRNComputation&) override
  {
    note("short " + std::to_string(length) + " " + std::to_string(option));
  }
  int splitLonger(double length, QRNComputation&) override
  {
    note("long " + std::to_string(length));
    // The counter goes on below zero, where the answer stays 0.
    return splitsLeft-- > 0 ? 1 : 0;
  }
  void delaunay() override { note("delaunay"); }
  void bestQuality() override { note("best"); }
  void cornerTriangles() override { note("corner"); }
  void eliminateUnnecessary(double limit) override { note("unnecessary " + std::to_string(limit)); }
};

// The passes that follow "quads" in both 'M' sequences, with and without auto-smoothing.
std::vector<std::string> prefix()
{
  return {"3v", "degenerate", "2v", "2v", "3v+q"};
}

TEST(MeshOpsTest, OptimisationSequenceBySolverLetter)
{
  using In = SkinMeshOptimisation::Inputs;
  QRNComputation c;
  {
    // 'M' without auto-smoothing: steps 1 to 4 and 6.
    Recorder r;
    // The letter is left at its default, which this block and the third one rely on being 'M'.
    In in;
    in.paver = true;
    SkinMeshOptimisation::run(r, in, c);
    std::vector<std::string> expected{"quads"};
    for (const auto& s : prefix())
      expected.push_back(s);
    expected.push_back("3v");
    EXPECT_EQ(r.calls, expected);
  }
  {
    // 'P' with auto-smoothing on a paved mesh at the element limit.
    Recorder r;
    In in;
    in.letter = 'P';
    // Compared with 'M', this list opens with "nonconvex" instead of "quads", and has neither a
    // "2v" pass nor one driven by edge length.
    in.autoSmoothing = in.paver = in.atLimit = true;
    SkinMeshOptimisation::run(r, in, c);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"nonconvex", "3v", "degenerate", "3v+q", "laplace -1.000000",
                                                 "3v+q", "nonconvex", "3v"}));
  }
  {
    // 'M' with auto-smoothing: the clean-up of step 7 with the three factors.
    Recorder r;
    // More than the six calls of splitLonger in the expected list, so each of them reports a
    // split. The run of five equal calls therefore ends at a fixed cap and not because nothing was
    // left to split.
    r.splitsLeft = 7;
    In in;
    in.autoSmoothing = in.paver = true;
    // With a step of 1.0 the recorded lengths read as the bare factors: 0.2 for short edges, 1.08
    // for long ones and 1.1 for the clean-up.
    in.step = 1.0;
    // A separate object, so the two runs before it do not count in the fraction checked at the
    // end.
    QRNComputation progress;
    SkinMeshOptimisation::run(r, in, progress);
    std::vector<std::string> expected{"quads"};
    for (const auto& s : prefix())
      expected.push_back(s);
    expected.push_back("3v");
    expected.push_back("short 0.200000 2");
    for (int i = 0; i < 5; ++i)
      expected.push_back("long 1.080000");
    for (const char* s : {"3v", "delaunay", "3v", "unnecessary 1.100000", "unnecessary 1.100000",
                          "unnecessary 1.100000", "delaunay", "laplace 1.100000", "delaunay", "best", "best", "best",
                          "corner", "long 1.100011", "3v"})
      expected.push_back(s);
    EXPECT_EQ(r.calls, expected);
    EXPECT_DOUBLE_EQ(progress.fraction(), 4.0 / 5.0);
  }
}

// A unit square meshed with two triangles that share the diagonal from (0,0) to (1,1), so each
// triangle has one inner side and two free ones.
struct TwoTriangles
{
  QRNSkin skin;
  QRNPatch* patch = nullptr;
  TwoTriangles()
  {
    patch = skin.insPolygon({QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)}, 1);
    const QRNReal3D a[3] = {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0)};
    const QRNReal3D b[3] = {QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)};
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(skin.addMeshTriangle(patch, a));
    EXPECT_TRUE(skin.addMeshTriangle(patch, b));
    skin.insertNewEntitiesWithoutComputation();
  }
  // The element whose side `side` has (or lacks) a neighbour.
  QRNMeshElem* first() { return patch->mesh->firstElement; }
};

TEST(MeshOpsTest, FlipOnTheBoundaryIsRefusedWithANotice)
{
  TwoTriangles t;
  // Created after the mesh, so only the messages of the flip are recorded.
  SkinHost::Recorder host;
  QRNMeshElem* e = t.first();
  int freeSide = -1;
  for (int i = 0; i < 3 && freeSide < 0; ++i)
    if (!e->adjacent[i])
      freeSide = i;
  ASSERT_GE(freeSide, 0);
  // 0 means that the flip was refused outright; the declined question in the last test gives 2.
  EXPECT_EQ(t.skin.flipMeshEdge(e, freeSide), 0);
  EXPECT_EQ(host.messages(),
            std::vector<std::string>{"4:Cannot flip the edge because it belongs to the mesh boundary"});
}

TEST(MeshOpsTest, NonPlanarQuadIsSplitAndNullPatchesRefused)
{
  QRNSkin skin;
  QRNPatch* patch = skin.insPolygon({QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)}, 1);
  const QRNReal3D flat[4] = {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)};
  const QRNReal3D bent[4] = {QRNReal3D(2, 0, 0), QRNReal3D(3, 0, 0), QRNReal3D(3, 1, 0.5), QRNReal3D(2, 1, 0)};
  EXPECT_EQ(skin.addMeshQuad(patch, flat), 1);
  // The result is the number of elements added. One corner of this quadrilateral is lifted by 0.5,
  // so it goes in as two triangles, while the flat one stays whole.
  EXPECT_EQ(skin.addMeshQuad(patch, bent), 2);
  EXPECT_EQ(patch->mesh->numQuadrilaterals, 1);
  EXPECT_EQ(patch->mesh->numTriangles, 2);
  skin.insertNewEntitiesWithoutComputation();
  // Starts as a valid string, so it can be printed even if the check leaves it untouched.
  const char* message = "";
  EXPECT_TRUE(skin.check(&message, nullptr)) << message;
  // A null patch gives the failure value of each call, 0 or false, and no element.
  EXPECT_EQ(skin.addMeshQuad(nullptr, flat), 0);
  EXPECT_FALSE(skin.addMeshTriangle(nullptr, flat));
  EXPECT_EQ(skin.refineMeshBySplittingNonConvexNonPlanarElements(nullptr, false), 0);
  EXPECT_FALSE(skin.addMeshWire(nullptr, QRNReal3D(), QRNReal3D(1, 0, 0)));
}

}  // namespace

namespace {

// The diagonal a-c of an arrowhead a, b, c, d (reflex at a): flipping it to
// b-d would turn one new triangle over.
TEST(MeshOpsTest, DecliningTheOverlapQuestionLeavesTheMesh)
{
  QRNSkin skin;
  QRNPatch* patch = skin.insPolygon({QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)}, 1);
  // Both triangles run counter-clockwise, each with a doubled signed area of 2. The line b-d lies
  // at x = 0, to the left of a at x = 1, so after the flip b, c, d would have 6 and a, b, d would
  // have -2: that one is turned over.
  const QRNReal3D a(1, 0, 0), b(0, -1, 0), c(3, 0, 0), d(0, 1, 0);
  const QRNReal3D t1[3] = {a, b, c};
  const QRNReal3D t2[3] = {a, c, d};
  ASSERT_TRUE(skin.addMeshTriangle(patch, t1));
  ASSERT_TRUE(skin.addMeshTriangle(patch, t2));
  QRNMeshElem* e = patch->mesh->firstElement;
  int shared = -1;
  for (int i = 0; i < 3 && shared < 0; ++i)
    if (e->adjacent[i])
      shared = i;
  ASSERT_GE(shared, 0);
  // A copy of the vertex pointers, since a flip that went ahead would change them in the element
  // itself.
  std::vector<const QRNMeshVert*> before(e->verts, e->verts + 3);
  // The argument makes the recorder answer the question with no.
  SkinHost::Recorder host(false);
  EXPECT_EQ(skin.flipMeshEdge(e, shared), 2);
  ASSERT_EQ(host.messages().size(), 1u);
  // rfind from position 0 matches only at the start, so this is a prefix test and the rest of the
  // wording is free to change.
  EXPECT_EQ(host.messages()[0].rfind("0:If the edge is flipped", 0), 0u) << host.messages()[0];
  EXPECT_EQ(std::vector<const QRNMeshVert*>(e->verts, e->verts + 3), before);
}

}  // namespace
