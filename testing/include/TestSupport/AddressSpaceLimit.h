#pragma once
// Holds the process's address space to a few gigabytes while alive, so that
// a reader that would allocate what its file asks for fails at once instead
// of taking the machine's memory (a sanitizer's own mappings leave no room
// for such a limit: there it does nothing). Header only.

#include <sys/resource.h>

#include <algorithm>

namespace TestSupport {

class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t gigabytes = 8)
    {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        ::getrlimit(RLIMIT_AS, &_old);
        rlimit limit = _old;
        limit.rlim_cur = std::min<rlim_t>(_old.rlim_max, gigabytes << 30);
        ::setrlimit(RLIMIT_AS, &limit);
        _set = true;
#endif
        (void)gigabytes;
    }
    ~AddressSpaceLimit()
    {
        if (_set)
            ::setrlimit(RLIMIT_AS, &_old);
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit _old{RLIM_INFINITY, RLIM_INFINITY};
    bool _set = false;
};

}  // namespace TestSupport
