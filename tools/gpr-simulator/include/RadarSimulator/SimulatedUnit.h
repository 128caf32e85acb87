#pragma once
// A simulated acquisition unit on a UDP port of the local host. It answers
// the commands of its protocol generation (1, 2 or 3) and of an external
// multiplexer behind it, learns its channels from the programming (sequence
// and sample counts) unless they are fixed, and between a start and a stop
// sends trace datagrams of a synthetic scene at its trace rate to the host
// that sent the start.
//
// A unit programmed as a slave (and not told to run as master for the time
// being) sends its traces only while the master it follows acquires, as the
// master's trigger drives it; without a master to follow it runs alone.
//
// Faults can be set to test the host: a unit that never answers, commands
// refused or left unanswered, and fragments dropped, doubled or sent last
// first, datagrams cut short or made too long.
//
// The unit runs one thread of its own; every public operation may be called
// from any thread.

#include <RadarSimulator/RadarSimulatorExport.h>
#include <RadarSimulator/SyntheticScene.h>

#include <Poco/Net/SocketAddress.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace GPRSim {

struct RADARSIMULATOR_EXPORT Faults {
    // Answers nothing, sends nothing.
    bool silent = false;
    // Sends no traces, answers as ever: a cart that stands while the wheel
    // triggers the traces.
    bool holdTraces = false;
    // Commands whose text begins with one of these are answered with a
    // refusal, or not answered at all.
    std::vector<std::string> refuse;
    std::vector<std::string> ignore;
    // Of every n-th long trace, one fragment (the second, or the only one)
    // is not sent; 0: never.
    int dropFragmentEvery = 0;
    // Every fragment goes out twice.
    bool duplicateFragments = false;
    // The fragments of a trace go out last first.
    bool reverseFragments = false;
    // Every n-th trace datagram is cut to half its length; 0: never.
    int truncateEvery = 0;
    // Every n-th trace datagram (not cut already) gets 600 bytes more; 0:
    // never.
    int oversizeEvery = 0;
};

struct RADARSIMULATOR_EXPORT UnitSettings {
    int generation = 2;
    std::string host = "127.0.0.1";
    // 0: the system chooses (see SimulatedUnit::port).
    uint16_t port = 0;
    // Traces per second of each channel while acquiring.
    double traceRate = 200.0;
    // Simulated seconds per real second: the traces go out this many times
    // faster, and their clock stamps count simulated time, so that a host
    // measures the speed of a cart walking at traceRate.
    double timeScale = 1.0;
    // Sample count per channel index; empty: learned from the programming.
    std::vector<int> channelSamples;
    unsigned int fwMajor = 6, fwMinor = 0, fpgaMajor = 2, fpgaMinor = 13;
    // Status byte and battery reading (volts x 1024 / 20) reported.
    uint8_t status = 0;
    uint16_t battery = 614;
    // Wheel counter at a reset, and counts per trace in wheel-triggered
    // acquisition (4 counts are one step of the wheel).
    uint32_t wheelStart = 0;
    uint32_t countsPerTrace = 4;
    // The cart pushed while the unit acquires time-triggered (a wheel
    // calibration): the wheel moves by pushCountsPerTrace each trace
    // (negative: pulled back) until it has moved pushCounts in all, then
    // stands; 0 counts: it never stops. 0 per trace: the cart stands.
    int32_t pushCountsPerTrace = 0;
    uint32_t pushCounts = 0;
    // Traces of every channel sent per acquisition, after which the unit
    // stays quiet until the next start; 0: no limit. Short traces that
    // travel several to a datagram wait for a full datagram, so choose a
    // multiple of the datagram's count for them.
    uint64_t traceLimit = 0;
    // The unit's clock (microseconds) right after a time stamp reset.
    uint64_t clockStart = 0;
    double windowNs = 100.0;
    double frequencyMHz = 400.0;
    Faults faults;
};

class RADARSIMULATOR_EXPORT SimulatedUnit {
public:
    // Binds the socket and starts the unit's thread; throws
    // Poco::Net::NetException when the address cannot be bound.
    explicit SimulatedUnit(const UnitSettings& settings);
    ~SimulatedUnit();

    SimulatedUnit(const SimulatedUnit&) = delete;
    SimulatedUnit& operator=(const SimulatedUnit&) = delete;

    const UnitSettings& settings() const { return _settings; }
    uint16_t port() const { return _address.port(); }
    Poco::Net::SocketAddress address() const { return _address; }
    const SyntheticScene& scene() const { return _scene; }

    // Replaces the faults from the next datagram on.
    void setFaults(const Faults& faults);
    // The unit's thread stands for that long, as a stopped process does:
    // it reads nothing and sends nothing, and what comes meanwhile waits in
    // its socket; then it answers what waited and catches up with its
    // traces.
    void stall(std::chrono::milliseconds duration);
    // The unit whose acquisition triggers this one while it is a slave.
    void followMaster(const SimulatedUnit& master);
    // Whether the programming made the unit a slave.
    bool isSlave() const { return _slave; }
    bool isAcquiring() const { return _acquiring; }
    // True while triggered by the wheel (false: by time).
    bool isWheelTriggered() const { return _wheelTriggered; }
    bool highVoltage() const { return _highVoltage; }
    // Every command received, as text (CR LF cut), oldest first.
    std::vector<std::string> commands() const;
    bool received(const std::string& command) const;
    uint64_t tracesSent() const { return _tracesSent; }
    uint64_t datagramsSent() const { return _datagramsSent; }
    // Sample counts by channel index as programmed (or fixed).
    std::vector<int> channelSamples() const;

private:
    struct State;

    void run();
    void handle(const std::string& request, const Poco::Net::SocketAddress& sender);
    void emitDue();

    UnitSettings _settings;
    SyntheticScene _scene;
    std::unique_ptr<State> _state;
    Poco::Net::SocketAddress _address;
    mutable std::mutex _lock;
    std::atomic<bool> _stop{false};
    // Shared with the units that follow this one.
    std::shared_ptr<std::atomic<bool>> _acquiringFlag{std::make_shared<std::atomic<bool>>(false)};
    std::atomic<bool>& _acquiring = *_acquiringFlag;
    std::shared_ptr<const std::atomic<bool>> _master;
    std::atomic<bool> _slave{false};
    std::atomic<bool> _wheelTriggered{false};
    std::atomic<bool> _highVoltage{true};
    std::atomic<uint64_t> _tracesSent{0};
    std::atomic<uint64_t> _datagramsSent{0};
    // Steady-clock time (ns since its epoch) until which the thread stands.
    std::atomic<int64_t> _stalledUntil{0};
    std::thread _thread;
};

}  // namespace GPRSim
