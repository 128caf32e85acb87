// The mesh figures of a group or of the whole skin, and the histogram of the
// elements' distances from their patch surfaces.

#include "SkinMeshStatistics.h"

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinDetails.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNSubComputation.h>

#include "MeshWalks.h"

#include <Basics/QRNComputation.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Outputs 1 to 11 and the side counts they are divided by.
struct ElementFigures
{
  // The members are references to the caller's outputs, so taking an element updates those
  // directly. The three sums live in the variables for the mean values until figures() divides
  // them at the end.
  double& minQuality;
  double& maxQuality;
  double& sumQuality;
  double& minAngle;
  double& maxAngle;
  double& minArea;
  double& maxArea;
  double& sumArea;
  double& minSide;
  double& maxSide;
  double& sumPerimeter;
  int triangles = 0;
  int quads = 0;

  // Adds one element to the running extremes and sums. The side mean needs the number of sides,
  // which is why triangles and quadrilaterals are counted apart.
  void take(const QRNMeshElem& e)
  {
    double shortest, longest, perimeter, quality, area, smallest, largest;
    e.getQualityPameters(shortest, longest, perimeter, quality, area, smallest, largest);
    minQuality = std::min(minQuality, quality);
    maxQuality = std::max(maxQuality, quality);
    sumQuality += quality;
    minAngle = std::min(minAngle, smallest);
    maxAngle = std::max(maxAngle, largest);
    minArea = std::min(minArea, area);
    maxArea = std::max(maxArea, area);
    sumArea += area;
    minSide = std::min(minSide, shortest);
    maxSide = std::max(maxSide, longest);
    sumPerimeter += perimeter;
    if (e.numVerts == 3)
      ++triangles;
    else if (e.numVerts == 4)
      ++quads;
  }
  int count() const { return triangles + quads; }
};

double wireLength(const QRNMeshWire& w)
{
  return w.getLength();
}

}  // namespace

SkinMeshStatistics::SkinMeshStatistics(QRNSkin& s) : skin(s) {}

void SkinMeshStatistics::figures(double& minQuality, double& maxQuality, double& meanQuality, double& minAngle,
                                 double& maxAngle, double& minArea, double& maxArea, double& meanArea, double& minSide,
                                 double& maxSide, double& meanSide, double& minWireLength, double& maxWireLength,
                                 double& meanWireLength, double& minDistance, double& maxDistance, double& rmsDistance,
                                 int& elementCount, int& wireCount, int g, QRNComputation& progress)
{
  constexpr double kLarge = 1e10;
  // Minima start high and maxima at zero so that the first item replaces them. A minimum with
  // nothing to measure would keep its start value, so the empty cases below set it to 0.
  minQuality = 1.0;
  maxQuality = meanQuality = 0.0;
  minAngle = 180.0;
  maxAngle = 0.0;
  minArea = kLarge;
  maxArea = meanArea = 0.0;
  minSide = kLarge;
  maxSide = meanSide = 0.0;
  minWireLength = kLarge;
  maxWireLength = meanWireLength = 0.0;
  minDistance = kLarge;
  maxDistance = rmsDistance = 0.0;
  elementCount = wireCount = 0;

  // Adds up lengths in meanWireLength, which is a sum until the division below. A null mesh has no
  // wires and changes nothing.
  auto takeWires = [&](const QRNMesh1D* mesh) {
    for (const QRNMeshWire* w = mesh ? mesh->firstWire : nullptr; w; w = w->next) {
      const double length = wireLength(*w);
      minWireLength = std::min(minWireLength, length);
      maxWireLength = std::max(maxWireLength, length);
      meanWireLength += length;
      ++wireCount;
    }
  };
  auto elementsOf = [](const QRNMesh2D* mesh) { return mesh ? mesh->numTriangles + mesh->numQuadrilaterals : 0; };
  auto groupChosen = [g](const QRNGroup* group) { return group && (g == 0 || group->id == g); };

  // The elements are counted before any is measured, since the progress total must be known first
  // and a count of 0 allows an early return.
  long long total = 0;
  skin.getGroupList().forEach([&](QRNGroup* group) {
    if (!groupChosen(group))
      return;
    takeWires(group->getWireMesh());
    total += elementsOf(group->getSurfaceMesh());
  });
  // Edges sharing a mesh contribute its wires once. An edge with a negative group is left out even
  // when g is 0, whereas the patch filter below has no such test.
  SkinMeshWalks::eachMeshOnce(
      skin.getEdgeList(), [g](const QRNEdge* e) { return e->group >= 0 && (g == 0 || e->group == g) && e->mesh; },
      [&](QRNEdge* e) {
        takeWires(e->mesh);
        return true;
      });
  // Wires are finished here, before the elements, so their figures hold even when there are no
  // elements or the element pass is cancelled.
  if (wireCount == 0)
    minWireLength = 0.0;
  else
    meanWireLength /= wireCount;

  // Each patch mesh once, through the first patch of the group it serves.
  auto eachPatchMesh = [&](const std::function<bool(QRNPatch*)>& visit) {
    return SkinMeshWalks::eachMeshOnce(
        skin.getPatchList(), [g](const QRNPatch* p) { return g == 0 || p->group == g; }, visit);
  };
  eachPatchMesh([&](QRNPatch* patch) {
    total += elementsOf(patch->mesh);
    return true;
  });
  // Only the minima need resetting, as the maxima, the means and elementCount are still 0.
  if (total == 0) {
    minSide = minAngle = minArea = minQuality = minDistance = 0.0;
    return;
  }

  // The braces fill the references by position, so this order must follow the member order; the
  // three means are bound as the sums for quality, area and perimeter.
  ElementFigures figures{minQuality, maxQuality, meanQuality, minAngle, maxAngle, minArea,
                         maxArea,    meanArea,   minSide,     maxSide,  meanSide};
  progress.setTotal(static_cast<double>(total));
  // The second walk over the same patch meshes, now measuring. A false from the visitor ends the
  // walk and comes back as finished.
  const bool finished = eachPatchMesh([&](QRNPatch* patch) {
    if (progress.isCancelled())
      return false;
    const int n = elementsOf(patch->mesh);
    // Also guards the loop below, because a patch without a mesh gives 0 and its null mesh is not
    // followed.
    if (n == 0)
      return true;
    // Weight and inner total are both n, so one element is one unit of the overall total: a mesh
    // of 300 elements among 1200 covers a quarter.
    QRNSubComputation slice(progress, n);
    slice.setTotal(n);
    for (QRNMeshElem* e = patch->mesh->firstElement; e; e = e->next) {
      if (slice.addProgress(1.0))
        return false;
      figures.take(*e);
      const double d = e->getPatchDistance(patch->mesh);
      // Squares are used for the extremes as well as the sum, so the sign of a distance has no
      // effect and roots are taken once at the end.
      const double d2 = d * d;
      rmsDistance += d2;
      minDistance = std::min(minDistance, d2);
      maxDistance = std::max(maxDistance, d2);
    }
    return true;
  });
  // After a cancel the element outputs hold running sums and squared distances, not results, and
  // elementCount is still 0, so callers must look at the progress object before using them.
  if (!finished)
    return;
  // Has to be read before the group elements are taken below: those have no distance measured and
  // must not enter the divisor of the root mean square.
  const int inPatches = figures.count();
  if (inPatches == 0) {
    minDistance = 0.0;
  } else {
    // Two elements at distances 3 and 4 give a sum of 25, a mean of 12.5 and a result of about
    // 3.54.
    rmsDistance = std::sqrt(rmsDistance / inPatches);
    minDistance = std::sqrt(minDistance);
  }
  maxDistance = std::sqrt(maxDistance);

  // The groups' own elements add to quality, angle, area and side figures only. No cancel is
  // looked for in this pass.
  skin.getGroupList().forEach([&](QRNGroup* group) {
    if (!groupChosen(group) || !group->getSurfaceMesh())
      return;
    for (QRNMeshElem* e = group->getSurfaceMesh()->firstElement; e; e = e->next)
      figures.take(*e);
  });
  const int k = figures.count();
  if (k == 0) {
    minQuality = minArea = minAngle = minSide = 0.0;
  } else {
    meanQuality /= k;
    meanArea /= k;
    // The mean is taken over sides, not elements. A triangle of perimeter 3 and a quadrilateral of
    // perimeter 8 give 11 / 7, about 1.57. A side shared by two elements counts for both.
    meanSide /= 3.0 * figures.triangles + 4.0 * figures.quads;
  }
  elementCount = k;
}

void SkinMeshStatistics::distanceHistogram(int g, std::vector<float>& bounds, std::vector<float>& counts, int bins)
{
  std::vector<float> values;
  double lo = std::numeric_limits<double>::max();
  // The negated maximum is the lowest double, so hi is right even if all distances are negative;
  // min() would be the smallest positive normal value.
  double hi = -std::numeric_limits<double>::max();
  for (QRNMeshElem* e : skin.getMeshElements(g)) {
    // A distance needs a patch surface, so elements whose mesh belongs to no patch are left out of
    // the histogram.
    if (!e->mesh || e->mesh->patches.empty())
      continue;
    const double d = e->getPatchDistance(e->mesh);
    // Values are stored as float, while the range is kept in double from the unrounded distances.
    values.push_back(static_cast<float>(d));
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  QRNSkin::details::makeHistogram(values, lo, hi, bounds, counts, bins);
}

// Passes all outputs by reference to a temporary worker, which resets each of them first, so
// callers need not initialise any.
void QRNSkin::getMeshStatistics(double& minQuality, double& maxQuality, double& meanQuality, double& minAngle,
                                double& maxAngle, double& minArea, double& maxArea, double& meanArea,
                                double& minSide, double& maxSide, double& meanSide, double& minWireLength,
                                double& maxWireLength, double& meanWireLength, double& minDistance,
                                double& maxDistance, double& rmsDistance, int& elementCount, int& wireCount, int g,
                                QRNComputation& progress)
{
  SkinMeshStatistics(*this).figures(minQuality, maxQuality, meanQuality, minAngle, maxAngle, minArea, maxArea, meanArea,
                                    minSide, maxSide, meanSide, minWireLength, maxWireLength, meanWireLength,
                                    minDistance, maxDistance, rmsDistance, elementCount, wireCount, g, progress);
}

void QRNSkin::getMeshDistDistribution(int g, std::vector<float>& bounds, std::vector<float>& counts, int bins)
{
  SkinMeshStatistics(*this).distanceHistogram(g, bounds, counts, bins);
}
