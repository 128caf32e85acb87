#pragma once
// What was found for the first few plane points asked about, so that a point
// given again, the same to the bit, takes the same answer without the question
// asked again: where many curves end at one point, each pair meeting there
// hands it on.

#include <ShapeKernel/QRNReal2D.h>

#include <array>
#include <cstddef>
#include <cstring>

namespace QRN {
namespace ShapeKernel {
namespace details {

template <class Value>
class RepeatedPoints
{
public:
  // ask(): the answer for p, asked only where p is not one of the points kept.
  template <class Ask>
  Value operator()(const QRNReal2D& p, const Ask& ask)
  {
    static_assert(sizeof p == sizeof(double[2]), "a plane point is its two coordinates");
    for (std::size_t k = 0; k < m_count; ++k)
      if (std::memcmp(m_asked[k].p, &p, sizeof p) == 0)
        return m_asked[k].value;
    const Value value = ask();
    if (m_count < m_asked.size()) {
      std::memcpy(m_asked[m_count].p, &p, sizeof p);
      m_asked[m_count++].value = value;
    }
    return value;
  }

private:
  // Left unset until kept: a list of no repeats costs nothing to start.
  struct Asked
  {
    double p[2];
    Value value;
  };
  std::array<Asked, 8> m_asked;
  std::size_t m_count = 0;
};

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
