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

int typeSize(const std::string& type)
{
  if (type == "char" || type == "uchar" || type == "int8" || type == "uint8")
    return 1;
  if (type == "short" || type == "ushort" || type == "int16" || type == "uint16")
    return 2;
  if (type == "int" || type == "uint" || type == "int32" || type == "uint32" || type == "float" || type == "float32")
    return 4;
  if (type == "double" || type == "float64")
    return 8;
  return 0;
}

// The header's element counts against the file's size, before the importer
// sizes anything by them: a binary body must hold every vertex and at
// least three corners per face (a short one sends the importer into an
// endless read), an ASCII body at least two bytes per element.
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
  const long double size = static_cast<long double>(std::ftell(file));
  std::fclose(file);
  // A header cut short is no PLY file.
  if (header.size() < 11 || header.compare(header.size() - 11, 11, "end_header\n") != 0)
    return false;
  const long double body = size - static_cast<long double>(header.size());
  std::istringstream lines(header);
  std::string line;
  bool binary = false;
  long double least = 0, count = 0, each = 0;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "format") {
      std::string kind;
      words >> kind;
      binary = kind != "ascii";
    } else if (keyword == "element") {
      // A binary element of no known bytes cannot be read through.
      if (binary && count > 0 && each <= 0)
        return false;
      least += count * each;
      std::string name;
      long long n = -1;
      if (!(words >> name >> n) || n < 0)
        return false;
      count = static_cast<long double>(n);
      each = binary ? 0 : 2;
    } else if (keyword == "property" && binary) {
      std::string type;
      words >> type;
      if (type == "list") {
        std::string countType, itemType;
        words >> countType >> itemType;
        each += typeSize(countType) + 3 * typeSize(itemType);
      } else {
        each += typeSize(type);
      }
    }
  }
  if (binary && count > 0 && each <= 0)
    return false;
  least += count * each;
  return least <= body;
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
