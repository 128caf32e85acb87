// A network namespace of the calling thread's own in which nobody may send
// ICMP echoes, for tests of what a program does where ping sockets are
// refused (net.ipv4.ping_group_range "1 0"). Header only.
#pragma once

#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace TestSupport {

// Whether this thread's network namespace lets the process send ICMP
// echoes through datagram sockets.
inline bool pingAllowed()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Writes `text` into a /proc file; whether it all went.
inline bool writeProcFile(const char* path, const std::string& text)
{
    std::ofstream file(path);
    file << text;
    file.close();
    return static_cast<bool>(file);
}

// This thread in a network namespace of its own where nobody may send ICMP
// echoes (ping_group_range "1 0"), with its loopback up; back to the
// original namespace when it goes. Threads started from this thread meanwhile
// share the namespace. Without the right to make one (an unprivileged user,
// as on CI machines) the namespace is owned by a user namespace of its own,
// in which this user is root; that needs a process of one thread, and it
// cannot be left, so the process's later cases run in it too (ctest runs
// each case in a process of its own). Empty why() when it is in place.
class NoPingNamespace {
public:
    NoPingNamespace()
    {
        if (!pingAllowed())
            return;  // this machine forbids them already
        _original = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        if (_original < 0) {
            _why = std::string("no network namespace to come back to: ") + std::strerror(errno);
            return;
        }
        if (::unshare(CLONE_NEWNET) != 0) {
            const int privileged = errno;
            const uid_t uid = ::getuid();
            const gid_t gid = ::getgid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
                _why = std::string("no network namespace of our own: ") + std::strerror(privileged) +
                       ", nor in a user namespace: " + std::strerror(errno);
                return;
            }
            ::close(_original);
            _original = -1;
            if (!writeProcFile("/proc/self/setgroups", "deny") ||
                !writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
                !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) {
                _why = "the user namespace's identities cannot be mapped";
                return;
            }
        }
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq request{};
        std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
        bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
        up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
        if (fd >= 0)
            ::close(fd);
        const bool range = writeProcFile("/proc/sys/net/ipv4/ping_group_range", "1 0\n");
        if (!up || !range || pingAllowed())
            _why = "the namespace's loopback or ping_group_range cannot be set";
    }
    ~NoPingNamespace()
    {
        if (_original >= 0) {
            ::setns(_original, CLONE_NEWNET);
            ::close(_original);
        }
    }
    NoPingNamespace(const NoPingNamespace&) = delete;
    NoPingNamespace& operator=(const NoPingNamespace&) = delete;
    const std::string& why() const { return _why; }

private:
    int _original = -1;
    std::string _why;
};

}  // namespace TestSupport
