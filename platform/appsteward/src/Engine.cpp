/*
 * Ties the engine's parts to one shared library and runs the calls that need several of them in
 * order.
 */
#include "Engine.h"

namespace AppSteward {

Engine::Engine(bool acquisition)
    : _library(acquisition),
      _control(_library, this),
      _pages(_library),
      _slices(_library),
      _positions(_library),
      _alarms(_library),
      _manager(new AssistedTrajectoryManager(this))
{
    // Products of one swath never stand beside another swath.
    _library.setChangeListener([this] {
        _slices.forgetSwath();
        _alarms.forgetSwath();
    });
}

// The listener uses members that are destroyed before the library, so it is taken off first.
Engine::~Engine() { _library.setChangeListener(nullptr); }

void Engine::pumpPositions()
{
    _library.applyQueued();
    _positions.pumpPositions();
}

bool Engine::beginSwath(bool pull)
{
    // The placement is settled before the swath starts, as the start needs it; the positions are
    // told only once it succeeded.
    const Placement placement = _positions.newPlacement(*_manager);
    if (!_control.beginSwath(pull, _positions.positionDirectionBackward(), placement)) return false;
    _positions.swathBegun();
    return true;
}

}  // namespace AppSteward
