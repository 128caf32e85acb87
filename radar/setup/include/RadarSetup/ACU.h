#pragma once
// One acquisition unit: a network device that drives a set of channels.
//
// The type (1, 2 or 3) is the generation of the device protocol spoken to the
// unit. Times: syncDelay in nanoseconds; sosTime in thousandths of the unit
// of samples / ADF. A hardware stacking of 0 means automatic on type 3 units.

#include <RadarSetup/RadarSetupExport.h>

#include <cstdint>
#include <string>

namespace RadarSetup {

class RADARSETUP_EXPORT ACU {
public:
    explicit ACU(int32_t id = -1);

    int32_t id() const { return _id; }

    std::string ip() const { return _ip; }
    void setIP(const std::string& ip) { _ip = ip; }
    uint32_t port() const { return _port; }
    void setPort(uint32_t port) { _port = port; }

    int32_t type() const { return _type; }
    void setType(int32_t type) { _type = type; }

    float prf() const { return _prf; }
    void setPRF(float prf) { _prf = prf; }
    float adf() const { return _adf; }
    void setADF(float adf) { _adf = adf; }

    float ddsTxPhase() const { return _ddsTxPhase; }
    void setDDSTXPhase(float phase) { _ddsTxPhase = phase; }
    float ddsRxPhase() const { return _ddsRxPhase; }
    void setDDSRXPhase(float phase) { _ddsRxPhase = phase; }

    uint16_t syncDelay() const { return _syncDelay; }
    void setSyncDelay(uint16_t ns) { _syncDelay = ns; }
    uint16_t sosTime() const { return _sosTime; }
    void setSOSTime(uint16_t t) { _sosTime = t; }
    uint16_t shortUDWait() const { return _shortUDWait; }
    void setShortUDWait(uint16_t w) { _shortUDWait = w; }

    bool isSlave() const { return _slave; }
    void setSlaveMode(bool on) { _slave = on; }
    bool isInterleaving() const { return _interleaving; }
    void setInterleavingMode(bool on) { _interleaving = on; }
    bool isInternalMuxEnabled() const { return _internalMux; }
    void setInternalMuxEnabled(bool on) { _internalMux = on; }

    uint16_t hwStacking() const { return _hwStacking; }
    void setHWStacking(uint16_t stacking) { _hwStacking = stacking; }

    // prf / adf in double precision, truncated toward zero.
    int32_t getAudioDivisor() const;
    // 2 for a type 3 unit, otherwise 1.
    uint16_t hwStackingAutoMinValue() const;
    // True exactly when the stacking is 0 and the unit is of type 3.
    bool isAutoStackingEnabled() const;

private:
    std::string _ip;
    uint32_t _port = 0;
    int32_t _id;
    int32_t _type = 0;
    float _prf = 0.f;
    float _adf = 0.f;
    float _ddsTxPhase = 0.f;
    float _ddsRxPhase = 0.f;
    uint16_t _syncDelay = 0;
    uint16_t _sosTime = 0;
    uint16_t _shortUDWait = 0;
    bool _slave = false;
    bool _interleaving = false;
    bool _internalMux = false;
    uint16_t _hwStacking = 0;
};

}  // namespace RadarSetup
