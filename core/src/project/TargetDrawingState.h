#pragma once
// The OpenGL state every target and marker drawing runs in: smooth points
// and lines, no depth test or depth writes, alpha blending. Everything is
// restored when it goes. A current context is required.

#include "GLState.h"

namespace CoreRT {

class TargetDrawingState {
public:
    TargetDrawingState() : _saved(GL_ALL_ATTRIB_BITS)
    {
        glEnable(GL_POINT_SMOOTH);
        glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    TargetDrawingState(const TargetDrawingState&) = delete;
    TargetDrawingState& operator=(const TargetDrawingState&) = delete;

private:
    gl::AttribGuard _saved;
};

}  // namespace CoreRT
