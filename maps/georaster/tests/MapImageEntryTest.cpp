// The library entry in a program of its own: nested starts and shut-downs,
// a failed start that leaves nothing started, and the plug-in filter:
// modules loaded from folders by the name rule and the rights rule, drivers
// that are not georeferenced dropped (the cache driver kept), modules
// without the marker unloaded, and the order file of the first folder.
#include <MapImage/MapImage.h>
#include <PixStore/Driver.h>
#include <PixStore/DriverMgr.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <TestSupport/TempFolder.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Returns an empty folder below one temporary root that lives as long as the program. A second
// call with the same name wipes what the first one held.
fs::path entryFolder(const std::string& name)
{
    static const TestSupport::TempFolder root("mapimage-entry");
    const fs::path dir = root.dir() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Sets the rights outright, whatever the umask. With a umask that leaves group write on, the
    // folder would be refused and the loading tests would fail.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    return dir;
}

void entryCopy(const char* module, const fs::path& dir, const std::string& name)
{
    fs::copy_file(module, dir / name, fs::copy_options::overwrite_existing);
    // The copy could carry over write rights for others from the built module, and such a file is
    // not loaded.
    fs::permissions(dir / name, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// The temporary stream closes at the end of the statement, so the text is on disk before a start
// reads it.
void entryWrite(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// Lists the types in registry order, which the ordering test depends on.
std::vector<std::string> entryTypes()
{
    std::vector<std::string> types;
    CDriverMgr* registry = CDriverMgr::GetInstance();
    for (int i = 0; i < registry->GetDriverCount(); ++i)
        types.push_back(registry->GetDriverByIdx(i)->GetType());
    return types;
}

// Made once, since asking entryFolder again would delete a folder that a running start still
// refers to.
const std::string& projectionFolder()
{
    static const std::string folder = entryFolder("proj").string();
    return folder;
}

// Starts the library with an emptied cache folder and the given plug-in folders. Returns the
// library's code, 0 on success.
pxs::EPxsError entryStart(const std::vector<std::string>& folders)
{
    // The pointers are borrowed from folders, which outlives the call. The list needs a null as
    // its end mark.
    std::vector<const char*> list;
    for (const std::string& f : folders)
        list.push_back(f.c_str());
    list.push_back(nullptr);
    const std::string cache = entryFolder("cache").string();
    // No folders means a null list, not a list that holds only its end mark.
    return CMapImage::InitMapImage(projectionFolder().c_str(), cache.c_str(), 64, 32, nullptr,
                                   folders.empty() ? nullptr : list.data());
}

}  // namespace

TEST(MapImageEntry, StartsNestAndAFailedStartCountsNothing)
{
    // The count belongs to the whole process, so a start left open by another test would show up
    // here.
    ASSERT_EQ(CMapImage::GetInitCount(), 0);
    const std::string missing = (fs::path(projectionFolder()) / "missing").string();
    const std::string cache = entryFolder("cache").string();
    // The projection folder does not exist, so the start is refused. Neither the count nor the
    // global instance may change, or the next start would count as a nested one.
    EXPECT_EQ(CMapImage::InitMapImage(missing.c_str(), cache.c_str(), 64, 32, nullptr, nullptr), 34);
    EXPECT_EQ(CMapImage::GetInitCount(), 0);
    EXPECT_EQ(gPixStoreInstance, nullptr);

    // The later correct call starts the stack.
    EXPECT_EQ(entryStart({}), 0);
    EXPECT_NE(dynamic_cast<CMapImage*>(gPixStoreInstance), nullptr);
    const char* stored = CDriverMgr::GetInstance()->GetProperty("ProjectionDataDir");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::string(stored), projectionFolder());
    EXPECT_EQ(entryStart({}), 0);
    EXPECT_EQ(CMapImage::GetInitCount(), 2);
    // Two starts are open, so the first shut-down answers 52 and the instance stays. Only the
    // second one answers 0 and clears it.
    EXPECT_EQ(CMapImage::ShutdownMapImage(), 52);
    EXPECT_NE(gPixStoreInstance, nullptr);
    EXPECT_EQ(CMapImage::ShutdownMapImage(), 0);
    EXPECT_EQ(gPixStoreInstance, nullptr);
    // Nothing left to shut down.
    EXPECT_EQ(CMapImage::ShutdownMapImage(), 14);
    EXPECT_EQ(CMapImage::GetInitCount(), 0);
}

TEST(MapImageEntry, PluginsAreFilteredToGeoreferencedDrivers)
{
    const fs::path dir = entryFolder("plugins");
    entryCopy(ENTRY_MARKED_PLUGIN, dir, "MarkedDriver.so");
    entryCopy(ENTRY_PLAIN_PLUGIN, dir, "PlainDriver.so");
    entryCopy(ENTRY_NOMARK_PLUGIN, dir, "NoMarkDriver.so");
    // Not loaded: lower-case name, another ending, a Windows name.
    entryCopy(ENTRY_NOMARK_PLUGIN, dir, "alphadriver.so");
    entryCopy(ENTRY_NOMARK_PLUGIN, dir, "BetaDriver.dll.bak");
    entryCopy(ENTRY_NOMARK_PLUGIN, dir, "GammaDriver.dll");
    entryWrite(dir / "readme.txt", "not a plug-in");

    ASSERT_EQ(entryStart({dir.string()}), 0);
    // Both types come from the marked module. The plain module's gbr is missing, although the
    // module was loaded.
    EXPECT_EQ(entryTypes(), (std::vector<std::string>{"geogbr", "gdal"}));
    // The plain driver left the registry but still keeps the disk cache.
    ASSERT_NE(CPixStore::GetCacheDriver(), nullptr);
    EXPECT_STREQ(CPixStore::GetCacheDriver()->GetType(), "gbr");
    EXPECT_EQ(CMapImage::ShutdownMapImage(), 0);
    // The last shut-down empties the registry, so the next test begins without drivers.
    EXPECT_TRUE(entryTypes().empty());
}

TEST(MapImageEntry, TheFirstFolderOrdersTheDrivers)
{
    struct Case {
        const char* name;
        std::string firstList;   // empty: no file
        std::string secondList;  // empty: no second folder
        std::vector<std::string> order;
    };
    // The row with GDAL in capitals shows how a line is read: case does not matter, words after
    // the type and the carriage return are ignored, and the unknown nosuch is skipped. The
    // unlisted geogbr comes after the listed gdal.
    const std::vector<Case> cases = {
        {"no list", "", "", {"geogbr", "gdal"}},
        {"gdal first", "gdal\ngeogbr\n", "", {"gdal", "geogbr"}},
        {"words after the type, unknown names", "GDAL  tried first\r\nnosuch\n", "", {"gdal", "geogbr"}},
        {"second folder's list ignored", "gdal\n", "geogbr\n", {"gdal", "geogbr"}},
        {"second folder's list alone ignored", "", "gdal\n", {"geogbr", "gdal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, so an order file from the case before cannot carry
        // over.
        const fs::path first = entryFolder("first");
        entryCopy(ENTRY_MARKED_PLUGIN, first, "MarkedDriver.so");
        if (!c.firstList.empty())
            entryWrite(first / "drvOrder.list", c.firstList);
        std::vector<std::string> folders{first.string()};
        if (!c.secondList.empty() && !c.firstList.empty()) {
            const fs::path second = entryFolder("second");
            // This module supplies the gbr cache driver, which is how the check below sees that
            // the second folder was loaded.
            entryCopy(ENTRY_PLAIN_PLUGIN, second, "PlainDriver.so");
            entryWrite(second / "drvOrder.list", c.secondList);
            folders.push_back(second.string());
        } else if (std::string(c.name) == "second folder's list alone ignored") {
            // This folder holds a list but no module. If the list were read, gdal would come
            // first, but the expected order stays geogbr, gdal.
            const fs::path second = entryFolder("second");
            entryWrite(second / "drvOrder.list", c.secondList);
            folders.push_back(second.string());
        }
        ASSERT_EQ(entryStart(folders), 0);
        EXPECT_EQ(entryTypes(), c.order);
        if (folders.size() > 1 && !c.firstList.empty()) {
            // Plug-ins of the second folder are loaded all the same.
            ASSERT_NE(CPixStore::GetCacheDriver(), nullptr);
            EXPECT_STREQ(CPixStore::GetCacheDriver()->GetType(), "gbr");
        }
        EXPECT_EQ(CMapImage::ShutdownMapImage(), 0);
    }
}

TEST(MapImageEntry, FoldersAndFilesOthersMayWriteAreNotLoaded)
{
    const fs::path open = entryFolder("group-writable");
    entryCopy(ENTRY_MARKED_PLUGIN, open, "MarkedDriver.so");
    // Only the folder is opened to the group and the module keeps its strict rights, so the folder
    // alone causes the refusal. The start still succeeds, with no drivers.
    fs::permissions(open, fs::perms::group_write, fs::perm_options::add);
    ASSERT_EQ(entryStart({open.string()}), 0);
    EXPECT_TRUE(entryTypes().empty());
    EXPECT_EQ(CMapImage::ShutdownMapImage(), 0);

    const fs::path dir = entryFolder("file-writable");
    entryCopy(ENTRY_MARKED_PLUGIN, dir, "MarkedDriver.so");
    // Here the folder is strict and only the file is writable by others.
    fs::permissions(dir / "MarkedDriver.so", fs::perms::others_write, fs::perm_options::add);
    ASSERT_EQ(entryStart({dir.string()}), 0);
    EXPECT_TRUE(entryTypes().empty());
    EXPECT_EQ(CMapImage::ShutdownMapImage(), 0);

    // A relative folder name is made absolute, not searched for.
    const fs::path good = entryFolder("relative");
    entryCopy(ENTRY_MARKED_PLUGIN, good, "MarkedDriver.so");
    const fs::path before = fs::current_path();
    // The name "relative" resolves to the prepared folder only from its parent. The working
    // directory belongs to the process, so it is put back below.
    fs::current_path(good.parent_path());
    ASSERT_EQ(entryStart({"relative"}), 0);
    EXPECT_EQ(fs::current_path(), good.parent_path());
    fs::current_path(before);
    EXPECT_EQ(entryTypes(), (std::vector<std::string>{"geogbr", "gdal"}));
    EXPECT_EQ(CMapImage::ShutdownMapImage(), 0);
}
