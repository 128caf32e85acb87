// Writes a small torus through assimp's exporters (3DS, ASCII and binary
// PLY, binary STL) into the current folder; built and run by
// make_real_files.sh.
#include <assimp/Exporter.hpp>
#include <assimp/scene.h>

#include <array>
#include <cmath>
#include <cstdio>

// Fills an assimp scene by hand with one node, one material and one mesh, then passes that same
// scene to a single exporter once per format. The first export that fails prints its error and
// ends the program with status 1, so the files after it are not written.
int main()
{
  const int nu = 10, nv = 5;
  aiScene scene;
  // The scene's destructor frees the node, the arrays and what they point to, so everything is
  // allocated with new and nothing is deleted here.
  scene.mRootNode = new aiNode();
  scene.mMaterials = new aiMaterial*[1]{new aiMaterial()};
  scene.mNumMaterials = 1;
  scene.mMeshes = new aiMesh*[1]{new aiMesh()};
  scene.mNumMeshes = 1;
  scene.mRootNode->mMeshes = new unsigned[1]{0};
  scene.mRootNode->mNumMeshes = 1;
  aiMesh* m = scene.mMeshes[0];
  m->mMaterialIndex = 0;
  m->mNumVertices = nu * nv;
  m->mVertices = new aiVector3D[nu * nv];
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      // The angle u runs around the axis and v around the tube, so the distance from the axis lies
      // between 1.5 and 2.5.
      const double u = 2 * M_PI * i / nu, v = 2 * M_PI * j / nv;
      m->mVertices[i * nv + j] = aiVector3D((2 + 0.5 * std::cos(v)) * std::cos(u), (2 + 0.5 * std::cos(v)) * std::sin(u),
                                            0.5 * std::sin(v));
    }
  m->mNumFaces = 2 * nu * nv;
  m->mFaces = new aiFace[m->mNumFaces];
  m->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
  // The wrap closes both seams without duplicate vertices: at(10, 5) is vertex 0 again.
  const auto at = [&](int i, int j) { return static_cast<unsigned>((i % nu) * nv + (j % nv)); };
  int f = 0;
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const unsigned a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      // Both triangles share the diagonal from a to c and keep the same turning sense, which makes
      // the normals point outward.
      const unsigned corners[2][3] = {{a, b, c}, {a, c, d}};
      for (const auto& t : corners) {
        m->mFaces[f].mNumIndices = 3;
        m->mFaces[f++].mIndices = new unsigned[3]{t[0], t[1], t[2]};
      }
    }
  Assimp::Exporter exporter;
  const char* const files[][2] = {{"3ds", "assimp-torus.3ds"},
                                  {"ply", "assimp-torus-ascii.ply"},
                                  {"plyb", "assimp-torus-binary.ply"},
                                  {"stlb", "assimp-torus-binary.stl"}};
  for (const auto& file : files)
    if (exporter.Export(&scene, file[0], file[1]) != AI_SUCCESS) {
      std::fprintf(stderr, "%s: %s\n", file[1], exporter.GetErrorString());
      return 1;
    }
  return 0;
}
