/*
 * Constructs sweeps: the default one keeps the header's initial values, the other is valid even
 * when its samples are empty.
 */
#include <DataManager/Sweep.h>

#include <utility>

namespace DataManager {

Sweep::Sweep() = default;

Sweep::Sweep(int idChannel, int code, int timestamp, int wheelStepCounter, std::vector<int16_t> samples)
    : _valid(true),
      _idChannel(idChannel),
      _code(code),
      _timestamp(timestamp),
      _wheelStepCounter(wheelStepCounter),
      _samples(std::move(samples))
{
}

}  // namespace DataManager
