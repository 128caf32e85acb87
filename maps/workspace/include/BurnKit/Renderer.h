#pragma once
// brn::CRenderer: turns a layer's data into its picture of the view.
// brn::CRasterRenderer: the raster layer's own copy already is the picture,
// so it draws nothing.

#include <BurnKit/BurnKitExport.h>
#include <BurnKit/ErrorCode.h>

class CGeoImgBuffer;

namespace brn {

class BURNKIT_EXPORT CRenderer {
public:
    virtual ~CRenderer();
    virtual void InitCommon() {}
    virtual EErrorCode Renderer(CGeoImgBuffer& picture) = 0;
    // Extra pixels the renderer needs on each side of the view.
    virtual int GetMargin() { return 0; }
};

class BURNKIT_EXPORT CRasterRenderer : public CRenderer {
public:
    EErrorCode Renderer(CGeoImgBuffer& picture) override;
};

}  // namespace brn
