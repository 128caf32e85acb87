// 3D Studio files through lib3ds 1.3: the object nodes' meshes, placed by
// their evaluated node matrices at frame 0, as triangles of one group.

#include "ExchangeFiles.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include <lib3ds/file.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>
#include <lib3ds/vector.h>

#include <cstring>
#include <memory>

namespace {

struct ModelFree
{
  void operator()(Lib3dsFile* file) const { lib3ds_file_free(file); }
};

}  // namespace

Lib3dsFile* QRNSkinReader::open3DSModel(const char* path)
{
  Lib3dsFile* model = path ? lib3ds_file_load(path) : nullptr;
  if (!model)
    return nullptr;
  if (!model->nodes) {
    for (Lib3dsMesh* mesh = model->meshes; mesh; mesh = mesh->next) {
      Lib3dsNode* node = lib3ds_node_new_object();
      if (!node)
        continue;
      std::strncpy(node->name, mesh->name, sizeof node->name - 1);
      node->name[sizeof node->name - 1] = '\0';
      node->parent_id = LIB3DS_NO_PARENT;
      lib3ds_file_insert_node(model, node);
    }
  }
  lib3ds_file_eval(model, 0.0f);
  return model;
}

void QRNSkinReader::collect3DSNodeTriangles(Lib3dsFile* model, Lib3dsNode* node, QRNMesh2D* target, QRNMesh* global)
{
  for (Lib3dsNode* child = node->childs; child; child = child->next)
    collect3DSNodeTriangles(model, child, target, global);
  if (node->type != LIB3DS_OBJECT_NODE || std::strcmp(node->name, "$$$DUMMY") == 0)
    return;
  Lib3dsObjectData& object = node->data.object;
  Lib3dsMesh* mesh = object.morph[0] ? lib3ds_file_mesh_by_name(model, object.morph) : nullptr;
  if (!mesh)
    mesh = lib3ds_file_mesh_by_name(model, node->name);
  if (!mesh)
    return;
  Lib3dsMatrix inverse;
  lib3ds_matrix_copy(inverse, mesh->matrix);
  lib3ds_matrix_inv(inverse);
  for (Lib3dsDword f = 0; f < mesh->faces; ++f) {
    const Lib3dsFace& face = mesh->faceL[f];
    QRNReal3D corners[3];
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
      // A damaged file may name points past its list.
      if (face.points[k] >= mesh->points) {
        inside = false;
        break;
      }
      Lib3dsVector local;
      lib3ds_vector_transform(local, inverse, mesh->pointL[face.points[k]].pos);
      for (int axis = 0; axis < 3; ++axis)
        local[axis] -= object.pivot[axis];
      Lib3dsVector placed;
      lib3ds_vector_transform(placed, node->matrix, local);
      corners[k] = QRNReal3D(placed[0], placed[1], placed[2]);
    }
    if (inside)
      target->addTri(corners, global);
  }
}

void QRNSkinReader::collect3DSTriangles(Lib3dsFile* model, QRNMesh2D* target, QRNMesh* global)
{
  for (Lib3dsNode* node = model->nodes; node; node = node->next)
    collect3DSNodeTriangles(model, node, target, global);
}

bool QRNSkinReader::load3DSFile(const char* path, int groupId)
{
  if (!skin)
    return false;
  const std::unique_ptr<Lib3dsFile, ModelFree> model(open3DSModel(path));
  if (!model) {
    QRNSkin::showLog("3dsplayer: Error: Loading 3DS file failed.\n");
    return false;
  }
  QRNGroup* group = ExchangeFiles::importGroup(skin, groupId, "Imported Polygon Mesh");
  if (!group)
    return false;
  collect3DSTriangles(model.get(), group->getSurfaceMesh(), skin->getGlobalMesh());
  return true;
}
