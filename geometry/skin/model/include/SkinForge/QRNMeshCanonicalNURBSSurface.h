#pragma once
// The canonical trimmed rational B-spline patch: knots, an nU × nV control
// net (rows along u) with its weights, and the trimming loops as parameter
// points (u, v), loop after loop, the outer loops first when the outer-loop
// flag is 1. It owns its knots, net, weights and loop arrays; copies are deep.
//
// Counts in records are untrusted: the text reader gives null and the
// binary reader throws QRNIOException code 3, before allocating, for a
// negative count or one that the rest of the file cannot hold. Negative
// counts handed to the constructors end in std::bad_alloc.

#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNTensor.h>

#include <list>
#include <memory>
#include <vector>

class QRNBoundaryLoop;
class QRNNUBSSurface;
class QRNNURBSSurface;

class SKINFORGE_EXPORT QRNMeshCanonicalNURBSSurface : public QRNMeshCanonicalObj
{
public:
  static QRNPainter* painter;

  using Net = QRNTensor<QRNReal3D, 2>;

  explicit QRNMeshCanonicalNURBSSurface(QRNSkinParameters* parameters);
  // Weights all 1, no loops.
  QRNMeshCanonicalNURBSSurface(QRNSkinParameters* parameters, const std::vector<double>& uKnots,
                               const std::vector<double>& vKnots, const Net& net, int group);
  // Weights all 1; `loopSizes` holds one point count per loop and
  // `loopPoints` two doubles per point.
  QRNMeshCanonicalNURBSSurface(QRNSkinParameters* parameters, const std::vector<double>& uKnots,
                               const std::vector<double>& vKnots, const Net& net, int numLoops, int outerFlag,
                               const int* loopSizes, const double* loopPoints, int group);
  // Weights of no row or column count as all 1.
  QRNMeshCanonicalNURBSSurface(QRNSkinParameters* parameters, const std::vector<double>& uKnots,
                               const std::vector<double>& vKnots, const Net& net, const QRNMatrix& weights,
                               int group);
  QRNMeshCanonicalNURBSSurface(QRNSkinParameters* parameters, const std::vector<double>& uKnots,
                               const std::vector<double>& vKnots, const Net& net, const QRNMatrix& weights,
                               int numLoops, int outerFlag, const int* loopSizes, const double* loopPoints,
                               int group);
  // Knots, net and boundary loops of the kit surface; weights all 1.
  QRNMeshCanonicalNURBSSurface(const QRNNUBSSurface& surface, int group);
  QRNMeshCanonicalNURBSSurface(const QRNNURBSSurface& surface, int group);
  // The shape, group and loops; attributes, paint settings and the rest of
  // the object start afresh.
  QRNMeshCanonicalNURBSSurface(const QRNMeshCanonicalNURBSSurface& other);
  QRNMeshCanonicalNURBSSurface& operator=(const QRNMeshCanonicalNURBSSurface& other);
  ~QRNMeshCanonicalNURBSSurface() override;

  void initialize(int group, const std::vector<double>& uKnots, const std::vector<double>& vKnots, const Net& net,
                  const QRNMatrix& weights, int numLoops, int outerFlag, const int* loopSizes,
                  const double* loopPoints);
  // The outer loops first, in list order (outer-loop flag 1), then the others.
  void initialize(int group, const std::vector<double>& uKnots, const std::vector<double>& vKnots, const Net& net,
                  const QRNMatrix& weights, const std::list<QRNBoundaryLoop>& loops);

  // The values the surface takes in an SRF record: knots, four per control
  // point, two per loop point, one per loop, and six counts.
  int computeDataNumberForSRF() const;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;
  QRNMeshCanonicalNURBSSurface* copy() const override;
  // Counts, knots and weights exactly, control points within tol; loops and
  // group take no part.
  bool equals(const QRNMeshCanonicalObj* other, double tol) const override;
  // The control points only: knots, weights and loops stay.
  void move(const QRNReal3D& translation) override;
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;
  void symmetrize(const QRNReal3D& point, const QRNReal3D& normal) override;
  // The box of the control points.
  QRNBox box() const override;
  void saveGeometry(std::FILE* file) const override;
  void saveGeometryAsBin(QRNBinaryStream& stream) const override;
  // "S" only.
  bool isValid(char letter) const override;

  using QRNMeshCanonicalObj::copy;
  using QRNMeshCanonicalObj::move;

  static QRNMeshCanonicalNURBSSurface* readGeometry(std::FILE* file, QRNSkinParameters* parameters);
  static QRNMeshCanonicalNURBSSurface* readGeometryAsBin(QRNBinaryStream& stream, QRNSkinParameters* parameters);

  int getNumUKnots() const { return numUKnots; }
  int getNumVKnots() const { return numVKnots; }
  int getNU() const { return nU; }
  int getNV() const { return nV; }
  const std::vector<double>& getUKnots() const { return uKnots; }
  const std::vector<double>& getVKnots() const { return vKnots; }
  const Net& getNet() const { return net; }
  const QRNMatrix& getWeights() const { return weights; }
  int getNumLoops() const { return numLoops; }
  int getOuterFlag() const { return outerFlag; }
  // Null when there are no loops.
  const int* getLoopSizes() const { return loopSizes.get(); }
  const double* getLoopPoints() const { return loopPoints.get(); }
  int getNumLoopPoints() const;

private:
  void setShape(int group, const std::vector<double>& u, const std::vector<double>& v, const Net& controlNet,
                const QRNMatrix& w);
  void copyLoops(int count, int flag, const int* sizes, const double* points);

  std::int32_t numUKnots = 0;
  std::int32_t numVKnots = 0;
  std::int32_t nU = 0;
  std::int32_t nV = 0;
  std::vector<double> uKnots;
  std::vector<double> vKnots;
  Net net;
  QRNMatrix weights{0, 0};
  std::int32_t numLoops = 0;
  std::int32_t outerFlag = 0;
  std::unique_ptr<int[]> loopSizes;
  std::unique_ptr<double[]> loopPoints;
};
