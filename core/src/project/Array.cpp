/*
 * Builds an Array from its id, name, polarization and frequency, taken as given; New places it
 * under shared ownership.
 */
#include <CoreRT/Array.h>

namespace CoreRT {

Array::Array(int id, const std::string& name, const Polarization& polarization, int frequency)
    : _id(id), _frequency(frequency), _polarization(polarization), _name(name)
{
}

std::shared_ptr<Array> Array::New(int id, const std::string& name, const Polarization& polarization, int frequency)
{
    return std::make_shared<Array>(id, name, polarization, frequency);
}

}  // namespace CoreRT
