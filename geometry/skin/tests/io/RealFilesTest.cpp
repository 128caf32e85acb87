// Small real files of each exchange format, written by the exporters Debian
// ships (numpy, meshio, ezdxf, gmsh, assimp; real-files/make_real_files.sh
// remakes them), read by the skin and by an independent reader of the same
// file: the same number of faces and the same box. assimp reads the STL,
// PLY and 3DS files, meshio the Nastran file, ezdxf the DXF drawing; gmsh's
// Nastran cards are the mesh of its STL file, which assimp reads.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/QRNSurface.h>
#include <TestSupport/RunTool.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Seen
{
  long faces = 0;
  double box[6] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                   std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                   -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
  void add(double x, double y, double z)
  {
    const double p[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
      box[k] = std::min(box[k], p[k]);
      box[k + 3] = std::max(box[k + 3], p[k]);
    }
  }
};

std::string realFile(const std::string& name)
{
  return std::string(SKIN_TEST_DIR) + "/real-files/" + name;
}

// The faces assimp reads and the box of their corners. 3DS places its
// meshes by their nodes (aiProcess_PreTransformVertices), in assimp's y-up
// frame: (x, y, z) there is (x, -z, y) in the file's.
Seen assimpRead(const std::string& path, bool threeDS)
{
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(path, threeDS ? aiProcess_PreTransformVertices : 0);
  Seen seen;
  EXPECT_NE(scene, nullptr) << importer.GetErrorString();
  for (unsigned m = 0; scene && m < scene->mNumMeshes; ++m)
    for (unsigned f = 0; f < scene->mMeshes[m]->mNumFaces; ++f) {
      ++seen.faces;
      for (unsigned k = 0; k < scene->mMeshes[m]->mFaces[f].mNumIndices; ++k) {
        const aiVector3D& p = scene->mMeshes[m]->mVertices[scene->mMeshes[m]->mFaces[f].mIndices[k]];
        if (threeDS)
          seen.add(p.x, -p.z, p.y);
        else
          seen.add(p.x, p.y, p.z);
      }
    }
  return seen;
}

// What a python checker prints: FACES, CURVES and BOX lines.
Seen pythonRead(const std::string& path, long& curves)
{
  const auto run = TestSupport::RunTool(
      {GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/real_file_counts.py", path});
  EXPECT_EQ(run.status, 0) << run.out;
  Seen seen;
  std::istringstream in(run.out);
  for (std::string word; in >> word;) {
    if (word == "FACES")
      in >> seen.faces;
    else if (word == "CURVES")
      in >> curves;
    else if (word == "BOX")
      for (double& b : seen.box)
        in >> b;
  }
  return seen;
}

// The skin's mesh elements and the box of their corners.
Seen skinMesh(QRNSkin& skin)
{
  Seen seen;
  for (QRNMeshElem* e : skin.getMeshElements(0)) {
    ++seen.faces;
    for (int k = 0; k < e->numVerts; ++k)
      seen.add(e->verts[k]->position.x, e->verts[k]->position.y, e->verts[k]->position.z);
  }
  return seen;
}

void expectSame(const Seen& ours, const Seen& theirs, double within)
{
  EXPECT_EQ(ours.faces, theirs.faces);
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(ours.box[k], theirs.box[k], within) << "box bound " << k;
}

}  // namespace

TEST(RealFiles, MeshFilesAgreeWithAssimpAndMeshio)
{
  const struct
  {
    const char* file;
    std::function<bool(QRNSkinReader&, const char*)> read;
    const char* checker;  // "assimp", "assimp-3ds", "meshio", or a file whose mesh is the same
  } cases[] = {
      {"meshio-torus-binary.stl", [](QRNSkinReader& r, const char* p) { return r.loadMeshStl(p, 1); }, "assimp"},
      {"meshio-torus-ascii.stl", [](QRNSkinReader& r, const char* p) { return r.loadMeshStl(p, 1); }, "assimp"},
      {"numpy-blender-colours.stl", [](QRNSkinReader& r, const char* p) { return r.loadMeshStl(p, 1); }, "assimp"},
      {"gmsh-box-cylinder.stl", [](QRNSkinReader& r, const char* p) { return r.loadMeshStl(p, 1); }, "assimp"},
      {"assimp-torus-binary.stl", [](QRNSkinReader& r, const char* p) { return r.loadMeshStl(p, 1); }, "assimp"},
      {"meshio-torus-binary.ply", [](QRNSkinReader& r, const char* p) { return r.loadMeshPly(p, 1); }, "assimp"},
      {"meshio-torus-ascii.ply", [](QRNSkinReader& r, const char* p) { return r.loadMeshPly(p, 1); }, "assimp"},
      {"assimp-torus-ascii.ply", [](QRNSkinReader& r, const char* p) { return r.loadMeshPly(p, 1); }, "assimp"},
      {"assimp-torus-binary.ply", [](QRNSkinReader& r, const char* p) { return r.loadMeshPly(p, 1); }, "assimp"},
      {"assimp-torus.3ds", [](QRNSkinReader& r, const char* p) { return r.load3DSFile(p, 1); }, "assimp-3ds"},
      {"meshio-torus.bdf", [](QRNSkinReader& r, const char* p) { return r.loadMeshNASTRAN(p, 'M', 1.0); }, "meshio"},
      {"gmsh-box-cylinder.bdf", [](QRNSkinReader& r, const char* p) { return r.loadMeshNASTRAN(p, 'M', 1.0); },
       "gmsh-box-cylinder.stl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = realFile(c.file);
    QRNSkin skin;
    QRNSkinReader reader(&skin);
    ASSERT_TRUE(c.read(reader, path.c_str()));
    const Seen ours = skinMesh(skin);
    const std::string checker = c.checker;
    long curves = 0;
    const Seen theirs = checker == "assimp"       ? assimpRead(path, false)
                        : checker == "assimp-3ds" ? assimpRead(path, true)
                        : checker == "meshio"     ? pythonRead(path, curves)
                                                  : assimpRead(realFile(checker), false);
    // Single-precision files: the box to float's digits.
    expectSame(ours, theirs, 1e-5);
  }
}

// The DXF drawing: a polyface cube, a quadrilateral and a triangular 3D
// face, a closed LWPOLYLINE, a SPLINE and a block of one face inserted
// twice (once turned). Each face is one planar patch and the sewn skin's
// box is ezdxf's.
TEST(RealFiles, DxfDrawingAgreesWithEzdxf)
{
  const std::string path = realFile("ezdxf-drawing.dxf");
  long curves = 0;
  const Seen theirs = pythonRead(path, curves);
  QRNSkin skin;
  ASSERT_TRUE(QRNSkinReader(&skin).loadDXFModel(path.c_str(), 1));
  Seen ours;
  skin.getPatchList().forEach([&](QRNPatch* p) {
    ++ours.faces;
    const QRNBox box = p->surface->getBoundingBox();
    ours.add(box.min.x, box.min.y, box.min.z);
    ours.add(box.max.x, box.max.y, box.max.z);
  });
  long free = 0;
  skin.getEdgeList().forEach([&](QRNEdge* e) { free += e->incPatches.isEmpty() ? 1 : 0; });
  expectSame(ours, theirs, 1e-9);
  EXPECT_EQ(free, curves) << "the spline stays one free edge";
}
