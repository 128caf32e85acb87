// The control-point warp: a transform pushed in front of the image's own
// georeference for one remapping copy, then taken off again.
#include <MapImage/GeoPixImage.h>
#include <MapImage/TriangleInterpTransform.h>

#include <PixStore/AffineTransform.h>

#include <memory>
#include <vector>

// Links t in front of the current chain; the image then holds it until DetachFirstTransform hands
// it back. A null t changes nothing.
void CGeoPixImage::PrependTransform(CPixCoordTransform* t)
{
    if (!t)
        return;
    t->m_pNext = m_transform;
    m_transform = t;
}

// Gives the head of the chain to the caller, who must delete it, or null when the chain is empty.
// Clearing m_pNext cuts it loose from the georeference the image keeps using.
CPixCoordTransform* CGeoPixImage::DetachFirstTransform()
{
    CPixCoordTransform* head = m_transform;
    if (!head)
        return nullptr;
    m_transform = head->m_pNext;
    head->m_pNext = nullptr;
    return head;
}

bool CGeoPixImage::PerformTransformImg(CGeoPixImage& destination, const TmplRect<int>& rect, const double* sx,
                                       const double* sy, double* dx, double* dy, int n, int step)
{
    if (n <= 0 || !sx || !sy || !dx || !dy)
        return false;
    // Overwrites dx and dy in place, turning destination pixels into pixels of this image. A
    // failure does not stop the copy, it only makes the final result false.
    const bool converted = destination.PixelToPixel(this, n, dx, dy, step) == pxs::ePxsOk;

    std::unique_ptr<CPixCoordTransform> t;
    if (n == 1) {
        // One point gives a plain shift: source (10, 20) and target (13, 18) yield (3, -2).
        t = std::make_unique<CAffineTransform>(dx[0] - sx[0], dy[0] - sy[0]);
    } else if (n == 2) {
        const TmplPoint<double> p[2] = {{dx[0], dy[0]}, {dx[step], dy[step]}};
        const TmplPoint<double> q[2] = {{sx[0], sy[0]}, {sx[step], sy[step]}};
        t = std::make_unique<CAffineTransform>(p, q);
    } else {
        auto triangles = std::make_unique<CTriangleInterpTransform>();
        if (!triangles->Init(GetImageRect(), sx, sy, dx, dy, n, step))
            return false;
        t = std::move(triangles);
    }

    // The bounds are recomputed with the warp in place before the copy, then restored from this
    // value.
    const GeoRect saved = m_bounds;
    PrependTransform(t.release());
    UpdateBounds();
    const pxs::EPxsError copied =
        CopyRemap(&destination, &rect, pxs::eInterNearest, eRemapApproxCorners, nullptr, nullptr, nullptr);
    m_bounds = saved;
    delete DetachFirstTransform();
    return converted && copied == pxs::ePxsOk;
}

// Works on copies packed as x, y pairs with stride 2, so the caller's arrays stay unchanged
// although PerformTransformImg overwrites its targets.
bool CGeoPixImage::PerformTransformWrld(CGeoPixImage& destination, const TmplRect<int>& rect, const double* sx,
                                        const double* sy, const double* dx, const double* dy, int n, int step)
{
    if (n <= 0 || !sx || !sy || !dx || !dy)
        return false;
    std::vector<double> source(2 * static_cast<std::size_t>(n)), target(source.size());
    for (int i = 0; i < n; ++i) {
        source[2 * i] = sx[static_cast<std::size_t>(i) * step];
        source[2 * i + 1] = sy[static_cast<std::size_t>(i) * step];
        target[2 * i] = dx[static_cast<std::size_t>(i) * step];
        target[2 * i + 1] = dy[static_cast<std::size_t>(i) * step];
    }
    bool converted = true;
    // An image without a transform has its coordinates taken as pixels already.
    if (m_transform)
        converted = m_transform->InverseTransform(n, source.data(), 2) && converted;
    if (destination.GetTransform())
        converted = destination.GetTransform()->InverseTransform(n, target.data(), 2) && converted;
    const bool warped = PerformTransformImg(destination, rect, source.data(), source.data() + 1, target.data(),
                                            target.data() + 1, n, 2);
    return warped && converted;
}
