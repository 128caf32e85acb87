#include <PixStore/AffineTransform.h>

#include <ImagePrims/Geometry.h>
#include <ImagePrims/Matrix.h>

#include <cmath>
#include <cstring>

namespace {

void affineSetRows(double (&m)[3][3], const double* row0, const double* row1)
{
    for (int c = 0; c < 3; ++c) {
        m[0][c] = row0[c];
        m[1][c] = row1[c];
    }
    m[2][0] = 0;
    m[2][1] = 0;
    m[2][2] = 1;
}

void affineZero(double (&m)[3][3]) { std::memset(m, 0, sizeof m); }

void affineMap(const double (&m)[3][3], double& x, double& y)
{
    const double u = m[0][0] * x + m[0][1] * y + m[0][2];
    const double v = m[1][0] * x + m[1][1] * y + m[1][2];
    x = u;
    y = v;
}

bool affineNoImage(double x, double y) { return x == HUGE_VAL || y == HUGE_VAL; }

}  // namespace

CAffineTransform::CAffineTransform(const double (*coeffs)[3], double** inverseRows)
{
    affineZero(m_params);
    affineZero(m_inverse);
    if (coeffs)
        affineSetRows(m_params, coeffs[0], coeffs[1]);
    if (inverseRows)
        affineSetRows(m_inverse, inverseRows[0], inverseRows[1]);
    else if (coeffs)
        ComputeInverse();
}

CAffineTransform::CAffineTransform(const double (&m)[3][3])
{
    affineSetRows(m_params, m[0], m[1]);
    ComputeInverse();
}

CAffineTransform::CAffineTransform(double tx, double ty)
{
    const double r0[3] = {1, 0, tx};
    const double r1[3] = {0, 1, ty};
    affineSetRows(m_params, r0, r1);
    ComputeInverse();
}

CAffineTransform::CAffineTransform(const TmplPoint<double>* const p, const TmplPoint<double>* const q)
{
    affineZero(m_params);
    affineZero(m_inverse);
    if (!p || !q)
        return;
    const double dxp = p[1].x - p[0].x, dyp = p[1].y - p[0].y;
    const double dxq = q[1].x - q[0].x, dyq = q[1].y - q[0].y;
    const double lq = std::hypot(dxq, dyq);
    if (!(lq > 0) || !std::isfinite(lq))
        return;
    const double s = std::hypot(dxp, dyp) / lq;
    // The angle between the directions, not between slopes: no division, and
    // opposite directions turn by 180 degrees.
    const double theta = std::atan2(dyp, dxp) - std::atan2(dyq, dxq);
    const double a = s * std::cos(theta);
    const double b = s * std::sin(theta);
    // q's midpoint lands on p's midpoint, so q[0] and q[1] land on p[0] and p[1].
    const double mqx = (q[0].x + q[1].x) / 2, mqy = (q[0].y + q[1].y) / 2;
    const double mpx = (p[0].x + p[1].x) / 2, mpy = (p[0].y + p[1].y) / 2;
    const double r0[3] = {a, -b, mpx - (a * mqx - b * mqy)};
    const double r1[3] = {b, a, mpy - (b * mqx + a * mqy)};
    affineSetRows(m_params, r0, r1);
    ComputeInverse();
}

CAffineTransform::CAffineTransform(const TmplRect<int>& pixels, const TmplRect<double>& target)
{
    double coeffs[2][3] = {};
    const ImagePrims::Rect roi{pixels.x0, pixels.y0, pixels.GetWidth(), pixels.GetHeight()};
    const double quad[4][2] = {{target.x0, target.y0}, {target.x1, target.y0}, {target.x1, target.y1}, {target.x0, target.y1}};
    // A refused rectangle leaves the coefficients zero.
    ImagePrims::getAffineTransform(roi, quad, coeffs);
    affineSetRows(m_params, coeffs[0], coeffs[1]);
    ComputeInverse();
}

CAffineTransform::CAffineTransform(const CAffineTransform& other) : CPixCoordTransform(other)
{
    std::memcpy(m_params, other.m_params, sizeof m_params);
    std::memcpy(m_inverse, other.m_inverse, sizeof m_inverse);
}

CAffineTransform& CAffineTransform::operator=(const CAffineTransform& other)
{
    CPixCoordTransform::operator=(other);
    std::memmove(m_params, other.m_params, sizeof m_params);
    std::memmove(m_inverse, other.m_inverse, sizeof m_inverse);
    return *this;
}

CAffineTransform::~CAffineTransform() = default;

void CAffineTransform::ComputeInverse()
{
    if (ImagePrims::invert3x3(&m_params[0][0], &m_inverse[0][0]) != ImagePrims::StsOk)
        affineZero(m_inverse);
}

bool CAffineTransform::IsSameTransform(const CPixCoordTransform* other) const
{
    const auto* a = dynamic_cast<const CAffineTransform*>(other);
    return a && std::memcmp(m_params, a->m_params, sizeof m_params) == 0;
}

CPixCoordTransform* CAffineTransform::CreateCopy() const { return WholeCopy(new CAffineTransform(*this), *this); }

bool CAffineTransform::DirectTransform(int n, double* xy, int step) const
{
    for (int i = 0; i < n; ++i)
        affineMap(m_params, xy[static_cast<long>(i) * step], xy[static_cast<long>(i) * step + 1]);
    return m_pNext ? m_pNext->DirectTransform(n, xy, step) : true;
}

bool CAffineTransform::DirectTransform(int n, double* x, double* y, int step) const
{
    for (int i = 0; i < n; ++i)
        affineMap(m_params, x[static_cast<long>(i) * step], y[static_cast<long>(i) * step]);
    return m_pNext ? m_pNext->DirectTransform(n, x, y, step) : true;
}

bool CAffineTransform::InverseTransform(int n, double* xy, int step) const
{
    if (m_pNext && !m_pNext->InverseTransform(n, xy, step))
        return false;
    for (int i = 0; i < n; ++i) {
        double& x = xy[static_cast<long>(i) * step];
        double& y = xy[static_cast<long>(i) * step + 1];
        if (!affineNoImage(x, y))
            affineMap(m_inverse, x, y);
    }
    return true;
}

bool CAffineTransform::InverseTransform(int n, double* x, double* y, int step) const
{
    const bool result = m_pNext ? m_pNext->InverseTransform(n, x, y, step) : true;
    for (int i = 0; i < n; ++i) {
        double& px = x[static_cast<long>(i) * step];
        double& py = y[static_cast<long>(i) * step];
        if (!affineNoImage(px, py))
            affineMap(m_inverse, px, py);
    }
    return result;
}

bool CAffineTransform::DirectTransform(const TmplRect<int>& rect, TmplPoint<double>* const corners) const
{
    corners[0] = {double(rect.x0), double(rect.y0)};
    corners[1] = {double(rect.x1), double(rect.y0)};
    corners[2] = {double(rect.x1), double(rect.y1)};
    corners[3] = {double(rect.x0), double(rect.y1)};
    return DirectTransform(4, corners);
}

bool CAffineTransform::DirectTransform(int n, TmplPoint<double>* points) const
{
    for (int i = 0; i < n; ++i)
        affineMap(m_params, points[i].x, points[i].y);
    return true;
}

bool CAffineTransform::InverseTransform(const TmplRect<int>& rect, TmplPoint<double>* const corners) const
{
    corners[0] = {double(rect.x0), double(rect.y0)};
    corners[1] = {double(rect.x1), double(rect.y0)};
    corners[2] = {double(rect.x1), double(rect.y1)};
    corners[3] = {double(rect.x0), double(rect.y1)};
    return InverseTransform(4, corners);
}

bool CAffineTransform::InverseTransform(int n, TmplPoint<double>* points) const
{
    for (int i = 0; i < n; ++i)
        affineMap(m_inverse, points[i].x, points[i].y);
    return true;
}

CAffineTransform CAffineTransform::GetInverse() const
{
    CAffineTransform r;
    std::memcpy(r.m_params, m_inverse, sizeof m_params);
    std::memcpy(r.m_inverse, m_params, sizeof m_inverse);
    return r;
}

CAffineTransform CAffineTransform::GetComposition(const CAffineTransform& b) const
{
    CAffineTransform r;
    ImagePrims::mul3x3(&m_params[0][0], &b.m_params[0][0], &r.m_params[0][0]);
    ImagePrims::mul3x3(&b.m_inverse[0][0], &m_inverse[0][0], &r.m_inverse[0][0]);
    return r;
}

CAffineTransform CAffineTransform::InvTByAByT(double ax, double ay, const CAffineTransform& a, double bx, double by)
{
    return CAffineTransform(-ax, -ay) * a * CAffineTransform(bx, by);
}
