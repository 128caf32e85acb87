/*
 * Keeps a working image, and optionally an auxiliary one of the same size, for editing a rectangle
 * of a reference image. SetRect chooses the rectangle, fits the images to it and then loads or
 * fills them as m_updAction says; ComposeWithRefImage writes the working pixels back at the same
 * place. The buffer owns its two support images but only borrows the reference, which must outlive
 * its use here. The Ipl headers mirror the two images, so code that replaces or resizes an image
 * has to call RefreshHeaders afterwards.
 */
#include <PixStore/ImgBuffer.h>

#include <PixStore/ImageSupport.h>
#include <PixStore/PixImage.h>

#include <ImagePrims/Pixels.h>

#include <cstring>
#include <utility>

CImgBuffer::CImgBuffer(CPixImage* reference, int w, int h, bool withAux)
{
    InitCommon();
    m_pRefImage = reference;
    if (reference) {
        const pxs::DefaultPixel fill = reference->GetDefaultPixel();
        std::memcpy(&m_fill, &fill, sizeof m_fill);
        m_pImage = SImageSupport::CreateSupportImage(reference, w, h, nullptr);
        if (withAux)
            m_pAuxImage = SImageSupport::CreateSupportImage(reference, w, h, nullptr);
    }
    if (m_pImage) {
        m_allocWidth = w;
        m_allocHeight = h;
    }
    RefreshHeaders();
}

CImgBuffer::CImgBuffer(pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model, int w, int h, bool withAux)
{
    InitCommon();
    m_pImage = SImageSupport::CreateSupportImage(w, h, depth, channels, model, nullptr);
    if (withAux)
        m_pAuxImage = SImageSupport::CreateSupportImage(w, h, depth, channels, model, nullptr);
    if (m_pImage) {
        m_allocWidth = w;
        m_allocHeight = h;
    }
    RefreshHeaders();
}

// The support images are cloned, while the reference pointer is shared by both buffers. If the
// main clone fails, the recorded allocation size is zero.
CImgBuffer::CImgBuffer(const CImgBuffer& other)
{
    InitCommon();
    m_pRefImage = other.m_pRefImage;
    m_pImage = SImageSupport::CloneSupportImage(other.m_pImage);
    m_pAuxImage = SImageSupport::CloneSupportImage(other.m_pAuxImage);
    m_updAction = other.m_updAction;
    m_fill = other.m_fill;
    m_allocWidth = m_pImage ? other.m_allocWidth : 0;
    m_allocHeight = m_pImage ? other.m_allocHeight : 0;
    m_rect = other.m_rect;
    RefreshHeaders();
}

CImgBuffer& CImgBuffer::operator=(const CImgBuffer& other)
{
    if (this == &other)
        return *this;
    // Copy and swap: the old images end up in the local copy, whose destructor releases them. The
    // Ipl headers are not swapped but rebuilt from the images now held.
    CImgBuffer copy(other);
    std::swap(m_pRefImage, copy.m_pRefImage);
    std::swap(m_pImage, copy.m_pImage);
    std::swap(m_pAuxImage, copy.m_pAuxImage);
    std::swap(m_updAction, copy.m_updAction);
    std::swap(m_fill, copy.m_fill);
    std::swap(m_allocWidth, copy.m_allocWidth);
    std::swap(m_allocHeight, copy.m_allocHeight);
    std::swap(m_rect, copy.m_rect);
    RefreshHeaders();
    return *this;
}

CImgBuffer::~CImgBuffer()
{
    SImageSupport::DestroySupportImage(m_pImage);
    SImageSupport::DestroySupportImage(m_pAuxImage);
}

// Constructors run this first, since they may leave an image pointer unassigned and the destructor
// passes both pointers on.
void CImgBuffer::InitCommon()
{
    m_pRefImage = nullptr;
    m_pImage = nullptr;
    m_pAuxImage = nullptr;
    m_updAction = eUpdNothing;
    std::memset(&m_iplImage, 0, sizeof m_iplImage);
    std::memset(&m_iplAuxImage, 0, sizeof m_iplAuxImage);
    m_fill.f = 0.0f;
    m_allocWidth = 0;
    m_allocHeight = 0;
    m_rect = TmplRect<int>();
}

void CImgBuffer::RefreshHeaders()
{
    SImageSupport::PixImageToIplImage(m_pImage, &m_iplImage);
    SImageSupport::PixImageToIplImage(m_pAuxImage, &m_iplAuxImage);
}

void CImgBuffer::SetRefImage(CPixImage* reference)
{
    if (reference == m_pRefImage)
        return;
    // A null reference only detaches: the images, their pixel type and the fill value stay. m_rect
    // is kept in either case, so call SetRect before copying to or from a new reference.
    m_pRefImage = reference;
    if (reference) {
        const pxs::DefaultPixel fill = reference->GetDefaultPixel();
        std::memcpy(&m_fill, &fill, sizeof m_fill);
        SImageSupport::TypeChangeSupportImage(m_pImage, reference, nullptr, nullptr);
        SImageSupport::TypeChangeSupportImage(m_pAuxImage, reference, nullptr, nullptr);
    }
    RefreshHeaders();
}

bool CImgBuffer::IsCapableOf(TmplRect<int>& rect, int* w, int* h)
{
    if (!m_pImage)
        return false;
    const long long width = rect.GetWidth();
    const long long height = rect.GetHeight();
    const long long bpp = m_pImage->GetPixelByteSize();
    if (bpp * width * height < 0 || width < 0 || height < 0)
        return false;
    // Rows are counted with padding to a multiple of 4 bytes: 5 pixels of 3 bytes take 16 bytes,
    // not 15, so 10 rows need 160.
    const long long needed = height * ((bpp * width + 3) / 4 * 4);
    // The size is reported before the capacity test, so SetRect can use it to reallocate when the
    // answer is false. The earlier returns leave w and h untouched.
    if (w)
        *w = static_cast<int>(width);
    if (h)
        *h = static_cast<int>(height);
    return needed <= SImageSupport::GetImageBufferSize(m_pImage, nullptr);
}

CImgBuffer::EError CImgBuffer::SetRect(TmplRect<int>& rect, bool allowReallocation)
{
    // The caller's rect is changed in place. With a reference it is clipped to that image; without
    // one it is moved to the origin keeping its size, so (10, 20, 50, 60) becomes (0, 0, 40, 40).
    if (m_pRefImage) {
        const TmplRect<int> inside = rect.Intersect(m_pRefImage->GetImageRect());
        rect.x0 = inside.x0;
        rect.y0 = inside.y0;
        rect.x1 = inside.x1;
        rect.y1 = inside.y1;
    } else if (rect.x0 != 0 || rect.y0 != 0) {
        rect.x1 -= rect.x0;
        rect.y1 -= rect.y0;
        rect.x0 = 0;
        rect.y0 = 0;
    }
    // Set before the update action below, because CopyFromRefImage reads its source area from
    // m_rect.
    m_rect = rect;
    int w = 0;
    int h = 0;
    EError result = eImgBufOk;
    if (IsCapableOf(rect, &w, &h)) {
        // The existing allocation is large enough and is reused. m_allocWidth and m_allocHeight
        // keep the size of the last real allocation.
        if (SImageSupport::ResizeSupportImage(m_pImage, w, h, nullptr) != pxs::ePxsOk ||
            (m_pAuxImage && SImageSupport::ResizeSupportImage(m_pAuxImage, w, h, nullptr) != pxs::ePxsOk))
            result = eImgBufTooSmall;
    } else if (allowReallocation && w >= 0 && h >= 0 && m_pImage) {
        if (!Reallocate(w, h))
            result = eImgBufNoMemory;
    } else {
        result = eImgBufTooSmall;
    }
    RefreshHeaders();
    if (result != eImgBufOk)
        return result;
    switch (m_updAction) {
    case eUpdCopyFromRef:
        return CopyFromRefImage();
    case eUpdReset:
        Reset();
        return eImgBufOk;
    default:
        return eImgBufOk;
    }
}

bool CImgBuffer::Reallocate(int w, int h)
{
    // Both new images are created before either old one is destroyed, so a failed allocation
    // leaves the buffer as it was. The old images supply the pixel format; their pixels are not
    // carried over.
    CPixImage* image = SImageSupport::CreateSupportImage(m_pImage, w, h, nullptr);
    if (!image)
        return false;
    CPixImage* aux = nullptr;
    if (m_pAuxImage) {
        aux = SImageSupport::CreateSupportImage(m_pAuxImage, w, h, nullptr);
        if (!aux) {
            SImageSupport::DestroySupportImage(image);
            return false;
        }
    }
    image->SetDefaultPixel(m_pImage->GetDefaultPixel());
    SImageSupport::DestroySupportImage(m_pImage);
    SImageSupport::DestroySupportImage(m_pAuxImage);
    m_pImage = image;
    m_pAuxImage = aux;
    m_allocWidth = w;
    m_allocHeight = h;
    RefreshHeaders();
    return true;
}

void CImgBuffer::ReallocateBuffer(int w, int h)
{
    // Reallocate takes the pixel format from m_pImage, so without that image there is nothing to
    // model a new one on.
    if (m_pImage)
        Reallocate(w, h);
}

CImgBuffer::EError CImgBuffer::CopyFromRefImage()
{
    if (!m_pRefImage)
        return eImgBufNoRefImage;
    if (!m_pImage)
        return eImgBufTooSmall;
    const TmplPoint<long> origin{0, 0};
    if (m_pRefImage->Copy(&m_rect, m_pImage, &origin, nullptr) != pxs::ePxsOk)
        return eImgBufBadArg;
    return eImgBufOk;
}

CImgBuffer::EError CImgBuffer::ComposeWithRefImage(const TmplRect<int>* part)
{
    if (!m_pRefImage)
        return eImgBufNoRefImage;
    if (!m_pImage)
        return eImgBufBadArg;
    TmplRect<int> source(0, 0, m_pImage->GetWidth(), m_pImage->GetHeight());
    if (part) {
        source = source.Intersect(*part);
        if (source.IsEmpty())
            return eImgBufBadArg;
    }
    // The part is given in buffer coordinates and m_rect's corner shifts it into the reference.
    // With m_rect starting at (100, 50), a part starting at (10, 5) is written at (110, 55).
    const TmplPoint<long> at{m_rect.x0 + source.x0, m_rect.y0 + source.y0};
    if (m_pImage->Copy(&source, m_pRefImage, &at, nullptr) != pxs::ePxsOk)
        return eImgBufWriteFailed;
    return eImgBufOk;
}

void CImgBuffer::FillImage(CPixImage* image) const
{
    if (!image)
        return;
    int stride = 0;
    char* data = image->GetRowDataPtr(&stride);
    if (!data)
        return;
    const ImagePrims::Size size{image->GetWidth(), image->GetHeight()};
    // The depth decides which member of m_fill is used: f for single-channel float, c for 8-bit
    // channels. Other formats are left unchanged.
    if (image->GetDepth() == pxs::ePixelDepth32F && image->GetChannelNum() == 1) {
        ImagePrims::set(&m_fill.f, data, stride, size, ImagePrims::Layout{ImagePrims::Depth::F32, 1});
    } else if (image->GetDepth() == pxs::ePixelDepth8) {
        ImagePrims::set(m_fill.c, data, stride, size, ImagePrims::Layout{ImagePrims::Depth::U8, image->GetChannelNum()});
    }
}

void CImgBuffer::Reset()
{
    FillImage(m_pImage);
    FillImage(m_pAuxImage);
}

CImgBuffer::EError CImgBuffer::SetFillValue(unsigned char* channelValues)
{
    if (!m_pImage || !channelValues || m_pImage->GetDepth() != pxs::ePixelDepth8 || m_pImage->GetChannelNum() > 4)
        return eImgBufBadArg;
    // One byte per channel is read from the caller, four at most. Existing pixels do not change
    // until Reset is called.
    std::memcpy(m_fill.c, channelValues, static_cast<std::size_t>(m_pImage->GetChannelNum()));
    return eImgBufOk;
}

void CImgBuffer::SetFillValue(float value) { m_fill.f = value; }

void CImgBuffer::SwapImages()
{
    // Only the pointers trade places, no pixels are copied. Without an auxiliary image the main
    // one becomes null, and Width and Height then return 0.
    std::swap(m_pImage, m_pAuxImage);
    RefreshHeaders();
}

unsigned CImgBuffer::GetBufferSize() const
{
    // This is the capacity in bytes that IsCapableOf compares with; the auxiliary image is not
    // included.
    return static_cast<unsigned>(SImageSupport::GetImageBufferSize(m_pImage, nullptr));
}

int CImgBuffer::Width() const { return m_pImage ? m_pImage->GetWidth() : 0; }

int CImgBuffer::Height() const { return m_pImage ? m_pImage->GetHeight() : 0; }
