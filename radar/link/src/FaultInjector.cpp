/*
 * Makes a named point throw once: arm stores the name, and the first pass with that name disarms
 * it and throws.
 */
#include <RadarLink/FaultInjector.h>

#include <stdexcept>

namespace GPR {

void FaultInjector::arm(const std::string& point)
{
    std::lock_guard<std::mutex> guard(_lock);
    _point = point;
    _armed = true;
}

void FaultInjector::pass(const char* point)
{
    if (!_armed.load(std::memory_order_acquire))
        return;
    {
        std::lock_guard<std::mutex> guard(_lock);
        // Tested again under the lock, since another thread may have fired it meanwhile.
        if (!_armed || _point != point)
            return;
        _armed = false;
    }
    throw std::runtime_error(std::string("injected fault at ") + point);
}

}  // namespace GPR
