// OpenGL entry points and small state helpers shared by the sources.
#pragma once

#include "Framework/OpenGL/GLState.h"
