// The plain entries, loaded by absolute path with dlopen as an outside caller
// does; this program does not link the library.

#include "TempFolder.h"

#include <RadarSetup/RadarSetupEntry.h>

#include <Managed/GCHandle.h>
#include <RadarSetupNET/GPR_System_Configuration.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace RadarSetupNET;
using Managed::GCHandle;

namespace {

using ReadEntry = decltype(&readConfiguration);
using ErrorEntry = decltype(&lastError);

class Entries : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        _library = ::dlopen(RADARSETUP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(_library, nullptr) << ::dlerror();
        _read = reinterpret_cast<ReadEntry>(::dlsym(_library, "readConfiguration"));
        _error = reinterpret_cast<ErrorEntry>(::dlsym(_library, "lastError"));
    }
    static void TearDownTestSuite()
    {
        if (_library)
            ::dlclose(_library);
        _library = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(_read, nullptr);
        ASSERT_NE(_error, nullptr);
    }

    std::string error() const
    {
        std::vector<char> buffer(_error(nullptr, 0) + 1);
        _error(buffer.data(), buffer.size());
        return buffer.data();
    }

    // Reads through the entry and takes over the handle.
    std::shared_ptr<GPR_System_Configuration> read(const char* path, intptr_t* handleOut = nullptr)
    {
        const intptr_t handle = _read(path);
        if (handleOut)
            *handleOut = handle;
        auto copy = GCHandle::TargetAs<GPR_System_Configuration>(handle);
        EXPECT_TRUE(GCHandle::Free(handle)) << "not a live handle: " << handle;
        return copy;
    }

    static void expectEmpty(const std::shared_ptr<GPR_System_Configuration>& copy)
    {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Name, "");
        EXPECT_EQ(copy->ACUs.Count(), 0);
        EXPECT_EQ(copy->Antennas.Count(), 0);
        EXPECT_EQ(copy->Channels.Count(), 0);
    }

    static void* _library;
    static ReadEntry _read;
    static ErrorEntry _error;
};

void* Entries::_library = nullptr;
ReadEntry Entries::_read = nullptr;
ErrorEntry Entries::_error = nullptr;

}  // namespace

TEST_F(Entries, ReadsAFileIntoAFullWidthHandle)
{
    const std::size_t live = GCHandle::Count();
    intptr_t handle = 0;
    const auto copy = read(RadarSetupTest::fixture("Handoff.xml").c_str(), &handle);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name, "Hand-off");
    EXPECT_EQ(copy->Channels.Count(), 3);
    EXPECT_EQ(copy->Channels[0]->XCell, 0.02f);
    EXPECT_EQ(copy->ACUs[0]->Sync_Delay_ns, -25536);
    if (sizeof(intptr_t) >= 8) {
        EXPECT_GT(handle, std::numeric_limits<int32_t>::max());  // would not survive a 32-bit result
    }
    EXPECT_EQ(GCHandle::Count(), live);
}

TEST_F(Entries, MissingFileGivesAnEmptyCopyAndTheReason)
{
    const std::string path = "/nonexistent/radar/Missing.xml";
    expectEmpty(read(path.c_str()));
    EXPECT_EQ(error(), "Error opening file " + path);
}

TEST_F(Entries, UnusablePathsGiveAnEmptyCopy)
{
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"null", nullptr},
        {"empty", ""},
        {"broken UTF-8", "/tmp/\xC3\x28.xml"},
        {"overlong UTF-8", "/tmp/\xC0\xAF.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectEmpty(read(c.path));
        EXPECT_EQ(error(), "Invalid file name");
    }
}

TEST_F(Entries, NonAsciiPathsAreUtf8)
{
    RadarSetupTest::TempFolder folder;
    const std::string name = "\xC3\x9C" "bersicht-\xE6\xB8\xAC\xE9\x87\x8F";  // "Übersicht-測量"
    const auto file = folder.write(name + "/Handoff.xml", RadarSetupTest::readAll(RadarSetupTest::fixture("Handoff.xml")));
    const auto copy = read(file.string().c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name, "Hand-off");

    const std::string missing = (folder.dir() / name / "Missing.xml").string();
    read(missing.c_str());
    EXPECT_EQ(error(), "Error opening file " + missing);
}

TEST_F(Entries, LastErrorStaysInsideTheBuffer)
{
    // "Error opening file /nonexistent/" is 32 bytes; the two bytes of "Ü" follow.
    const std::string path = "/nonexistent/\xC3\x9C.xml";
    read(path.c_str());
    const std::string text = "Error opening file " + path;
    ASSERT_EQ(_error(nullptr, 0), text.size());

    const struct {
        std::size_t size;
        std::size_t kept;  // bytes copied before the NUL
    } cases[] = {
        {1, 0},
        {10, 9},
        {33, 32},
        {34, 32},  // a cut inside "Ü" drops the whole character
        {35, 34},
        {text.size(), text.size() - 1},
        {text.size() + 1, text.size()},
        {text.size() + 20, text.size()},
    };
    const char guard = '\x7F';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<char> buffer(c.size + 8, guard);
        EXPECT_EQ(_error(buffer.data(), c.size), text.size());
        EXPECT_EQ(std::string(buffer.data(), c.kept), text.substr(0, c.kept));
        EXPECT_EQ(buffer[c.kept], '\0');
        for (std::size_t i = c.size; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], guard) << "written past the buffer at " << i;
    }

    char untouched = guard;
    EXPECT_EQ(_error(&untouched, 0), text.size());
    EXPECT_EQ(untouched, guard);
}
