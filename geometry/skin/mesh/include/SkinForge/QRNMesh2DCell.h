#pragma once
// The cell tree of a patch mesh: a binary space partition over its elements
// that keeps no element lists of its own. The mesh's one doubly linked
// element list is kept ordered so that the elements of every cell form one
// contiguous run of it; a cell records the first and last element of its run
// (a split cell's run is its low child's run then its high child's), and the
// root's first element is the mesh's first element. A leaf is never empty:
// an emptied leaf gives its parent's place to its sibling. A leaf holding more
// than MaxNumPerCell elements is split at the mean of their centroids.
//
// The mesh inserts through the root (AddElem) and removes through the
// element's leaf (RemoveElem) while the tree exists; QRNMesh2D::createCells
// builds it and QRNMesh2D::clearCells drops it.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNReal3D.h>

class QRNMeshElem;

// Told when the contents of its leaf change; owned by the leaf.
class SKINFORGE_EXPORT QRNMesh2DCellCaching
{
public:
  virtual ~QRNMesh2DCellCaching() = default;
  virtual void invalidate() {}
  virtual void refresh(bool flag) = 0;
};

class SKINFORGE_EXPORT QRNMesh2DCell
{
public:
  // A cell holding more elements than this is split.
  static int MaxNumPerCell;

  // An empty leaf: both boxes empty, no run, centre 0.
  explicit QRNMesh2DCell(QRNMesh2DCell* parent);
  QRNMesh2DCell(QRNMesh2DCell* parent, int count, QRNMeshElem* first, QRNMeshElem* last,
                const QRNBox& centroidBox, const QRNBox& extentBox, const QRNReal3D& centre);
  QRNMesh2DCell(const QRNMesh2DCell&) = delete;
  QRNMesh2DCell& operator=(const QRNMesh2DCell&) = delete;
  // Deletes the caching object and both children; the elements stay.
  ~QRNMesh2DCell();

  // Fills the given fields and drops (without deleting) both children; the
  // caching object and the split axis stay.
  void Set(QRNMesh2DCell* parent, int count, QRNMeshElem* first, QRNMeshElem* last, const QRNBox& centroidBox,
           const QRNBox& extentBox, const QRNReal3D& centre);

  const QRNBox& getBoundingBox() const { return extentBox; }
  bool isLeaf() const { return !low; }

  // Places the element (whose mesh is set) in the leaf its centroid falls
  // into, linking it just before the leaf's first element; splits the leaf
  // when it overflows. Called on the root.
  void AddElem(QRNMeshElem* element);
  // Unlinks the element from the list and from this cell (its leaf); an
  // emptied leaf is removed, an emptied root drops the whole tree (this cell
  // is then gone).
  void RemoveElem(QRNMeshElem* element);
  // Splits a leaf at its centre on the axis of largest extent, trying one
  // other axis; a run that cannot be separated stays one leaf after a
  // diagnostic message.
  void Split();
  // On an empty leaf with a parent: the sibling takes the parent's place;
  // the parent and this cell are deleted.
  void deleteCell();
  // Brings the ancestors' first and last elements (and the mesh's first
  // element when the walk reaches the root) up to this cell's.
  void UpdateParents();
  // The refresh operation of the caching object of every leaf under the cell.
  void Refresh(bool flag);
  // Refresh(false), then the extent box of this cell and its ancestors grows by `box`.
  void Refresh(const QRNBox& box);

  QRNBox centroidBox;
  QRNBox extentBox;
  int count = 0;
  QRNMeshElem* first = nullptr;
  QRNMeshElem* last = nullptr;
  int splitAxis = -1;
  QRNReal3D centre;
  QRNMesh2DCell* parent = nullptr;
  QRNMesh2DCell* low = nullptr;
  QRNMesh2DCell* high = nullptr;
  QRNMesh2DCellCaching* caching = nullptr;

private:
  void ExtendBoundingBox(const QRNBox& box);
  // One pass over the run on `axis`; false when a child stayed empty.
  bool splitOn(int axis);
  void resetChildren();
};
