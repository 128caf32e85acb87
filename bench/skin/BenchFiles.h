#pragma once
// What the skin's file benchmarks share: a scratch file that goes with its
// holder, in a folder of this run's own, and the assimp scene of one
// triangle mesh their baselines write.

#include <assimp/scene.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace BenchFiles {

// The folder this run's scratch files go in: made under the temp folder on
// first use and removed, with whatever is left in it, at exit. Runs on one
// machine at the same time (several engineers share it) never share a file.
inline const std::filesystem::path& scratchFolder()
{
  struct Folder
  {
    std::filesystem::path path;
    Folder()
    {
      std::string name = (std::filesystem::temp_directory_path() / "skin-bench-XXXXXX").string();
      if (!mkdtemp(name.data()))
        throw std::runtime_error("no scratch folder under " + std::filesystem::temp_directory_path().string());
      path = name;
    }
    ~Folder()
    {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  return folder.path;
}

// `name` inside this run's scratch folder.
inline std::string scratchPath(const std::string& name)
{
  return (scratchFolder() / name).string();
}

// A path whose file is removed with this object (a static one at exit).
class ScratchFile
{
public:
  explicit ScratchFile(std::string path) : m_path(std::move(path)) {}
  ~ScratchFile() { std::remove(m_path.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return m_path; }
  const char* c_str() const { return m_path.c_str(); }

private:
  std::string m_path;
};

// One mesh of `vertices` and the triangles of `corners` (three vertex
// indices each), with the one material assimp's exporters ask for.
inline std::unique_ptr<aiScene> triangleScene(const std::vector<aiVector3D>& vertices,
                                              const std::vector<unsigned>& corners)
{
  auto scene = std::make_unique<aiScene>();
  scene->mRootNode = new aiNode();
  scene->mRootNode->mMeshes = new unsigned[1]{0};
  scene->mRootNode->mNumMeshes = 1;
  scene->mMaterials = new aiMaterial*[1]{new aiMaterial()};
  scene->mNumMaterials = 1;
  auto* mesh = new aiMesh();
  mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
  mesh->mNumVertices = static_cast<unsigned>(vertices.size());
  mesh->mVertices = new aiVector3D[mesh->mNumVertices];
  std::copy(vertices.begin(), vertices.end(), mesh->mVertices);
  mesh->mNumFaces = static_cast<unsigned>(corners.size() / 3);
  mesh->mFaces = new aiFace[mesh->mNumFaces];
  for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
    mesh->mFaces[f].mNumIndices = 3;
    mesh->mFaces[f].mIndices = new unsigned[3]{corners[3 * f], corners[3 * f + 1], corners[3 * f + 2]};
  }
  scene->mMeshes = new aiMesh*[1]{mesh};
  scene->mNumMeshes = 1;
  return scene;
}

}  // namespace BenchFiles
