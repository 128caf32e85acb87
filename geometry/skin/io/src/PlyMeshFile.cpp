// PLY: any encoding in through assimp's PLY importer (no post-processing, so
// the file's vertex list and faces come back as stored); ASCII out.

#include "ExchangeFiles.h"
#include "PlyHeader.h"
#include "PlyMeshData.h"
#include "ReadBudget.h"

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

// The wording goes to ReadBudget::report, the same route for each failure in read(). An empty
// `where` marks a fault that belongs to the file as a whole rather than to a header line or a
// face.
void fault(const std::string& path, const std::string& what, const std::string& where)
{
  ReadBudget::report("PLY", what, where, path.c_str());
}

}  // namespace

// A null path becomes an empty one, since a std::string cannot be built from null; read() then
// reports it as an unreadable file.
PlyMeshData::PlyMeshData(const char* path) : path(path ? path : "") {}

// Fills the three vectors by appending and stops at the first fault, leaving what was read up to
// there. buildMesh() may therefore follow only a read() that returned true.
bool PlyMeshData::read()
{
  // The header as the format defines it and counts the body can hold,
  // before assimp sizes or reads anything by them; assimp then reads the
  // bytes that were checked.
  std::string bytes;
  if (path.empty() || !ReadBudget::readFile(path.c_str(), bytes)) {
    fault(path, "the file cannot be read", "");
    return false;
  }
  const PlyHeader::Fault header = PlyHeader::check(bytes);
  if (!header.what.empty()) {
    fault(path, header.what, "header line " + std::to_string(header.line));
    return false;
  }
  // The importer owns the scene it returns, so positions and faces are copied into the vectors
  // before it goes out of scope.
  Assimp::Importer importer;
  // No flags: no triangulation and no joining of vertices.
  const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, "ply");
  if (!scene || scene->mNumMeshes == 0) {
    fault(path, std::string("assimp read no mesh (") + importer.GetErrorString() + ")", "");
    return false;
  }
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    const aiMesh* mesh = scene->mMeshes[m];
    // Corner indices count from 0 within their own mesh, while `positions` runs on over the
    // meshes. If the first mesh brought 8 vertices, corner 2 of the second is stored as 10.
    const int base = static_cast<int>(positions.size());
    for (unsigned v = 0; v < mesh->mNumVertices; ++v)
      positions.emplace_back(mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z);
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      const aiFace& face = mesh->mFaces[f];
      // Checked before the count is stored: buildMesh() takes any count other than 3 for a quad
      // and would read four indices.
      if (face.mNumIndices != 3 && face.mNumIndices != 4) {
        fault(path, "a face of " + std::to_string(face.mNumIndices) + " corners", "face " + std::to_string(f));
        return false;
      }
      counts.push_back(static_cast<int>(face.mNumIndices));
      for (unsigned k = 0; k < face.mNumIndices; ++k) {
        // Compared with this mesh's own vertex total, before the base is added; afterwards a bad
        // corner could land on a vertex of another mesh.
        if (face.mIndices[k] >= mesh->mNumVertices) {
          fault(path, "a corner past the vertex list", "face " + std::to_string(f));
          return false;
        }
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
  // Start of the current face in `indices`, advanced by its corner count: counts 3, 4, 3 start at
  // 0, 3 and 7.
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
  // Reading comes before the group is asked for, so a rejected file leaves the skin as it was.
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
  // Gives each vertex its index at first sight, as emplace succeeds once per key. Triangles (a, b,
  // c) and (c, b, d) yield the order a, b, c, d and the faces 0 1 2 and 2 1 3. A vertex used by no
  // element is not written.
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
    // Overwrites the number held by the skin's own vertex, and it stays changed after the save.
    // The face lines below read it back, so this loop has to finish first.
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
