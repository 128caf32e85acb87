#pragma once
// A numbered group of a skin (1 to 127): name, material and material type,
// element type letter, meshing settings, wire radius and the group's two
// free meshes (wires and surface elements of no edge or patch), which it
// owns. Its material and wire-radius setters go through the skin, which
// applies them to the group it holds under this number.

#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNMeshSettings.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNObject.h>

#include <cstdint>
#include <string>

class QRNMesh1D;
class QRNMesh2D;

class SKINFORGE_EXPORT QRNGroup : public virtual QRN::CompGeom::Mesher::Group, public QRNObject
{
public:
  static constexpr std::int32_t kType = 300000000;

  QRNGroup(QRNSkinParameters* skin, int id);
  // Everything but the attributes (the copy starts without) and the meshes
  // (the copy builds its own).
  QRNGroup(const QRNGroup& other);
  // Member-wise, attributes included; the target keeps its own two meshes.
  QRNGroup& operator=(const QRNGroup& other);
  ~QRNGroup() override;

  int getId() const override { return id; }
  QRN::CompGeom::Mesher::Mesh1D* getMesh1D() override;
  QRN::CompGeom::Mesher::Mesh2D* getMesh2D() override;
  const char* getName() const override { return name.c_str(); }
  const char* getMaterial() const override { return material.c_str(); }
  const char* getMaterialType() const override { return materialType.c_str(); }
  double getWireRadius() const override { return wireRadius; }
  void setName(const char* text) override { name = text ? text : ""; }
  // Through the skin (QRNSkin::setGroupMaterial); nothing without a skin.
  void setMaterial(const char* material, const char* materialType) override;
  // Through the skin (QRNSkin::setGroupWireRadius); nothing without a skin.
  void setWireRadius(double radius) override;

  void setSelected(bool value) { selected = value; }
  QRNMesh1D* getWireMesh() const { return mesh1D; }
  QRNMesh2D* getSurfaceMesh() const { return mesh2D; }

  std::int32_t id;
  // The element type letter.
  char elementType = 'M';
  std::string name;
  std::string material = "Conductor";
  std::string materialType = "CONDUCTOR";
  std::int32_t word = 0;
  QRNMesh2DSettings settings;
  double wireRadius;
  bool state[4] = {false, true, true, false};
  bool further[2] = {false, false};

private:
  QRNMesh1D* mesh1D;
  QRNMesh2D* mesh2D;
};
