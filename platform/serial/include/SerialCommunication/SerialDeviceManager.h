#pragma once
// The process-wide owner of the positioning receiver's serial port: one port
// at a time, read by a thread of its own. Every line received goes to the
// port log; the valid NMEA sentences that match the filter are kept for the
// positioning readers, which fetch them with a cursor of their own.
//
// All operations may be called from any thread.

#include <SerialCommunication/SerialPort.h>
#include <SerialCommunication/SerialExport.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SerialCommunication {

class PortReader;

struct PortParameters {
    std::string portName;
    int baudRate = 0;
    int dataBits = 8;
    int parity = 0;
    int stopBits = 1;
    int flowControl = 0;
};

class SERIAL_EXPORT SerialDeviceManager {
public:
    static SerialDeviceManager* getInstance();

    // Names of the ports the platform lists, then the added ones, at most
    // maxCount of them.
    static std::vector<std::string> getCOMPortNames(int maxCount);
    // A port that the platform does not list (a pseudo-terminal such as
    // "/dev/pts/3" that a receiver's software or a test writes to) is
    // offered by getCOMPortNames from now on; once, however often added.
    void addPortName(const std::string& name);

    // Closes any open port, then opens this one and starts reading. False
    // (with lastError) for an unknown parameter code or a port that cannot
    // be opened. The flag is accepted and has no effect.
    bool connectSerialPort(const std::string& portName, int baudRate, SerialPort::DataBits dataBits,
                           SerialPort::Parity parity, SerialPort::StopBits stopBits,
                           SerialPort::FlowControl flowControl, bool flag);
    bool connectSerialPort(const std::string& portName, int baudRate, int dataBits, int parity, int stopBits,
                           int flowControl, bool flag);
    void disconnectSerialPort();

    bool isPortConnected() const;
    // True while connected and no byte has arrived for timeout() ms.
    bool isPortTimedOut() const;
    // True when a byte has arrived since the port was last opened: a port
    // opened a moment ago is not timed out yet, but has not received either.
    bool isDataReceived() const;
    void setTimeout(int milliseconds);
    int timeout() const;

    // The lines received since the last call, each once, each ending with
    // "\r\n". At most the newest 1000 lines are kept between calls.
    std::vector<std::string> getPortLog();

    void setFilter(const std::string& sentenceType);
    std::string filter() const;

    // The parameters of the open port, or of the last request when none is.
    PortParameters getPortParameters() const;

    // The accepted sentences (text without line end) that came after
    // `cursor`, oldest first; `cursor` moves past the last one returned. A
    // cursor of 0 starts with the oldest kept (at most 512 are kept).
    std::vector<std::string> getSentences(std::uint64_t& cursor) const;

    std::string lastError() const;

    SerialDeviceManager(const SerialDeviceManager&) = delete;
    SerialDeviceManager& operator=(const SerialDeviceManager&) = delete;

private:
    friend class PortReader;
    SerialDeviceManager();
    ~SerialDeviceManager();

    // Called by the reader thread for every received line (without its end).
    void processLine(const std::string& line);
    void noteData();

    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace SerialCommunication
