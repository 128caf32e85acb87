#pragma once
// The host's handle on one acquisition unit: its protocol (by the unit's
// generation) over the radar interface's shared UDP socket.
//
// Every operation runs the protocol's command lists in order, one command
// at a time: a wait of 20 ms, the datagram, the follow-up request if the
// protocol has one, the answer within the command's time-out, the protocol's
// verdict. The first command that fails ends the operation, which returns
// minus that command's id; 0 means that every command succeeded (an empty
// list succeeds). An operation that needs a protocol returns -1 without one.
//
// A unit is usable when its type is 1, 2 or 3 and its address is a dotted
// IPv4 address with a port of 1..65535; the radar interface refuses the
// others, and an unusable unit sends nothing.
//
// The device interface takes no lock: the radar interface serialises its
// operations. parseDatagram alone runs in the receiving thread.

#include <RadarLink/DeviceCommand.h>
#include <RadarLink/DeviceProtocol.h>
#include <RadarLink/RadarLinkExport.h>
#include <RadarLink/Sweep.h>

#include <RadarSetup/RadarConfiguration.h>

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/Timespan.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GPR {

class RADARLINK_EXPORT DeviceInterface {
public:
    // The socket handle is shared, not opened; the configuration is not
    // owned. Throws std::out_of_range for a unit that the configuration
    // does not have.
    DeviceInterface(const Poco::Net::DatagramSocket& socket, const RadarSetup::RadarConfiguration* configuration,
                    int acuId);
    virtual ~DeviceInterface();

    DeviceInterface(const DeviceInterface&) = delete;
    DeviceInterface& operator=(const DeviceInterface&) = delete;

    Poco::Net::DatagramSocket socket() const { return _socket; }
    int acuId() const { return _acuId; }
    const RadarSetup::RadarConfiguration* configuration() const { return _configuration; }
    // 0.0.0.0:0 when the configured address is not usable.
    Poco::Net::SocketAddress unitAddress() const { return _unitAddress; }
    uint16_t unitPort() const { return _unitAddress.port(); }
    // The unit's address in dotted form, as the socket writes senders.
    const std::string& unitHost() const { return _unitHost; }
    bool hasValidAddress() const { return _validAddress; }
    bool isUsable() const { return _validAddress && _protocol; }
    // Null for a unit type other than 1, 2 and 3.
    DeviceProtocol* protocol() const { return _protocol.get(); }

    bool isMaster() const { return _master; }
    // Receive size for the unit's trace datagrams; 0 without protocol.
    int datagramSize() const;
    bool isSprayAvailable() const;
    bool isSprayConnected() const;
    bool multiDeviceAllowed() const;
    bool multiDeviceFree() const;
    bool supportsPps() const;
    // "Type " + generation + " Version " + the protocol's version text.
    std::string versionText() const;

    // Bytes sent; -1 when the socket refuses, -1000 when it throws.
    int send(const char* bytes, std::size_t length);
    // Bytes of one datagram of the unit (at most maxLength); 0 on time-out,
    // for a datagram of another sender and on errors; -1 when the socket is
    // not blocking. The socket's receive time-out is restored.
    int receive(char* buffer, int maxLength, const Poco::Timespan& timeout);
    // Appends the answer bytes to answer; false when the command cannot be
    // sent or its answer is refused.
    bool sendCommand(const DeviceCommand& command, bool expectAnswer, std::vector<char>& answer);
    // A raw exchange: true when sent and, with timeoutMs >= 1, when at least
    // one byte came back (appended to answer).
    bool sendTestCommand(const std::vector<char>& bytes, std::vector<char>& answer, int timeoutMs);
    // Whether the unit is there: one ICMP echo to its address, or, where the
    // system refuses ICMP datagram sockets (net.ipv4.ping_group_range), the
    // unit's presence command (DeviceProtocol::presenceCommands) sent from a
    // socket of this call's own, so that neither a running receiver nor a
    // late answer meets it: any datagram from the unit's address and port
    // within timeoutMs is its answer. Safe while the unit acquires.
    bool testConnection(unsigned int timeoutMs);
    // The presence question alone, as above.
    bool answersPresence(unsigned int timeoutMs);

    int readVersion();
    int configure();
    // mode 1: wheel-triggered; other: time-triggered with timerValue.
    int start(int mode, bool expectAnswers, unsigned int timerValue);
    int stopNoAnswer();
    int stopAndHvOff();
    // 0 with status and battery; -1 when the answers do not parse.
    int readStatus(uint8_t& status, uint16_t& battery);
    int resetTimestamps();
    int disableWheelReset();
    int setSyncOverride(bool override);
    int setPhase(int channelId, float degrees);
    // The unit's clock in seconds since 1970 (0 when unreadable), or minus
    // the failing command's id.
    int64_t timeSync(int mode, int flag);
    int configureSerialPort(int baud, int parity, int stopBits);
    int sendSprayCommands(int durationMs);
    // The multiplexer packet wrapped for the unit; sends nothing.
    std::vector<char> sendMuxPacket(uint8_t startByte, uint8_t letter, const std::vector<char>& payload,
                                    uint8_t endByte) const;
    // Discards what is pending on the socket for up to 100 ms.
    void drainInput();

    // The protocol's sweeps of one datagram from this unit.
    std::vector<std::unique_ptr<Sweep>> parseDatagram(const std::string& host, int port, const char* data,
                                                      std::size_t length);
    // The same appended to out, for a receiver that collects a batch.
    void parseDatagram(const std::string& host, int port, const char* data, std::size_t length,
                       std::vector<std::unique_ptr<Sweep>>& out);

private:
    // Runs the lists in order; lastAnswer gets the last command's answer.
    int run(const std::vector<CommandList>& lists, bool expectAnswers, std::vector<char>* lastAnswer = nullptr);
    std::string name(int id) const;

    Poco::Net::DatagramSocket _socket;
    Poco::Net::SocketAddress _unitAddress;
    std::string _unitHost;
    bool _validAddress = false;
    bool _master = true;
    int _acuId;
    const RadarSetup::RadarConfiguration* _configuration;
    std::unique_ptr<DeviceProtocol> _protocol;
};

}  // namespace GPR
