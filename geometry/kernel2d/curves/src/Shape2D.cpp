#include <ShapeKernel/Shape2D.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>

#include <ShapeKernel/Settings.h>

#include "HandleSupport.h"

#include <algorithm>

namespace QRN {
namespace ShapeKernel {

IShape2D::~IShape2D() = default;

Shape2D::Shape2D() = default;
Shape2D::~Shape2D() = default;

Point2D Shape2D::nearestPoint(const Point2D&) const
{
  details::throwInvalidGeometry();
}

std::vector<Curve2D> Shape2D::getBoundary() const
{
  details::throwInvalidGeometry();
}

bool Shape2D::contains(const Point2D&) const
{
  details::throwInvalidGeometry();
}

std::pair<Point2D, Point2D> Shape2D::projectOnCurve(const Curve2D&, Point2D&, Point2D&) const
{
  details::throwInvalidGeometry();
}

double Shape2D::distance(const Curve2D&, Point2D&, Point2D&) const
{
  details::throwInvalidGeometry();
}

Shape2D bufferizeToShape(const std::vector<Curve2D>&, double)
{
  throw QRN::EXCEPTION::NotImplemented(std::wstring(L"bufferizeToShape"));
}

void exportOnFile(const wchar_t*, const std::vector<Object>&)
{
  throw QRN::EXCEPTION::NotImplemented(std::wstring(L"exportOnFile"));
}

std::vector<SplitPosition> itemsFromPoints(const Curve2D& curve, const std::vector<Point2D>& points)
{
  std::vector<SplitPosition> items;
  for (const Point2D& p : points) {
    if (!curve.contains(p))
      details::throwInvalidGeometry();
    const double t = curve.parameterAt(p);
    if (t > 0.0 && t < 1.0)
      items.push_back({t, p});
  }
  items.push_back({0.0, curve.evaluateAt(0.0)});
  items.push_back({1.0, curve.evaluateAt(1.0)});
  std::stable_sort(items.begin(), items.end(),
                   [](const SplitPosition& a, const SplitPosition& b) { return a.t < b.t; });
  std::size_t i = 0;
  while (items.size() >= 3 && i + 1 < items.size()) {
    if (items[i].point.equals(items[i + 1].point))
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i == 0 ? 1 : i));
    else
      ++i;
  }
  return items;
}

ProjectionSample sampleCurvePoints(const Curve2D& target, const Curve2D& piece, bool largest, ProjectionSample sample)
{
  Curve2D current = piece;
  for (;;) {
    if (current.length() < 8.0 * ellipsoid.tol)
      return sample;
    const int side = sample.P.equals(current.startPoint()) ? 0 : 1;
    const Point2D middle = current.evaluateAt(0.5);
    double u = 0.0;
    const Point2D foot = target.projectPoint(middle, u);
    if (largest ? u > sample.u : u < sample.u)
      sample = {middle, foot, u};
    std::vector<Curve2D> halves = current.split(std::vector<Point2D>{middle});
    halves.erase(std::remove_if(halves.begin(), halves.end(), [](const Curve2D& c) { return c.length() < 1e-6; }),
                 halves.end());
    if (halves.size() < 2)
      return sample;
    current = halves[static_cast<std::size_t>(side)];
  }
}

}  // namespace ShapeKernel
}  // namespace QRN
