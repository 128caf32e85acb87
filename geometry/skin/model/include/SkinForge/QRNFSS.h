#pragma once
// A frequency-selective surface: a periodic layout of unit cells on a planar
// patch surface or on one mesh element (neither owned), with its material
// (not owned), layout method, orientation and cell sizes, and the laid cells
// (parameter points on a surface, points in space on an element) with the
// orientation axis of each.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNObject.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>
#include <list>
#include <ostream>

class QRNComputation;
class QRNFSSMaterial;
class QRNMeshElem;
class QRNPainter;
class QRNSurface;

enum FSSMethod : std::int32_t
{
  FSS_VERSOR = 0,
  FSS_NORMAL = 1,
};

struct SKINFORGE_EXPORT FSSParameters
{
  FSSMethod method = FSS_VERSOR;
  QRNReal3D orientation;
  double width = 0.0;
  double height = 0.0;
};

class SKINFORGE_EXPORT QRNFSS : public QRNPaintSetting
{
public:
  static QRNPainter* painter;

  explicit QRNFSS(QRNSkinParameters* parameters);
  QRNFSS(QRNSkinParameters* parameters, QRNFSSMaterial* material);
  QRNFSS(const QRNFSS& other) = default;
  QRNFSS& operator=(const QRNFSS& other) = default;
  // Marks the skin's checks out of date; deletes nothing it lies on.
  ~QRNFSS() override;

  // -1 for a method other than 0 and 1 (nothing stored); else normalises the
  // orientation (written back), stores the four values and lays out the cells.
  int compute(FSSMethod method, QRNReal3D& orientation, double width, double height, QRNComputation& computation);
  int compute(FSSParameters& p, QRNComputation& computation);
  // Lays out the cells from the stored values: 0 when done, also when the
  // orientation is parallel to the surface's normal (empty then); -1 for a
  // non-planar surface kind, a cancelled computation, cell sizes that are
  // not positive, or a method never set.
  int compute(QRNComputation& computation);

  bool isEmpty() const { return empty; }
  void setEmpty(bool value) { empty = value; }
  // A new FSS (the caller's) with the same material and layout, lying on
  // nothing; null when this one lies on nothing.
  QRNFSS* copy() const;
  void move(const QRNReal3D& v);
  void rotate(const QRNMatrix3D& m, bool orientationOnly);
  bool transform(const QRNReal3D& centre, double scale, const QRNMatrix3D& m, const QRNReal3D& shift);
  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;

  QRNSurface* surface = nullptr;
  QRNMeshElem* element = nullptr;
  // -1 until a compute with arguments sets it.
  std::int32_t method = -1;
  QRNReal3D orientation;
  double cellWidth = 0.0;
  double cellHeight = 0.0;
  QRNFSSMaterial* material = nullptr;
  std::list<QRNReal2D> parameterPositions;
  std::list<QRNReal3D> positions;
  std::list<QRNReal3D> orientations;
  bool empty = false;

private:
  int layOnSurface(QRNComputation& computation);
  int layOnElement();
};
