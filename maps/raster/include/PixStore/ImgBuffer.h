#pragma once
// CImgBuffer: a working window onto a rectangle of a larger reference image.
// It owns a single-tile buffer image (and optionally an auxiliary one of the
// same shape), loads the rectangle from the reference, lets the caller work
// on it in memory (also through OpenCV headers) and writes it back. Copies
// are deep: each buffer owns its own images. Not locked; one caller at a time.

#include <PixStore/PixStoreExport.h>
#include <PixStore/PxsTypes.h>

#include <opencv2/core/types_c.h>

class CPixImage;

class PIXSTORE_EXPORT CImgBuffer {
public:
    enum EUpdRectAction : int { eUpdNothing = 0, eUpdCopyFromRef = 1, eUpdReset = 2 };
    enum EError : int {
        eImgBufOk = 0,
        eImgBufNoMemory = 1,
        eImgBufTooSmall = 2,
        eImgBufBadArg = 3,
        eImgBufNoRefImage = 5,
        eImgBufWriteFailed = 6
    };

    CImgBuffer(CPixImage* reference, int w, int h, bool withAux);
    CImgBuffer(pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model, int w, int h, bool withAux);
    CImgBuffer(const CImgBuffer& other);
    CImgBuffer& operator=(const CImgBuffer& other);
    virtual ~CImgBuffer();

    void SetRefImage(CPixImage* reference);
    // rect is clipped to the reference (or moved to the origin without one) in place.
    EError SetRect(TmplRect<int>& rect, bool allowReallocation);
    EError CopyFromRefImage();
    // part null: the whole buffer image.
    EError ComposeWithRefImage(const TmplRect<int>* part);
    EError SetFillValue(unsigned char* channelValues);
    void SetFillValue(float value);
    bool IsCapableOf(TmplRect<int>& rect, int* w, int* h);
    void ReallocateBuffer(int w, int h);
    void Reset();
    void SwapImages();
    void SetUpdRectAction(EUpdRectAction action) { m_updAction = action; }
    unsigned GetBufferSize() const;

    CPixImage* GetRefImage() const { return m_pRefImage; }
    CPixImage* GetImage() const { return m_pImage; }
    CPixImage* GetAuxImage() const { return m_pAuxImage; }
    IplImage* GetIplImage() { return &m_iplImage; }
    IplImage* GetIplAuxImage() { return &m_iplAuxImage; }
    int Width() const;
    int Height() const;
    const TmplRect<int>& GetRect() const { return m_rect; }

private:
    void InitCommon();
    bool Reallocate(int w, int h);
    void RefreshHeaders();
    void FillImage(CPixImage* image) const;

    CPixImage* m_pRefImage;
    CPixImage* m_pImage;
    CPixImage* m_pAuxImage;
    EUpdRectAction m_updAction;
    IplImage m_iplImage;
    IplImage m_iplAuxImage;
    union {
        float f;
        unsigned char c[4];
    } m_fill;
    int m_allocWidth;
    int m_allocHeight;
    TmplRect<int> m_rect;
};
