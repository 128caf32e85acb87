#pragma once
// Texture of a window of a radar section: grey levels, the co-occurrence
// matrix of one displacement, statistics of its entries by their distance
// from the origin of the grey-level plane, and the three-vote
// classification. Images are column-major, nRows by nCols.
#include <cstdint>

namespace TraceMath {

constexpr int kDistStats = 21;
constexpr int kTextureFeatures = 9;
constexpr int kVotes = 4;

void Quantize(float* image, int32_t nRows, int32_t nCols, int32_t nQ, float vMin, float vMax);
// A teta outside 0/45/90/135, a displacement that leaves no pair, or a
// level outside 0..nQ-1 counts no pair: G then holds 0/0.
void Glcm(const float* image, int32_t nRows, int32_t nCols, float* G, int32_t nQ, int32_t teta, int32_t delta,
          int32_t& maxCount, int32_t& total);
void DistGlcm(const float* G, float* D, int32_t nR, int32_t nC, float* stats, float dTh, float aTh);
void FoulingVotes(const float* features, int32_t n, int32_t* votes);

}  // namespace TraceMath
