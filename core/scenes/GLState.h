#pragma once
// OpenGL entry points and state guards of the display's drawing code.

#include "Framework/OpenGL/GLState.h"

namespace CoreRT {
namespace gl = OpenGL::gl;
}  // namespace CoreRT
