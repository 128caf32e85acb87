// The triangle and quadrilateral mesh of every meshed group as an IDTF
// file (the text form of U3D): one model node and one mesh resource per
// group, quadrilaterals split in two, a normal and a colour per corner.

#include "ExchangeFiles.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/AttributeImpl.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Gathers the faces of each group from its own surface mesh and from the meshes of patches that
// carry its ID, then writes them as text. saveMeshIDTF fills one IdtfGroupMesh per group with
// faces before it writes any of them, because the nodes and the resource count come ahead of the
// resources. addIdtfFaces turns elements into triangles, the distinct corners are then numbered
// within the group, and the two writers only read the result. A node finds its mesh through the
// resource name built from the group ID, so both writers must build that name alike.
struct IdtfColour
{
  double r = 0.6, g = 0.6, b = 0.6;
};

// One normal and one colour serve all three corners, so a face is shaded flat; the writer repeats
// them for each corner.
struct IdtfFace
{
  std::array<QRNMeshVert*, 3> corners{};
  QRNReal3D normal;
  IdtfColour colour;
};

// The pointers refer to objects of the skin and are not owned here. Once filled, vertices and
// index must agree: index[vertices[n]] is n.
struct IdtfGroupMesh
{
  QRNGroup* group = nullptr;
  std::vector<IdtfFace> faces;
  // The distinct vertices in the order the faces first use them, and
  // their indices: a vertex shared with another group's faces has an index
  // in each group.
  std::vector<QRNMeshVert*> vertices;
  std::map<QRNMeshVert*, int> index;
};

// Covers both a missing mesh and one with no elements. addIdtfFaces dereferences its mesh
// unchecked, so this test has to come first.
bool meshHasElements(const QRNMesh2D* mesh)
{
  return mesh && mesh->firstElement;
}

// "COLOR" holds three integers 0-255 with one separator between each two;
// a group without one, or with one that does not read, is grey.
IdtfColour idtfGroupColour(QRNGroup* group)
{
  IdtfColour colour;
  const AttributeImpl& attributes = group->attributeSet();
  const auto found = attributes.find("COLOR");
  if (found == attributes.end())
    return colour;
  const std::string text = AttributeImpl::getString(found->second);
  int r = 0, g = 0, b = 0;
  char first = 0, second = 0;
  // All five conversions must succeed before the colour changes, so a partial match leaves the
  // grey whole. "255,128,0" gives 1.0, about 0.502 and 0.0.
  if (std::sscanf(text.c_str(), " %d %c %d %c %d", &r, &first, &g, &second, &b) == 5) {
    colour.r = r / 255.0;
    colour.g = g / 255.0;
    colour.b = b / 255.0;
  }
  return colour;
}

void addIdtfFaces(IdtfGroupMesh& out, QRNMesh2D* mesh, const IdtfColour& base)
{
  QRN::CompGeom::IndexedMesh::RenderMesh* display = mesh->getRenderMesh();
  for (QRNMeshElem* e = mesh->firstElement; e; e = e->next) {
    // Starts again from the group's colour for each element, so that one element's own colour does
    // not carry over to the next.
    IdtfColour colour = base;
    int packed = 0;
    if (display && display->elementColor(e, packed)) {
      // Red is in the lowest byte: packed 0x804020 gives r = 32/255, g = 64/255 and b = 128/255.
      colour.r = (packed & 0xff) / 255.0;
      colour.g = ((packed >> 8) & 0xff) / 255.0;
      colour.b = ((packed >> 16) & 0xff) / 255.0;
    }
    const QRNReal3D normal = e->getNormal();
    // Anything but a triangle is taken as a quadrilateral, split 0-1-2 and 2-3-0.
    const int splits[2][3] = {{0, 1, 2}, {2, 3, 0}};
    // A quadrilateral with corners a, b, c, d becomes a-b-c and c-d-a: both halves share the
    // diagonal a-c, run the same way round and take the element's one normal. If only d is absent,
    // the first half is still kept.
    const int count = e->numVerts == 3 ? 1 : 2;
    for (int f = 0; f < count; ++f) {
      IdtfFace face;
      for (int k = 0; k < 3; ++k)
        face.corners[k] = e->verts[splits[f][k]];
      // A corner the element lacks leaves the face out rather than naming nothing.
      if (!face.corners[0] || !face.corners[1] || !face.corners[2])
        continue;
      face.normal = normal;
      face.colour = colour;
      out.faces.push_back(face);
    }
  }
}

void writeIdtfNode(std::FILE* file, const IdtfGroupMesh& mesh)
{
  std::fprintf(file, "NODE \"MODEL\" {\n");
  std::fprintf(file, "\tNODE_NAME \"%s\"\n", mesh.group->getName());
  std::fprintf(file, "\tPARENT_LIST {\n");
  std::fprintf(file, "\t\tPARENT_COUNT 1\n");
  std::fprintf(file, "\t\tPARENT 0 {\n");
  std::fprintf(file, "\t\t\tPARENT_NAME \"<NULL>\"\n");
  // The identity matrix: positions are written in the model's own coordinates, so the node must
  // not move them.
  std::fprintf(file, "\t\t\tPARENT_TM {\n");
  std::fprintf(file, "\t\t\t\t1.000000 0.000000 0.000000 0.000000\n");
  std::fprintf(file, "\t\t\t\t0.000000 1.000000 0.000000 0.000000\n");
  std::fprintf(file, "\t\t\t\t0.000000 0.000000 1.000000 0.000000\n");
  std::fprintf(file, "\t\t\t\t0.000000 0.000000 0.000000 1.000000\n");
  std::fprintf(file, "\t\t\t}\n");
  std::fprintf(file, "\t\t}\n");
  std::fprintf(file, "\t}\n");
  // Must match the RESOURCE_NAME that writeIdtfResource prints for the same group, since this text
  // is the only link between node and mesh.
  std::fprintf(file, "\tRESOURCE_NAME \"Mesh%d\"\n", mesh.group->getId());
  std::fprintf(file, "\tMODEL_VISIBILITY \"BOTH\"\n");
  std::fprintf(file, "}\n\n");
}

// Normals and colours are given once per face corner: face k takes the
// entries 3k, 3k + 1 and 3k + 2.
void writeIdtfCornerTriples(std::FILE* file, const char* list, int faces)
{
  std::fprintf(file, "\t\t\t%s {\n", list);
  for (int k = 0; k < faces; ++k)
    std::fprintf(file, "\t\t\t\t%d %d %d\n", 3 * k, 3 * k + 1, 3 * k + 2);
  std::fprintf(file, "\t\t\t}\n");
}

// The counts at the top announce the lengths of the lists below, so a change to a list needs the
// same change to its count. Two quadrilaterals sharing an edge give 4 faces, 6 positions, and 12
// normals and 12 colours.
void writeIdtfResource(std::FILE* file, const IdtfGroupMesh& mesh, int number)
{
  const int faces = static_cast<int>(mesh.faces.size());
  std::fprintf(file, "\tRESOURCE %d {\n", number);
  std::fprintf(file, "\t\tRESOURCE_NAME \"Mesh%d\"\n", mesh.group->getId());
  std::fprintf(file, "\t\tMODEL_TYPE \"MESH\"\n");
  std::fprintf(file, "\t\tMESH {\n");
  std::fprintf(file, "\t\t\tFACE_COUNT %d\n", faces);
  std::fprintf(file, "\t\t\tMODEL_POSITION_COUNT %d\n", static_cast<int>(mesh.vertices.size()));
  std::fprintf(file, "\t\t\tMODEL_NORMAL_COUNT %d\n", 3 * faces);
  std::fprintf(file, "\t\t\tMODEL_DIFFUSE_COLOR_COUNT %d\n", 3 * faces);
  std::fprintf(file, "\t\t\tMODEL_SPECULAR_COLOR_COUNT 0\n");
  std::fprintf(file, "\t\t\tMODEL_TEXTURE_COORD_COUNT 0\n");
  std::fprintf(file, "\t\t\tMODEL_BONE_COUNT 0\n");
  std::fprintf(file, "\t\t\tMODEL_SHADING_COUNT 1\n");
  std::fprintf(file, "\t\t\tMODEL_SHADING_DESCRIPTION_LIST {\n");
  std::fprintf(file, "\t\t\t\tSHADING_DESCRIPTION 0 {\n");
  std::fprintf(file, "\t\t\t\t\tTEXTURE_LAYER_COUNT 0\n");
  std::fprintf(file, "\t\t\t\t\tSHADER_ID 0\n");
  std::fprintf(file, "\t\t\t\t}\n");
  std::fprintf(file, "\t\t\t}\n");
  std::fprintf(file, "\t\t\tMESH_FACE_POSITION_LIST {\n");
  // at() finds every corner, because saveMeshIDTF indexed the corners of these same faces. The
  // numbers count from 0 within this group.
  for (const IdtfFace& f : mesh.faces)
    std::fprintf(file, "\t\t\t\t%d %d %d\n", mesh.index.at(f.corners[0]), mesh.index.at(f.corners[1]),
                 mesh.index.at(f.corners[2]));
  std::fprintf(file, "\t\t\t}\n");
  writeIdtfCornerTriples(file, "MESH_FACE_NORMAL_LIST", faces);
  std::fprintf(file, "\t\t\tMESH_FACE_SHADING_LIST {\n");
  for (int k = 0; k < faces; ++k)
    std::fprintf(file, "\t\t\t\t0\n");
  std::fprintf(file, "\t\t\t}\n");
  writeIdtfCornerTriples(file, "MESH_FACE_DIFFUSE_COLOR_LIST", faces);
  std::fprintf(file, "\t\t\tMODEL_POSITION_LIST {\n");
  // The order of this list gives the positions their indices, so it has to follow vertices and not
  // the map, which is sorted by address.
  for (const QRNMeshVert* v : mesh.vertices) {
    const QRNReal3D p = v->getPosition();
    std::fprintf(file, "\t\t\t\t%f %f %f\n", p.x, p.y, p.z);
  }
  std::fprintf(file, "\t\t\t}\n");
  std::fprintf(file, "\t\t\tMODEL_NORMAL_LIST {\n");
  // Three equal lines per face, in face order, so that entries 3k to 3k + 2 belong to face k as
  // writeIdtfCornerTriples numbered them. The colours below follow the same order.
  for (const IdtfFace& f : mesh.faces)
    for (int k = 0; k < 3; ++k)
      std::fprintf(file, "\t\t\t\t%f %f %f\n", f.normal.x, f.normal.y, f.normal.z);
  std::fprintf(file, "\t\t\t}\n");
  std::fprintf(file, "\t\t\tMODEL_DIFFUSE_COLOR_LIST {\n");
  for (const IdtfFace& f : mesh.faces)
    for (int k = 0; k < 3; ++k)
      std::fprintf(file, "\t\t\t\t%f %f %f %f\n", f.colour.r, f.colour.g, f.colour.b, 0.0);
  std::fprintf(file, "\t\t\t}\n");
  std::fprintf(file, "\t\t}\n");
  std::fprintf(file, "\t}\n");
}

}  // namespace

bool QRNSkinReader::saveMeshIDTF(const char* path)
{
  if (!skin)
    return false;
  ExchangeFiles::OutputFile out(path, "w");
  if (!out)
    return false;
  std::FILE* file = out.get();
  std::fprintf(file, "FILE_FORMAT \"IDTF\"\n");
  std::fprintf(file, "FORMAT_VERSION 100\n\n");

  // The patches are collected once, then scanned again for each group.
  std::vector<QRNPatch*> patches;
  skin->getPatchList().forEach([&](QRNPatch* p) {
    if (p)
      patches.push_back(p);
  });
  std::vector<IdtfGroupMesh> written;
  skin->getGroupList().forEach([&](QRNGroup* group) {
    if (!group)
      return;
    IdtfGroupMesh mesh;
    mesh.group = group;
    const IdtfColour colour = idtfGroupColour(group);
    if (meshHasElements(group->getSurfaceMesh()))
      addIdtfFaces(mesh, group->getSurfaceMesh(), colour);
    for (QRNPatch* patch : patches)
      if (patch->getGroup() == group->getId() && meshHasElements(patch->mesh))
        addIdtfFaces(mesh, patch->mesh, colour);
    // A group without faces gets neither node nor resource, which keeps the resource numbers
    // consecutive from 0.
    if (mesh.faces.empty())
      return;
    // Indices by first use, so that the same mesh gives the same file.
    for (const IdtfFace& f : mesh.faces)
      for (QRNMeshVert* v : f.corners)
        if (mesh.index.emplace(v, static_cast<int>(mesh.vertices.size())).second)
          mesh.vertices.push_back(v);
    // A vertex used by several groups ends up with the number from the last of them. The writers
    // therefore take indices from mesh.index and not from this field.
    for (QRNMeshVert* v : mesh.vertices)
      v->number = mesh.index[v];
    // The move empties mesh, so the numbering above has to be finished first.
    written.push_back(std::move(mesh));
  });
  for (const IdtfGroupMesh& mesh : written)
    writeIdtfNode(file, mesh);
  if (!written.empty()) {
    std::fprintf(file, "RESOURCE_LIST \"MODEL\" {\n");
    std::fprintf(file, "\tRESOURCE_COUNT %d\n", static_cast<int>(written.size()));
    for (std::size_t k = 0; k < written.size(); ++k)
      writeIdtfResource(file, written[k], static_cast<int>(k));
    std::fprintf(file, "}\n\n");
  }
  // The commit comes first in the test: with no faces at all, a file holding just the header is
  // still committed, yet the result is false.
  return out.commit() && !written.empty();
}
