#include "ClosedWindowMemory.h"

#include <CoreRT/GraphicResources.h>
#include <Framework/QtFwk/GLGraphicsView.h>
#include <GeoFrame/InitGeoFrame.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QObject>
#include <QPixmapCache>
#include <QTimer>
#include <QWidget>

#include <malloc.h>

namespace Scandor {

namespace {

// Marks the windows whose destruction releaseMemoryWhenDestroyed awaits: the
// survey and review windows, each with its project.
const char* const kReleasesMemory = "releasesMemoryWhenDestroyed";

bool aSurveyWindowIsOpen()
{
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->property(kReleasesMemory).toBool())
            return true;
    return false;
}

}  // namespace

void boundTheAllocatorsFreedTops()
{
    constexpr int kMiB = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMiB);
    // Low: a thread's heap keeps a top below the bound for good, and the
    // threads of each survey may take heaps that earlier ones left.
    mallopt(M_TRIM_THRESHOLD, kMiB / 4);
}

void releaseClosedWindowMemory()
{
    QPixmapCache::clear();
    // The GUI thread's font engines: each holds its font file mapped and
    // its glyphs rendered (the report's and the export's fonts among them).
    // Fonts still alive load theirs again at their next paint.
    QFont::cleanup();
    // With the last view gone, the views' shared context and the driver's
    // state for it go too; the next view makes a fresh one.
    QtFwk::GLGraphicsView::releaseSharedGLWidget();
    // The fonts' atlases, once no window draws with them (the context went
    // first, and their textures with it).
    CoreRT::GraphicResources::releaseUnused();
    // PROJ's database serves the projects' systems; with none left its
    // connection goes, and opens again as it did for the first project.
    if (!aSurveyWindowIsOpen())
        QRN::GeoFrame::releaseProjDatabase();
    malloc_trim(0);
}

void releaseMemoryWhenDestroyed(QObject* window)
{
    window->setProperty(kReleasesMemory, true);
    // destroyed() comes from inside the destructor: the release waits for
    // the event loop, when the rest of the deletion has run.
    QObject::connect(window, &QObject::destroyed, QCoreApplication::instance(),
                     [] { QTimer::singleShot(0, QCoreApplication::instance(), &releaseClosedWindowMemory); });
}

}  // namespace Scandor
