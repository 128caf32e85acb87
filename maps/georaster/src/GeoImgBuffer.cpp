/*
 * Keeps a movable window of pixels over a larger reference raster, with an optional second image
 * of the same size beside it. SetRect fits a map rectangle to the pixel grid, resizes or
 * reallocates the window, ties it to its new place and may then refill it. MoveRect does the same
 * during a drag, but first writes the pixels that leave the window back to the reference and keeps
 * those that stay; StopMovement writes back the rest. The image headers hold buffer addresses and
 * sizes, so they are refilled after a change to the images.
 */
#include <MapImage/GeoImgBuffer.h>

#include <MapImage/GeoImageSupport.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/PixCoordTransform.h>

#include <ImagePrims/Pixels.h>

#include <algorithm>
#include <cfloat>
#include <new>
#include <vector>

namespace {

constexpr float kBufferNoValue = -FLT_MAX;
// Interpolation treats samples at or below this value as missing.
constexpr float kBufferNoData = -32767.0f;

// Fills a single-tile image with the fill bytes (8-bit: one a channel;
// float: one float); other depths are left.
void bufferFill(CPixImage* image, const unsigned char* fill)
{
    if (!image)
        return;
    const pxs::EPixelChannelDepth depth = image->GetDepth();
    if (depth != pxs::ePixelDepth8 && depth != pxs::ePixelDepth32F)
        return;
    char* base = SImageSupport::GetImageBufferPtr(image);
    int stride = 0;
    SImageSupport::GetImageBufferSize(image, &stride);
    if (!base || stride <= 0)
        return;
    const int channels = image->GetChannelCount();
    const int bpp = image->GetPixelByteSize();
    for (int y = 0; y < image->GetHeight(); ++y) {
        char* row = base + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < image->GetWidth(); ++x) {
            char* p = row + static_cast<std::size_t>(x) * bpp;
            // A float image repeats the same four bytes in each channel. An 8-bit image takes one
            // byte a channel and stops after four, the length of the fill, so further channels
            // keep their content.
            if (depth == pxs::ePixelDepth32F)
                for (int c = 0; c < channels; ++c)
                    std::memcpy(p + 4 * c, fill, 4);
            else
                for (int c = 0; c < channels && c < 4; ++c)
                    p[c] = static_cast<char>(fill[c]);
        }
    }
}

}  // namespace

// The reference supplies the format, the georeferencing and the fill bytes. Without one no image
// is created, and the other methods meet a null m_image.
CGeoImgBuffer::CGeoImgBuffer(CGeoPixImage* reference, int width, int height, bool withAux) : m_refImage(reference)
{
    if (reference) {
        const pxs::DefaultPixel value = reference->GetDefaultPixel();
        std::memcpy(m_fill, &value, 4);
        m_image = SGeoImageSupport::CreateSupportGeoImage(reference, width, height);
    }
    if (withAux && m_image)
        m_aux = SImageSupport::CreateSupportImage(m_image, width, height, nullptr);
    RefillHeaders();
}

CGeoImgBuffer::CGeoImgBuffer(pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model,
                             pxs::ERasterPixType type, int width, int height, const mrc::CProjection& projection,
                             const CPixCoordTransform& transform, bool withAux)
{
    m_image = SGeoImageSupport::CreateSupportGeoImage(width, height, depth, channels, model, type, projection,
                                                      transform);
    if (withAux && m_image)
        m_aux = SImageSupport::CreateSupportImage(m_image, width, height, nullptr);
    RefillHeaders();
}

CGeoImgBuffer::~CGeoImgBuffer()
{
    SGeoImageSupport::DestroySupportGeoImage(m_image);
    SImageSupport::DestroySupportImage(m_aux);
}

void CGeoImgBuffer::RefillHeaders()
{
    // Clearing first leaves an empty header for an image that does not exist, instead of one still
    // pointing into a freed block.
    m_header = IplImage{};
    m_auxHeader = IplImage{};
    if (m_image)
        SImageSupport::PixImageToIplImage(m_image, &m_header);
    if (m_aux)
        SImageSupport::PixImageToIplImage(m_aux, &m_auxHeader);
}

int CGeoImgBuffer::Width() const { return m_image ? m_image->GetWidth() : 0; }

int CGeoImgBuffer::Height() const { return m_image ? m_image->GetHeight() : 0; }

// Leaves the caller's rectangle untouched when there is no image.
void CGeoImgBuffer::GetBounds(GeoRect& bounds) const
{
    if (m_image)
        bounds = m_image->GetBounds();
}

int CGeoImgBuffer::GetBufferSize() const
{
    return m_image ? SImageSupport::GetImageBufferSize(m_image, nullptr) : 0;
}

CGeoImgBuffer::EError CGeoImgBuffer::SetFillValue(const unsigned char* bytes)
{
    // The bytes are copied one a channel into a four-byte fill, which is why more than four
    // channels or another depth is refused. Existing pixels change at the next Reset, not here.
    if (!bytes || !m_image || m_image->GetDepth() != pxs::ePixelDepth8 || m_image->GetChannelCount() > 4)
        return eNotSupported;
    std::memcpy(m_fill, bytes, static_cast<std::size_t>(m_image->GetChannelCount()));
    return eNoError;
}

void CGeoImgBuffer::SetRefImage(CGeoPixImage* reference)
{
    // Setting the same pointer again does nothing, so changes made inside that image since are not
    // picked up here. Null simply detaches the reference and leaves the window as it is.
    if (reference == m_refImage)
        return;
    m_refImage = reference;
    if (!reference || !m_image)
        return;
    const pxs::DefaultPixel value = reference->GetDefaultPixel();
    std::memcpy(m_fill, &value, 4);
    bool replaced = false;
    // Projection and transform are replaced separately, each when it differs. Either change makes
    // the window's stored bounds stale, which the flag records for the end.
    if (reference->GetProjection() && !reference->GetProjection()->IsTheSame(m_image->GetProjection())) {
        m_image->SetProjection(reference->GetProjection()->CreateCopy());
        replaced = true;
    }
    if (reference->GetTransform() &&
        (!m_image->GetTransform() || !m_image->GetTransform()->IsSameTransform(reference->GetTransform()))) {
        m_image->SetTransform(reference->GetTransform()->CreateCopy());
        replaced = true;
    }
    SImageSupport::TypeChangeSupportImage(m_image, reference, nullptr, nullptr);
    if (m_aux)
        SImageSupport::TypeChangeSupportImage(m_aux, reference, nullptr, nullptr);
    RefillHeaders();
    if (replaced)
        m_image->UpdateBounds();
}

// Takes format and georeferencing afresh from the reference, so the window loses both its pixels
// and its position; SetRect or SetPosition has to place it again.
CGeoImgBuffer::EError CGeoImgBuffer::ReallocateBuffer(int width, int height)
{
    if (!m_refImage)
        return eNoRefImage;
    CGeoPixImage* image = SGeoImageSupport::CreateSupportGeoImage(m_refImage, width, height);
    if (!image)
        return eAllocFailed;
    CPixImage* aux = nullptr;
    if (m_aux) {
        // Both new images are made before an old one is freed, so a failed allocation leaves the
        // buffer as it was.
        aux = SImageSupport::CreateSupportImage(m_refImage, width, height, nullptr);
        if (!aux) {
            SGeoImageSupport::DestroySupportGeoImage(image);
            return eAllocFailed;
        }
    }
    SGeoImageSupport::DestroySupportGeoImage(m_image);
    m_image = image;
    if (m_aux) {
        SImageSupport::DestroySupportImage(m_aux);
        m_aux = aux;
    }
    RefillHeaders();
    return eNoError;
}

// Moves the edges of rect to the nearest pixel edges of the image's grid. The rectangle is changed
// just when true is returned; a zero scale is refused because it is a divisor.
bool CGeoImgBuffer::AlignToPixel(const CGeoPixImage* image, GeoRect& rect)
{
    double sx = 0, sy = 0;
    if (!image || !image->GetScale(&sx, &sy) || sx == 0 || sy == 0)
        return false;
    const double X0 = image->GetBounds().x0, Y1 = image->GetBounds().y1;
    // The grid is counted from the corner (x0, y1) of the bounds. With X0 = 100 and sx = 10, the
    // value 126 gives 2.6, rounds to 3 and lands on 130, while 124 lands on 120.
    auto snapX = [&](double v) { return X0 + GeoRoundHalfAway((v - X0) / sx) * sx; };
    auto snapY = [&](double v) { return Y1 + GeoRoundHalfAway((v - Y1) / sy) * sy; };
    rect.x0 = snapX(rect.x0);
    rect.x1 = snapX(rect.x1);
    rect.y0 = snapY(rect.y0);
    rect.y1 = snapY(rect.y1);
    return true;
}

// Tells whether the present block can hold rect, and does more on the way: rect comes back fitted
// to the grid even when the answer is false. Width and height are written once the size could be
// computed, so false with both set means the block is too small, and false with both untouched
// means the rectangle is unusable. SetRect relies on this difference.
bool CGeoImgBuffer::IsCapableOf(GeoRect& rect, int* width, int* height) const
{
    if (!m_image)
        return false;
    GeoRect fitted = rect;
    if (m_refImage)
        AlignToPixel(m_refImage, fitted);
    if (m_rounding == eRoundInside || m_rounding == eRoundOutside) {
        double sx = 0, sy = 0;
        m_image->GetScale(&sx, &sy);
        if (m_rounding == eRoundInside) {
            // Nearest rounding may have crossed the requested edge, and one pixel step brings it
            // back. With edges at 120 and 130, an x0 of 124 snaps to 120 and is moved inside to
            // 130; in the outside mode an x0 of 126 snaps to 130 and goes back to 120. Without
            // snapping the edges are equal and nothing moves.
            if (fitted.x0 < rect.x0)
                fitted.x0 += sx;
            if (fitted.x1 > rect.x1)
                fitted.x1 -= sx;
            if (fitted.y0 < rect.y0)
                fitted.y0 += sy;
            if (fitted.y1 > rect.y1)
                fitted.y1 -= sy;
        } else {
            if (fitted.x0 > rect.x0)
                fitted.x0 -= sx;
            if (fitted.x1 < rect.x1)
                fitted.x1 += sx;
            if (fitted.y0 > rect.y0)
                fitted.y0 -= sy;
            if (fitted.y1 < rect.y1)
                fitted.y1 += sy;
        }
    }
    rect = fitted;
    TmplRect<int> pixels;
    // Pixels are counted on the reference's grid when there is one, the same grid the edges were
    // snapped to.
    const CGeoPixImage* grid = m_refImage ? m_refImage : m_image;
    if (grid->ProjToBitmap(fitted, pixels) != pxs::ePxsOk)
        return false;
    const long long w = pixels.x1 - pixels.x0;
    // When yUp is set, y0 is the larger row value, so the difference is turned round to keep the
    // height positive.
    const long long h = pixels.yUp ? pixels.y0 - pixels.y1 : pixels.y1 - pixels.y0;
    const long long bytes = static_cast<long long>(m_image->GetPixelByteSize()) * w * h;
    if (w < 0 || h < 0 || bytes < 0 || w > INT32_MAX || h > INT32_MAX)
        return false;
    int needed = 0, stride = 0;
    if (!SImageSupport::CalcBufferSize(m_image, static_cast<int>(w), static_cast<int>(h), &needed, &stride) ||
        needed < 0)
        return false;
    if (width)
        *width = static_cast<int>(w);
    if (height)
        *height = static_cast<int>(h);
    // The whole block counts, not the current width and height, so a window that was shrunk can
    // grow again without a new allocation.
    return SImageSupport::GetImageBufferSize(m_image, nullptr) >= needed;
}

CGeoImgBuffer::EError CGeoImgBuffer::SetRect(const GeoRect& rect, bool allowRealloc)
{
    if (!m_image)
        return eAllocFailed;
    GeoRect fitted = rect;
    int width = 0, height = 0;
    // Width and height start at zero, so they stay zero when the rectangle cannot be used at all,
    // and the reallocation branch is then skipped.
    const bool capable = IsCapableOf(fitted, &width, &height);
    EError result = eNoError;
    if (capable) {
        if (SImageSupport::ResizeSupportImage(m_image, width, height, nullptr) != pxs::ePxsOk ||
            (m_aux && SImageSupport::ResizeSupportImage(m_aux, width, height, nullptr) != pxs::ePxsOk))
            result = eCannotResize;
    } else if (allowRealloc && width > 0 && height > 0) {
        try {
            // The current image is the model, so format and georeferencing survive, but the old
            // pixels do not. It must not be destroyed before the new one has been made from it.
            CGeoPixImage* image = SGeoImageSupport::CreateSupportGeoImage(m_image, width, height);
            if (!image)
                throw std::bad_alloc();
            SGeoImageSupport::DestroySupportGeoImage(m_image);
            m_image = image;
            if (m_aux) {
                // Never left naming the image it had before.
                SImageSupport::DestroySupportImage(m_aux);
                m_aux = nullptr;
                m_aux = SImageSupport::CreateSupportImage(m_image, width, height, nullptr);
                if (!m_aux)
                    throw std::bad_alloc();
            }
        } catch (...) {
            result = eAllocFailed;
        }
    } else {
        result = eCannotResize;
    }
    // Headers and position are brought up to date on failure too, since the images may have
    // changed before the error.
    RefillHeaders();
    // Pixel (0, 0) is the top left corner, so it is tied to the larger y, in whichever order the
    // rectangle gives them. No alignment is asked for because fitted has already been snapped
    // where possible.
    SetPosition(fitted.x0, std::max(fitted.y0, fitted.y1), 0, 0, false);
    // The refill has to follow SetPosition, so that the copy from the reference is made with the
    // window in its new place.
    if (result == eNoError && m_updAction == eUpdCopyFromRef)
        CopyFromRefImage();
    else if (result == eNoError && m_updAction == eUpdReset)
        Reset();
    return result;
}

CGeoImgBuffer::EError CGeoImgBuffer::MoveRect(const GeoRect& rect, bool allowRealloc)
{
    if (!m_aux)
        return eNoAuxImage;
    // The first call of a movement just places the window; there are no earlier pixels to write
    // back or keep. StopMovement ends the movement.
    if (!m_moving) {
        const EError result = SetRect(rect, allowRealloc);
        m_moving = true;
        return result;
    }
    // The new rectangle is expressed in pixels of the window's present position, so this must
    // happen before SetRect changes the transform. For a 100 by 100 window moved 30 columns right
    // and 20 rows down, old is (0, 0, 100, 100) and next is (30, 20, 130, 120).
    const TmplRect<int> old = m_image ? m_image->GetImageRect() : TmplRect<int>();
    TmplRect<int> next;
    if (!m_image || m_image->ProjToBitmap(rect, next) != pxs::ePxsOk)
        return SetRect(rect, allowRealloc);
    // The comparisons are strict, so rectangles that merely touch do not overlap. In that case the
    // whole window is written back and set up anew.
    const bool overlap = std::max(old.x0, next.x0) < std::min(old.x1, next.x1) &&
                         std::max(old.y0, next.y0) < std::min(old.y1, next.y1);
    if (!overlap) {
        const EError composed = ComposeWithRefImage(m_composeMode, nullptr);
        return composed != eNoError ? composed : SetRect(rect, allowRealloc);
    }

    // The strips that leave the window go into the reference image.
    std::vector<TmplRect<int>> strips;
    // The strips above and below take the full width, and those at the sides are limited to the
    // rows in between, so no corner is written twice. In the example they are (0, 0, 100, 20) and
    // (0, 20, 30, 100).
    if (next.y0 > old.y0)
        strips.emplace_back(old.x0, old.y0, old.x1, next.y0);
    if (next.y1 < old.y1)
        strips.emplace_back(old.x0, next.y1, old.x1, old.y1);
    const int top = std::max(next.y0, old.y0), bottom = std::min(next.y1, old.y1);
    if (top < bottom) {
        if (next.x0 > old.x0)
            strips.emplace_back(old.x0, top, next.x0, bottom);
        if (next.x1 < old.x1)
            strips.emplace_back(next.x1, top, old.x1, bottom);
    }
    for (const TmplRect<int>& strip : strips) {
        // This runs while the window is still at its old place, which the georeferenced copy
        // depends on. An error ends the move there, with earlier strips already written.
        const EError composed = ComposeWithRefImage(m_composeMode, &strip);
        if (composed != eNoError)
            return composed;
    }

    // The kept pixels go through the auxiliary image, detached meanwhile.
    CPixImage* saved = m_aux;
    SImageSupport::ImageCopy(m_image, nullptr, saved, nullptr, nullptr, nullptr, nullptr);
    // With m_aux null, SetRect neither resizes nor destroys the saved pixels, and its refill
    // leaves them alone.
    m_aux = nullptr;
    const EError result = SetRect(rect, allowRealloc);
    const TmplRect<int> kept = old.Intersect(next);
    const TmplPoint<long> position(kept.x0 - next.x0, kept.y0 - next.y0);
    // Copied after SetRect, so the kept pixels lie on top of whatever the refill put there. In the
    // example (30, 20, 100, 100) goes to (0, 0); a move by the same amount left and up puts the
    // kept part at (30, 20).
    if (!kept.IsEmpty())
        SImageSupport::ImageCopy(saved, &kept, m_image, &position, nullptr, nullptr, nullptr);

    // The saved copy serves again only when its block holds the new image
    // at the same row stride; a smaller block would be written past.
    int savedSize = 0, savedStride = 0, workingSize = 0, workingStride = 0;
    SImageSupport::GetImageBufferSize(saved, &savedSize, &savedStride);
    SImageSupport::GetImageBufferSize(m_image, &workingSize, &workingStride);
    // A stride of 400 and a new height of 120 need 48000 bytes, so a saved block of 40000 is
    // dropped and the working image cloned instead.
    const long long needed = static_cast<long long>(workingStride) * Height();
    if (savedStride == workingStride && savedSize >= needed &&
        SImageSupport::ResizeSupportImage(saved, Width(), Height(), nullptr) == pxs::ePxsOk) {
        m_aux = saved;
    } else {
        SImageSupport::DestroySupportImage(saved);
        m_aux = SImageSupport::CloneSupportImage(m_image);
    }
    RefillHeaders();
    return result;
}

// Writes the whole window back to the reference, because the pixels still inside it were not
// covered by the strips of MoveRect. Without a movement in progress nothing is written.
void CGeoImgBuffer::StopMovement()
{
    if (!m_moving)
        return;
    m_moving = false;
    ComposeWithRefImage(m_composeMode, nullptr);
}

void CGeoImgBuffer::CopyFromRefImage()
{
    if (m_refImage && m_image)
        m_refImage->CopyByPixel(m_image, nullptr, pxs::eInterNearest, 1.0, nullptr, nullptr, nullptr);
}

// Writes the window, or the part of it given by rect in window pixels, into the reference image. A
// null rect offers the full reference rectangle as destination. A part that is empty after
// clipping to the window counts as success.
CGeoImgBuffer::EError CGeoImgBuffer::ComposeWithRefImage(EComposeMode mode, const TmplRect<int>* rect)
{
    if (!m_refImage)
        return eNoRefImage;
    if (!m_image)
        return eNoError;
    TmplRect<int> destination = m_refImage->GetImageRect();
    TmplRect<int> source(0, 0, Width(), Height());
    const TmplRect<int>* destinationPtr = nullptr;
    if (rect) {
        source = source.Intersect(*rect);
        if (static_cast<long long>(source.GetWidth()) * source.GetHeight() <= 0 || source.IsEmpty())
            return eNoError;
        TmplRect<double> carried;
        if (m_image->PixelToPixel(m_refImage, source, carried) != pxs::ePxsOk)
            return eNoError;  // the copy's own result is not reported either
        // Rounding keeps small errors of the mapping from shifting an edge: 12.9999 becomes 13,
        // where a plain cast would give 12.
        destination.x0 = GeoRoundHalfAway(carried.x0);
        destination.y0 = GeoRoundHalfAway(carried.y0);
        destination.x1 = GeoRoundHalfAway(carried.x1);
        destination.y1 = GeoRoundHalfAway(carried.y1);
        destinationPtr = &destination;
    }
    // Only eComposeCopy goes on to write pixels; for other modes the error tells whether an
    // auxiliary image is present.
    if (mode != eComposeCopy)
        return m_aux ? eNotSupported : eNoAuxImage;
    m_image->CopyByPixel(m_refImage, destinationPtr ? destinationPtr : &destination, pxs::eInterNearest, 1.0, nullptr,
                         nullptr, nullptr);
    return eNoError;
}

// Ties the given pixel to a map point, moving the window without touching its pixels or scale. It
// works for linear transforms alone and returns false for others.
bool CGeoImgBuffer::SetPosition(double x, double y, int column, int row, bool align)
{
    if (!m_image)
        return false;
    if (align && m_refImage) {
        TmplPoint<double> p(x, y);
        m_refImage->AlignToPixel(p);
        x = p.x;
        y = p.y;
    }
    // The image's own transform is changed in place, hence the const_cast, and the bounds are
    // recomputed afterwards because they follow from it.
    auto* linear = dynamic_cast<CLinearTransform*>(const_cast<CPixCoordTransform*>(m_image->GetTransform()));
    if (!linear)
        return false;
    const double map[3] = {x, y, 0}, pixel[3] = {static_cast<double>(column), static_cast<double>(row), 0};
    if (!linear->SetTiePoints(map, pixel))
        return false;
    m_image->UpdateBounds();
    return true;
}

void CGeoImgBuffer::CopyToAuxImage()
{
    if (!m_aux || !m_image)
        return;
    char* from = SImageSupport::GetImageBufferPtr(m_image);
    char* to = SImageSupport::GetImageBufferPtr(m_aux);
    int stride = 0;
    SImageSupport::GetImageBufferSize(m_image, &stride);
    // The block is copied as it lies, with the stride of the working image, so the two images must
    // share a row layout. If the auxiliary block is too small nothing is copied.
    const std::size_t bytes = static_cast<std::size_t>(m_image->GetHeight()) * stride;
    if (from && to && bytes <= static_cast<std::size_t>(SImageSupport::GetImageBufferSize(m_aux, nullptr)))
        std::memcpy(to, from, bytes);
}

void CGeoImgBuffer::Reset()
{
    bufferFill(m_image, m_fill);
    bufferFill(m_aux, m_fill);
}

CGeoImgBuffer::EError CGeoImgBuffer::SwapImages()
{
    if (!m_aux)
        return eNoAuxImage;
    char* a = SImageSupport::GetImageBufferPtr(m_image);
    char* b = SImageSupport::GetImageBufferPtr(m_aux);
    int strideA = 0, strideB = 0;
    const int sizeA = SImageSupport::GetImageBufferSize(m_image, &strideA);
    const int sizeB = SImageSupport::GetImageBufferSize(m_aux, &strideB);
    // Equal strides and heights are required because the bytes are exchanged as one run, and rows
    // of different length would be torn apart.
    if (!a || !b || strideA != strideB || m_image->GetHeight() != m_aux->GetHeight())
        return eCannotResize;
    // The images keep their blocks; their pixels change places.
    const std::size_t bytes = std::min<std::size_t>(static_cast<std::size_t>(std::min(sizeA, sizeB)),
                                                    static_cast<std::size_t>(m_image->GetHeight()) * strideA);
    std::swap_ranges(a, a + bytes, b);
    RefillHeaders();
    return eNoError;
}

// Reads the value at a map point, interpolating between neighbouring samples. Whatever prevents a
// value, such as a wrong format, a point outside or a missing neighbour, gives kBufferNoValue, so
// callers compare with that.
float CGeoImgBuffer::GetPixel32F(const TmplPoint<double>& point) const
{
    if (!m_image || m_image->GetDepth() != pxs::ePixelDepth32F || m_image->GetChannelCount() != 1)
        return kBufferNoValue;
    const GeoRect& b = m_image->GetBounds();
    // Written as a negated conjunction so that a NaN coordinate, for which comparisons are false,
    // is rejected too.
    if (!(b.x0 <= point.x && point.x <= b.x1 && b.y0 <= point.y && point.y <= b.y1))
        return kBufferNoValue;
    double p[2] = {point.x, point.y};
    if (m_image->GetTransform())
        m_image->GetTransform()->InverseTransform(1, p, 2);
    const double x = p[0], y = p[1];
    const int w = m_image->GetWidth(), h = m_image->GetHeight();
    // Samples sit at whole pixel coordinates, so the last usable one is w − 1. For w = 100, x =
    // 98.5 reads columns 98 and 99, x = 99 reads 99 alone, and 99.5 is refused. This keeps the i +
    // 1 and j + 1 reads below inside the image.
    if (x < 0 || y < 0 || x > w - 1 || y > h - 1)
        return kBufferNoValue;
    // Pixels are reached through the header, so it has to match the current block; that is what
    // RefillHeaders provides.
    const char* base = m_header.imageData;
    const int stride = m_header.widthStep;
    if (!base || stride <= 0)
        return kBufferNoValue;
    auto v = [base, stride](int i, int j) {
        float f;
        std::memcpy(&f, base + static_cast<std::size_t>(j) * stride + 4 * static_cast<std::size_t>(i), 4);
        return f;
    };
    const int i = static_cast<int>(x), j = static_cast<int>(y);
    const double fx = x - i, fy = y - j;
    if (fx != 0 && fy != 0) {
        // The four weights add up to 1. With fx = 0.25 and fy = 0.5 they are 0.375, 0.125, 0.375
        // and 0.125, so samples 10, 20, 30 and 40 give 22.5.
        const float a = v(i, j), bb = v(i + 1, j), c = v(i, j + 1), d = v(i + 1, j + 1);
        if (!(a > kBufferNoData && bb > kBufferNoData && c > kBufferNoData && d > kBufferNoData))
            return kBufferNoValue;
        return static_cast<float>((1 - fx) * (1 - fy) * a + fx * (1 - fy) * bb + (1 - fx) * fy * c + fx * fy * d);
    }
    // A zero fraction in one direction is handled apart, since the neighbour there has no weight
    // and on the last row or column would lie outside. It also keeps a missing neighbour from
    // spoiling a good value.
    if (fx != 0) {
        const float a = v(i, j), bb = v(i + 1, j);
        if (!(a > kBufferNoData && bb > kBufferNoData))
            return kBufferNoValue;
        return static_cast<float>((1 - fx) * a + fx * bb);
    }
    if (fy != 0) {
        const float a = v(i, j), c = v(i, j + 1);
        if (!(a > kBufferNoData && c > kBufferNoData))
            return kBufferNoValue;
        return static_cast<float>((1 - fy) * a + fy * c);
    }
    // The point falls exactly on a sample, which is returned as stored, without the test against
    // kBufferNoData.
    return v(i, j);
}
