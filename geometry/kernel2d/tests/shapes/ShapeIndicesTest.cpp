// A piece's side list against std::vector under the edits the arrangement
// makes, across the move from its own room to the heap and back after clear.
#include "ShapeIndices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace SK = QRN::ShapeKernel;

TEST(ShapeIndices, EditsMatchAVector)
{
  std::mt19937 rng(7);
  for (int run = 0; run < 200; ++run) {
    SK::ShapeIndices got;
    std::vector<int> want;
    for (int step = 0; step < 40; ++step) {
      const int v = static_cast<int>(rng() % 12);
      switch (rng() % 7) {
        case 0:
          got.push_back(v);
          want.push_back(v);
          break;
        case 1: {
          // Sorted insertion, as the own shape goes in.
          const auto at = std::upper_bound(want.begin(), want.end(), v) - want.begin();
          got.insert(got.begin() + at, v);
          want.insert(want.begin() + at, v);
          break;
        }
        case 2: {
          const std::vector<int> more(rng() % 6, v);
          const auto at = static_cast<std::ptrdiff_t>(rng() % (want.size() + 1));
          got.insert(got.begin() + at, more.data(), more.data() + more.size());
          want.insert(want.begin() + at, more.begin(), more.end());
          break;
        }
        case 3:
          got.erase(std::remove(got.begin(), got.end(), v), got.end());
          want.erase(std::remove(want.begin(), want.end(), v), want.end());
          break;
        case 4:
          got.reserve(got.size() + rng() % 8);
          break;
        case 5:
          if (rng() % 4 == 0) {
            got.clear();
            want.clear();
          }
          break;
        default: {
          // Copies and moves keep the list wherever it lives.
          SK::ShapeIndices copy = got;
          got = std::move(copy);
          break;
        }
      }
      ASSERT_EQ(got, want) << "run " << run << " step " << step;
      ASSERT_EQ(got.size(), want.size());
      if (!want.empty()) {
        ASSERT_EQ(got.front(), want.front());
        ASSERT_EQ(got.back(), want.back());
      }
    }
  }
}
