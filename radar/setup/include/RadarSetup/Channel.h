#pragma once
// One acquisition channel: a transmitter element and a receiver element
// sampled by one unit.
//
// The sequences are (antenna id, element id) pairs. The position (midpoint of
// the two elements on the cart) and the bistatic flag are derived by
// RadarConfiguration::computeChannelsPosition. The range is in nanoseconds.

#include <RadarSetup/RadarSetupExport.h>

#include <cstdint>
#include <utility>

namespace RadarSetup {

class RADARSETUP_EXPORT Channel {
public:
    typedef std::pair<uint32_t, uint32_t> Sequence;  // (antenna id, element id)

    explicit Channel(int32_t id = -1, int32_t acuId = -1);

    int32_t id() const { return _id; }
    int32_t acuID() const { return _acuID; }

    int32_t encoderStack() const { return _encoderStack; }
    void setEncoderStack(int32_t stack) { _encoderStack = stack; }

    int32_t samples() const { return _samples; }
    void setSamples(int32_t samples) { _samples = samples; }

    int32_t range() const { return _range; }  // ns
    void setRange(int32_t ns) { _range = ns; }

    bool master_interleaving() const { return _masterInterleaving; }
    void setMaster_interleaving(bool on) { _masterInterleaving = on; }
    bool slave_interleaving() const { return _slaveInterleaving; }
    void setSlave_interleaving(bool on) { _slaveInterleaving = on; }

    bool enabled() const { return _enabled; }
    void setEnabled(bool on) { _enabled = on; }

    bool isBistatic() const { return _bistatic; }
    void setBistatic(bool on) { _bistatic = on; }

    Sequence txSeq() const { return _txSeq; }
    void setTxSeq(uint32_t antenna, uint32_t element) { _txSeq = Sequence(antenna, element); }
    Sequence rxSeq() const { return _rxSeq; }
    void setRxSeq(uint32_t antenna, uint32_t element) { _rxSeq = Sequence(antenna, element); }

    float xPos() const { return _x; }
    float yPos() const { return _y; }
    float zPos() const { return _z; }
    void setPosition(float x, float y, float z);

private:
    int32_t _id;
    int32_t _acuID;
    int32_t _encoderStack = 0;
    int32_t _samples = 0;
    int32_t _range = 0;
    bool _masterInterleaving = false;
    bool _slaveInterleaving = false;
    bool _enabled = false;
    bool _bistatic = false;
    Sequence _txSeq{0, 0};
    Sequence _rxSeq{0, 0};
    float _x = 0.f, _y = 0.f, _z = 0.f;
};

}  // namespace RadarSetup
