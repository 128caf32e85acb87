#pragma once
// The thread that reads the trace datagrams of a running acquisition from
// the radar interface's socket, hands those of known units to the unit's
// parser and pushes the sweeps into the sweep buffer.
//
// Datagrams are taken in batches (recvmmsg on the socket's descriptor, into
// buffers reused from batch to batch); the sweeps of one batch go into the
// sweep buffer together, waking the consumer once. Only datagrams whose
// sender matches a unit's address (host and port) are parsed; the others are
// dropped. A sweep refused by a full buffer is freed and logged as
// "[WARNING] Sweep LOST ". Silence (a receive time-out, or one unit quiet for
// longer than the socket's receive time-out) sets timedOut and wakes one
// waiting consumer. A socket that keeps failing, or any other failure, ends
// the loop: the receiver then reports failed() and timedOut() and wakes a
// waiting consumer.
//
// Speed: every sweep of channel 0 from the master unit is a sample of the
// wheel counter and time stamp; takeSpeedSample hands the last difference
// (wheel steps, units of 10 us) to the radar interface.

#include <RadarLink/DeviceInterface.h>
#include <RadarLink/FaultInjector.h>
#include <RadarLink/RadarLinkExport.h>
#include <RadarLink/SweepBuffer.h>

#include <Poco/Net/DatagramSocket.h>

#include <netinet/in.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace GPR {

class RADARLINK_EXPORT UDPDataReceiverThread {
public:
    // The units are not owned and must outlive the receiver; master first.
    UDPDataReceiverThread(const Poco::Net::DatagramSocket& socket, const std::vector<DeviceInterface*>& units);
    virtual ~UDPDataReceiverThread();

    UDPDataReceiverThread(const UDPDataReceiverThread&) = delete;
    UDPDataReceiverThread& operator=(const UDPDataReceiverThread&) = delete;

    // Not owned. Set before start.
    void setBuffer(SweepBuffer* buffer) { _buffer = buffer; }
    // Not owned; null for none. Set before start.
    void setFaults(FaultInjector* faults) { _faults = faults; }
    SweepBuffer* buffer() const { return _buffer; }
    // Receive buffer size in bytes; set before start.
    void setDatagramSize(int bytes) { _datagramSize = bytes; }
    int datagramSize() const { return _datagramSize; }

    // Starts the thread and returns once it runs. Nothing happens unless the
    // socket blocks, a buffer is set and the receiver is stopped.
    void start();
    // Waits for the thread to end: at the latest one receive time-out later.
    void stop();
    bool isRunning() const { return !_stopped; }

    bool timedOut() const { return _timedOut; }
    // True once the loop has ended on a failing socket.
    bool failed() const { return _failed; }
    // Why the loop ended on a failure; empty while it did not.
    std::string failure() const;
    // wheelSteps = wheel difference / 4 and timeDelta (10 us units) of the last
    // sample; both are 0 afterwards until the next sample.
    void takeSpeedSample(float& wheelSteps, int& timeDelta);
    // Datagrams from known units that gave at least one sweep.
    uint64_t datagramCount() const { return _datagrams; }

private:
    // The thread, named "UDPDataReceiver" (the system keeps 15 characters).
    void run();
    void receive();
    // Ends the loop on a failure: failed, timed out, a consumer woken.
    void giveUp(const std::string& why);
    struct Peer {
        DeviceInterface* unit;
        uint32_t address;  // network byte order
        uint16_t port;     // network byte order
        int hostPort;      // the same in host order, as sweeps carry it
    };

    // Known unit of the sender, or null.
    const Peer* peerOf(const sockaddr_in& sender) const;
    void speedSample(uint16_t wheel, uint32_t stamp);

    Poco::Net::DatagramSocket _socket;
    std::thread _thread;
    std::mutex _startLock;
    std::condition_variable _startedEvent;
    bool _started = false;
    mutable std::mutex _lock;
    std::atomic<bool> _stopped{true};
    std::atomic<bool> _timedOut{false};
    std::atomic<bool> _failed{false};
    bool _speedPrimed = false;
    SweepBuffer* _buffer = nullptr;
    FaultInjector* _faults = nullptr;
    int _datagramSize = 0;
    std::vector<DeviceInterface*> _units;
    std::vector<Peer> _peers;
    int _wheelDelta = 0;
    int _timeDelta = 0;
    uint16_t _previousWheel = 0;
    uint32_t _previousStamp = 0;
    std::atomic<uint64_t> _datagrams{0};
    std::string _failure;
};

}  // namespace GPR
