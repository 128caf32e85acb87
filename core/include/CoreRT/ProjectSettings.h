#pragma once
// What a survey needs to talk to its positioning receiver: the serial port
// and its line settings, the filter that selects the positioning sentences,
// and the name of the radar configuration file the survey was made with.
// A plain value.

#include <CoreRT/CoreExport.h>

#include <string>

namespace CoreRT {

class CORE_EXPORT ProjectSettings {
public:
    // Empty port, every number 0, logging off, empty texts.
    ProjectSettings() = default;

    // A new object with "COM1", 9600 baud, 1 stop bit, 8 data bits, no
    // parity, no flow control; the caller owns it.
    static ProjectSettings* defaultSettings();

    std::string serialPort() const { return _serialPort; }
    int serialBaudRate() const { return _baudRate; }
    int serialBitStop() const { return _stopBits; }
    int serialByteSize() const { return _byteSize; }
    int serialParity() const { return _parity; }  // 0: none
    int serialFlowControl() const { return _flowControl; }  // 0: none
    bool serialLogEnabled() const { return _logEnabled; }
    std::string positioningStringFilter() const { return _stringFilter; }
    std::string configurationFilename() const { return _configurationFilename; }

    // Also resets the line to 1 stop bit, 8 data bits, no parity, no flow
    // control: the line settings have no setter of their own.
    void setSerialPortSettings(const std::string& port, int baudRate, bool logEnabled);
    void setSerialStringFilter(const std::string& filter) { _stringFilter = filter; }
    void setConfigurationFilename(const std::string& name) { _configurationFilename = name; }

private:
    std::string _serialPort;
    int _baudRate = 0;
    int _stopBits = 0;
    int _byteSize = 0;
    int _parity = 0;
    int _flowControl = 0;
    bool _logEnabled = false;
    std::string _stringFilter;
    std::string _configurationFilename;
};

}  // namespace CoreRT
