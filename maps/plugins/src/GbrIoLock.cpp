#include "GbrIoLock.h"

CRlMutex& GbrIoLock()
{
    // Made on first use and kept for the module's life.
    static CRlMutex lock(true);
    return lock;
}
