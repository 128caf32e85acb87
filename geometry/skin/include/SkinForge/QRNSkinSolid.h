#pragma once
// The skin's solid entity: a group number, the patches that bound it and the
// surface kit's parametric solid it was built from. Copies share the solid,
// which goes with the last of them; the patches stay the skin's.

#include <SkinForge/QRNTopologicalObject.h>
#include <SkinForge/SkinForgeExport.h>

#include <cstdint>
#include <memory>
#include <vector>

class QRNPainter;
class QRNPatch;
class QRNSolid;

class SKINFORGE_EXPORT QRNSkinSolid : public QRNTopologicalObject
{
public:
  static QRNPainter* painter;

  // No patches, group 0, no solid.
  explicit QRNSkinSolid(QRNSkinParameters* parameters);
  // The patch list and group as they are, the solid shared.
  QRNSkinSolid(const QRNSkinSolid& other);
  QRNSkinSolid& operator=(const QRNSkinSolid& other);
  ~QRNSkinSolid() override;

  // Through the class's painter; nothing while it is null.
  void draw() override;
  void basicDraw() override;
  // The box the solid holds; the empty box while there is no solid.
  QRNBox getBox() const override;

  QRNSolid* getSolid() const { return solid.get(); }
  // Takes the solid over; the one held before goes when no copy shares it.
  void setSolid(QRNSolid* value);
  std::int32_t getGroup() const { return group; }
  void setGroup(std::int32_t value) { group = value; }
  std::vector<QRNPatch*>& getPatches() { return patches; }
  const std::vector<QRNPatch*>& getPatches() const { return patches; }

private:
  std::vector<QRNPatch*> patches;
  std::int32_t group = 0;
  std::shared_ptr<QRNSolid> solid;
};
