// Fuzz target of the radar link's readers of unit bytes: trace datagrams
// and command answers of the three protocol generations.
//
// Input: byte 0 picks the generation (and answers or traces), byte 1 the
// unit's channels; then, for traces, datagrams each after a 16-bit
// little-endian length; for answers, the answer bytes, judged as the answer
// of every command id. Each sweep must carry its channel's sample count.
#include <RadarLink/DeviceProtocolType1.h>
#include <RadarLink/DeviceProtocolType2.h>
#include <RadarLink/DeviceProtocolType3.h>

#include <RadarSetup/RadarConfigurationEditor.h>

#include <TestSupport/FuzzCheck.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Byte 1 is reduced modulo the seven sets, so 9 picks index 2, {1024}. A place in the chosen set
// is also the channel index that a sweep is checked against.
const std::vector<std::vector<int>> kChannelSets = {
    {128}, {512}, {1024}, {128, 128, 128, 128}, {512, 128}, {2048, 256}, {64, 4096, 512},
};

std::shared_ptr<RadarSetup::RadarConfiguration> unit(int generation, const std::vector<int>& samples)
{
    auto configuration = std::make_shared<RadarSetup::RadarConfiguration>();
    RadarSetup::RadarConfigurationEditor editor(*configuration);
    RadarSetup::ACU acu(1);
    acu.setType(generation);
    acu.setIP("127.0.0.1");
    acu.setPort(5000);
    acu.setPRF(400.f);
    acu.setADF(400.f);
    acu.setInternalMuxEnabled(true);
    editor.addACU(acu);
    for (std::size_t k = 0; k < samples.size(); ++k) {
        // Ids start at 1 while sweeps count channels from 0: {512, 128} makes ids 1 and 2, checked
        // later as channels 0 and 1. The second argument ties the channel to unit 1, the id the
        // protocols are made with.
        RadarSetup::Channel channel(static_cast<int32_t>(k + 1), 1);
        channel.setSamples(samples[k]);
        channel.setRange(100);
        channel.setEncoderStack(1);
        editor.addChannel(channel);
    }
    RadarSetup::Encoder encoder;
    encoder.setStep(0.01f);
    editor.addEncoder(encoder);
    return configuration;
}

// Takes a plain pointer and no ownership, so the caller keeps the configuration alive as long as
// the protocol.
std::unique_ptr<GPR::DeviceProtocol> protocol(int generation, const RadarSetup::RadarConfiguration* configuration)
{
    switch (generation) {
    case 1: return std::make_unique<GPR::DeviceProtocolType1>(configuration, 1);
    case 2: return std::make_unique<GPR::DeviceProtocolType2>(configuration, 1);
    default: return std::make_unique<GPR::DeviceProtocolType3>(configuration, 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The top bit also counts in the remainder: 0x05 gives generation 3 with traces, 0x85 (133)
    // generation 2 with answers.
    const int generation = data[0] % 3 + 1;
    const bool answers = (data[0] & 0x80) != 0;
    const std::vector<int>& samples = kChannelSets[data[1] % kChannelSets.size()];
    const auto configuration = unit(generation, samples);
    // Made anew for each input, so no state passes between runs. Declared after the configuration,
    // it is destroyed before it.
    const auto device = protocol(generation, configuration.get());
    const uint8_t* at = data + 2;
    const uint8_t* const end = data + size;
    if (answers) {
        const std::vector<char> answer(at, end);
        for (int id = 0; id < 64; ++id)
            device->checkAnswer(id, answer);
        for (int id = GPR::DeviceProtocol::kMuxCommandBase; id < GPR::DeviceProtocol::kMuxCommandBase + 16; ++id)
            device->checkAnswer(id, answer);
        device->parseTime(answer);
        uint8_t status = 0;
        uint16_t battery = 0;
        device->parseStatus(answer, status, battery);
        device->versionText();
        return 0;
    }
    const int largest = device->datagramSize();
    GPR_FUZZ_CHECK(largest > 0);
    while (end - at >= 2) {
        // Low byte first: 0x2c 0x01 is 300.
        const std::size_t length = static_cast<std::size_t>(at[0] | (at[1] << 8));
        at += 2;
        const std::size_t available = static_cast<std::size_t>(end - at);
        // A length beyond the input is cut to what remains: 300 with 100 bytes left passes 100 and
        // ends the loop. A zero length passes an empty datagram, and the two length bytes still
        // move the loop on.
        const std::size_t taken = length < available ? length : available;
        // One protocol reads all the datagrams in turn, so fragments of a trace can join across
        // them.
        const auto sweeps = device->parseTraces("127.0.0.1", 5000, reinterpret_cast<const char*>(at), taken);
        at += taken;
        for (const auto& sweep : sweeps) {
            GPR_FUZZ_CHECK(sweep);
            // Must come before the next check, which indexes the set with this channel.
            GPR_FUZZ_CHECK(sweep->channel >= 0 && static_cast<std::size_t>(sweep->channel) < samples.size());
            GPR_FUZZ_CHECK(sweep->samples.size() == static_cast<std::size_t>(samples[sweep->channel]));
        }
    }
    return 0;
}
