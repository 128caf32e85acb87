#pragma once
// Editing the skin's mesh one piece at a time through the skin-wide element,
// wire and canonical-object numbers. What each answers is told at the
// skin's members of the same names.

#include <SkinForge/QRNSkin.h>

class SkinMeshEditing
{
public:
  explicit SkinMeshEditing(QRNSkin& skin);

  int flipMeshEdge(int element, int side);
  bool collapseMeshEdge(int element, int side);
  bool collapseMeshElement(int element);
  bool collapseMeshElements(std::vector<int> elements);
  bool splitMeshElement(int element);
  bool splitMeshElements(const std::vector<int>& elements);
  bool splitMeshElements(const std::vector<int>& elements, const std::vector<char>& codes);
  bool splitMeshEdge(int element, int side);
  bool removeMeshElement(int element);
  bool removeMeshElements(std::vector<int> elements);
  bool splitMeshWire(int wire);
  bool splitMeshWires(std::vector<int> wires);
  bool removeMeshWire(int wire);
  bool removeMeshWires(std::vector<int> wires);
  bool moveMeshVertex(int element, int vertex, QRNReal3D position);
  bool moveWireVertex(int wire, int end, QRNReal3D position);
  bool reverseElementNormal(int element);
  bool alignElementNormal(int element);
  int invertDoubleFaceFlag(int element);
  int invertDoubleFaceFlags(std::vector<int> elements);
  bool addMeshTriangle(int group, const QRNReal3D* corners);
  int addMeshQuad(int group, const QRNReal3D* corners);
  bool addMeshWire(int group, const QRNReal3D& a, const QRNReal3D& b);
  QRNMeshCanonicalObj* addMeshCanonicalObject(QRNPatch* patch);
  bool removeMeshCanonicalObjects(std::vector<int> numbers);

private:
  QRNSkin& skin;
};
