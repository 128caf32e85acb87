#pragma once
// Process-wide holders of OGR definitions are never destroyed with the
// library's statics: PROJ's own state, which releasing a definition reads,
// may already be gone by then. shutdownGeoFrame empties them before the
// process ends; left full, they stay reachable until exit.

namespace QRN {
namespace GeoFrame {

template <class T>
T& processWide()
{
  return *new T();
}

}  // namespace GeoFrame
}  // namespace QRN
