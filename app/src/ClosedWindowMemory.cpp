#include "ClosedWindowMemory.h"

#include <Framework/QtFwk/GLGraphicsView.h>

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
    // With the last view gone, the views' shared context and the driver's
    // state for it go too; the next view makes a fresh one.
    QtFwk::GLGraphicsView::releaseSharedGLWidget();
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
