/*
 * Maps coordinates by a scale and an offset per axis, forward as value * scale + offset and
 * backward by undoing that. Point arrays also pass through the transform linked in m_pNext: after
 * this one going forward, before it going backward. The inverse needs scales other than zero.
 */
#include <PixStore/ResizeTransform.h>

CResizeTransform::CResizeTransform(double offsetX, double offsetY, double scaleX, double scaleY)
    : m_offsetX(offsetX), m_offsetY(offsetY), m_scaleX(scaleX), m_scaleY(scaleY)
{
}

CResizeTransform::CResizeTransform(const TmplRect<double>& source, const TmplRect<int>& target)
    : m_scaleX(double(target.x1 - target.x0) / (source.x1 - source.x0)),
      m_scaleY(double(target.GetHeight()) / source.GetHeight())
{
    // Chosen so that the source corner lands on the target corner: 100 to 300 onto 0 to 50 gives
    // scale 0.25 and offset -25. The source must have a width and height other than zero.
    m_offsetX = target.x0 - source.x0 * m_scaleX;
    m_offsetY = target.y0 - source.y0 * m_scaleY;
}

CResizeTransform::CResizeTransform(const CResizeTransform& other) = default;

CResizeTransform& CResizeTransform::operator=(const CResizeTransform& other)
{
    // A hand-written assignment does not copy the base part by itself.
    CPixCoordTransform::operator=(other);
    m_offsetX = other.m_offsetX;
    m_offsetY = other.m_offsetY;
    m_scaleX = other.m_scaleX;
    m_scaleY = other.m_scaleY;
    return *this;
}

CResizeTransform::~CResizeTransform() = default;

bool CResizeTransform::IsSameTransform(const CPixCoordTransform* other) const
{
    // Null or another type of transform gives false; the numbers are compared exactly, without
    // tolerance.
    const auto* r = dynamic_cast<const CResizeTransform*>(other);
    return r && r->m_offsetX == m_offsetX && r->m_offsetY == m_offsetY && r->m_scaleX == m_scaleX &&
           r->m_scaleY == m_scaleY;
}

CPixCoordTransform* CResizeTransform::CreateCopy() const
{
    // The caller owns the new object.
    return new CResizeTransform(m_offsetX, m_offsetY, m_scaleX, m_scaleY);
}

bool CResizeTransform::DirectTransform(const TmplRect<int>& rect, TmplRect<double>& out) const
{
    out.yUp = rect.yUp;
    out.extra = rect.extra;
    out.x0 = rect.x0 * m_scaleX + m_offsetX;
    out.y0 = rect.y0 * m_scaleY + m_offsetY;
    out.x1 = rect.x1 * m_scaleX + m_offsetX;
    out.y1 = rect.y1 * m_scaleY + m_offsetY;
    return true;
}

bool CResizeTransform::DirectTransform(int, double*, int) const { return false; }

// Changes the arrays in place; step is the distance between points in doubles, so interleaved
// pairs use y = x + 1 and step 2.
bool CResizeTransform::DirectTransform(int n, double* x, double* y, int step) const
{
    for (int i = 0; i < n; ++i) {
        x[static_cast<long>(i) * step] = x[static_cast<long>(i) * step] * m_scaleX + m_offsetX;
        y[static_cast<long>(i) * step] = y[static_cast<long>(i) * step] * m_scaleY + m_offsetY;
    }
    return m_pNext ? m_pNext->DirectTransform(n, x, y, step) : true;
}

bool CResizeTransform::InverseTransform(const TmplRect<int>& rect, TmplRect<double>& out) const
{
    out.yUp = rect.yUp;
    out.extra = rect.extra;
    out.x0 = (rect.x0 - m_offsetX) * (1 / m_scaleX);
    out.y0 = (rect.y0 - m_offsetY) * (1 / m_scaleY);
    out.x1 = (rect.x1 - m_offsetX) * (1 / m_scaleX);
    out.y1 = (rect.y1 - m_offsetY) * (1 / m_scaleY);
    return true;
}

bool CResizeTransform::InverseTransform(int, double*, int) const { return false; }

bool CResizeTransform::InverseTransform(int n, double* x, double* y, int step) const
{
    // Undoing runs in reverse order, so the linked transform goes first. If it fails, the own step
    // still runs and false is returned.
    const bool result = m_pNext ? m_pNext->InverseTransform(n, x, y, step) : true;
    for (int i = 0; i < n; ++i) {
        x[static_cast<long>(i) * step] = (x[static_cast<long>(i) * step] - m_offsetX) * (1 / m_scaleX);
        y[static_cast<long>(i) * step] = (y[static_cast<long>(i) * step] - m_offsetY) * (1 / m_scaleY);
    }
    return result;
}
