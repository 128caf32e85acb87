#include <PixStore/FilterKernel.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

CLinearFilterKernel::CLinearFilterKernel() = default;

CLinearFilterKernel::CLinearFilterKernel(int n, int byteCount, const char* coefficients, int divisor,
                                         const TmplPoint<long>* anchor)
{
    const int ax = anchor ? static_cast<int>(anchor->x) : (n - 1) / 2;
    const int ay = anchor ? static_cast<int>(anchor->y) : (n - 1) / 2;
    Assign(n, byteCount, coefficients, divisor, n - 1 - ax, n - 1 - ay);
}

CLinearFilterKernel::CLinearFilterKernel(const CLinearFilterKernel& other)
{
    Assign(other.m_size, other.m_byteCount, other.m_coefficients, other.m_divisor, other.m_anchorX, other.m_anchorY);
}

CLinearFilterKernel& CLinearFilterKernel::operator=(const CLinearFilterKernel& other)
{
    if (this != &other)
        Assign(other.m_size, other.m_byteCount, other.m_coefficients, other.m_divisor, other.m_anchorX,
               other.m_anchorY);
    return *this;
}

CLinearFilterKernel::~CLinearFilterKernel() { delete[] m_coefficients; }

void CLinearFilterKernel::Assign(int n, int byteCount, const char* coefficients, int divisor, int anchorX,
                                 int anchorY)
{
    delete[] m_coefficients;
    m_coefficients = nullptr;
    m_size = n > 0 ? n : 0;
    // Always room for n x n values, so the filters never read past the array.
    const int needed = m_size * m_size * 4;
    m_byteCount = needed;
    if (needed > 0) {
        m_coefficients = new char[static_cast<std::size_t>(needed)]();
        if (coefficients && byteCount > 0)
            std::memcpy(m_coefficients, coefficients, static_cast<std::size_t>(std::min(byteCount, needed)));
    }
    m_divisor = divisor;
    m_anchorX = anchorX;
    m_anchorY = anchorY;
}

CLinearRadialFilterFP::CLinearRadialFilterFP(int r, float edge) : m_radius(r > 0 ? r : 0)
{
    const int n = 2 * m_radius + 1;
    std::vector<float> k(static_cast<std::size_t>(n) * n, 0.0f);
    const double slope = (1.0 - edge) / (m_radius + 0.5);
    double sum = 0;
    for (int i = -m_radius; i <= m_radius; ++i)
        for (int j = -m_radius; j <= m_radius; ++j) {
            const double v = 1.0 - slope * std::sqrt(static_cast<double>(i * i + j * j));
            if (v > 0) {
                k[static_cast<std::size_t>((i + m_radius) * n + (j + m_radius))] = static_cast<float>(v);
                sum += v;
            }
        }
    if (sum > 0)
        for (float& v : k)
            v = static_cast<float>(v / sum);
    Assign(n, n * n * 4, reinterpret_cast<const char*>(k.data()), 1, m_radius, m_radius);
}

CLinearRadialFilterFP::~CLinearRadialFilterFP() = default;

float CLinearRadialFilterFP::GetVertexValue() const
{
    const int n = GetSize();
    return n > 0 ? GetFloatCoefficients()[m_radius * n + m_radius] : 0.0f;
}

float CLinearRadialFilterFP::GetSectionIntegral() const
{
    const int n = GetSize();
    float sum = 0;
    for (int j = 0; j < n; ++j)
        sum += GetFloatCoefficients()[m_radius * n + j];
    return sum;
}

void CLinearRadialFilterFP::ScaleKernel(float s)
{
    const int count = GetSize() * GetSize();
    float* k = GetFloatCoefficients();
    for (int i = 0; i < count; ++i)
        k[i] *= s;
}

C2x2PyrDownKernel::C2x2PyrDownKernel()
{
    const std::int32_t k[4] = {1, 1, 1, 5};
    Assign(2, sizeof k, reinterpret_cast<const char*>(k), 8, 1, 1);
}

C2x2PyrDownKernel::~C2x2PyrDownKernel() = default;

C2x2PyrDownKernelFP::C2x2PyrDownKernelFP()
{
    const float k[4] = {0.125f, 0.125f, 0.125f, 0.625f};
    Assign(2, sizeof k, reinterpret_cast<const char*>(k), 1, 1, 1);
}

C2x2PyrDownKernelFP::~C2x2PyrDownKernelFP() = default;

CColumnFilterKernel::CColumnFilterKernel(int taps, int byteCount, const char* coefficients)
    : m_taps(taps > 0 ? taps : 0), m_coefficients(new char[static_cast<std::size_t>(m_taps) * 4 + 4]())
{
    if (coefficients && byteCount > 0)
        std::memcpy(m_coefficients, coefficients, static_cast<std::size_t>(std::min(byteCount, m_taps * 4 + 4)));
}

CColumnFilterKernel::~CColumnFilterKernel() { delete[] m_coefficients; }

C3x3ColPyrDownKernel::C3x3ColPyrDownKernel() : CColumnFilterKernel(3, 0, nullptr)
{
    const std::int16_t k[3] = {1, 4, 1};
    std::memcpy(m_coefficients, k, sizeof k);
}

C3x3ColPyrDownKernel::~C3x3ColPyrDownKernel() = default;

C3x3ColPyrDownKernelFP::C3x3ColPyrDownKernelFP() : CColumnFilterKernel(3, 0, nullptr)
{
    const float k[3] = {1.0f / 6.0f, 2.0f / 3.0f, 1.0f / 6.0f};
    std::memcpy(m_coefficients, k, sizeof k);
}

C3x3ColPyrDownKernelFP::~C3x3ColPyrDownKernelFP() = default;
