#pragma once
// The line settings of the positioning receiver's serial port, as the
// positioning settings dialog shows and applies them. Codes as the serial
// library and the project settings use them: stop bits 1 one, 2 one and a
// half, 3 two; flow control 0 none, 1 hardware, 2 software; parity 0 none,
// 1 odd, 2 even, 3 mark, 4 space; data bits 7 or 8.

#include <CoreRT/ProjectSettings.h>

#include <string>

namespace Scandor {

struct SerialParameters {
    std::string port;  // a port name such as "COM1" or "ttyUSB0"
    int baudRate = 0;
    int stopBits = 0;
    int flowControl = 0;
    int parity = 0;
    int dataBits = 0;
};

// The serial settings a project holds.
inline SerialParameters serialParametersOf(const CoreRT::ProjectSettings& settings)
{
    SerialParameters p;
    p.port = settings.serialPort();
    p.baudRate = settings.serialBaudRate();
    p.stopBits = settings.serialBitStop();
    p.flowControl = settings.serialFlowControl();
    p.parity = settings.serialParity();
    p.dataBits = settings.serialByteSize();
    return p;
}

}  // namespace Scandor
