#pragma once
// Number and byte formatting shared by the protocols. Numbers are written in
// the C locale whatever the process locale is.

#include <RadarLink/DeviceCommand.h>

#include <RadarSetup/ACU.h>
#include <RadarSetup/RadarConfiguration.h>

#include <cstdint>
#include <string>
#include <vector>

namespace GPR {
namespace Text {

extern const char* const kCrLf;

inline void appendCommands(CommandList& out, const CommandList& part)
{
    out.insert(out.end(), part.begin(), part.end());
}

// Fixed-point notation with four decimals; a value that is not finite is
// written as 0.
std::string fixed4(double value);
// Default stream notation (six significant digits).
std::string general(double value);
// Lower-case hexadecimal.
std::string hex(unsigned int value);

std::vector<char> bytes(const std::string& text);
// "prefix" followed by payload.
std::vector<char> prefixed(const char* prefix, const std::vector<char>& payload);

// The unit of the configuration, or a default unit (id -1) when there is none.
RadarSetup::ACU unitOf(const RadarSetup::RadarConfiguration* configuration, int acuId);
std::vector<RadarSetup::Channel> channelsOf(const RadarSetup::RadarConfiguration* configuration, int acuId);

// prf / (1 - (adf / samples) x range x 1e-9) with both rates in Hz: the
// transmitter frequency written by the "VFTX" commands.
double transmitterFrequency(const RadarSetup::ACU& unit, const RadarSetup::Channel& channel);

// The code written after "STOP " for the unit's largest samples count.
// codes16k32k: whether 16384 and 32768 samples have codes of their own.
int stopCode(int maxSamples, bool codes16k32k);

// Status byte 7 and battery (bytes 8-9, little-endian) of the 10-byte
// record that answers "STOP"; false for a shorter answer.
bool stopRecordStatus(const std::vector<char>& answer, uint8_t& status, uint16_t& battery);

// Hardware delay of a channel's multiplexer slot: trunc(samples / adf x 100),
// at most 65535; 0 when the quotient is not a finite non-negative number.
uint16_t muxDelay(int samples, float adf);

// " rx tx" for every channel, stopping at the first negative number; with
// interleaving " 0 0" after a master channel not followed by a slave one.
// The sequence commands' pair list (receiver first).
std::string sequencePairs(const RadarSetup::RadarConfiguration* configuration, int acuId,
                          const std::vector<RadarSetup::Channel>& channels, bool interleaving);

// "TLCON" when the configuration's remote control belongs to the unit.
bool remoteControlOn(const RadarSetup::RadarConfiguration* configuration, int acuId);

// The 1-based position of the channel among the counted ones (every channel,
// or only the master-interleaving ones with interleaving); the count of all
// when no channel has that id.
int phaseChannelNumber(const std::vector<RadarSetup::Channel>& channels, int channelId, bool interleaving);

// Baud 4800, 9600, 19200, 38400 or 57600, parity 0-2, stop bits 1 or 2.
bool validSerialPort(int baud, int parity, int stopBits);

// Whether the bytes begin with the text.
bool startsWith(const std::vector<char>& bytes, const char* text);
// The value of one hexadecimal digit; false for any other character.
bool hexDigit(char c, unsigned int& value);

// Seconds since 1970-01-01 UTC of a civil UTC time; false when a field is out
// of its range (month 1-12, day 1-31, hour 0-23, minute 0-59, second 0-60).
bool utcSeconds(int year, int month, int day, int hour, int minute, int second, int64_t& seconds);

}  // namespace Text
}  // namespace GPR
