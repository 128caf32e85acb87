// The readers of the "NUBS" and "NURBS" records. The files are untrusted:
// every conversion is checked, negative counts and nets whose size overflows
// are refused, and rows are read one at a time so that a count the file
// cannot back allocates nothing.
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSSurface.h>

#include <SurfKit/RecordGrammar.h>

#include <climits>
#include <memory>

namespace {

struct SurfaceRecord
{
  int nu = 0, nv = 0;
  QRNTensor<QRNReal3D, 2> net;
  QRNMatrix weights{0, 0};
  std::vector<double> uKnots, vKnots;
};

// The net's rows (and with weights their weight rows), then both knot lines.
bool readSurfaceRecord(std::FILE* file, bool weighted, SurfaceRecord& r)
{
  int ku = 0, kv = 0;
  if (!file || !RecordGrammar::readCounts(file, r.nu, r.nv) || !RecordGrammar::readCounts(file, ku, kv))
    return false;
  if (r.nu < 0 || r.nv < 0 || ku < 0 || kv < 0 || static_cast<long long>(r.nu) * r.nv > INT_MAX)
    return false;
  // An empty direction has empty rows: nothing to read, however many.
  const int rows = r.nv == 0 ? 0 : r.nu;
  std::vector<QRNReal3D> points, row;
  for (int i = 0; i < rows; ++i) {
    if (!RecordGrammar::readPointList(file, r.nv, row))
      return false;
    points.insert(points.end(), row.begin(), row.end());
  }
  std::vector<double> weightValues, line;
  if (weighted)
    for (int i = 0; i < rows; ++i) {
      if (!RecordGrammar::readNumberList(file, r.nv, line))
        return false;
      weightValues.insert(weightValues.end(), line.begin(), line.end());
    }
  if (!RecordGrammar::readNumberList(file, ku, r.uKnots) || !RecordGrammar::readNumberList(file, kv, r.vKnots))
    return false;
  r.net.allocate(r.nu, r.nv);
  for (std::size_t k = 0; k < points.size(); ++k)
    r.net.data()[k] = points[k];
  if (weighted) {
    r.weights = QRNMatrix(r.nu, r.nv);
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < r.nv; ++j)
        r.weights(i, j) = weightValues[static_cast<std::size_t>(i) * r.nv + j];
  }
  return true;
}

}  // namespace

QRNNUBSSurface* QRNNUBSSurface::readGeometry(std::FILE* file, QRNSkinParameters* record)
{
  SurfaceRecord r;
  if (!readSurfaceRecord(file, false, r))
    return nullptr;
  return new QRNNUBSSurface(record, r.uKnots, r.vKnots, r.net, NUBS_SURFACE);
}

QRNNURBSSurface* QRNNURBSSurface::readGeometry(std::FILE* file, QRNSkinParameters* record)
{
  SurfaceRecord r;
  if (!readSurfaceRecord(file, true, r))
    return nullptr;
  return new QRNNURBSSurface(record, r.uKnots, r.vKnots, r.net, r.weights);
}
