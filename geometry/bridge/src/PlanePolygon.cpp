/*
 * Lifts a 2D outline onto a plane of the local frame and returns it as a polygon surface. Each
 * point goes through toLocal, which fixes x and y, and the plane then supplies z. The caller owns
 * the result, and gets null when the polygon's init fails.
 */
#include <ShapeBridge/ShapeBridge.h>

#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSkinParameters.h>

#include <memory>

namespace QRN {
namespace ShapeBridge {

namespace {

// Bases are built in the order listed, so the record exists before QRNPolygon's constructor takes
// its address, and is destroyed after it.
struct RecordHolder
{
  std::unique_ptr<QRNSkinParameters> record;
};

// A polygon that owns its tolerance record, so the record lives exactly as
// long as the polygon; a copy owns a copy of it.
class PolygonWithRecord : private RecordHolder, public QRNPolygon
{
public:
  PolygonWithRecord(std::unique_ptr<QRNSkinParameters> owned, const std::vector<QRNReal3D>& vertices)
    : RecordHolder{std::move(owned)}, QRNPolygon(record.get(), vertices)
  {
  }

  PolygonWithRecord(const PolygonWithRecord& other)
    : RecordHolder{std::make_unique<QRNSkinParameters>(*other.record)}, QRNPolygon(other)
  {
    // Points the copy at its own record, so it does not depend on how long the other polygon
    // lives.
    parameters = record.get();
  }

  PolygonWithRecord& operator=(const PolygonWithRecord&) = delete;

  QRNPolygon* copy() const override { return new PolygonWithRecord(*this); }
};

}  // namespace

QRNSurface* ShapeBridge::getPolygon(const std::vector<ShapeKernel::Point2D>& points, const PlaneParameters& plane,
                                    double tolerance)
{
  std::vector<QRNReal3D> vertices;
  vertices.reserve(points.size());
  for (const ShapeKernel::Point2D& p : points) {
    QRNReal3D v = toLocal(p);
    // Solves the plane equation for z, so zCoefficient must not be zero: coefficients 0, 0, 2 and
    // constant -10 give z = 5.
    v.z = -(plane.xCoefficient * v.x + plane.yCoefficient * v.y + plane.constantTerm) / plane.zCoefficient;
    vertices.push_back(v);
  }
  auto record = std::make_unique<QRNSkinParameters>();
  record->tolerance = tolerance;
  std::unique_ptr<QRNSurface> polygon(new PolygonWithRecord(std::move(record), vertices));
  if (!polygon->init(true))
    return nullptr;
  return polygon.release();
}

}  // namespace ShapeBridge
}  // namespace QRN
