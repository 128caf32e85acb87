/*
 * Runs one serial port on one thread, from opening to closing. openAndStart() launches run() and
 * blocks until setOpenResult() reports the outcome; from then on run() polls for bytes and passes
 * them through a LineCutter to the manager, until stop() is called or the device disappears.
 */
#include "PortReader.h"

#include "LineCutter.h"

#include <QSerialPort>

namespace SerialCommunication {
namespace {

QSerialPort::Parity toQt(int parity)
{
    switch (parity) {
    case 1: return QSerialPort::OddParity;
    case 2: return QSerialPort::EvenParity;
    case 3: return QSerialPort::MarkParity;
    case 4: return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits stopBitsToQt(int stopBits)
{
    switch (stopBits) {
    case 2: return QSerialPort::OneAndHalfStop;
    case 3: return QSerialPort::TwoStop;
    default: return QSerialPort::OneStop;
    }
}

QSerialPort::FlowControl flowToQt(int flow)
{
    switch (flow) {
    case 1: return QSerialPort::HardwareControl;
    case 2: return QSerialPort::SoftwareControl;
    default: return QSerialPort::NoFlowControl;
    }
}

}  // namespace

PortReader::PortReader(SerialDeviceManager* manager, const PortParameters& parameters)
    : _manager(manager), _parameters(parameters)
{
}

// A std::thread that is still joinable when destroyed terminates the process, so the join has to
// happen here at the latest.
PortReader::~PortReader()
{
    stop();
}

bool PortReader::openAndStart(std::string& error)
{
    _thread = std::thread(&PortReader::run, this);
    std::unique_lock<std::mutex> lock(_mutex);
    // The predicate covers a thread that reports before this wait begins.
    _opened.wait(lock, [this] { return _openDone; });
    error = _openError;
    return _openOk;
}

// May be called repeatedly: after the first join the thread is no longer joinable. The loop in
// run() sees the flag after at most one 50 ms wait plus the lines in hand.
void PortReader::stop()
{
    _stop = true;
    if (_thread.joinable()) _thread.join();
}

void PortReader::setOpenResult(bool ok, const std::string& error)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _openDone = true;
    _openOk = ok;
    _openError = error;
    _opened.notify_all();
}

void PortReader::run()
{
    QSerialPort port;
    port.setPortName(QString::fromStdString(_parameters.portName));
    if (!port.open(QIODevice::ReadOnly)) {
        setOpenResult(false, "Cannot open serial port " + _parameters.portName + ": " +
                                 port.errorString().toStdString());
        return;
    }
    // The chain stops at the first refused setting, so errorString() describes that one.
    bool configured = port.setBaudRate(_parameters.baudRate) &&
                      port.setDataBits(_parameters.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8) &&
                      port.setParity(toQt(_parameters.parity)) &&
                      port.setStopBits(stopBitsToQt(_parameters.stopBits)) &&
                      port.setFlowControl(flowToQt(_parameters.flowControl));
    if (!configured) {
        setOpenResult(false, "Cannot configure serial port " + _parameters.portName + ": " +
                                 port.errorString().toStdString());
        return;
    }
    // Set before the result is reported, so isOpen() can already be true when openAndStart()
    // returns.
    _open = true;
    setOpenResult(true, std::string());

    // Lives as long as the loop, because a line may arrive over several reads.
    LineCutter lines;
    while (!_stop) {
        if (!port.waitForReadyRead(50)) {
            QSerialPort::SerialPortError e = port.error();
            if (e == QSerialPort::ResourceError || e == QSerialPort::PermissionError ||
                e == QSerialPort::DeviceNotFoundError) {
                break;  // the device went away
            }
            // A plain timeout also counts as an error in QSerialPort; it is cleared so that the
            // next pass judges only its own wait.
            port.clearError();
            continue;
        }
        QByteArray bytes = port.readAll();
        if (bytes.isEmpty()) continue;
        // Noted before the lines are cut, so bytes without a line end also count as received data.
        _manager->noteData();
        lines.feed(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                   [this](const std::string& line) { _manager->processLine(line); });
    }
    _open = false;
    port.close();
}

}  // namespace SerialCommunication
