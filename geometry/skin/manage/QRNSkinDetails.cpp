#include <SkinForge/QRNSkinDetails.h>

#include <algorithm>
#include <cmath>

void QRNSkin::details::ussCellPoints(const QRNUSSGrid& grid, std::vector<int>& out, const QRNReal3D& p, double t)
{
  out.clear();
  for (const std::array<int, 3>& c : grid.cellRange(p, t))
    out.insert(out.end(), c.begin(), c.end());
}

void QRNSkin::details::fillHistogram(const std::vector<float>& values, double lo, double hi,
                                     std::vector<float>& ranges, std::vector<float>& counts, int bins)
{
  ranges.clear();
  counts.clear();
  if (values.empty() || bins < 0)
    return;
  int b = bins;
  if (b == 0) {
    const int k = std::clamp(static_cast<int>(2.0 * std::log10(static_cast<double>(values.size())) + 1.0), 1, 11);
    b = 1 << k;
  }
  const double w = (hi - lo) / b;
  ranges.reserve(2 * static_cast<std::size_t>(b));
  for (int i = 0; i < b; ++i) {
    ranges.push_back(static_cast<float>(lo + i * w));
    ranges.push_back(static_cast<float>(lo + (i + 1) * w));
  }
  counts.assign(2 * static_cast<std::size_t>(b), 0.0f);
  for (float value : values) {
    int i = 0;
    // Equal values (w = 0) all fall into the first bin.
    if (w > 0.0) {
      const double q = (static_cast<double>(value) - lo) / w;
      i = !(q > 0.0) ? 0 : (q >= b ? b - 1 : static_cast<int>(q));
    }
    counts[2 * i] += 1.0f;
    counts[2 * i + 1] += 1.0f;
  }
}
