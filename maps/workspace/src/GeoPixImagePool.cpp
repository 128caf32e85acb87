/*
 * Creates georeferenced image buffers for layers to draw into and deletes them when they are given
 * back. Each request allocates a new buffer; nothing is kept for reuse between calls.
 */
#include <BurnKit/GeoPixImagePool.h>

#include <MapImage/GeoImgBuffer.h>
#include <Mercaton/Projection.h>
#include <PixStore/PixCoordTransform.h>

#include <new>

namespace brn {

CGeoPixImagePool::~CGeoPixImagePool() = default;

CGeoImgBuffer* CGeoPixImagePool::GetGeoPixImage(int width, int height, const CGeoPixImage* model)
{
    // The model lends only its format, projection and transform; its pixels are not copied.
    if (!model)
        return nullptr;
    return GetGeoPixImage(width, height, model->GetDepth(), model->GetChannelCount(), model->GetColorModel(),
                          model->GetRasterType(), model->GetProjection(), model->GetTransform());
}

CGeoImgBuffer* CGeoPixImagePool::GetGeoPixImage(int width, int height, pxs::EPixelChannelDepth depth, int channels,
                                                pxs::EColorModel model, pxs::ERasterPixType type,
                                                const mrc::CProjection* projection,
                                                const CPixCoordTransform* transform)
{
    if (!projection || !transform || width <= 0 || height <= 0)
        return nullptr;
    CGeoImgBuffer* buffer = new (std::nothrow)
        CGeoImgBuffer(depth, channels, model, type, width, height, *projection, *transform, false);
    // A buffer that lacks its image or pixel memory is deleted here, so null stands for refused
    // arguments and failed allocation alike.
    if (buffer && (!buffer->GetGeoImage() || !buffer->GetImage()->imageData)) {
        delete buffer;
        return nullptr;
    }
    return buffer;
}

// Ends the caller's ownership; a null buffer is accepted, as deleting null does nothing.
void CGeoPixImagePool::RestoreGeoPixImage(CGeoImgBuffer* buffer) { delete buffer; }

}  // namespace brn
