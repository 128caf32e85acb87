#pragma once
// A scripted acquisition unit for exchanges over real UDP on 127.0.0.1: a
// thread with its own socket on an ephemeral port that answers every
// datagram as its script says and records what it received.

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace LinkTest {

class ScriptedPeer {
public:
    // The datagrams to send back (possibly none) for one received datagram.
    // Called on the peer's thread only.
    typedef std::function<std::vector<std::string>(const std::string& request)> Script;

    explicit ScriptedPeer(Script script);
    ~ScriptedPeer();

    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    Poco::Net::SocketAddress address() const { return _address; }
    std::vector<std::string> requests() const;

private:
    void run();

    Script _script;
    Poco::Net::DatagramSocket _socket;
    Poco::Net::SocketAddress _address;
    std::atomic<bool> _stop;
    mutable std::mutex _lock;
    std::vector<std::string> _requests;
    std::thread _thread;
};

}  // namespace LinkTest
