#pragma once
// The skin's solid entity: a group number, the patches that bound it and the
// surface kit's parametric solid it was built from. Copies share the solid,
// which goes with the last of them. The patches are the skin's, except for a
// solid the skin built apart (insSolid), which owns them: they go with it.

#include <SkinForge/QRNTopologicalObject.h>
#include <SkinForge/SkinForgeExport.h>

#include <cstdint>
#include <memory>
#include <ostream>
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

  // "<h2>Solid</h2>Group: g<br />", then the solid's own description.
  std::ostream& getHTMLInfo(std::ostream& out) const override;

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
  // Owned patches are destroyed with the solid (copies never own them).
  void setOwnsPatches(bool value) { ownsPatches = value; }
  bool getOwnsPatches() const { return ownsPatches; }
  std::vector<QRNPatch*>& getPatches() { return patches; }
  const std::vector<QRNPatch*>& getPatches() const { return patches; }

private:
  std::vector<QRNPatch*> patches;
  std::int32_t group = 0;
  std::shared_ptr<QRNSolid> solid;
  bool ownsPatches = false;
};
