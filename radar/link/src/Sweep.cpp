/*
 * Builds a sweep from a trace's header and samples, and subtracts wrapping counters.
 */
#include <RadarLink/Sweep.h>

#include <utility>

namespace GPR {

Sweep::Sweep() = default;

Sweep::Sweep(const std::string& host, int port, const TraceHeader& header, std::vector<uint16_t> samples)
    : samples(std::move(samples)),
      host(host),
      port(port),
      sampleCount(static_cast<int>(this->samples.size())),
      channel(header.channel),
      word0(header.word0),
      header(header)
{
}

Sweep::~Sweep() = default;

// Signed distance across the 16-bit wrap: current 5 and previous 65530 give 11. True steps must
// stay within -32768 to 32767.
int wheelDifference(uint16_t current, uint16_t previous)
{
    return static_cast<int16_t>(static_cast<uint16_t>(current - previous));
}

int32_t timestampDifference(uint32_t current, uint32_t previous)
{
    return static_cast<int32_t>(current - previous);
}

}  // namespace GPR
