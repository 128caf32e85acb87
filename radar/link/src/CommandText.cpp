/*
 * Writes numbers and bytes as the text of device commands, reads fields back out of answers, and
 * derives values the commands carry, such as frequencies, delays and channel numbers. The
 * functions keep no state, so they can be called in any order. Unit and channel lookups take a
 * null configuration or a negative id and give back a default unit or an empty list. Functions
 * with output parameters write them on success alone.
 */
#include "CommandText.h"

#include <RadarLink/ChannelHelpers.h>

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

namespace GPR {
namespace Text {

const char* const kCrLf = "\r\n";

std::string fixed4(double value)
{
    std::ostringstream out;
    // A process locale with a decimal comma would otherwise turn 2.5 into "2,5000" instead of
    // "2.5000".
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.precision(4);
    out << (std::isfinite(value) ? value : 0.0);
    return out.str();
}

std::string general(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::string hex(unsigned int value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::hex << value;
    return out.str();
}

std::vector<char> bytes(const std::string& text) { return std::vector<char>(text.begin(), text.end()); }

std::vector<char> prefixed(const char* prefix, const std::vector<char>& payload)
{
    std::vector<char> out(prefix, prefix + std::char_traits<char>::length(prefix));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

RadarSetup::ACU unitOf(const RadarSetup::RadarConfiguration* configuration, int acuId)
{
    // The sign is tested before the cast, since -1 would become the key 4294967295.
    if (!configuration || acuId < 0)
        return RadarSetup::ACU(-1);
    const auto it = configuration->acus().find(static_cast<uint32_t>(acuId));
    return it == configuration->acus().end() ? RadarSetup::ACU(-1) : it->second;
}

std::vector<RadarSetup::Channel> channelsOf(const RadarSetup::RadarConfiguration* configuration, int acuId)
{
    if (!configuration || acuId < 0)
        return std::vector<RadarSetup::Channel>();
    return configuration->channelsByACU(static_cast<uint32_t>(acuId));
}

double transmitterFrequency(const RadarSetup::ACU& unit, const RadarSetup::Channel& channel)
{
    const float prf = unit.prf() * 1000.f;
    const float adf = unit.adf() * 1000.f;
    // With prf 100, adf 512, 512 samples and range 100, one step is 1000 Hz, the delay 1000 x 100
    // x 1e-9 = 0.0001, and the result 100000 / 0.9999, about 100010 Hz.
    const float perSample = adf / static_cast<float>(channel.samples());
    const double delay = perSample * static_cast<float>(channel.range()) * 1e-9;
    return prf / (1.0 - delay);
}

int stopCode(int maxSamples, bool codes16k32k)
{
    switch (maxSamples) {
    case 128: return 4;
    case 256: return 3;
    case 384: return 2;
    case 1024: return 5;
    case 2048: return 6;
    case 4096: return 7;
    case 8192: return 8;
    case 16384: return codes16k32k ? 9 : 1;
    case 32768: return codes16k32k ? 10 : 1;
    default: return 1;
    }
}

bool stopRecordStatus(const std::vector<char>& answer, uint8_t& status, uint16_t& battery)
{
    if (answer.size() < 10)
        return false;
    status = static_cast<uint8_t>(answer[7]);
    // Each byte passes through uint8_t first: a char of 0x80 or more may be negative, and its sign
    // bits would fill the high byte. Bytes 0x34 0x12 give 0x1234.
    battery = static_cast<uint16_t>(static_cast<uint8_t>(answer[8]) | (static_cast<uint8_t>(answer[9]) << 8));
    return true;
}

uint16_t muxDelay(int samples, float adf)
{
    const float value = static_cast<float>(samples) / adf * 100.f;
    // Tested before the cast, because converting an out-of-range float to an integer is undefined.
    // An adf of 0 ends here with 0; 100 samples at adf 64 give 156.25, cut to 156.
    if (!std::isfinite(value) || value < 0.f)
        return 0;
    // A delay beyond the field's range is held at its longest.
    return value >= 65535.f ? 65535 : static_cast<uint16_t>(value);
}

std::string sequencePairs(const RadarSetup::RadarConfiguration* configuration, int acuId,
                          const std::vector<RadarSetup::Channel>& channels, bool interleaving)
{
    std::string text;
    // The position k is both the index into channels and the channel index given to the helpers,
    // so the list must be in the configuration's order for this unit.
    for (std::size_t k = 0; k < channels.size(); ++k) {
        const int index = static_cast<int>(k);
        const int rx = receiverNumber(configuration, acuId, index);
        const int tx = transmitterNumber(configuration, acuId, index);
        if (rx < 0 || tx < 0)
            break;
        text += " " + std::to_string(rx) + " " + std::to_string(tx);
        if (interleaving && channels[k].master_interleaving() && !nextIsSlaveInterleaving(configuration, acuId, index))
            text += " 0 0";
    }
    return text;
}

bool remoteControlOn(const RadarSetup::RadarConfiguration* configuration, int acuId)
{
    return configuration && configuration->hasRemoteControl() && configuration->remoteControl().id() == acuId;
}

int phaseChannelNumber(const std::vector<RadarSetup::Channel>& channels, int channelId, bool interleaving)
{
    int n = 0;
    for (const RadarSetup::Channel& channel : channels) {
        // Counting comes before the id test, so a slave gets the number of the master ahead of it.
        // With interleaving and the ids 5 (master), 6 (slave), 7 (master), id 6 gives 1 and id 7
        // gives 2.
        if (!interleaving || channel.master_interleaving())
            ++n;
        if (channel.id() == channelId)
            break;
    }
    return n;
}

bool validSerialPort(int baud, int parity, int stopBits)
{
    const bool baudOk = baud == 4800 || baud == 9600 || baud == 19200 || baud == 38400 || baud == 57600;
    return baudOk && parity >= 0 && parity <= 2 && (stopBits == 1 || stopBits == 2);
}

bool startsWith(const std::vector<char>& bytes, const char* text)
{
    const std::size_t length = std::char_traits<char>::length(text);
    return bytes.size() >= length && std::equal(text, text + length, bytes.begin());
}

bool hexDigit(char c, unsigned int& value)
{
    if (c >= '0' && c <= '9')
        value = static_cast<unsigned int>(c - '0');
    else if (c >= 'a' && c <= 'f')
        value = static_cast<unsigned int>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
        value = static_cast<unsigned int>(c - 'A' + 10);
    else
        return false;
    return true;
}

bool utcSeconds(int year, int month, int day, int hour, int minute, int second, int64_t& seconds)
{
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 60)
        return false;
    // Days from 1970-01-01 of a proleptic Gregorian date.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    // Years are counted from March, which puts the leap day last. The shift by 399 rounds negative
    // years down, where plain division would round toward zero.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 1970-01-01 gives era 4, year of era 369 and day of era 135080: 584388 + 135080 - 719468 = 0.
    const int64_t days = era * 146097 + dayOfEra - 719468;
    seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}

}  // namespace Text
}  // namespace GPR
