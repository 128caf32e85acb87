// What a closed window held goes back to the system once it is destroyed:
// Qt's cached pixmaps, the font files its text mapped, the heap pages its
// objects freed and, with the last survey window, PROJ's database
// connection.
#include "ClosedWindowMemory.h"

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>

#include <TestSupport/ResidentMemory.h>

#include <gtest/gtest.h>
#include <ogr_spatialref.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using TestSupport::anonymousKiB;

namespace {

// Many small blocks (each below the allocator's own mapping threshold, so
// they come from its heap), written so that their pages are resident.
class SmallBlocks : public QObject {
public:
    SmallBlocks(QObject* parent, std::size_t bytes) : QObject(parent)
    {
        constexpr std::size_t kBlock = 16 * 1024;
        _blocks.reserve(bytes / kBlock + 1);
        for (std::size_t made = 0; made < bytes; made += kBlock) {
            _blocks.emplace_back(new char[kBlock]);
            std::memset(_blocks.back().get(), 1, kBlock);
        }
    }

private:
    std::vector<std::unique_ptr<char[]>> _blocks;
};

// The font files this process has mapped.
std::set<std::string> mappedFontFiles()
{
    std::set<std::string> files;
    std::ifstream in("/proc/self/maps");
    for (std::string line; std::getline(in, line);) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        for (const char* kind : {".ttf", ".otf", ".pfb", ".ttc"})
            if (path.size() > 4 && path.compare(path.size() - 4, 4, kind) == 0)
                files.insert(path);
    }
    return files;
}

void runEventLoopOnce()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace

TEST(ClosedWindowMemory, ADestroyedWindowLeavesNoCachedPixmapsAndGivesItsFreedHeapPagesBack)
{
    if (anonymousKiB() < 0)
        GTEST_SKIP() << "no /proc/self/smaps_rollup here";
    constexpr long kMiB = 1024;
    const long before = anonymousKiB();
    auto* window = new QWidget;
    Scandor::releaseMemoryWhenDestroyed(window);
    new SmallBlocks(window, 64 * 1024 * 1024);
    // A block made after the window's stays: the freed ones lie below it,
    // where the heap cannot simply shrink (too large for any hole below).
    const std::unique_ptr<char[]> pinned(new char[100 * 1024]);
    QPixmap painted(32, 32);
    painted.fill(Qt::red);
    ASSERT_TRUE(QPixmapCache::insert(QStringLiteral("closed-window-icon"), painted));

    window->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const long freed = anonymousKiB();
    ASSERT_GT(freed, before + 48 * kMiB) << "the allocator gave the pages back by itself";
    QPixmap found;
    EXPECT_TRUE(QPixmapCache::find(QStringLiteral("closed-window-icon"), &found))
        << "released before the event loop ran again";

    runEventLoopOnce();
    EXPECT_FALSE(QPixmapCache::find(QStringLiteral("closed-window-icon"), &found));
    EXPECT_LT(anonymousKiB(), freed - 48 * kMiB) << "the freed 64 MiB stayed resident";
}

TEST(ClosedWindowMemory, AThreadsHeapGivesItsFreedTopBackAfterTheSurveyFreedALargeBlock)
{
    if (anonymousKiB() < 0)
        GTEST_SKIP() << "no /proc/self/smaps_rollup here";
    constexpr long kMiB = 1024;
    Scandor::boundTheAllocatorsFreedTops();
    // A large block freed would raise the allocator's bound for keeping a
    // heap's freed top to twice its size.
    {
        const std::unique_ptr<char[]> large(new char[16 * 1024 * 1024]);
        std::memset(large.get(), 1, 16 * 1024 * 1024);
    }
    const long before = anonymousKiB();
    long grown = 0;
    // A thread of its own allocates from a heap of its own, which
    // malloc_trim does not shrink.
    std::thread([&grown] {
        {
            const SmallBlocks blocks(nullptr, 24 * 1024 * 1024);
            grown = anonymousKiB();
        }
    }).join();
    ASSERT_GT(grown, before + 20 * kMiB);
    EXPECT_LT(anonymousKiB(), grown - 16 * kMiB) << "the freed 24 MiB stayed resident";
}

// Each survey runs its threads on heaps of their own, and each heap keeps
// its freed top below the trim bound: a bound of 1 MiB left a MiB more
// resident with every survey whose threads took a heap not used before.
TEST(ClosedWindowMemory, ThreadsHeapsKeepLittleOfTheirFreedTops)
{
    if (anonymousKiB() < 0)
        GTEST_SKIP() << "no /proc/self/smaps_rollup here";
    Scandor::boundTheAllocatorsFreedTops();
    constexpr int kThreads = 4;
    const long before = anonymousKiB();
    long grown = 0;
    // All alive at once, so that each has a heap of its own.
    std::vector<std::thread> threads;
    std::atomic<int> filled{0};
    std::atomic<bool> done{false};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            {
                const SmallBlocks blocks(nullptr, 900 * 1024);
                ++filled;
                while (!done)
                    std::this_thread::yield();
            }
        });
    while (filled < kThreads)
        std::this_thread::yield();
    grown = anonymousKiB();
    done = true;
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_GT(grown, before + kThreads * 800);
    EXPECT_LT(anonymousKiB(), grown - kThreads * 600) << "the threads' freed tops stayed resident";
}

TEST(ClosedWindowMemory, ProjsDatabaseGoesWithTheLastSurveyWindowNotBefore)
{
    // Systems and a transformation through PROJ's database fill its cache.
    for (int zone = 1; zone <= 60; ++zone)
        for (int hemisphere : {32600, 32700, 26700}) {
            OGRSpatialReference system;
            system.importFromEPSG(hemisphere + zone);
        }
    OGRSpatialReference wgs84, utm;
    ASSERT_EQ(wgs84.importFromEPSG(4326), OGRERR_NONE);
    ASSERT_EQ(utm.importFromEPSG(32632), OGRERR_NONE);
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const std::unique_ptr<OGRCoordinateTransformation> toUtm(OGRCreateCoordinateTransformation(&wgs84, &utm));
    ASSERT_TRUE(toUtm);
    const auto transformed = [&toUtm] {
        double xy[2] = {9.19, 45.46};
        EXPECT_TRUE(toUtm->Transform(1, &xy[0], &xy[1]));
        return std::vector<double>(xy, xy + 2);
    };
    const std::vector<double> before = transformed();
    constexpr sqlite3_int64 kHalfMiB = 512 * 1024;

    auto* survey = new QWidget;
    auto* review = new QWidget;
    Scandor::releaseMemoryWhenDestroyed(survey);
    Scandor::releaseMemoryWhenDestroyed(review);
    const sqlite3_int64 open = sqlite3_memory_used();
    survey->deleteLater();
    runEventLoopOnce();
    EXPECT_GT(sqlite3_memory_used(), open - kHalfMiB) << "gone while the review window is open";

    review->deleteLater();
    runEventLoopOnce();
    EXPECT_LT(sqlite3_memory_used(), open - kHalfMiB);
    EXPECT_EQ(transformed(), before) << "a transformation made before gives other numbers";
}

// A report's or export's text maps font files that nothing else draws with;
// once its window is gone they go, and text still shown keeps its look.
TEST(ClosedWindowMemory, TheFontFilesOfAClosedWindowsTextGoWithIt)
{
    QLabel shown(QStringLiteral("Start screen 123"));
    shown.resize(200, 40);
    const QImage shownBefore = shown.grab().toImage();
    const std::set<std::string> before = mappedFontFiles();

    auto* window = new QWidget;
    Scandor::releaseMemoryWhenDestroyed(window);
    {
        QImage page(400, 200, QImage::Format_ARGB32);
        QPainter painter(&page);
        for (const char* family : {"DejaVu Serif", "Liberation Mono"}) {
            painter.setFont(QFont(QString::fromLatin1(family), 30));
            painter.drawText(10, 100, QStringLiteral("Survey report"));
        }
    }
    std::set<std::string> drawn;
    for (const std::string& file : mappedFontFiles())
        if (!before.count(file))
            drawn.insert(file);
    ASSERT_FALSE(drawn.empty()) << "no font file mapped for the window's text";

    window->deleteLater();
    runEventLoopOnce();
    for (const std::string& file : mappedFontFiles())
        EXPECT_FALSE(drawn.count(file)) << file << " stays mapped";
    const QImage shownAfter = shown.grab().toImage();
    EXPECT_EQ(shownAfter, shownBefore) << "the text shown lost its font";
}
