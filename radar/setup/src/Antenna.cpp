/*
 * Keeps an antenna's TX and RX elements in two maps keyed by element id, with one set of helpers
 * serving both groups, so that listing, replacing and looking up work alike for each.
 */
#include <RadarSetup/Antenna.h>

namespace RadarSetup {

namespace {

// Map order makes the list ascend by id, whatever order the elements were set in.
std::vector<RTX> values(const std::map<uint32_t, RTX>& elements)
{
    std::vector<RTX> out;
    out.reserve(elements.size());
    for (const auto& entry : elements)
        out.push_back(entry.second);
    return out;
}

// Replaces the whole group. Of two elements with the same id the later one wins; an id of -1 lands
// under key 4294967295 and so comes last.
void fill(std::map<uint32_t, RTX>& elements, const std::vector<RTX>& from)
{
    elements.clear();
    for (const RTX& element : from)
        elements[static_cast<uint32_t>(element.id())] = element;
}

RTX find(const std::map<uint32_t, RTX>& elements, uint32_t id)
{
    auto it = elements.find(id);
    return it == elements.end() ? RTX(-1) : it->second;
}

}  // namespace

Antenna::Antenna(uint32_t id) : _id(id) {}

void Antenna::setPosition(float x, float y, float z)
{
    _x = x;
    _y = y;
    _z = z;
}

std::vector<RTX> Antenna::txs() const { return values(_txs); }
std::vector<RTX> Antenna::rxs() const { return values(_rxs); }
void Antenna::setTXs(const std::vector<RTX>& elements) { fill(_txs, elements); }
void Antenna::setRXs(const std::vector<RTX>& elements) { fill(_rxs, elements); }
RTX Antenna::tx(uint32_t id) const { return find(_txs, id); }
RTX Antenna::rx(uint32_t id) const { return find(_rxs, id); }

void Antenna::setSize(float width, float height)
{
    _width = width;
    _height = height;
}

}  // namespace RadarSetup
