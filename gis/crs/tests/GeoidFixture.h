#pragma once
// The geoid test program's library set-up: generated grids and tables in a
// temporary data folder, initialised once per process (GeoidModelTest.cpp).

namespace GeoFrameTest {

void initGeoidLibrary();

}  // namespace GeoFrameTest
