/*
 * Builds a style from its member defaults, with the draw style optionally given.
 */
#include "Framework/Objects/VStyle.h"

VStyle::VStyle() = default;

VStyle::VStyle(int drawStyle) : m_drawStyle(drawStyle) {}
