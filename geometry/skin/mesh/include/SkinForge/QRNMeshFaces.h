#pragma once
// The pieces volumes are rebuilt from: one side of a mesh element, a list
// of sides with a vertical-ray point test, the sides one flood fill reaches
// (a mesh shell) and the groups of shells that touch through elements.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>
#include <memory>
#include <vector>

class FaceBoxTree;
class QRNMeshElem;
class QRNMeshWire;

class SKINFORGE_EXPORT QRNMeshElemFace
{
public:
  QRNMeshElemFace() = default;
  QRNMeshElemFace(QRNMeshElem* e, bool s) : element(e), side(s) {}

  QRNMeshElem* getElement() const { return element; }
  bool getSide() const { return side; }
  // The element's normal, reversed for the back side: into this side's volume.
  QRNReal3D getNormal() const;
  int getVolumeId() const;
  void setVolumeId(int id) const;
  QRNMeshElemFace getOppositeFace() const { return QRNMeshElemFace(element, !side); }
  // Further towards +x, then the normal more towards +x.
  bool compare(const QRNMeshElemFace& other) const;
  // Appends the faces that continue this side's volume boundary across each
  // side of the element; ground sides (z below groundHeight + the mesh
  // tolerance) close on the ground instead.
  void getAdjacentFaces(std::vector<QRNMeshElemFace>& out, bool ground, double groundHeight) const;

  bool operator==(const QRNMeshElemFace& o) const { return element == o.element && side == o.side; }

private:
  QRNMeshElem* element = nullptr;
  bool side = true;
};

// -2 grazing a side (or a triangle seen edge-on from above), -1 on the
// plane, 0 no hit, 1 the triangle lies above the point.
SKINFORGE_EXPORT int verticalHitTest(const QRNReal3D& p, const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c);

class SKINFORGE_EXPORT QRNFaceList
{
public:
  void addFace(QRNMeshElemFace face);
  void merge(const QRNFaceList& other);
  unsigned count() const { return static_cast<unsigned>(faces.size()); }
  bool empty() const { return faces.empty(); }
  QRNBox getBox() const { return box; }
  QRNReal3D getCenter() const;
  const std::vector<QRNMeshElemFace>& getFaces() const { return faces; }

  // 1 inside, 0 outside, -1 undecided. The first test of a list of many
  // faces files them in a box tree from their vertex positions of that
  // moment: a list whose vertices move is made anew, as its box would be.
  int containsPointNoRandomMove(const QRNReal3D& point) const;
  // Tries up to 56 nearby points when the point itself is undecided.
  int containsPoint(const QRNReal3D& point, double step) const;
  int containsWire(const QRNMeshWire* wire) const;
  int containsFaces(const QRNFaceList& other) const;

private:
  std::vector<QRNMeshElemFace> faces;
  QRNBox box;
  QRNReal3D centroidSum;
  // Built on the first point test, dropped by every addition; shared by copies.
  mutable std::shared_ptr<const FaceBoxTree> tree;
};

struct SKINFORGE_EXPORT QRNMeshShell
{
  explicit QRNMeshShell(int volume) : id(volume) {}

  QRNFaceList faces;
  QRNMeshElemFace extremeFace;
  bool external = false;
  std::int32_t id;
  QRNMeshShell* outer = nullptr;
};

class SKINFORGE_EXPORT QRNMeshBlockList
{
public:
  void clear() { blocks.clear(); }
  void newBlock(QRNMeshShell* shell) { blocks.push_back({shell}); }
  std::vector<QRNMeshShell*> blockOf(const QRNMeshShell* shell) const;
  // b's block joins the end of a's.
  void mergeShells(QRNMeshShell* a, QRNMeshShell* b);
  // Moves each block's outermost shell to its front; the block count.
  unsigned markExternal();
  QRNMeshShell* getExternal(unsigned i) const { return blocks.at(i).front(); }
  const std::vector<std::vector<QRNMeshShell*>>& getBlocks() const { return blocks; }

private:
  std::vector<std::vector<QRNMeshShell*>> blocks;
};
