#pragma once
// Parameter codes of a serial port and the port questions that need no open
// port. The codes are the ones the project settings store.

#include <SerialCommunication/SerialExport.h>

#include <string>
#include <vector>

namespace SerialCommunication {

class SERIAL_EXPORT SerialPort {
public:
    enum DataBits { Data7 = 7, Data8 = 8 };
    enum Parity { NoParity = 0, OddParity = 1, EvenParity = 2, MarkParity = 3, SpaceParity = 4 };
    enum StopBits { OneStop = 1, OneAndHalfStop = 2, TwoStop = 3 };
    enum FlowControl { NoFlowControl = 0, HardwareControl = 1, SoftwareControl = 2 };

    // The standard rates the platform offers, ascending.
    static std::vector<int> supportedBaudRates();

    // True for a port the platform lists ("ttyS0"), or for a path (or a name
    // below /dev) that is an existing character device, such as the
    // "/dev/pts/3" end of a pseudo-terminal.
    static bool exists(const std::string& name);

private:
    SerialPort() = delete;
};

}  // namespace SerialCommunication
