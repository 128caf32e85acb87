#pragma once
// The code of the GeoFrame error that a call throws; 0 when it throws none.

#include <GeoFrame/GeoFrameException.h>

namespace GeoFrameTest {

template <class F>
int errorCodeOf(F&& f)
{
  try {
    f();
  } catch (const QRN::EXCEPTION::GeoFrameException& e) {
    return e.getCode();
  }
  return 0;
}

}  // namespace GeoFrameTest
