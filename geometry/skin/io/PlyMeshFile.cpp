// PLY: any encoding in through assimp's PLY importer (no post-processing, so
// the file's vertex list and faces come back as stored); ASCII out.

#include "ExchangeFiles.h"
#include "PlyMeshData.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The header's element counts against the file's size: every vertex and
// face takes at least one byte after the header, so a larger count is a
// damaged file, refused before the importer sizes anything by it.
bool countsFitFile(const char* path)
{
  std::FILE* file = std::fopen(path, "rb");
  if (!file)
    return false;
  std::string header;
  int c = 0;
  while (header.size() < (1u << 20) && (c = std::fgetc(file)) != EOF) {
    header += static_cast<char>(c);
    if (header.size() >= 11 && header.compare(header.size() - 11, 11, "end_header\n") == 0)
      break;
  }
  std::fseek(file, 0, SEEK_END);
  const long long size = std::ftell(file);
  std::fclose(file);
  const long long body = size - static_cast<long long>(header.size());
  std::istringstream lines(header);
  std::string line;
  long long total = 0;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string keyword, name;
    long long count = 0;
    if (words >> keyword >> name >> count && keyword == "element") {
      if (count < 0)
        return false;
      total += count;
      if (total > body)
        return false;
    }
  }
  return true;
}

}  // namespace

PlyMeshData::PlyMeshData(const char* path) : path(path ? path : "") {}

bool PlyMeshData::read()
{
  if (path.empty() || !countsFitFile(path.c_str()))
    return false;
  Assimp::Importer importer;
  // No flags: no triangulation and no joining of vertices.
  const aiScene* scene = importer.ReadFile(path, 0);
  if (!scene || scene->mNumMeshes == 0)
    return false;
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    const aiMesh* mesh = scene->mMeshes[m];
    const int base = static_cast<int>(positions.size());
    for (unsigned v = 0; v < mesh->mNumVertices; ++v)
      positions.emplace_back(mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z);
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      const aiFace& face = mesh->mFaces[f];
      if (face.mNumIndices != 3 && face.mNumIndices != 4)
        return false;
      counts.push_back(static_cast<int>(face.mNumIndices));
      for (unsigned k = 0; k < face.mNumIndices; ++k) {
        if (face.mIndices[k] >= mesh->mNumVertices)
          return false;
        indices.push_back(base + static_cast<int>(face.mIndices[k]));
        ++indicesRead;
      }
    }
  }
  return true;
}

void PlyMeshData::buildMesh(QRNMesh2D* target, QRNMesh* vertices) const
{
  std::vector<QRNMeshVert*> made;
  made.reserve(positions.size());
  for (const QRNReal3D& p : positions)
    made.push_back(vertices->insVert(p, false, false));
  std::size_t at = 0;
  for (int count : counts) {
    if (count == 3)
      target->insTri(made[indices[at]], made[indices[at + 1]], made[indices[at + 2]], false, false);
    else
      target->insQuad(made[indices[at]], made[indices[at + 1]], made[indices[at + 2]], made[indices[at + 3]], false,
                      false);
    at += static_cast<std::size_t>(count);
  }
}

bool QRNSkinReader::loadMeshPly(const char* path, int groupId)
{
  if (!skin)
    return false;
  PlyMeshData data(path);
  if (!data.read())
    return false;
  QRNGroup* group = ExchangeFiles::importGroup(skin, groupId, "Imported Polygon Mesh");
  if (!group)
    return false;
  data.buildMesh(group->getSurfaceMesh(), skin->getGlobalMesh());
  return true;
}

bool QRNSkinReader::saveMeshPly(const char* path)
{
  if (!skin || !path)
    return false;
  const std::vector<QRNMeshElem*> elements = skin->getMeshElements(0);
  std::vector<QRNMeshVert*> order;
  std::map<QRNMeshVert*, int> position;
  for (QRNMeshElem* e : elements)
    for (int k = 0; k < e->numVerts && k < 4; ++k)
      if (e->verts[k] && position.emplace(e->verts[k], static_cast<int>(order.size())).second)
        order.push_back(e->verts[k]);
  ExchangeFiles::OutputFile out(path, "wb");
  if (!out)
    return false;
  std::FILE* f = out.get();
  std::fprintf(f, "ply\nformat ascii 1.0\nelement vertex %d\n", static_cast<int>(order.size()));
  std::fputs("property float32 x\nproperty float32 y\nproperty float32 z\n", f);
  std::fprintf(f, "element face %d\nproperty list uint8 int32 vertex_indices\nend_header\n",
               static_cast<int>(elements.size()));
  for (QRNMeshVert* v : order) {
    v->number = position[v];
    // Nine digits keep every float32 value the property can hold.
    std::fprintf(f, "%.9g %.9g %.9g\n", v->position.x, v->position.y, v->position.z);
  }
  for (QRNMeshElem* e : elements) {
    std::fprintf(f, "%d ", e->numVerts);
    for (int k = 0; k < e->numVerts && k < 4; ++k)
      std::fprintf(f, "%d ", e->verts[k] ? e->verts[k]->number : 0);
    std::fputs("\n", f);
  }
  return out.commit();
}
