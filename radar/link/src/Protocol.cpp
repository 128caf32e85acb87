#include <RadarLink/Protocol.h>

namespace GPR {

Protocol::~Protocol() = default;

std::string Protocol::commandName(unsigned int id) const
{
    auto it = _commandNames.find(id);
    return it == _commandNames.end() ? std::string("Unknown") : it->second;
}

}  // namespace GPR
