#pragma once
// A placed sub-model (an antenna, an equipment): its object lists, its
// placement values, its wedges, ports and loads.

#include <SkinForge/ListImpl.h>
#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QRNPainter;

class SKINFORGE_EXPORT QRNMeshRef : public QRNMeshObject
{
public:
  static QRNPainter* painter;

  explicit QRNMeshRef(QRNSkinParameters* parameters);
  QRNMeshRef(const QRNMeshRef&) = delete;
  QRNMeshRef& operator=(const QRNMeshRef&) = delete;

  void draw() override;
  void basicDraw() override;
  // origin + R p, with the origin and the row-major rotation R of the placement.
  QRNReal3D transformModelPointToSpace(const QRNReal3D& p) const;

  ListImpl<QRN::CompGeom::Utility::Object*> objects[3];
  std::int32_t value = 0;
  // Origin, second point, rotation (row-major, identity when made), angles.
  double placement[18] = {};
  std::map<std::string, std::string> properties;
  std::vector<QRNMeshWedge> wedges[2];
  std::int32_t secondValue = 0;
  std::vector<QRNPort> ports;
  std::vector<QRNLoad> loads;
};
