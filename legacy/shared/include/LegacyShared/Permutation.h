#pragma once
// The sample permutation of trace records: a writer stores the samples of a
// trace permuted under a key (1 to kLargestKey, kept in one signed byte of the
// trace prefix); a reader puts them back with the same key. Every array is
// 1-based in the family's terms and passed here as its first element.
#include <cstdint>

namespace Legacy {

constexpr int32_t kLargestKey = 125;

// perm[0..n-1] holds the 1-based permutation of `key` over n samples.
void MakePermutation(int32_t key, int32_t n, int32_t* perm);
// Draws a new key and permutes samples[0..n-1] in place: y(i) = x(perm(i)).
void ScrambleTrace(int32_t& key, int32_t n, float* samples);
// Undoes ScrambleTrace: x(perm(i)) = y(i).
void UnscrambleTrace(int32_t key, int32_t n, float* samples);

}  // namespace Legacy
