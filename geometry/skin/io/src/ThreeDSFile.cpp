// 3D Studio files through lib3ds 1.3: the object nodes' meshes, placed by
// their evaluated node matrices at frame 0, as triangles of one group. The
// file is read whole and its chunk tree checked first; lib3ds then reads
// those same bytes from memory.

#include "ExchangeFiles.h"
#include "ReadBudget.h"
#include "ThreeDSChunks.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>
#include <lib3ds/vector.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <memory>

namespace {

// Turns the object nodes of a checked file into placed triangles. Opening copies the file into a
// string, and lib3ds reads that string through callbacks sharing one cursor; evaluation then fills
// the node matrices that the collectors rely on. The collectors walk the node tree recursively and
// add triangles to the group's surface mesh, handing the skin's global mesh along. The opened
// model belongs to the caller, which holds it in a unique_ptr with this deleter. The group is
// requested only after a successful open, so a refused file adds none.
struct ModelFree
{
  void operator()(Lib3dsFile* file) const { lib3ds_file_free(file); }
};

// The checked bytes as lib3ds's input.
struct MemoryInput
{
  // A reference, not a copy: the string must outlive the lib3ds io object that reads through it.
  const std::string& bytes;
  long at = 0;
};

Lib3dsBool memoryError(void*)
{
  return LIB3DS_FALSE;
}

long memorySeek(void* self, long offset, Lib3dsIoSeek origin)
{
  // Keeps 0 <= at <= size, which memoryRead relies on for its unsigned subtraction. A target
  // outside that range returns -1 and leaves the cursor alone: in 100 bytes, moving 20 on from 90
  // is refused, while landing exactly on 100 is allowed.
  auto* in = static_cast<MemoryInput*>(self);
  const long size = static_cast<long>(in->bytes.size());
  long to = origin == LIB3DS_SEEK_SET ? offset : origin == LIB3DS_SEEK_CUR ? in->at + offset : size + offset;
  if (to < 0 || to > size)
    return -1;
  in->at = to;
  return 0;
}

long memoryTell(void* self)
{
  return static_cast<MemoryInput*>(self)->at;
}

std::size_t memoryRead(void* self, void* buffer, std::size_t size)
{
  auto* in = static_cast<MemoryInput*>(self);
  const std::size_t left = in->bytes.size() - static_cast<std::size_t>(in->at);
  // Near the end the count is cut short: with 2 bytes left, a request for 6 copies 2 and returns
  // 2.
  const std::size_t n = size < left ? size : left;
  std::memcpy(buffer, in->bytes.data() + in->at, n);
  in->at += static_cast<long>(n);
  return n;
}

std::size_t memoryWrite(void*, const void*, std::size_t)
{
  return 0;
}

const char* const kFailed = "3dsplayer: Error: Loading 3DS file failed.";

}  // namespace

Lib3dsFile* QRNSkinReader::open3DSModel(const char* path)
{
  std::string bytes;
  if (!ReadBudget::readFile(path, bytes)) {
    ReadBudget::report("3DS", "the file cannot be read", "", path);
    return nullptr;
  }
  const ThreeDSChunks::Fault fault = ThreeDSChunks::check(bytes);
  if (!fault.what.empty()) {
    ReadBudget::report("3DS", fault.what, "offset " + std::to_string(fault.offset), path);
    return nullptr;
  }
  MemoryInput input{bytes};
  Lib3dsIo* io = lib3ds_io_new(&input, memoryError, memorySeek, memoryTell, memoryRead, memoryWrite);
  Lib3dsFile* model = io ? lib3ds_file_new() : nullptr;
  const bool read = model && lib3ds_file_read(model, io);
  // The io object points at the local input, so it is released here on success and failure alike.
  if (io)
    lib3ds_io_free(io);
  if (!read) {
    if (model)
      lib3ds_file_free(model);
    ReadBudget::report("3DS", "lib3ds refused the file", "", path);
    return nullptr;
  }
  // A file with meshes but no nodes would yield nothing, since collection walks nodes only. Each
  // mesh gets a root node bearing its name, by which the collector later finds the mesh.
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
  // Children come before the type test, so meshes below a dummy or non-object node are still
  // collected. No parent matrix is passed down because lib3ds evaluation has already combined it
  // into each node's matrix.
  for (Lib3dsNode* child = node->childs; child; child = child->next)
    collect3DSNodeTriangles(model, child, target, global);
  if (node->type != LIB3DS_OBJECT_NODE || std::strcmp(node->name, "$$$DUMMY") == 0)
    return;
  Lib3dsObjectData& object = node->data.object;
  // A morph name takes precedence; the node's own name is the fallback.
  Lib3dsMesh* mesh = object.morph[0] ? lib3ds_file_mesh_by_name(model, object.morph) : nullptr;
  if (!mesh)
    mesh = lib3ds_file_mesh_by_name(model, node->name);
  if (!mesh)
    return;
  // The order is inverse mesh matrix, pivot, node matrix. With pure translations of 10 in both
  // matrices and a pivot of 1, a stored x of 12 becomes 2, then 1, then 11.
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
    // One bad corner drops the whole triangle; the faces after it are still tried.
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
    // The console line of the player this import came from, and the host's
    // message above saying what failed and where.
    std::printf("%s\n\n", kFailed);
    std::fflush(stdout);
    QRNSkin::showLog((std::string(kFailed) + "\n").c_str());
    return false;
  }
  QRNGroup* group = ExchangeFiles::importGroup(skin, groupId, "Imported Polygon Mesh");
  if (!group)
    return false;
  collect3DSTriangles(model.get(), group->getSurfaceMesh(), skin->getGlobalMesh());
  return true;
}
