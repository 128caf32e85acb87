/*
 * Answers questions about the channels of a radar configuration: how many a unit has, and their
 * samples, frequencies, element numbers, interleaving and multiplexer wait. Queries come in pairs:
 * one takes the configuration, the other loads the current one from a shared atomic pointer and
 * forwards to the first. A channel is named by unit id and its zero-based place in the list
 * channelsByACU gives, which is fetched anew for each lookup. Missing configurations, units and
 * channels are answered with fallback values that differ between queries.
 */
#include <RadarLink/ChannelHelpers.h>

#include <atomic>
#include <vector>

namespace GPR {

namespace {

// Not owned. The atomic protects only the pointer, so the configuration must stay alive while a
// query that loaded it still runs.
std::atomic<const RadarSetup::RadarConfiguration*> currentConfiguration(nullptr);

const RadarSetup::RadarConfiguration* current() { return currentConfiguration.load(); }

std::vector<RadarSetup::Channel> unitChannels(const RadarSetup::RadarConfiguration& configuration, int acuId)
{
    // Checked before the cast, which would turn -1 into 4294967295, a different unit id.
    if (acuId < 0)
        return std::vector<RadarSetup::Channel>();
    return configuration.channelsByACU(static_cast<uint32_t>(acuId));
}

// The channel at index, or false.
bool channelAt(const RadarSetup::RadarConfiguration* configuration, int acuId, int index,
               RadarSetup::Channel& channel)
{
    // The index must be known to be non-negative before it is cast to size_t below. On false, the
    // caller's channel is left untouched.
    if (!configuration || index < 0)
        return false;
    const std::vector<RadarSetup::Channel> channels = unitChannels(*configuration, acuId);
    if (static_cast<std::size_t>(index) >= channels.size())
        return false;
    channel = channels[static_cast<std::size_t>(index)];
    return true;
}

// Element number plus the elements of the unit's antennas with smaller ids.
int elementNumber(const RadarSetup::RadarConfiguration& configuration, int acuId,
                  const RadarSetup::Channel::Sequence& sequence, bool transmitters)
{
    // The sequence is an antenna id and an element number within that antenna. If antennas 1 and 3
    // of the unit have 2 and 4 transmitters, element 1 of antenna 3 becomes 1 + 2 = 3.
    int number = static_cast<int>(sequence.second);
    const RadarSetup::RadarConfiguration::AntennaMap& antennas = configuration.antennas();
    // Stopping at the first id not below the channel's antenna relies on the map's ascending key
    // order.
    for (auto it = antennas.begin(); it != antennas.end() && it->first < sequence.first; ++it) {
        // Antennas of other units, and ids below 1, do not shift the numbering.
        if (it->first < 1 || static_cast<int64_t>(it->second.acuID()) != acuId)
            continue;
        number += static_cast<int>(transmitters ? it->second.txs().size() : it->second.rxs().size());
    }
    return number;
}

unsigned int elementFrequency(const RadarSetup::RadarConfiguration& configuration,
                              const RadarSetup::Channel::Sequence& sequence, bool transmitter)
{
    const RadarSetup::Antenna antenna = configuration.antenna(sequence.first);
    const std::vector<RadarSetup::RTX> elements = transmitter ? antenna.txs() : antenna.rxs();
    // Element numbers start at 1, so 0 must be refused before the subtraction below.
    if (sequence.second < 1 || sequence.second > elements.size())
        return 0;
    return elements[sequence.second - 1].frequency();
}

}  // namespace

void setCurrentConfiguration(const RadarSetup::RadarConfiguration* configuration)
{
    currentConfiguration.store(configuration);
}

void releaseCurrentConfiguration(const RadarSetup::RadarConfiguration* configuration)
{
    // Clears the pointer only if it still holds this configuration, so a late release cannot
    // remove a newer one set meanwhile.
    currentConfiguration.compare_exchange_strong(configuration, nullptr);
}

int maxSamples(const RadarSetup::RadarConfiguration* configuration)
{
    return configuration ? configuration->maxSamples() : 0;
}

int currentMaxSamples()
{
    return maxSamples(current());
}

int channelCount(const RadarSetup::RadarConfiguration* configuration, int acuId)
{
    return configuration ? static_cast<int>(unitChannels(*configuration, acuId).size()) : 0;
}

int channelCount(int acuId)
{
    return channelCount(current(), acuId);
}

int channelSamples(const RadarSetup::RadarConfiguration* configuration, int acuId, int index)
{
    RadarSetup::Channel channel;
    return channelAt(configuration, acuId, index, channel) ? channel.samples() : 0;
}

int channelSamples(int acuId, int index)
{
    return channelSamples(current(), acuId, index);
}

unsigned int channelFrequency(const RadarSetup::RadarConfiguration* configuration, int acuId, int index)
{
    RadarSetup::Channel channel;
    if (!channelAt(configuration, acuId, index, channel))
        return 0;
    const unsigned int tx = elementFrequency(*configuration, channel.txSeq(), true);
    const unsigned int rx = elementFrequency(*configuration, channel.rxSeq(), false);
    // The higher of the two; an end whose element was not found counts as 0 and leaves the other
    // to decide.
    return tx > rx ? tx : rx;
}

unsigned int channelFrequency(int acuId, int index)
{
    return channelFrequency(current(), acuId, index);
}

int transmitterNumber(const RadarSetup::RadarConfiguration* configuration, int acuId, int index)
{
    RadarSetup::Channel channel;
    // -1 means the configuration has no such channel, 0 that there is no configuration.
    if (!channelAt(configuration, acuId, index, channel))
        return configuration ? -1 : 0;
    return elementNumber(*configuration, acuId, channel.txSeq(), true);
}

int transmitterNumber(int acuId, int index)
{
    return transmitterNumber(current(), acuId, index);
}

int receiverNumber(const RadarSetup::RadarConfiguration* configuration, int acuId, int index)
{
    RadarSetup::Channel channel;
    if (!channelAt(configuration, acuId, index, channel))
        return configuration ? -1 : 0;
    return elementNumber(*configuration, acuId, channel.rxSeq(), false);
}

int receiverNumber(int acuId, int index)
{
    return receiverNumber(current(), acuId, index);
}

uint16_t multiplexerWait(const RadarSetup::RadarConfiguration* configuration, int acuId)
{
    if (!configuration || acuId < 0)
        return 0;
    const auto unit = configuration->acus().find(static_cast<uint32_t>(acuId));
    if (unit == configuration->acus().end())
        return 0;
    unsigned int transmitters = 0;
    for (const RadarSetup::Antenna& antenna : configuration->antennasByACU(static_cast<uint32_t>(acuId)))
        transmitters += static_cast<unsigned int>(antenna.txs().size());
    // Integer division: 7 transmitters give one wait, 8 give two, 16 give three.
    return static_cast<uint16_t>((transmitters / 8 + 1) * unit->second.shortUDWait());
}

uint16_t multiplexerWait(int acuId)
{
    return multiplexerWait(current(), acuId);
}

int masterInterleavingCount(const RadarSetup::RadarConfiguration* configuration, int acuId)
{
    if (!configuration)
        return 0;
    int count = 0;
    for (const RadarSetup::Channel& channel : unitChannels(*configuration, acuId))
        if (channel.master_interleaving())
            ++count;
    return count;
}

int masterInterleavingCount(int acuId)
{
    return masterInterleavingCount(current(), acuId);
}

bool isMonostatic(const RadarSetup::RadarConfiguration* configuration, int acuId, int index)
{
    RadarSetup::Channel channel;
    // False also for a channel that does not exist, so false alone does not mean bistatic.
    return channelAt(configuration, acuId, index, channel) && !channel.isBistatic();
}

bool isMonostatic(int acuId, int index)
{
    return isMonostatic(current(), acuId, index);
}

bool nextIsSlaveInterleaving(const RadarSetup::RadarConfiguration* configuration, int acuId, int index)
{
    // Without these checks -1 would ask about channel 0, and INT32_MAX + 1 would overflow. After
    // the last channel the lookup fails and the answer is false.
    if (index < 0 || index == INT32_MAX)
        return false;
    RadarSetup::Channel channel;
    return channelAt(configuration, acuId, index + 1, channel) && channel.slave_interleaving();
}

bool nextIsSlaveInterleaving(int acuId, int index)
{
    return nextIsSlaveInterleaving(current(), acuId, index);
}

}  // namespace GPR
