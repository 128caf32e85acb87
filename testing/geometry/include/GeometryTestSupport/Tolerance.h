#pragma once
// Comparisons that the geometry libraries' tests share, with the difference in
// the failure message: numbers, and points coordinate by coordinate, equal
// within an absolute tolerance; points nearer than a distance. A point is any
// type with accessors x() and y() (the planar kernel's) or members x, y and
// optionally z (the surface kit's), so this header needs neither library.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

namespace GeometryTestSupport {

inline ::testing::AssertionResult near(double actual, double expected, double tolerance)
{
    if (std::fabs(actual - expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " differs from " << expected << " by "
                                         << std::fabs(actual - expected) << " (tolerance " << tolerance << ")";
}

namespace detail {

template <class P, class = void>
struct HasAccessors : std::false_type {};
template <class P>
struct HasAccessors<P, std::void_t<decltype(double(std::declval<const P&>().x())),
                                   decltype(double(std::declval<const P&>().y()))>> : std::true_type {};

template <class P, class = void>
struct HasFields : std::false_type {};
template <class P>
struct HasFields<P, std::void_t<decltype(double(std::declval<const P&>().x)),
                                decltype(double(std::declval<const P&>().y))>> : std::true_type {};

template <class P, class = void>
struct HasFieldZ : std::false_type {};
template <class P>
struct HasFieldZ<P, std::void_t<decltype(double(std::declval<const P&>().z))>> : std::true_type {};

template <class P>
constexpr bool isPoint = HasAccessors<P>::value || HasFields<P>::value;

template <class P>
auto coordinates(const P& p)
{
    if constexpr (HasAccessors<P>::value)
        return std::array<double, 2>{double(p.x()), double(p.y())};
    else if constexpr (HasFieldZ<P>::value)
        return std::array<double, 3>{double(p.x), double(p.y), double(p.z)};
    else
        return std::array<double, 2>{double(p.x), double(p.y)};
}

template <std::size_t N>
std::string text(const std::array<double, N>& c)
{
    std::ostringstream out;
    out.precision(17);
    out << '(';
    for (std::size_t i = 0; i < N; ++i)
        out << (i ? ", " : "") << c[i];
    out << ')';
    return out.str();
}

}  // namespace detail

// Each coordinate within the tolerance (as EXPECT_NEAR on each).
template <class P, class = std::enable_if_t<detail::isPoint<P>>>
::testing::AssertionResult near(const P& actual, const P& expected, double tolerance)
{
    const auto a = detail::coordinates(actual);
    const auto e = detail::coordinates(expected);
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(std::fabs(a[i] - e[i]) <= tolerance))
            return ::testing::AssertionFailure()
                   << detail::text(a) << " differs from " << detail::text(e) << " by " << std::fabs(a[i] - e[i])
                   << " in coordinate " << i << " (tolerance " << tolerance << ")";
    return ::testing::AssertionSuccess();
}

// The straight-line distance below `distance` (strictly).
template <class P, class = std::enable_if_t<detail::isPoint<P>>>
::testing::AssertionResult nearerThan(const P& actual, const P& expected, double distance)
{
    const auto a = detail::coordinates(actual);
    const auto e = detail::coordinates(expected);
    double gap = std::hypot(a[0] - e[0], a[1] - e[1]);
    if constexpr (std::tuple_size<decltype(a)>::value == 3)
        gap = std::hypot(gap, a[2] - e[2]);
    if (gap < distance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << detail::text(a) << " lies " << gap << " from " << detail::text(e)
                                         << " (at most " << distance << ")";
}

}  // namespace GeometryTestSupport
