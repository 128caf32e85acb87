/*
 * Fits a ratio of two polynomials in x and y to point pairs by least squares and uses it to
 * convert coordinates in both directions. CRationalFit goes through Prepare, which normalises the
 * pairs, then Solve, which finds the coefficients, then Evaluate, which maps one point.
 * CPolyRationalTransf owns two such fits, one for each direction, and passes points on to the next
 * transform in its chain. Until Fit has run, it leaves coordinates unchanged.
 */
#include <MapImage/PolyRationalTransf.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRationalMaxTerms = (CRationalFit::kMaxDegree + 2) * (CRationalFit::kMaxDegree + 1) / 2;

// Number of monomials x^i * y^j with i + j up to the degree: degree 1 gives 3 (1, x, y), degree 2
// gives 6.
int rationalTerms(int degree) { return (degree + 2) * (degree + 1) / 2; }

}  // namespace

// Builds the terms block by block, so out needs rationalTerms(degree) places. For degree 2 the
// order is 1, x, y, x*x, x*y, y*y. Solve and Evaluate both rely on this order to match
// coefficients with terms.
void CRationalFit::Monomials(int degree, double x, double y, double* out)
{
    out[0] = 1;
    int blockStart = 0, blockSize = 1, at = 1;
    for (int k = 1; k <= degree; ++k) {
        // Every monomial of degree k - 1 times x, then the last one times y.
        for (int i = 0; i < blockSize; ++i)
            out[at + i] = out[blockStart + i] * x;
        out[at + blockSize] = out[blockStart + blockSize - 1] * y;
        blockStart = at;
        at += blockSize + 1;
        ++blockSize;
    }
}

// Maps each of the four coordinates to -1..1 around the middle of its range, which keeps high
// powers well scaled in the least-squares system. Values 100..300 get centre 200 and half range
// 100, so 250 becomes 0.5. The reset first drops an earlier fit, so Solve must follow before
// Evaluate has an effect.
void CRationalFit::Prepare(const double* x, const double* y, const double* u, const double* v, unsigned n)
{
    *this = CRationalFit();
    m_count = n;
    if (n == 0 || !x || !y || !u || !v)
        return;
    const double* in[4] = {x, y, u, v};
    m_rangeOk = true;
    for (int c = 0; c < 4; ++c) {
        const auto [lo, hi] = std::minmax_element(in[c], in[c] + n);
        m_centre[c] = (*lo + *hi) * 0.5;
        m_halfRange[c] = (*hi - *lo) * 0.5;
        // A coordinate without range cannot be normalised.
        if (!(m_halfRange[c] >= 1e-14))
            m_rangeOk = false;
        m_normalised[c].resize(n);
        for (unsigned i = 0; i < n; ++i)
            m_normalised[c][i] = (in[c][i] - m_centre[c]) / (m_halfRange[c] != 0 ? m_halfRange[c] : 1);
    }
    m_prepared = true;
}

bool CRationalFit::Solve(int numeratorDegree, int denominatorDegree)
{
    // A request refused here returns before m_fitted is cleared, so an earlier fit stays usable.
    if (!m_prepared || !m_rangeOk || numeratorDegree < 0 || denominatorDegree < 0 ||
        numeratorDegree > kMaxDegree || denominatorDegree > kMaxDegree)
        return false;
    m_fitted = false;
    m_numeratorDegree = numeratorDegree;
    m_denominatorDegree = denominatorDegree;
    m_numeratorTerms = rationalTerms(numeratorDegree);
    m_denominatorTerms = rationalTerms(denominatorDegree);
    // The denominator's constant term is fixed at 1, since scaling numerator and denominator
    // together leaves the ratio unchanged. Coefficients are stored as that 1, the other
    // denominator terms, then the numerator: degrees 1 and 0 give 3 unknowns and 4 stored values.
    m_unknowns = m_numeratorTerms + m_denominatorTerms - 1;
    m_coeffU.assign(static_cast<std::size_t>(m_unknowns) + 1, 0.0);
    m_coeffV.assign(static_cast<std::size_t>(m_unknowns) + 1, 0.0);
    m_coeffU[0] = m_coeffV[0] = 1;

    const int K = static_cast<int>(m_count);
    const int nD = m_denominatorTerms, nN = m_numeratorTerms, U = m_unknowns;
    double numerator[kRationalMaxTerms], denominator[kRationalMaxTerms];
    for (int system = 0; system < 2; ++system) {
        const std::vector<double>& out = m_normalised[2 + system];
        cv::Mat A(K, U, CV_64F), rhs(K, 1, CV_64F), z;
        for (int i = 0; i < K; ++i) {
            Monomials(m_numeratorDegree, m_normalised[0][i], m_normalised[1][i], numerator);
            Monomials(m_denominatorDegree, m_normalised[0][i], m_normalised[1][i], denominator);
            // The equation out = N / D is multiplied by D to make it linear: the sum of d[j] * out
            // * m[j] for j >= 1, minus N, equals -out. The error minimised is therefore weighted
            // by the denominator.
            double* row = A.ptr<double>(i);
            for (int j = 1; j < nD; ++j)
                row[j - 1] = denominator[j] * out[i];
            for (int j = 0; j < nN; ++j)
                row[nD - 1 + j] = -numerator[j];
            rhs.at<double>(i) = -out[i];
        }
        if (!cv::solve(A, rhs, z, cv::DECOMP_SVD))
            return false;
        std::vector<double>& coeff = system == 0 ? m_coeffU : m_coeffV;
        for (int j = 0; j < U; ++j)
            coeff[static_cast<std::size_t>(j) + 1] = z.at<double>(j);
    }
    m_fitted = true;
    return true;
}

void CRationalFit::Evaluate(double& x, double& y) const
{
    if (!m_fitted)
        return;
    const double nx = (x - m_centre[0]) / m_halfRange[0];
    const double ny = (y - m_centre[1]) / m_halfRange[1];
    double numerator[kRationalMaxTerms], denominator[kRationalMaxTerms];
    Monomials(m_numeratorDegree, nx, ny, numerator);
    Monomials(m_denominatorDegree, nx, ny, denominator);
    const int nD = m_denominatorTerms, nN = m_numeratorTerms;
    auto ratio = [&](const std::vector<double>& c, double& num, double& den) {
        den = c[0];
        for (int j = 1; j < nD; ++j)
            den += c[static_cast<std::size_t>(j)] * denominator[j];
        num = 0;
        for (int j = 0; j < nN; ++j)
            num += c[static_cast<std::size_t>(nD + j)] * numerator[j];
    };
    double nu = 0, du = 0, nv = 0, dv = 0;
    ratio(m_coeffU, nu, du);
    ratio(m_coeffV, nv, dv);
    // Both denominators are tested before either coordinate is written, so a point is mapped
    // completely or left as it was.
    if (du == 0 || dv == 0)
        return;
    x = nu / du * m_halfRange[2] + m_centre[2];
    y = nv / dv * m_halfRange[3] + m_centre[3];
}

CPolyRationalTransf::CPolyRationalTransf(int numeratorDegree, int denominatorDegree)
    : m_numeratorDegree(numeratorDegree), m_denominatorDegree(denominatorDegree)
{
}

CPolyRationalTransf::~CPolyRationalTransf()
{
    delete m_direct;
    delete m_inverse;
}

bool CPolyRationalTransf::IsSameTransform(const CPixCoordTransform*) const { return false; }

CPixCoordTransform* CPolyRationalTransf::CreateCopy() const { return nullptr; }

bool CPolyRationalTransf::DirectTransform(int n, double* xy, int step) const
{
    return DirectTransform(n, xy, xy + 1, step);
}

// Consecutive points lie step doubles apart, so interleaved pairs use step 2. The own mapping runs
// before the next transform.
bool CPolyRationalTransf::DirectTransform(int n, double* x, double* y, int step) const
{
    if (m_direct)
        for (int i = 0; i < n; ++i)
            m_direct->Evaluate(x[static_cast<std::size_t>(i) * step], y[static_cast<std::size_t>(i) * step]);
    return m_pNext ? m_pNext->DirectTransform(n, x, y, step) : true;
}

bool CPolyRationalTransf::InverseTransform(int n, double* xy, int step) const
{
    return InverseTransform(n, xy, xy + 1, step);
}

bool CPolyRationalTransf::InverseTransform(int n, double* x, double* y, int step) const
{
    // Undoes the chain from its far end, the reverse of the direct order. Points still go through
    // the own inverse when the chain reports failure.
    const bool chained = m_pNext ? m_pNext->InverseTransform(n, x, y, step) : true;
    if (m_inverse)
        for (int i = 0; i < n; ++i)
            m_inverse->Evaluate(x[static_cast<std::size_t>(i) * step], y[static_cast<std::size_t>(i) * step]);
    return chained;
}

// The inverse is a second fit with the roles of the pairs swapped, not an algebraic inversion, so
// a round trip is in general approximate. Solve results are not returned here; IsFitted reports
// them.
void CPolyRationalTransf::Fit(const double* x, const double* y, const double* u, const double* v, unsigned n)
{
    delete m_direct;
    delete m_inverse;
    m_direct = new CRationalFit;
    m_inverse = new CRationalFit;
    m_direct->Prepare(x, y, u, v, n);
    m_direct->Solve(m_numeratorDegree, m_denominatorDegree);
    m_inverse->Prepare(u, v, x, y, n);
    m_inverse->Solve(m_numeratorDegree, m_denominatorDegree);
}

bool CPolyRationalTransf::IsFitted() const
{
    return m_direct && m_inverse && m_direct->IsFitted() && m_inverse->IsFitted();
}
