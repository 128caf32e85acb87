#pragma once
// A skin whose meshes are built by hand: vertices shared through the global
// mesh, elements and wires in groups' own meshes or in the meshes of
// polygon patches and segment edges.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

#include <initializer_list>
#include <vector>

struct MeshSkin
{
  QRNSkin skin;

  QRNMeshVert* vert(const QRNReal3D& p) { return skin.getGlobalMesh()->insVert(p, true); }
  QRNMeshElem* element(QRNMesh2D* mesh, std::initializer_list<QRNReal3D> points)
  {
    std::vector<QRNMeshVert*> v;
    for (const QRNReal3D& p : points)
      v.push_back(vert(p));
    return v.size() == 3 ? mesh->insTri(v[0], v[1], v[2]) : mesh->insQuad(v[0], v[1], v[2], v[3]);
  }
  QRNMeshElem* groupElement(int group, std::initializer_list<QRNReal3D> points)
  {
    return element(skin.insGroup(group)->getSurfaceMesh(), points);
  }
  QRNMeshWire* wire(QRNMesh1D* mesh, const QRNReal3D& a, const QRNReal3D& b)
  {
    return mesh->insWire(vert(a), vert(b));
  }
  QRNMeshWire* groupWire(int group, const QRNReal3D& a, const QRNReal3D& b)
  {
    return wire(skin.insGroup(group)->getWireMesh(), a, b);
  }
  // A polygon patch in the main list (its mesh empty).
  QRNPatch* patch(int group, const std::vector<QRNReal3D>& corners)
  {
    QRNPatch* p = skin.insPolygon(corners, group);
    skin.insertNewEntitiesWithoutComputation();
    return p;
  }
  // A free segment edge in the main list.
  QRNEdge* edge(int group, const QRNReal3D& a, const QRNReal3D& b)
  {
    QRNEdge* e = skin.insSegment(a, b, group);
    skin.insertNewEntitiesWithoutComputation();
    return e;
  }
};
