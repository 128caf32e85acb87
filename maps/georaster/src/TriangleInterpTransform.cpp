/*
 * Maps points by linear interpolation inside triangles spanned by tie points, and by a global
 * affine fit elsewhere. Init stores the pairs, and BuildTriangulation fits them, adds the
 * rectangle's corners and triangulates the source side. The triangles hold indices valid for both
 * m_source and m_target, so MapInside serves either direction by swapping the two lists. After the
 * direct mapping, points go on to the next transform; the inverse starts there.
 */
#include <MapImage/TriangleInterpTransform.h>

#include <MapImage/PolyRationalTransf.h>
#include <MapImage/SweepTriangulator.h>

#include <cmath>
#include <new>

namespace {

// The position of the triangle that held this thread's last located point.
thread_local int t_triangleHint = 0;

double triangleCross(double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; }

// Compares every pair exactly, so the cost grows with the square of n. Coinciding sites have no
// bisector, which the triangulator needs.
bool triangleDistinct(const double* x, const double* y, int n, int stride)
{
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (x[i * stride] == x[j * stride] && y[i * stride] == y[j * stride])
                return false;
    return true;
}

}  // namespace

CTriangleInterpTransform::CTriangleInterpTransform() = default;

CTriangleInterpTransform::~CTriangleInterpTransform() { delete m_globalFit; }

// Refuses negative counts, null arrays and repeated points on either side before changing
// anything. Accepted pairs are appended to the lists, and stride counts doubles.
bool CTriangleInterpTransform::Init(const TmplRect<int>& rect, const double* srcX, const double* srcY,
                                    const double* dstX, const double* dstY, int n, int stride)
{
    if (n < 0 || !srcX || !srcY || !dstX || !dstY || !triangleDistinct(srcX, srcY, n, stride) ||
        !triangleDistinct(dstX, dstY, n, stride))
        return false;
    m_rect[0] = rect.x0;
    m_rect[1] = rect.y0;
    m_rect[2] = rect.x1;
    m_rect[3] = rect.y1;
    for (int k = 0; k < n; ++k) {
        m_source.emplace_back(srcX[k * stride], srcY[k * stride], 0.0);
        m_target.emplace_back(dstX[k * stride], dstY[k * stride], 0.0);
    }
    return BuildTriangulation();
}

// Degrees 1 and 0 make the fit affine. Each work array holds the source values in its first n
// places and the target values in the next n, which is why Fit gets pointers offset by n.
bool CTriangleInterpTransform::Refit()
{
    delete m_globalFit;
    m_globalFit = new CPolyRationalTransf(1, 0);
    const std::size_t n = m_source.size();
    m_fitX.resize(2 * n);
    m_fitY.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        m_fitX[i] = m_source[i].x;
        m_fitX[n + i] = m_target[i].x;
        m_fitY[i] = m_source[i].y;
        m_fitY[n + i] = m_target[i].y;
    }
    m_globalFit->Fit(m_fitX.data(), m_fitY.data(), m_fitX.data() + n, m_fitY.data() + n, static_cast<unsigned>(n));
    return m_globalFit->IsFitted();
}

// The corners are added so that points between the outer tie points and the rectangle's edge also
// find a triangle. The fit runs before that, on the tie points alone. m_built is set on failure
// too: it marks a finished attempt, and the return value tells the outcome.
bool CTriangleInterpTransform::BuildTriangulation()
{
    m_built = false;
    m_source.reserve(m_source.size() + 4);
    m_target.reserve(m_target.size() + 4);
    const double corners[4][2] = {
        {m_rect[0], m_rect[3]}, {m_rect[2], m_rect[3]}, {m_rect[2], m_rect[1]}, {m_rect[0], m_rect[1]}};
    // Without a global fit the corners would map onto themselves: refuse.
    if (!Refit()) {
        m_built = true;
        return false;
    }
    for (int c = 0; c < 4; ++c) {
        m_sourceCorners[c][0] = m_targetCorners[c][0] = corners[c][0];
        m_sourceCorners[c][1] = m_targetCorners[c][1] = corners[c][1];
        // Converts the corner in place, from its source position to where the affine fit puts it.
        if (!m_globalFit->DirectTransform(1, m_targetCorners[c], 1)) {
            m_built = true;
            return false;
        }
    }
    for (int c = 0; c < 4; ++c) {
        const TmplPoint3d<double> source(m_sourceCorners[c][0], m_sourceCorners[c][1], 0.0);
        // A corner that is a tie point already stays out: the pairs keep
        // their indices and the sites stay distinct.
        bool present = false;
        for (const auto& p : m_source)
            present = present || p == source;
        if (present)
            continue;
        m_source.push_back(source);
        m_target.emplace_back(m_targetCorners[c][0], m_targetCorners[c][1], 0.0);
    }
    std::vector<double> sites;
    sites.reserve(3 * m_source.size());
    for (const auto& p : m_source)
        sites.insert(sites.end(), {p.x, p.y, p.z});
    CSweepTriangulator sweep;
    m_triangles.clear();
    const int result = sweep.Triangulate(false, static_cast<int>(m_source.size()), sites.data(), m_triangles);
    m_built = true;
    return result == 1;
}

bool CTriangleInterpTransform::MapInside(const std::vector<TmplPoint3d<double>>& from,
                                         const std::vector<TmplPoint3d<double>>& to, double& x, double& y) const
{
    const int size = static_cast<int>(m_triangles.size());
    // Each cross product tests one side, and zero counts as inside, so shared edges belong to both
    // neighbours. For A (0,0), B (4,0), C (0,4) and the point (1,2), d1 = -4, d2 = -8, d3 = -4 and
    // D = -16, giving weights 0.25 for B and 0.5 for C.
    auto contains = [&](int h, int ia, int ib, int ic, double& wb, double& wc) {
        const TmplPoint3d<double>& A = from[static_cast<std::size_t>(m_triangles[h + ia])];
        const TmplPoint3d<double>& B = from[static_cast<std::size_t>(m_triangles[h + ib])];
        const TmplPoint3d<double>& C = from[static_cast<std::size_t>(m_triangles[h + ic])];
        const double d1 = triangleCross(x - C.x, y - C.y, A.x - C.x, A.y - C.y);
        const double d2 = triangleCross(x - A.x, y - A.y, B.x - A.x, B.y - A.y);
        const double d3 = triangleCross(x - B.x, y - B.y, C.x - B.x, C.y - B.y);
        const double D = triangleCross(C.x - A.x, C.y - A.y, B.x - A.x, B.y - A.y);
        if (!(d1 <= 0 && d2 <= 0 && d3 <= 0) || D == 0)
            return false;
        wb = d1 / D;
        wc = d2 / D;
        return true;
    };
    auto apply = [&](int h, int ia, int ib, int ic, double wb, double wc) {
        const TmplPoint3d<double>& A = to[static_cast<std::size_t>(m_triangles[h + ia])];
        const TmplPoint3d<double>& B = to[static_cast<std::size_t>(m_triangles[h + ib])];
        const TmplPoint3d<double>& C = to[static_cast<std::size_t>(m_triangles[h + ic])];
        x = A.x + wb * (B.x - A.x) + wc * (C.x - A.x);
        y = A.y + wb * (B.y - A.y) + wc * (C.y - A.y);
    };
    double wb = 0, wc = 0;
    const int hint = t_triangleHint;
    // The hint belongs to the thread, not to this object, so it may come from another
    // triangulation and needs the range check. Neighbouring points often share a triangle, which
    // saves the scan.
    if (hint >= 0 && hint + 3 <= size && contains(hint, 0, 1, 2, wb, wc)) {
        apply(hint, 0, 1, 2, wb, wc);
        return true;
    }
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass swaps two corners to accept triangles of the opposite winding. The list
        // is wound for the source side, and a triangle may be flipped on the target side.
        const int ib = pass == 0 ? 1 : 2, ic = pass == 0 ? 2 : 1;
        for (int h = 0; h + 3 <= size; h += 3) {
            if (contains(h, 0, ib, ic, wb, wc)) {
                t_triangleHint = h;
                apply(h, 0, ib, ic, wb, wc);
                return true;
            }
        }
    }
    // A hint equal to size fails the range check above, so the next call goes straight to the
    // scan. The point itself is left unchanged for the caller's fallback.
    t_triangleHint = size;
    return false;
}

// Stops at the first point that cannot be mapped and marks it with HUGE_VAL. Points before it are
// already converted, later ones are untouched, and the next transform is not called.
bool CTriangleInterpTransform::DirectTransform(int n, double* x, double* y, int step) const
{
    for (int i = 0; i < n; ++i) {
        double& px = x[static_cast<std::size_t>(i) * step];
        double& py = y[static_cast<std::size_t>(i) * step];
        const bool inRect = m_rect[0] <= px && px <= m_rect[2] && m_rect[1] <= py && py <= m_rect[3];
        if (inRect && MapInside(m_source, m_target, px, py))
            continue;
        if (!m_globalFit || !m_globalFit->DirectTransform(1, &px, &py, step)) {
            px = py = HUGE_VAL;
            return false;
        }
    }
    return m_pNext ? m_pNext->DirectTransform(n, x, y, step) : true;
}

bool CTriangleInterpTransform::InverseTransform(int n, double* x, double* y, int step) const
{
    if (m_pNext && !m_pNext->InverseTransform(n, x, y, step))
        return false;
    for (int i = 0; i < n; ++i) {
        double& px = x[static_cast<std::size_t>(i) * step];
        double& py = y[static_cast<std::size_t>(i) * step];
        // No rectangle test here: the rectangle is in source coordinates and these points are in
        // target coordinates.
        if (MapInside(m_target, m_source, px, py))
            continue;
        if (!m_globalFit || !m_globalFit->InverseTransform(1, &px, &py, step)) {
            px = py = HUGE_VAL;
            return false;
        }
    }
    return true;
}

// Compares exactly, without tolerance, including the order of points and triangles. The rest of
// the chain must match as well, and a null argument gives false.
bool CTriangleInterpTransform::IsSameTransform(const CPixCoordTransform* other) const
{
    const auto* o = dynamic_cast<const CTriangleInterpTransform*>(other);
    if (!o)
        return false;
    for (int i = 0; i < 4; ++i)
        if (m_rect[i] != o->m_rect[i])
            return false;
    if (m_source != o->m_source || m_target != o->m_target || m_triangles != o->m_triangles)
        return false;
    if (!m_pNext || !o->m_pNext)
        return !m_pNext && !o->m_pNext;
    return m_pNext->IsSameTransform(o->m_pNext);
}

// Copies the triangles instead of sweeping again. The global fit is rebuilt because each object
// deletes its own and CPolyRationalTransf offers no copy. Returns null when memory is short or the
// next transform cannot be copied.
CPixCoordTransform* CTriangleInterpTransform::CreateCopy() const
{
    auto* copy = new (std::nothrow) CTriangleInterpTransform;
    if (!copy)
        return nullptr;
    std::copy(m_rect, m_rect + 4, copy->m_rect);
    copy->m_source = m_source;
    copy->m_target = m_target;
    copy->m_triangles = m_triangles;
    std::copy(&m_sourceCorners[0][0], &m_sourceCorners[0][0] + 8, &copy->m_sourceCorners[0][0]);
    std::copy(&m_targetCorners[0][0], &m_targetCorners[0][0] + 8, &copy->m_targetCorners[0][0]);
    copy->m_built = m_built;
    // Its own global fit, from its own tie points.
    copy->Refit();
    if (m_pNext) {
        copy->m_pNext = m_pNext->CreateCopy();
        if (!copy->m_pNext) {
            delete copy;
            return nullptr;
        }
    }
    return copy;
}
