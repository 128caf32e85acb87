#include <CoreRT/ProjectSettings.h>

namespace CoreRT {

ProjectSettings* ProjectSettings::defaultSettings()
{
    auto* settings = new ProjectSettings;
    settings->setSerialPortSettings("COM1", 9600, false);
    return settings;
}

void ProjectSettings::setSerialPortSettings(const std::string& port, int baudRate, bool logEnabled)
{
    _serialPort = port;
    _baudRate = baudRate;
    _logEnabled = logEnabled;
    _stopBits = 1;
    _byteSize = 8;
    _parity = 0;
    _flowControl = 0;
}

}  // namespace CoreRT
