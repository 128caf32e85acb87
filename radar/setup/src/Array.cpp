/*
 * Keeps copies of an array's channels sorted by ascending y, so that the first and last are its
 * outermost ones.
 */
#include <RadarSetup/Array.h>

namespace RadarSetup {

Array::Array(int32_t id) : _id(id) {}

void Array::addChannel(const Channel& channel)
{
    const double y = channel.yPos();
    auto it = _channels.begin();
    // Stops at the first larger y, so equal values keep their order of arrival: 0.1 added to 0.1
    // and 0.3 goes second.
    while (it != _channels.end() && !(static_cast<double>(it->yPos()) > y))
        ++it;
    _channels.insert(it, channel);
}

std::vector<int32_t> Array::channelsID() const
{
    std::vector<int32_t> ids;
    ids.reserve(_channels.size());
    for (const Channel& channel : _channels)
        ids.push_back(channel.id());
    return ids;
}

}  // namespace RadarSetup
