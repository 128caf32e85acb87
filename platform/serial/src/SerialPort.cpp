/*
 * Answers port questions from Qt's port list and the file system, without opening a port.
 */
#include <SerialCommunication/SerialPort.h>

#include <QSerialPortInfo>

#include <sys/stat.h>

namespace SerialCommunication {
namespace {

bool isCharacterDevice(const std::string& path)
{
    // stat follows symbolic links, so a link to a character device counts as one.
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

}  // namespace

std::vector<int> SerialPort::supportedBaudRates()
{
    std::vector<int> rates;
    for (qint32 rate : QSerialPortInfo::standardBaudRates()) rates.push_back(rate);
    return rates;
}

bool SerialPort::exists(const std::string& name)
{
    if (name.empty()) return false;
    // A path is judged by the file system alone; the platform's list holds bare names.
    if (name.find('/') != std::string::npos) return isCharacterDevice(name);
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (info.portName().toStdString() == name) return true;
    return isCharacterDevice("/dev/" + name);
}

}  // namespace SerialCommunication
