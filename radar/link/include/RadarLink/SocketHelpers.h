#pragma once
// Routines on the shared UDP socket and the network.

#include <RadarLink/RadarLinkExport.h>

#include <Poco/Net/DatagramSocket.h>

#include <string>

namespace GPR {

// Discards the datagrams pending on the socket. Returns at once when there is
// no socket or nothing is pending; otherwise reads until nothing has come for
// the first 10 ms (counted from the start) or limitMs have passed. The
// socket's blocking mode is restored.
RADARLINK_EXPORT void drainSocket(Poco::Net::DatagramSocket* socket, int limitMs);

// One ICMP echo (32 data bytes) to a dotted IPv4 address; true when the echo
// reply arrived within timeoutMs. Uses an unprivileged ICMP datagram socket:
// when the system forbids it (net.ipv4.ping_group_range), the call fails and
// says so in the debug log.
RADARLINK_EXPORT bool ping(const std::string& address, int timeoutMs);

// Whether this process may send ICMP echoes at all; where it may not, a
// failed ping says nothing about the unit.
RADARLINK_EXPORT bool pingAllowed();

}  // namespace GPR
