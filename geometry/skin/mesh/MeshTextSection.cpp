#include "MeshTextSection.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNIOException.h>

#include <vector>

namespace SkinMeshSections {

bool reportBadPointer()
{
  return QRNSkin::Message("Error: bad pointers detected!\nLoading this file in future may cause a crash!",
                          QRNSkin::MESSAGE_ERROR);
}

void writeVertexLines(std::FILE* file, QRNMesh& mesh, int maxNumber)
{
  for (QRNMeshVert* v = mesh.firstVertex; v; v = v->next) {
    std::vector<QRNMeshVert*> good;
    std::vector<QRNMeshVert*> bad;
    for (const QRNMeshNearVert* n = v->nearVertices; n; n = n->next) {
      const int k = n->vert ? n->vert->number : 0;
      (k >= 1 && k <= maxNumber ? good : bad).push_back(n->vert);
    }
    for (QRNMeshVert* b : bad) {
      if (reportBadPointer())
        v->elimNearVert(b);
    }
    std::fprintf(file, "\tV%d: (%.30g,%.30g,%.30g) %d:", v->number, v->position.x, v->position.y, v->position.z,
                 static_cast<int>(good.size()));
    for (const QRNMeshVert* g : good)
      std::fprintf(file, " V%d", g->number);
    std::fputc('\n', file);
  }
}

void setBulk(QRNMeshObject& object, const std::string& text)
{
  AttributeImpl& attributes = object.attributeSet();
  if (!text.empty()) {
    attributes.setAttribute("BULK", text.c_str());
    return;
  }
  const auto it = attributes.find("BULK");
  if (it != attributes.end())
    attributes.erase(it);
}

void checkIndex(int n, std::size_t size)
{
  if (n < 1 || static_cast<std::size_t>(n) > size)
    throw QRNIOException(3, "Bad index in the mesh section.");
}

void writePoint(std::ostream& out, const QRNReal3D& p)
{
  out << p.x << ' ' << p.y << ' ' << p.z;
}

QRNSkinParameters* groupSkin(QRNGroup* group, QRNSkin* skin)
{
  if (skin)
    return skin;
  return group ? group->getParameters() : nullptr;
}

}  // namespace SkinMeshSections
