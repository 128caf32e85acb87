#pragma once
// The B-scan renderer: one channel's page of samples (P samples of depth x
// Q sweeps along the track) as one RGBA texture on the unit square, the
// first sweep at x = 0 and the shallowest sample at y = 1. The scene sets the
// model matrix that stretches the square over the data's extent.
//
// Texture: every subsampling-th sample and sweep, coloured through the
// palette (index = (a - minimum) / r * 255, truncated), in a texture of
// W x H texels, the smallest powers of two not below Q / c and P / c. The
// texture-coordinate extents (Q / c) / W and (P / c) / H cut off the part
// the data does not cover. A page whose texture would exceed the OpenGL
// maximum texture size is thinned further along that axis only, so it
// still shows whole (a 100,000-sweep page becomes at most 16384 columns on
// a 16384 limit) instead of failing to upload.
//
// The pixel buffer is rebuilt by every update, palette or contrast change
// (the colour table of the 65536 sample values only when palette or
// contrast changed; a page announced as moved on by whole columns keeps the
// columns it still shows and colours only the new ones) and uploaded by the
// next draw when it changed; the texture is made by the
// first draw after data came and remade only when its size changes. The
// renderer owns buffer and texture: not copyable.
//
// A page that only moved on is not uploaded whole: the texture's columns
// are a ring, buffer column m in texture column (ringOffset() + m) mod W,
// and only the new columns (with the empty one after them and a copy of the
// first one before the start, the neighbours linear filtering reads at the
// edges) are written. Any other change, or a page leaving fewer than two
// texture columns unused, uploads the buffer whole at offset 0.

#include <CoreRT/Scan.h>
#include <CoreRT/Texture2D.h>
#include <CoreRT/CoreExport.h>

#include <memory>
#include <vector>

namespace CoreRT {

class CORE_EXPORT BScanGL : public Scan {
protected:
    void updateData() override;

public:
    ~BScanGL() override;
    // The unit square with the texture; nothing without data or texture.
    void draw(OpenGL::Renderer* renderer) override;
    // Forgets the data; a texture that exists is cleared (all texels zero,
    // extents 1) and the buffer zeroed.
    void clear() override;

    BScanGL();
    BScanGL(const BScanGL&) = delete;
    BScanGL& operator=(const BScanGL&) = delete;

    // The next update's page is the last one moved on by `sweeps` sweeps
    // along the track (same size, same samples, the columns kept unchanged
    // in the grid); 0 or less, or any other change, colours it whole.
    void setPageShift(int sweeps) { _pageShift = sweeps; }

    // Takes effect at the next update (values below 1 count as 1).
    void setSubsampling(int factor) { _subsampling = factor; }
    int subsampling() const { return _subsampling; }

    // The part of the texture in use, in texels (extent x texture size,
    // truncated); 0 before the first draw with data made the texture.
    int width() const;
    int height() const;
    // A new array (delete[] by the caller) of w x h RGBA pixels: the top h
    // rows of the picture, columns 0..w - 1, in the buffer's bottom-up row
    // order. w <= 0 means width(), h <= 0 height(); sizes are cut to the
    // buffer. Null when nothing is left.
    unsigned char* rgbData(int w, int h) const;

    // The pixel buffer: textureWidth() x textureHeight() RGBA texels, row 0
    // the lowest.
    const std::vector<unsigned char>& pixels() const { return _buffer; }
    int textureWidth() const { return _width; }
    int textureHeight() const { return _height; }
    // The texture (null before the first draw with data).
    const OpenGL::Texture2D* texture() const { return _texture.get(); }
    // The steps of the last update along the sweeps and the samples: the
    // subsampling, or more where the texture limit asked for it.
    int columnStep() const { return _columnStep; }
    // The texture column of the buffer's first (0 after a whole upload).
    int ringOffset() const { return _ringOffset; }
    int rowStep() const { return _rowStep; }

    // The OpenGL maximum texture size the renderer plans with: read from
    // the current context when there is one, else the last value read
    // (16384 before any).
    static int maxTextureSize();

protected:
    // Makes the colour table again when palette or contrast changed since
    // it was made; true when it did.
    bool refreshColourTable();
    void createTexture();
    void refreshTexture();
    // Writes buffer columns [first, first + count) to their ring places.
    void uploadRingColumns(int first, int count, int target);

private:
    std::vector<unsigned char> _buffer;
    int _width = 0;
    int _height = 0;
    bool _changed = false;
    int _subsampling = 1;
    std::unique_ptr<OpenGL::Texture2D> _texture;
    // The columns and rows the last update covered (Q / step and P / step,
    // integer quotients) and the steps it took along each axis.
    int _usedColumns = 0;
    int _usedRows = 0;
    int _columnStep = 1;
    int _rowStep = 1;
    // The colour of every sample value, the palette index behind it, and
    // what they were made for.
    std::vector<uint32_t> _table;
    std::vector<int> _tableIndex;
    std::vector<uint32_t> _tablePalette;
    double _tableMinimum = 0.0;
    double _tableMaximum = 0.0;
    // The page shift announced for the next update, and the layout of the
    // last update's page.
    int _pageShift = 0;
    int _builtRows = -1;
    int _builtColumns = -1;
    int _builtColumnStep = 0;
    int _builtRowStep = 0;
    // The texture's ring: the offset of buffer column 0, the columns the
    // page moved on by since the last upload, and whether the next one has
    // to be whole.
    int _ringOffset = 0;
    int _ringMoved = 0;
    bool _wholeUpload = true;
};

}  // namespace CoreRT
