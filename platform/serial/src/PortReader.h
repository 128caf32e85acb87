#pragma once
// The thread that owns the open QSerialPort: opens it, reads bytes, cuts them
// into lines and hands each line to the device manager. The port lives and
// dies inside run(), so no Qt object crosses threads. The thread is a plain
// std::thread: the port is read by waiting on it (waitForReadyRead), which
// needs no event loop, and the thread's end synchronises through the
// standard library.

#include <SerialCommunication/SerialDeviceManager.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace SerialCommunication {

class PortReader {
public:
    PortReader(SerialDeviceManager* manager, const PortParameters& parameters);
    ~PortReader();

    // Starts the thread and waits until the port is open or has failed.
    bool openAndStart(std::string& error);
    void stop();
    bool isOpen() const { return _open.load(); }

private:
    void run();
    void setOpenResult(bool ok, const std::string& error);

    std::thread _thread;
    SerialDeviceManager* _manager;
    PortParameters _parameters;
    std::atomic<bool> _stop{false};
    std::atomic<bool> _open{false};

    std::mutex _mutex;
    std::condition_variable _opened;
    bool _openDone = false;
    bool _openOk = false;
    std::string _openError;
};

}  // namespace SerialCommunication
