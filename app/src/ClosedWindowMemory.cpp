#include "ClosedWindowMemory.h"

#include <QCoreApplication>
#include <QObject>
#include <QPixmapCache>
#include <QTimer>

#include <malloc.h>

namespace Scandor {

void boundTheAllocatorsFreedTops()
{
    constexpr int kMiB = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMiB);
    mallopt(M_TRIM_THRESHOLD, kMiB);
}

void releaseClosedWindowMemory()
{
    QPixmapCache::clear();
    malloc_trim(0);
}

void releaseMemoryWhenDestroyed(QObject* window)
{
    // destroyed() comes from inside the destructor: the release waits for
    // the event loop, when the rest of the deletion has run.
    QObject::connect(window, &QObject::destroyed, QCoreApplication::instance(),
                     [] { QTimer::singleShot(0, QCoreApplication::instance(), &releaseClosedWindowMemory); });
}

}  // namespace Scandor
