#pragma once
// A point of the raster library: x then y. Tile positions are
// TmplPoint<long> (column, row). One type with the vector sources'.

#include <Mercaton/TmplPoint.h>
