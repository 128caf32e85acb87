// Tile managers within one memory budget: geometry, eviction, write-through
// and scratch files, the free pool, budgets, single-tile images, the cache
// folder, and the end of a manager.
#include <PixStoreTesting/FakeTileDriver.h>

#include <PixStore/BufferMemoryMgr.h>
#include <PixStore/PathUtility.h>
#include <PixStore/PixImage.h>
#include <PixStore/PixStore.h>
#include <PixStore/RlMutex.h>
#include <PixStore/SingleTileBufferMgr.h>
#include <PixStore/TileBuffer.h>
#include <PixStore/TileBufferMgr.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using pxs_test::FakeTileDriver;
constexpr int kMiBTile = 1024;  // 1024 x 1024 grey 8-bit: one MiB

// The error callback is a plain function pointer with no context argument, so the messages it
// receives land in this global.
std::vector<std::string> g_messages;
// A null text is stored as an empty string, since building a std::string from null is undefined.
void collectMessage(const char* text) { g_messages.push_back(text ? text : ""); }

// gtest builds a new fixture object for each test, but CBufferMemoryMgr::Instance() is shared by
// the whole process. A budget or pool left behind by one test would change the counts in the next,
// which is why TearDown puts both back.
class TileBufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_messages.clear();
        CPixStore::SetErrorCallback(collectMessage);
    }
    void TearDown() override
    {
        // The images go first, while the callback is still set: ending a manager can report
        // dropped tiles, and its buffers have to be back before the free pool is cleared.
        images.clear();
        // The budget is in MiB; 64 is what the tests that set no size of their own start from.
        CBufferMemoryMgr::Instance()->SetMemorySize(64);
        CBufferMemoryMgr::Instance()->ClearFreePool();
        CPixStore::SetErrorCallback(nullptr);
    }

    // An 8-bit grey image of w x h in tiles of t x t, with a file when asked.
    CPixImage* image(int w, int h, int t, bool withFile)
    {
        // The vector holds pointers, so the raw pointer handed to the test stays valid when a
        // later image makes the vector grow.
        images.push_back(std::make_unique<CPixImage>(TmplRect<int>(0, 0, w, h), pxs::ePixelDepth8, 1, pxs::eColorGrey));
        CPixImage* img = images.back().get();
        // The image takes over the manager: clearing images is what ends it.
        img->SetTileManager(new CTileBufferMgr(img, t, t));
        if (withFile) {
            CDriverObj* obj = fileDriver.CreateDriverObj(img, 0);
            // The number is the count after the push, so the first image is "image1". A test that
            // pops its image before making the next one gets the same name again.
            obj->Open(("image" + std::to_string(images.size())).c_str());
            img->SetDriverObj(obj);
            const pxs::SImageInfo info = img->GetImageInfo();
            obj->Create(&info, nullptr, nullptr, nullptr);
        }
        return img;
    }

    // Fills the whole buffer, row padding included, with the low byte of value.
    static void fill(CTileBuffer* b, int value) { std::memset(b->GetData(), value, b->GetSize()); }
    // The cast matters where char is signed: a stored 200 would otherwise read as -56 and not
    // match. Padding is compared too, which suits buffers written by fill.
    static bool all(CTileBuffer* b, int value)
    {
        for (unsigned i = 0; i < b->GetSize(); ++i)
            if (static_cast<unsigned char>(b->GetData()[i]) != value)
                return false;
        return true;
    }

    // Declared before images, so the drivers outlive the images that use their objects even if
    // TearDown has not emptied the vector.
    FakeTileDriver fileDriver{"mem", ".m"};
    FakeTileDriver cacheDriver{"cache", ".c"};
    std::vector<std::unique_ptr<CPixImage>> images;
    CBufferMemoryMgr* memory = CBufferMemoryMgr::Instance();
};

TEST_F(TileBufferTest, Geometry)
{
    CPixImage rgb16(TmplRect<int>(0, 0, 600, 300), pxs::ePixelDepth16, 3, pxs::eColorRGB);
    const CTileBufferMgr wide(&rgb16, 256, 256);
    // 256 pixels x 3 channels x 2 bytes = 1536 bytes a row, and 256 such rows make 393216.
    EXPECT_EQ(1536, wide.GetRowStride());
    EXPECT_EQ(393216, wide.GetTileBytes());
    CPixImage grey(TmplRect<int>(0, 0, 600, 300), pxs::ePixelDepth8, 1, pxs::eColorGrey);
    // 30 grey pixels need 30 bytes; the row is padded to 32, so the stride must not be taken as
    // width times pixel size.
    EXPECT_EQ(32, CTileBufferMgr(&grey, 30, 30).GetRowStride());

    CPixImage big(TmplRect<int>(0, 0, 1024, 1024), pxs::ePixelDepth8, 1, pxs::eColorGrey);
    const CTileBufferMgr tiles(&big, 256, 256);
    struct Case {
        const char* name;
        TmplRect<int> pixels;
        TmplRect<int> want;
    };
    // Both rectangles are half-open. In the first case column 300 lies in tile 1 and the last
    // column, 512, in tile 2, so the tiles run from 1 up to but not including 3. In the third the
    // area is first cut to 0..1024 by 900..1024, and row 900 lies in tile row 3.
    const Case cases[] = {
        {"across tiles", {300, 0, 513, 10}, {1, 0, 3, 1}},
        {"one pixel", {256, 256, 257, 257}, {1, 1, 2, 2}},
        {"clipped to the image", {-50, 900, 5000, 5000}, {0, 3, 4, 4}},
        {"outside", {2000, 2000, 2100, 2100}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TmplRect<int> got;
        tiles.GetTilesByPixels(got, &c.pixels);
        EXPECT_EQ(c.want, got) << c.name;
    }
    TmplRect<int> all;
    // A null area stands for the whole image: 1024 / 256 gives 4 tiles each way.
    tiles.GetTilesByPixels(all, nullptr);
    EXPECT_EQ(TmplRect<int>(0, 0, 4, 4), all);

    const CTileBufferMgr edge(&grey, 256, 256);
    TmplRect<int> r;
    // Edge tiles are cut to the image: column 2 would span 512..768 but ends at 600, and row 1
    // ends at 300 instead of 512.
    edge.GetTileRect(2, 1, r);
    EXPECT_EQ(TmplRect<int>(512, 256, 600, 300), r);
    // A tile outside the grid overwrites r with an empty rectangle, so the result of the call
    // before does not linger.
    edge.GetTileRect(5, 5, r);
    EXPECT_EQ(TmplRect<int>(), r);
    TmplPoint<long> t;
    // The last pixel: 599 / 256 = 2 and 299 / 256 = 1. Column 600 is already one past the end and
    // is refused.
    EXPECT_TRUE(edge.GetTileByPoint(599, 299, t));
    EXPECT_EQ(TmplPoint<long>(2, 1), t);
    EXPECT_FALSE(edge.GetTileByPoint(600, 0, t));
    TmplRect<int> local(520, 260, 530, 270);
    // Shifts the rectangle in place by the tile's origin, (512, 256): 520 becomes 8 and 260
    // becomes 4.
    edge.ImageToTileCoord(2, 1, local);
    EXPECT_EQ(TmplRect<int>(8, 4, 18, 14), local);
}

TEST_F(TileBufferTest, OneTileBudget)
{
    // SetMemorySize answers the budget really in force, which can be more than was asked for, so
    // the test stops here if 1 MiB was not reached. The image below has two tiles of 1 MiB, of
    // which just one fits.
    ASSERT_EQ(1u, memory->SetMemorySize(1));
    CPixImage* img = image(2048, 1024, kMiBTile, false);
    CTileBufferMgr* tiles = img->GetTileManager();
    int error = -1;

    // A handed back, then B: A is pushed out.
    CTileBuffer* a = tiles->GetTile(0, 0, eGetTileRead, &error);
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(all(a, 0)) << "new tiles hold the default pixel";
    tiles->ReleaseTile(a);
    CTileBuffer* b = tiles->GetTile(1, 0, eGetTileRead, &error);
    ASSERT_NE(nullptr, b);
    EXPECT_FALSE(tiles->IsMapped(0, 0));
    EXPECT_TRUE(tiles->IsMapped(1, 0));

    // B held: A cannot be had.
    error = -1;
    EXPECT_EQ(nullptr, tiles->GetTile(0, 0, eGetTileRead, &error));
    EXPECT_EQ(pxs::ePxsNoMemory, error);
    EXPECT_TRUE(tiles->IsMapped(1, 0)) << "nothing is evicted half-way";
    tiles->ReleaseTile(b);
    // With B released, A can be loaded again. The lambda turns a tile into -1 and a failure into
    // its error code, so a failing check prints the reason.
    EXPECT_EQ(-1, [&] {
        CTileBuffer* again = tiles->GetTile(0, 0, eGetTileRead, &error);
        tiles->ReleaseTile(again);
        return again ? -1 : error;
    }());
}

TEST_F(TileBufferTest, ModifiedTilesGoToTheFileTheScratchFileOrStay)
{
    ASSERT_EQ(1u, memory->SetMemorySize(1));
    struct Case {
        const char* name;
        bool file;
        bool writeThrough;
        bool evicted;
        int fileWrites;
        int cacheWrites;
    };
    // The scratch object is attached in all three cases, so the zero cache writes of the first two
    // show that write-through leaves it alone even when it is there. A modified tile with nowhere
    // to be written keeps its memory, and the request for the other tile fails.
    const Case cases[] = {
        {"no file, write-through: stays", false, true, false, 0, 0},
        {"file, write-through: written to the file", true, true, true, 1, 0},
        {"file, scratch: written to the scratch file", true, false, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The drivers belong to the fixture and count across all cases, so each case starts from
        // zero.
        fileDriver.calls.writes = 0;
        cacheDriver.calls.writes = 0;
        cacheDriver.calls.writesAfterEnd = 0;
        CPixImage* img = image(2048, 1024, kMiBTile, c.file);
        CTileBufferMgr* tiles = img->GetTileManager();
        tiles->SetWriteThrough(c.writeThrough);
        CDriverObj* scratch = cacheDriver.CreateDriverObj(nullptr, 0);
        scratch->Open(("scratch-" + std::string(c.name)).c_str());
        tiles->SetCacheDriverObj(scratch);

        int error = -1;
        // Asking for a tile with eGetTileWrite is enough to mark it modified; nothing here calls
        // SetTileDirty.
        CTileBuffer* a = tiles->GetTile(0, 0, eGetTileWrite, &error);
        ASSERT_NE(nullptr, a);
        fill(a, 77);
        tiles->ReleaseTile(a);
        EXPECT_TRUE(tiles->IsTileDirty(0, 0));
        // The budget holds one tile, so this request forces a decision about A.
        CTileBuffer* b = tiles->GetTile(1, 0, eGetTileRead, &error);
        EXPECT_EQ(c.evicted, b != nullptr);
        EXPECT_EQ(c.evicted, !tiles->IsMapped(0, 0));
        EXPECT_EQ(c.fileWrites, fileDriver.calls.writes);
        EXPECT_EQ(c.cacheWrites, cacheDriver.calls.writes);
        EXPECT_EQ(0, cacheDriver.calls.writesAfterEnd) << "the scratch write comes before its end";
        if (!b) {
            EXPECT_EQ(pxs::ePxsNoMemory, error);
            // The image must go before the next case: its modified tile cannot be evicted and
            // would keep the only MiB, so the next image could not load anything.
            images.pop_back();
            continue;
        }
        // The scratch file is no final home: a tile there counts as cached and still modified
        // until it reaches the image's file. Write-through clears both.
        EXPECT_EQ(!c.writeThrough, tiles->IsTileCached(0, 0));
        EXPECT_EQ(!c.writeThrough, tiles->IsTileDirty(0, 0)) << "modified while only in the scratch file";
        // A held tile cannot be evicted, so B has to be released before A can come back.
        tiles->ReleaseTile(b);
        // A comes back with its pixels, from wherever it went.
        a = tiles->GetTile(0, 0, eGetTileRead, &error);
        ASSERT_NE(nullptr, a);
        EXPECT_TRUE(all(a, 77));
        tiles->ReleaseTile(a);
        if (!c.writeThrough) {
            // Saving writes the one file write counted below, clears the modified flag and drops
            // the scratch copy.
            EXPECT_TRUE(tiles->SaveTileToFile(0, 0));
            EXPECT_FALSE(tiles->IsTileCached(0, 0));
            EXPECT_FALSE(tiles->IsTileDirty(0, 0));
            EXPECT_EQ(1, fileDriver.calls.writes);
        }
        images.pop_back();
    }
}

// Here A is saved while it is not mapped, so the manager has to bring it back from the scratch
// file before it can write it to the image's file.
TEST_F(TileBufferTest, SavingATileHeldOnlyInTheScratchFile)
{
    ASSERT_EQ(1u, memory->SetMemorySize(1));
    CPixImage* img = image(2048, 1024, kMiBTile, true);
    CTileBufferMgr* tiles = img->GetTileManager();
    tiles->SetWriteThrough(false);
    CDriverObj* scratch = cacheDriver.CreateDriverObj(nullptr, 0);
    scratch->Open("scratch-save");
    tiles->SetCacheDriverObj(scratch);
    int error = 0;
    CTileBuffer* a = tiles->GetTile(0, 0, eGetTileWrite, &error);
    fill(a, 42);
    tiles->ReleaseTile(a);
    tiles->ReleaseTile(tiles->GetTile(1, 0, eGetTileRead, &error));  // A goes to the scratch file
    ASSERT_FALSE(tiles->IsMapped(0, 0));
    ASSERT_TRUE(tiles->IsTileCached(0, 0));
    // One tile of 1024 x 1024 bytes is in the scratch file; the count falls to zero once the save
    // has made that copy obsolete.
    EXPECT_EQ(CBufferMemoryMgr::kMiB, tiles->GetCachedBytes());
    EXPECT_TRUE(tiles->SaveTileToFile(0, 0));
    EXPECT_FALSE(tiles->IsTileCached(0, 0));
    EXPECT_FALSE(tiles->IsTileDirty(0, 0));
    EXPECT_EQ(0u, tiles->GetCachedBytes());
    EXPECT_EQ(1, fileDriver.calls.writes);
    // The tile read back for the save is an ordinary tile: it can be pushed out.
    CTileBuffer* b = tiles->GetTile(1, 0, eGetTileRead, &error);
    ASSERT_NE(nullptr, b);
    EXPECT_FALSE(tiles->IsMapped(0, 0));
    tiles->ReleaseTile(b);
    // The scratch copy is gone by now, so these pixels prove that the save reached the image's
    // file.
    a = tiles->GetTile(0, 0, eGetTileRead, &error);
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(all(a, 42)) << "read back from the image's file";
    tiles->ReleaseTile(a);
}

TEST_F(TileBufferTest, FreePoolKeepsTwentyMiBAndReusesBuffers)
{
    CPixImage* img = image(kMiBTile * 22, kMiBTile, kMiBTile, false);
    CTileBufferMgr* tiles = img->GetTileManager();
    // The pool counts below are exact, so the pool has to start empty.
    memory->ClearFreePool();
    int error = 0;
    for (int c = 0; c < 21; ++c)
        tiles->ReleaseTile(tiles->GetTile(c, 0, eGetTileRead, &error));
    EXPECT_EQ(21u * CBufferMemoryMgr::kMiB, memory->GetUsedBytes());
    // All 21 buffers leave the used count, but the pool keeps 20 MiB, so one of them is freed and
    // not pooled.
    EXPECT_EQ(0, tiles->Unload());
    EXPECT_EQ(0u, memory->GetUsedBytes());
    EXPECT_EQ(20u, memory->GetFreeCount());
    EXPECT_EQ(20u * CBufferMemoryMgr::kMiB, memory->GetFreeBytes());
    // A request of the pooled size reuses a buffer.
    CTileBuffer* b = tiles->GetTile(21, 0, eGetTileRead, &error);
    EXPECT_EQ(19u, memory->GetFreeCount());
    tiles->ReleaseTile(b);
    // Another 1 MiB comes back to a full pool: the oldest pooled buffer goes.
    for (int c = 0; c < 2; ++c)
        tiles->ReleaseTile(tiles->GetTile(c, 0, eGetTileRead, &error));
    tiles->Unload();
    EXPECT_EQ(20u, memory->GetFreeCount());
    EXPECT_LE(memory->GetFreeBytes(), memory->GetFreePoolLimit());
}

TEST_F(TileBufferTest, TheLeastRecentlyUsedTileGoesFirst)
{
    ASSERT_EQ(2u, memory->SetMemorySize(2));
    CPixImage* img = image(kMiBTile * 3, kMiBTile, kMiBTile, false);
    CTileBufferMgr* tiles = img->GetTileManager();
    int error = 0;
    // ASSERT_NE returns from the lambda alone, so after a failed touch the test itself runs on.
    auto touch = [&](int column) {
        CTileBuffer* b = tiles->GetTile(column, 0, eGetTileRead, &error);
        ASSERT_NE(nullptr, b);
        tiles->ReleaseTile(b);
    };
    // A, B, then A again: C pushes out B, the older of the two.
    touch(0);
    touch(1);
    // Without this second touch column 0 would be the oldest and would go instead. Now column 1 is
    // the oldest, column 2 replaces it, and the order becomes 0, 2.
    touch(0);
    touch(2);
    EXPECT_TRUE(tiles->IsMapped(0, 0));
    EXPECT_FALSE(tiles->IsMapped(1, 0));
    EXPECT_TRUE(tiles->IsMapped(2, 0));
    // Then B pushes out A, now the oldest.
    touch(1);
    EXPECT_FALSE(tiles->IsMapped(0, 0));
    EXPECT_TRUE(tiles->IsMapped(2, 0));
    EXPECT_EQ(2u * CBufferMemoryMgr::kMiB, memory->GetUsedBytes());
    // front() on an empty vector would be undefined, but gtest evaluates the streamed text only
    // when the check fails, and then there is a message.
    EXPECT_TRUE(g_messages.empty()) << g_messages.front();
}

TEST_F(TileBufferTest, SetMemorySize)
{
    EXPECT_EQ(512u, memory->SetMemorySize(512));
    EXPECT_EQ(64u, memory->SetMemorySize(64));
    CPixImage* img = image(kMiBTile * 4, kMiBTile, kMiBTile, false);
    CTileBufferMgr* tiles = img->GetTileManager();
    int error = 0;
    std::vector<CTileBuffer*> held;
    for (int c = 0; c < 3; ++c)
        held.push_back(tiles->GetTile(c, 0, eGetTileRead, &error));
    tiles->ReleaseTile(tiles->GetTile(3, 0, eGetTileRead, &error));  // free: can go
    // Shrinking evicts what it can and answers what remains: the free fourth tile goes, the three
    // held ones cannot, so the answer is 3 and not 1.
    EXPECT_EQ(3u, memory->SetMemorySize(1)) << "three locked MiB stay";
    EXPECT_FALSE(tiles->IsMapped(3, 0));
    for (CTileBuffer* b : held)
        tiles->ReleaseTile(b);
    // The same request succeeds once the tiles are released, since unlocked tiles can be evicted.
    EXPECT_EQ(1u, memory->SetMemorySize(1));
}

TEST_F(TileBufferTest, TheEndOfAManagerReportsDroppedModifiedTiles)
{
    CPixImage* img = image(512, 256, 256, false);
    CTileBufferMgr* tiles = img->GetTileManager();
    int error = 0;
    // Both tiles of the image are marked modified by the write request alone, and there is no file
    // to take them.
    for (int c = 0; c < 2; ++c)
        tiles->ReleaseTile(tiles->GetTile(c, 0, eGetTileWrite, &error));
    images.clear();
    // One message covers the whole manager and carries the number of tiles, not one message for
    // each tile.
    ASSERT_EQ(1u, g_messages.size());
    EXPECT_NE(std::string::npos, g_messages[0].find("2 modified")) << g_messages[0];
    EXPECT_EQ(0u, memory->GetUsedBytes());

    image(512, 256, 256, false);  // nothing modified: nothing said
    images.clear();
    EXPECT_EQ(1u, g_messages.size());
}

TEST_F(TileBufferTest, SingleTileImage)
{
    // Rows of 37 grey pixels are padded to 40 bytes, so the block needs 40 x 10 bytes. It is
    // declared before the image and therefore outlives the manager that points into it.
    std::vector<char> block(40 * 10, 1);
    CPixImage img(TmplRect<int>(0, 0, 37, 10), pxs::ePixelDepth8, 1, pxs::eColorGrey);
    auto* single = new CSingleTileBufferMgr(&img, 37, 10, block.data(), static_cast<int>(block.size()));
    img.SetTileManager(single);
    EXPECT_EQ(40, single->GetRowStride());
    EXPECT_EQ(1, single->Unload());
    EXPECT_FALSE(single->CacheTile(0, 0));
    EXPECT_EQ(0, single->ReleaseAllTiles(true));
    // An arbitrary start value: it shows that a request outside the single tile answers null and a
    // message but leaves the error code untouched.
    int error = 123;
    EXPECT_EQ(nullptr, single->GetTile(1, 0, eGetTileRead, &error));
    EXPECT_EQ(123, error);
    ASSERT_EQ(1u, g_messages.size());
    EXPECT_EQ("CSingleTileBufferMgr: only (0,0) exists!", g_messages[0]);
    CTileBuffer* b = single->GetTile(0, 0, eGetTileWrite, &error);
    ASSERT_NE(nullptr, b);
    // The tile is the caller's own block, not a copy, so the write to byte 5 shows up in block at
    // once.
    EXPECT_EQ(block.data(), b->GetData());
    b->GetData()[5] = 9;
    single->ReleaseTile(b);
    EXPECT_EQ(9, block[5]);
    EXPECT_TRUE(single->IsTileDirty(3, 3)) << "answers the flag of (0, 0)";
    // Unlike IsTileDirty, which ignores the coordinates, SetTileDirty refuses a tile other than
    // (0, 0).
    EXPECT_FALSE(single->SetTileDirty(1, 0, true));
    bool modified = false;
    // The answer is false for (1, 1), yet modified is still filled in, with the flag set by the
    // write request above. A caller must not take false to mean that the outputs were left alone.
    EXPECT_FALSE(single->GetTileFlags(1, 1, &modified, nullptr));
    EXPECT_TRUE(modified);
    // Takes fractional positions, with the right edge excluded: 36.9 is inside and 37 is not.
    EXPECT_TRUE(single->IsLoadedAt(36.9, 9.5));
    EXPECT_FALSE(single->IsLoadedAt(37, 0));
    EXPECT_EQ(0u, memory->GetUsedBytes()) << "outside the memory budget";
}

TEST_F(TileBufferTest, CacheFolderWorksInASubfolderOfItsOwn)
{
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char base[] = "/tmp/pxs-cache-test-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(base));
    const std::string given = std::string(base) + "/nested/cache";
    ASSERT_TRUE(pxs::CreateFolderPath(given));
    // A file of the user's in the chosen folder. It has to survive each later change of the cache
    // folder.
    const std::string planted = given + "/keep.txt";
    std::ofstream(planted) << "mine";

    const std::string readOnly = std::string(base) + "/read-only";
    ASSERT_TRUE(pxs::CreateFolderPath(readOnly));
    chmod(readOnly.c_str(), 0555);
    // Root ignores permissions; a folder under /proc cannot take files either.
    const std::string unwritable = geteuid() == 0 ? "/proc/self" : readOnly;

    struct Case {
        const char* name;
        const char* folder;
        bool ok;
    };
    // The valid folder comes last on purpose: a refused folder leaves GetCacheFolder empty, and
    // the checks after the loop need one that is set. "/tmp/.." shows that the root is recognised
    // after the path is resolved, not by its spelling.
    const Case cases[] = {
        {"null", nullptr, false},
        {"relative", "cache/here", false},
        {"root", "/", false},
        {"root spelt long", "/tmp/..", false},
        {"unwritable", unwritable.c_str(), false},
        {"valid", given.c_str(), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ok, memory->SetCacheFolder(c.folder)) << c.name;
        if (c.folder) {
            EXPECT_EQ(c.ok, !memory->GetCacheFolder().empty()) << c.name;
        }
    }
    const std::string own = memory->GetCacheFolder();
    // rfind with position 0 tests for a prefix: the manager works in a pixstore- subfolder of the
    // given folder.
    EXPECT_EQ(0u, own.rfind(given + "/pixstore-", 0)) << own;
    EXPECT_TRUE(std::filesystem::is_directory(own));
    EXPECT_TRUE(std::filesystem::exists(planted)) << "a file beside the cache survives";
    std::ofstream(own + "scratch.gbr") << "x";

    // Setting another folder deletes only our own subfolder.
    EXPECT_TRUE(memory->SetCacheFolder(base));
    EXPECT_FALSE(std::filesystem::exists(own));
    EXPECT_TRUE(std::filesystem::exists(planted));
    const std::string second = memory->GetCacheFolder();
    // A refused folder still ends the one before it: the second subfolder is deleted although no
    // new one takes its place.
    EXPECT_FALSE(memory->SetCacheFolder("relative"));
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_TRUE(std::filesystem::exists(planted));

    chmod(readOnly.c_str(), 0755);
    std::filesystem::remove_all(base);
}

TEST_F(TileBufferTest, DriverFailuresComeBackAndLoseNothing)
{
    ASSERT_EQ(1u, memory->SetMemorySize(1));
    CPixImage* img = image(2048, 1024, kMiBTile, true);
    CTileBufferMgr* tiles = img->GetTileManager();
    int error = 0;

    // A failing read answers the driver's code; its buffer goes back to the pool.
    fileDriver.fail.read = true;
    // The pool grows by one below only if it held no fitting buffer at the start; a reused buffer
    // would leave the count as it was. TearDown's ClearFreePool provides for that.
    const size_t pooled = memory->GetFreeCount();
    EXPECT_EQ(nullptr, tiles->GetTile(0, 0, eGetTileRead, &error));
    EXPECT_EQ(pxs::ePxsCannotRead, error);
    EXPECT_FALSE(tiles->IsMapped(0, 0));
    // The failed read must also give back its share of the budget, or the single MiB would be lost
    // to later requests.
    EXPECT_EQ(0u, memory->GetUsedBytes());
    EXPECT_EQ(pooled + 1, memory->GetFreeCount());
    fileDriver.fail.read = false;

    // A modified tile whose write fails is not pushed out: it stays with its pixels.
    CTileBuffer* a = tiles->GetTile(0, 0, eGetTileWrite, &error);
    ASSERT_NE(nullptr, a);
    fill(a, 5);
    tiles->ReleaseTile(a);
    fileDriver.fail.write = true;
    error = 0;
    EXPECT_EQ(nullptr, tiles->GetTile(1, 0, eGetTileRead, &error));
    // The caller who wanted the other tile gets ePxsNoMemory, not the write error that kept A in
    // place.
    EXPECT_EQ(pxs::ePxsNoMemory, error);
    EXPECT_TRUE(tiles->IsMapped(0, 0));
    EXPECT_TRUE(tiles->IsTileDirty(0, 0));
    fileDriver.fail.write = false;
    // The same request works once writing does: A is written, leaves memory and makes room.
    CTileBuffer* b = tiles->GetTile(1, 0, eGetTileRead, &error);
    ASSERT_NE(nullptr, b);
    tiles->ReleaseTile(b);
    a = tiles->GetTile(0, 0, eGetTileRead, &error);
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(all(a, 5));
    tiles->ReleaseTile(a);
}

TEST(RlMutex, RecursiveAndTryLock)
{
    CRlMutex recursive(true);
    recursive.Lock();
    EXPECT_TRUE(recursive.TryLock());
    // Starts as true, so the check fails unless the thread really stored false.
    bool otherGotIt = true;
    // It takes a second thread to see the lock as held, because a recursive mutex lets its owner
    // in again. join() comes before the result is read.
    std::thread([&] { otherGotIt = recursive.TryLock(); }).join();
    EXPECT_FALSE(otherGotIt);
    // One Unlock for Lock and one for the successful TryLock; after just one the mutex would still
    // be held and the next thread refused.
    recursive.Unlock();
    recursive.Unlock();
    std::thread([&] {
        otherGotIt = recursive.TryLock();
        if (otherGotIt)
            recursive.Unlock();
    }).join();
    EXPECT_TRUE(otherGotIt);
    // Without the argument the mutex is not recursive: even the thread that holds it is refused by
    // TryLock.
    CRlMutex plain;
    {
        SAutoLock hold(plain);
        EXPECT_FALSE(plain.TryLock());
    }
    // Succeeds because the SAutoLock released the mutex at the end of its block.
    EXPECT_TRUE(plain.TryLock());
    plain.Unlock();
}

TEST(PathUtility, Helpers)
{
    struct Case {
        const char* in;
        const char* collapsed;
        bool absolute;
    };
    // In the first case the source's four backslashes are two in the string, and they become one
    // slash. The double slash after a scheme is kept while later ones collapse. A drive letter
    // does not make a path absolute, but file:/ does.
    const Case cases[] = {
        {"/a//b\\\\c/", "/a/b/c/", true}, {"http://host//x", "http://host/x", true},
        {"rel/x", "rel/x", false},        {"file:/x", "file:/x", true},
        {"c:\\x", "c:/x", false},
    };
    for (const Case& c : cases) {
        std::string out;
        pxs::CollapseSeparators(out, c.in);
        EXPECT_EQ(c.collapsed, out) << c.in;
        EXPECT_EQ(c.absolute, pxs::IsAbsolutePath(c.in)) << c.in;
    }
    std::vector<std::string> parts;
    pxs::SplitPath("https://host/a/b", parts);
    EXPECT_EQ((std::vector<std::string>{"https://host", "a", "b"}), parts);
    EXPECT_TRUE(pxs::IsRootFolder("/"));
    EXPECT_TRUE(pxs::IsRootFolder("//"));
    EXPECT_FALSE(pxs::IsRootFolder("/tmp"));
    std::string full;
    // Resolves the ".." and drops the trailing slash, so a/.. vanishes and /tmp/b remains.
    ASSERT_TRUE(pxs::MakeFullPath("/tmp/a/../b/", full));
    EXPECT_EQ("/tmp/b", full);
    // A folder that does not exist is reported as false, not as already deleted.
    EXPECT_FALSE(pxs::DeleteFolderTree("/tmp/pxs-no-such-folder-at-all", false));
}

}  // namespace
