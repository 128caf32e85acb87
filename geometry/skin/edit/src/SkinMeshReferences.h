#pragma once
// Mesh references kept unique by name, removed and re-placed, and the group
// renumbering that prepares another skin before it is referenced.

#include <map>
#include <string>
#include <vector>

class QRNSkin;
class QRNMeshRef;
class QRNMeshElem;
class QRNMeshWire;
struct QRNReal3D;

class SkinMeshReferences
{
public:
  explicit SkinMeshReferences(QRNSkin& skin);

  // As QRNSkin's members of the same names.
  QRNMeshRef* createMeshRef(QRNSkin* other, std::map<int, int> groupMap, std::map<int, QRNMeshElem*>& elements,
                            std::map<int, QRNMeshWire*>& wires, bool antenna);
  void insMeshRef(QRNMeshRef* reference);
  bool deleteMeshRef(const std::string& name);
  bool updateMeshRef(const std::string& name, const QRNReal3D& translation, double a1, double a2, double a3,
                     const QRNReal3D& point);
  void changeGroupAntenna(int newGroup, QRNSkin* hostSkin);
  void changeGroupEquipment(int oldGroup, int newGroup, QRNSkin* hostSkin);
  std::vector<int> searchCompatibleGroups(const std::string& material);

private:
  QRNSkin& skin;
};
