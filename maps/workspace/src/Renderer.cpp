/*
 * Defines the renderer base's destructor and a raster renderer that leaves pictures unchanged.
 */
#include <BurnKit/Renderer.h>

namespace brn {

CRenderer::~CRenderer() = default;

EErrorCode CRasterRenderer::Renderer(CGeoImgBuffer&) { return eNoError; }

}  // namespace brn
