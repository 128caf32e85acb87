#include <CoreRT/MarkerManager.h>

namespace CoreRT {

std::list<Marker> MarkerManager::_markerList;
MarkerManager::Color MarkerManager::_mkrColor{255, 160, 0};

MarkerManager::MarkerManager(Project* project) : _project(project) { _mkrColor = Color{255, 160, 0}; }

MarkerManager::~MarkerManager() = default;

bool MarkerManager::collectMarker(int, const glm::dvec3&, Scan*) { return false; }

bool MarkerManager::checkEqualMarkers(const Marker&, const Marker&, Scan*) { return false; }

void MarkerManager::draw(OpenGL::Renderer*, int, Scan*) {}

}  // namespace CoreRT
