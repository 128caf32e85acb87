// Histograms of the mesh for the quality display: one value walk per
// measure, the binning shared.

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinDetails.h>

#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>

#include <limits>

namespace {

// Values as float; lo and hi follow them in double.
struct Collector
{
  std::vector<float> values;
  // The limits start the wrong way round so that the first value sets both. With no values they
  // stay that way when handed to fillHistogram.
  double lo = std::numeric_limits<double>::max();
  double hi = -std::numeric_limits<double>::max();

  // Passing false stores the value without touching the limits; the caller then has to give the
  // extremes to follow itself.
  void add(double v, bool bounds = true)
  {
    // Rounding to float can put a stored value slightly outside the double limits, which the
    // binning has to tolerate.
    values.push_back(static_cast<float>(v));
    if (bounds)
      follow(v);
  }
  void follow(double v)
  {
    if (v < lo)
      lo = v;
    if (v > hi)
      hi = v;
  }
  void fill(std::vector<float>& ranges, std::vector<float>& counts, int bins) const
  {
    QRNSkin::details::fillHistogram(values, lo, hi, ranges, counts, bins);
  }
};

// Runs the given callable once per element of the group, then bins what it collected. The callable
// decides how many values an element adds, possibly none.
template <typename Take>
void elementHistogram(QRNSkin& skin, int g, std::vector<float>& ranges, std::vector<float>& counts, int bins,
                      Take take)
{
  Collector c;
  for (QRNMeshElem* e : skin.getMeshElements(g))
    take(*e, c);
  c.fill(ranges, counts, bins);
}

}  // namespace

void QRNSkin::getMeshQDistribution(int g, std::vector<float>& ranges, std::vector<float>& counts, int bins)
{
  elementHistogram(*this, g, ranges, counts, bins, [](const QRNMeshElem& e, Collector& c) {
    // The call fills all seven measures at once; just the quality is kept.
    double minSide, maxSide, perimeter, quality, area, minAngle, maxAngle;
    e.getQualityPameters(minSide, maxSide, perimeter, quality, area, minAngle, maxAngle);
    c.add(quality);
  });
}

void QRNSkin::getMeshAreaDistribution(int g, std::vector<float>& ranges, std::vector<float>& counts, int bins)
{
  elementHistogram(*this, g, ranges, counts, bins, [](const QRNMeshElem& e, Collector& c) {
    double minSide, maxSide, perimeter, quality, area, minAngle, maxAngle;
    e.getQualityPameters(minSide, maxSide, perimeter, quality, area, minAngle, maxAngle);
    c.add(area);
  });
}

void QRNSkin::getMeshAngleDistribution(int g, std::vector<float>& ranges, std::vector<float>& counts, int bins)
{
  elementHistogram(*this, g, ranges, counts, bins, [](const QRNMeshElem& e, Collector& c) {
    const std::vector<double> angles = e.getAngles();
    // front and back need at least one angle, so an element without angles adds nothing.
    if (angles.empty())
      return;
    // Sorted: only the smallest and the largest move the limits.
    for (double a : angles)
      c.add(a, false);
    c.follow(angles.front());
    c.follow(angles.back());
  });
}

void QRNSkin::getMeshSideDistribution(int g, std::vector<float>& ranges, std::vector<float>& counts, int bins)
{
  elementHistogram(*this, g, ranges, counts, bins, [](const QRNMeshElem& e, Collector& c) {
    const int n = e.numVerts;
    for (int i = 0; i < n; ++i) {
      const QRNMeshVert* a = e.verts[i];
      // The modulo closes the outline: for a triangle, i = 2 pairs vertex 2 with vertex 0. A side
      // shared by two elements is counted once for each, and a side with a missing vertex is left
      // out.
      const QRNMeshVert* b = e.verts[(i + 1) % n];
      if (a && b)
        c.add((b->coord() - a->coord()).norm());
    }
  });
}

void QRNSkin::getMeshWireDistribution(int g, std::vector<float>& ranges, std::vector<float>& counts, int bins)
{
  // Wires are not mesh elements, so this walk has its own loop but shares the collector and the
  // binning.
  Collector c;
  for (QRNMeshWire* w : getMeshWires(g))
    c.add(w->getLength());
  c.fill(ranges, counts, bins);
}
