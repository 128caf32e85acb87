#include <PixStore/ImageSupport.h>

#include <PixStore/PixImage.h>
#include <PixStore/SingleTileBufferMgr.h>

#include <opencv2/core/types_c.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

CSingleTileBufferMgr* supportImageMgr(const CPixImage* image)
{
    return image ? dynamic_cast<CSingleTileBufferMgr*>(image->GetTileMgr()) : nullptr;
}

}  // namespace

char* GetBuffer(int size)
{
    if (size <= 0)
        return nullptr;
    return new (std::nothrow) char[static_cast<std::size_t>(size)]();
}

void ReleaseBuffer(char* buffer) { delete[] buffer; }

char* SImageSupport::GetBuffer(int size) { return ::GetBuffer(size); }

void SImageSupport::ReleaseBuffer(char* buffer) { ::ReleaseBuffer(buffer); }

bool SImageSupport::AreCompatibleImages(const IplImage* a, const IplImage* b)
{
    return a && b && a->depth == b->depth && a->nChannels == b->nChannels &&
           std::memcmp(a->channelSeq, b->channelSeq, sizeof a->channelSeq) == 0;
}

bool SImageSupport::CalcBufferSize(int w, int h, pxs::EPixelChannelDepth depth, int channels, int* size, int* stride)
{
    const long long row = (static_cast<long long>(std::max(w, 0)) * static_cast<int>(depth) * std::max(channels, 0) + 3) / 4 * 4;
    const long long bytes = row * std::max(h, 0);
    // A layout beyond what an int counts is reported as -1, which nothing can hold.
    if (stride)
        *stride = row > INT_MAX ? -1 : static_cast<int>(row);
    if (size)
        *size = bytes > INT_MAX ? -1 : static_cast<int>(bytes);
    return true;
}

bool SImageSupport::CalcBufferSize(const CPixImage* like, int w, int h, int* size, int* stride)
{
    if (!like)
        return CalcBufferSize(w, h, pxs::ePixelDepth8, 0, size, stride);
    return CalcBufferSize(w, h, like->GetDepth(), like->GetChannelNum(), size, stride);
}

CPixImage* SImageSupport::CreateSupportImage(int w, int h, pxs::EPixelChannelDepth depth, int channels,
                                             pxs::EColorModel model, int* bufferSize)
{
    int size = 0;
    CalcBufferSize(w, h, depth, channels, &size, nullptr);
    if (w <= 0 || h <= 0 || size <= 0)
        return nullptr;
    char* buffer = GetBuffer(size);
    if (!buffer)
        return nullptr;
    auto* image = new (std::nothrow) CPixImage(TmplRect<int>(0, 0, w, h), depth, channels, model, buffer, size);
    if (!image || !image->IsSingleTile()) {
        delete image;
        ReleaseBuffer(buffer);
        return nullptr;
    }
    if (bufferSize)
        *bufferSize = size;
    return image;
}

CPixImage* SImageSupport::CreateSupportImage(const CPixImage* like, int w, int h, int* bufferSize)
{
    if (!like)
        return nullptr;
    CPixImage* image =
        CreateSupportImage(w, h, like->GetDepth(), like->GetChannelNum(), like->GetColorModel(), bufferSize);
    return image;
}

CPixImage* SImageSupport::CreateSupportImage(const CPixImage* like, int border, int* bufferSize)
{
    if (!like)
        return nullptr;
    return CreateSupportImage(like, like->GetTileWidth() + 2 * border, like->GetTileHeight() + 2 * border, bufferSize);
}

CPixImage* SImageSupport::CreateSupportImage(int w, int h, pxs::EPixelType type, int* bufferSize)
{
    switch (type) {
    case pxs::ePixelGrey8:
        return CreateSupportImage(w, h, pxs::ePixelDepth8, 1, pxs::eColorGrey, bufferSize);
    case pxs::ePixelGrey32F:
        return CreateSupportImage(w, h, pxs::ePixelDepth32F, 1, pxs::eColorGrey, bufferSize);
    case pxs::ePixelRGB8:
        return CreateSupportImage(w, h, pxs::ePixelDepth8, 3, pxs::eColorRGB, bufferSize);
    case pxs::ePixelRGBA8:
        return CreateSupportImage(w, h, pxs::ePixelDepth8, 4, pxs::eColorRGBA, bufferSize);
    }
    return nullptr;
}

void SImageSupport::DestroySupportImage(CPixImage* image)
{
    if (!image)
        return;
    char* buffer = image->GetRowDataPtr(nullptr);
    delete image;
    ReleaseBuffer(buffer);
}

CPixImage* SImageSupport::CloneSupportImage(const CPixImage* image)
{
    if (!image)
        return nullptr;
    CPixImage* clone = CreateSupportImage(image, image->GetWidth(), image->GetHeight(), nullptr);
    if (!clone)
        return nullptr;
    clone->SetDefaultPixel(image->GetDefaultPixel());
    if (ImageCopy(image, nullptr, clone, nullptr, nullptr, nullptr, nullptr) != pxs::ePxsOk) {
        DestroySupportImage(clone);
        return nullptr;
    }
    return clone;
}

pxs::EPxsError SImageSupport::ResizeSupportImage(CPixImage* image, int w, int h, int* stride)
{
    CSingleTileBufferMgr* mgr = supportImageMgr(image);
    if (!mgr)
        return pxs::ePxsNotApplicable;
    int needed = 0;
    int newStride = 0;
    CalcBufferSize(image, w, h, &needed, &newStride);
    if (stride)
        *stride = newStride;
    if (w < 0 || h < 0 || needed < 0 || newStride < 0 || needed > mgr->GetTileBytes())
        return pxs::ePxsBadParameter;
    image->SetImageRect(TmplRect<int>(0, 0, w, h));
    mgr->Reshape(w, h, newStride);
    return pxs::ePxsOk;
}

pxs::EPxsError SImageSupport::TypeChangeSupportImage(CPixImage* image, const CPixImage* like, int* w, int* h)
{
    CSingleTileBufferMgr* mgr = supportImageMgr(image);
    if (!mgr)
        return pxs::ePxsNotApplicable;
    if (!like)
        return pxs::ePxsBadParameter;
    int width = image->GetWidth();
    int height = image->GetHeight();
    if (!image->IsSameType(like)) {
        // The rows keep their stride: as many pixels of the new kind as a
        // row holds, as many rows as the buffer holds.
        const int bpp = like->GetPixelByteSize();
        const int stride = mgr->GetRowStride();
        if (bpp <= 0 || stride <= 0)
            return pxs::ePxsBadParameter;
        width = std::min(like->GetWidth(), stride / bpp);
        height = std::min(like->GetHeight(), mgr->GetTileBytes() / stride);
        if (width <= 0 || height <= 0)
            return pxs::ePxsBadParameter;
        image->SetImageRect(TmplRect<int>(0, 0, width, height));
        image->SetPixelType(like->GetDepth(), like->GetChannelNum(), like->GetColorModel());
        image->SetDefaultPixel(like->GetDefaultPixel());
        mgr->Reshape(width, height, stride);
    }
    if (w)
        *w = width;
    if (h)
        *h = height;
    return pxs::ePxsOk;
}

bool SImageSupport::GetImageBufferSize(const CPixImage* image, int* size, int* stride)
{
    const CSingleTileBufferMgr* mgr = supportImageMgr(image);
    if (!mgr)
        return false;
    if (size)
        *size = mgr->GetTileBytes();
    if (stride)
        *stride = mgr->GetRowStride();
    return true;
}

int SImageSupport::GetImageBufferSize(const CPixImage* image, int* stride)
{
    int size = 0;
    return GetImageBufferSize(image, &size, stride) ? size : 0;
}

char* SImageSupport::GetImageBufferPtr(const CPixImage* image) { return image ? image->GetRowDataPtr(nullptr) : nullptr; }

int SImageSupport::GetImageWidthBytes(const CPixImage* image)
{
    const CSingleTileBufferMgr* mgr = supportImageMgr(image);
    return mgr ? mgr->GetRowStride() : 0;
}

void SImageSupport::PixImageToIplImage(const CPixImage* image, IplImage* header)
{
    if (!header)
        return;
    std::memset(header, 0, sizeof *header);
    // OpenCV checks the header's size against its own structure.
    header->nSize = sizeof(IplImage);
    if (!image)
        return;
    header->nChannels = image->GetChannelNum();
    switch (image->GetDepth()) {
    case pxs::ePixelDepth16:
        header->depth = IPL_DEPTH_16S;
        break;
    case pxs::ePixelDepth32F:
        header->depth = IPL_DEPTH_32F;
        break;
    default:
        header->depth = IPL_DEPTH_8U;
        break;
    }
    const char* model = image->GetColorModel() == pxs::eColorRGBA  ? "RGBA"
                        : image->GetColorModel() == pxs::eColorRGB ? "RGB"
                                                                   : "GRAY";
    std::memcpy(header->colorModel, model, std::strlen(model));
    std::memcpy(header->channelSeq, model, std::strlen(model));
    header->dataOrder = IPL_DATA_ORDER_PIXEL;
    header->origin = IPL_ORIGIN_TL;
    header->align = IPL_ALIGN_4BYTES;
    header->width = image->GetWidth();
    header->height = image->GetHeight();
    int stride = 0;
    char* data = image->GetRowDataPtr(&stride);
    if (data) {
        header->widthStep = stride;
        header->imageSize = stride * header->height;
        header->imageData = data;
        header->imageDataOrigin = data;
    }
}
