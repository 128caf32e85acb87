#pragma once
// Base of the geoid models whose undulations come from a regular grid in
// memory: the query point is moved into the model's own system, the cell that
// holds it is found and its four nodes are interpolated bilinearly. Where the
// grid cannot answer, the public lookup falls back to the default chain of
// VerticalDatum::getDefaultOndulation; the protected lookup throws code 4.
// The grid and the reference datum are only read after construction, so the
// lookups take no lock.

#include <GeoFrame/DatasetGrid.h>
#include <GeoFrame/VerticalDatum.h>

#include <memory>

namespace QRN {
namespace GeoFrame {

class GEOFRAME_EXPORT GeoidInterpolator : public VerticalDatum
{
public:
  // Node of a cell (i, j) a record number refers to.
  enum Corner
  {
    UpperRight = 0,  // (i + 1, j + 1)
    LowerRight = 1,  // (i + 1, j)
    UpperLeft = 2,   // (i, j + 1)
    LowerLeft = 3    // (i, j)
  };

  // The four node records of a cell in Corner order.
  struct valAtCorners
  {
    GridNode corner[4];
  };

  ~GeoidInterpolator() override;

  double getOndulation(const SpatialReferenceSystem* srs, double x, double y) override;

protected:
  GeoidInterpolator();
  GeoidInterpolator(std::shared_ptr<SpatialReferenceSystem> reference, VerticalDatumEnumerator value);

  // 0 and the undulation in `n`; every failure throws GeoFrameException.
  int getOndulation(const SpatialReferenceSystem* srs, double x, double y, double& n);
  double getOndulationNoDefault(const SpatialReferenceSystem* srs, double x, double y) override;
  // Bilinear value at (x, y) in the grid's coordinates; a missing corner throws code 4.
  int getInterpolation(double x, double y, double& n) const;
  // Position of a corner's node in the node sequence, or -1.
  int getRecordNumber(const double& x, const double& y, Corner corner) const;
  valAtCorners getHtFromDataset(const double& x, const double& y) const;

  std::shared_ptr<DatasetGrid> grid;
  std::shared_ptr<VerticalDatum> defaultDatum;
};

}  // namespace GeoFrame
}  // namespace QRN
