/*
 * Nudges apart, in place, the surplus knots of a run that is longer than the order. They move
 * toward the next distinct knot by one, two and more hundredths of the gap; in the last run they
 * move back toward the previous one. Shorter runs stay as they are.
 */
#include <SurfKit/QRNNURBSCurveRep.h>

#include <cmath>

void QRNNURBSCurveRep::adjustNodes(int order, std::vector<float>& knots)
{
  const int n = static_cast<int>(knots.size());
  if (n < order || order < 1)
    return;
  const float hundredth = 0.01f;
  int runStart = 0;
  for (int j = 1; j < n; ++j) {
    if (std::fabs(knots[j] - knots[j - 1]) < 1e-5f)
      continue;
    const int runLength = j - runStart;
    if (runLength > order) {
      const float c = (knots[j] - knots[j - 1]) * hundredth;
      for (int k = runStart + order, m = 1; k < j; ++k, ++m)
        knots[k] += static_cast<float>(m) * c;
    }
    runStart = j;
  }
  const int runLength = n - runStart;
  // A single run (runStart 0) has no interval before it.
  if (runLength > order && runStart > 0) {
    const float c = (knots[runStart] - knots[runStart - 1]) * hundredth;
    for (int k = n - order - 1, m = 1; k >= runStart; --k, ++m)
      knots[k] -= static_cast<float>(m) * c;
  }
}
