#pragma once
// Comparisons that the geometry libraries' tests share: coordinates equal
// within an absolute tolerance, with the difference in the failure message.

#include <gtest/gtest.h>

#include <cmath>

namespace GeometryTestSupport {

inline ::testing::AssertionResult near(double actual, double expected, double tolerance)
{
    if (std::fabs(actual - expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " differs from " << expected << " by "
                                         << std::fabs(actual - expected) << " (tolerance " << tolerance << ")";
}

}  // namespace GeometryTestSupport
