#include "ScriptedPeer.h"

#include <Poco/Exception.h>
#include <Poco/Timespan.h>

namespace LinkTest {

ScriptedPeer::ScriptedPeer(Script script)
    : _script(std::move(script)),
      _socket(Poco::Net::SocketAddress("127.0.0.1", 0)),
      _address(_socket.address()),
      _stop(false)
{
    _socket.setReceiveTimeout(Poco::Timespan(0, 20000));
    _thread = std::thread(&ScriptedPeer::run, this);
}

ScriptedPeer::~ScriptedPeer()
{
    _stop = true;
    _thread.join();
}

std::vector<std::string> ScriptedPeer::requests() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _requests;
}

void ScriptedPeer::run()
{
    std::vector<char> buffer(65536);
    while (!_stop) {
        Poco::Net::SocketAddress sender;
        int received = 0;
        try {
            received = _socket.receiveFrom(buffer.data(), static_cast<int>(buffer.size()), sender);
        } catch (const Poco::TimeoutException&) {
            continue;
        }
        const std::string request(buffer.data(), static_cast<std::size_t>(received));
        {
            std::lock_guard<std::mutex> guard(_lock);
            _requests.push_back(request);
        }
        for (const std::string& reply : _script(request))
            _socket.sendTo(reply.data(), static_cast<int>(reply.size()), sender);
    }
}

}  // namespace LinkTest
