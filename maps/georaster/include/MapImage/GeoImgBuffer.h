#pragma once
// CGeoImgBuffer: the map stack's drawing canvas: a single-tile working
// georeferenced image in one memory block, an OpenCV header viewing its
// pixels (refilled after every change, so GetImage always tells the current
// pointer, size and row stride), an optional auxiliary image of the same
// shape, and optionally a reference image the buffer is a window of.
//
// SetRect fits a map rectangle to whole pixels of the reference grid and
// resizes the working image in place while its block suffices; it
// reallocates only when allowed. The buffer owns its working and auxiliary
// images, never the reference image; it is not copied and holds no lock.

#include <MapImage/GeoPixImage.h>
#include <MapImage/MapImageExport.h>

#include <opencv2/core/types_c.h>

#include <cstdint>
#include <cstring>

namespace mrc {
class CProjection;
}
class CPixCoordTransform;

class MAPIMAGE_EXPORT CGeoImgBuffer {
public:
    enum EError : int {
        eNoError = 0,
        eNoRefImage = 1,
        eAllocFailed = 2,
        eCannotResize = 3,
        eNotSupported = 4,
        eNoAuxImage = 5
    };
    enum EComposeMode : int { eComposeCopy = 0 };
    enum EUpdRectAction : int { eUpdNone = 0, eUpdCopyFromRef = 1, eUpdReset = 2 };
    enum ERectRoundingMode : int { eRoundNearest = 0, eRoundInside = 1, eRoundOutside = 2 };

    // A window of width x height pixels over the reference image, in its
    // pixel format and georeference; fill value its default pixel.
    CGeoImgBuffer(CGeoPixImage* reference, int width, int height, bool withAux);
    // A free buffer of the given format and georeference; fill value 0.
    CGeoImgBuffer(pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model, pxs::ERasterPixType type,
                  int width, int height, const mrc::CProjection& projection, const CPixCoordTransform& transform,
                  bool withAux);
    CGeoImgBuffer(const CGeoImgBuffer&) = delete;
    CGeoImgBuffer& operator=(const CGeoImgBuffer&) = delete;
    virtual ~CGeoImgBuffer();

    CGeoPixImage* GetRefImage() const { return m_refImage; }
    CGeoPixImage* GetGeoImage() const { return m_image; }
    CPixImage* GetAuxPixImage() const { return m_aux; }
    const IplImage* GetImage() const { return &m_header; }
    const IplImage* GetAuxImage() const { return m_aux ? &m_auxHeader : nullptr; }
    int Width() const;
    int Height() const;
    void GetBounds(GeoRect& bounds) const;
    int GetBufferSize() const;

    void SetComposeMode(EComposeMode mode) { m_composeMode = mode; }
    void SetUpdRectAction(EUpdRectAction action) { m_updAction = action; }
    void SetRectRoundingMode(ERectRoundingMode mode) { m_rounding = mode; }
    void SetFillValue(float value) { std::memcpy(m_fill, &value, 4); }
    // One byte a channel, for 8-bit images of up to four channels.
    EError SetFillValue(const unsigned char* bytes);

    void SetRefImage(CGeoPixImage* reference);
    EError ReallocateBuffer(int width, int height);
    EError SetRect(const GeoRect& rect, bool allowRealloc);
    // Fits the rectangle (in place) and tells whether the block holds it.
    bool IsCapableOf(GeoRect& rect, int* width, int* height) const;
    bool SetPosition(double x, double y, int column, int row, bool align);
    void CopyToAuxImage();
    // Fills the working image from the reference image (nearest pixels).
    void CopyFromRefImage();
    // Writes the buffer, or its part inside rect (buffer pixels), into the
    // reference image.
    EError ComposeWithRefImage(EComposeMode mode, const TmplRect<int>* rect);
    // Slides the buffer: pixels leaving the window are composed into the
    // reference image, pixels that stay are kept (needs the aux image).
    EError MoveRect(const GeoRect& rect, bool allowRealloc);
    // Ends the sliding and composes the whole buffer.
    void StopMovement();
    // Fills the working and auxiliary images with the fill value (8-bit
    // and float images; 16-bit ones are left).
    void Reset();
    // Exchanges the pixels of the working and the auxiliary image.
    EError SwapImages();
    // The value of a one-channel float buffer at a map point, bilinear;
    // -3.4028235e38 outside it or next to a -32767 no-data sample.
    float GetPixel32F(const TmplPoint<double>& point) const;

    // Vector drawing in map coordinates of the working image's projection,
    // straight into its pixels (eight-connected lines, whole pixels). A
    // point is (p[i * step], p[i * step + 1]); colours hold a value per
    // channel. Rings need not repeat their first point.
    void DrawPolygon(const double* outer, int outerCount, const double* const* holes, const int* holeCounts,
                     int holeNumber, int step, bool drawVertices, bool fill, int thickness, int vertexSize,
                     const double* vertexColor, const double* lineColor, const double* fillColor);
    // Clipped to the buffer's area first; outlines are open polylines.
    void DrawPolygon(const TmplPoint<double>* outer, int outerCount, const TmplPoint<double>* const* holes,
                     const int* holeCounts, int holeNumber, const double* color, int thickness);
    void DrawPolyline(const double* points, int count, int step, const double* color, int thickness);
    void DrawPoints(const double* points, int count, int step, int size, const double* color);
    void DrawConvexPolygon(const double* points, int count, const double* color, int step, int thickness);
    void DrawTriangle(const double* points, const double* color, int step, int thickness);

protected:
    static bool AlignToPixel(const CGeoPixImage* image, GeoRect& rect);
    void RefillHeaders();

    CGeoPixImage* m_refImage = nullptr;
    CGeoPixImage* m_image = nullptr;
    CPixImage* m_aux = nullptr;
    EComposeMode m_composeMode = eComposeCopy;
    EUpdRectAction m_updAction = eUpdNone;
    ERectRoundingMode m_rounding = eRoundNearest;
    IplImage m_header{};
    IplImage m_auxHeader{};
    unsigned char m_fill[4] = {0, 0, 0, 0};
    bool m_moving = false;
};
