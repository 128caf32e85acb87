// The shared fonts and view parameters, and the channel palette in the
// settings.
#include <CoreRT/Application.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/GraphicsSettings.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <memory>

using CoreRT::GraphicResources;

namespace {

// Bytes the allocator hands out now, mapped blocks included.
std::size_t allocatedBytes()
{
    // Large blocks are mapped separately and do not show in uordblks, so an atlas could be missed
    // without hblkhd.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Width x height of a font file's atlas (two uint32 from byte 24).
std::size_t atlasBytes(const std::string& file)
{
    // A file that cannot be opened or is too short leaves the stream failed and gives 0. The width
    // is widened before the multiplication so that the product is not cut to 32 bits.
    std::ifstream in(file, std::ios::binary);
    uint32_t size[2] = {0, 0};
    in.seekg(24);
    in.read(reinterpret_cast<char*>(size), sizeof size);
    return in ? std::size_t(size[0]) * size[1] : 0;
}

// The fonts and the count of users are static and outlive each test, so the fixture gives back
// whatever shares a test left behind, even when an assertion ended it early.
class GraphicResourcesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Leave the process-wide count at zero for the next test.
        while (!GraphicResources::destroy()) {
        }
        // Set outright, so the next test starts from zero whatever value the last destroy() left.
        GraphicResources::initialized = 0;
    }
};

}  // namespace

TEST_F(GraphicResourcesTest, FirstInitLoadsTheFontsAndLaterOnesOnlyCount)
{
    ASSERT_TRUE(GraphicResources::init(GPR_FONT_DIR));
    EXPECT_TRUE(GraphicResources::fonts.isLoaded());
    EXPECT_EQ(GraphicResources::fonts.name(), "Arial small");
    EXPECT_TRUE(GraphicResources::blackfonts.isLoaded());
    EXPECT_EQ(GraphicResources::blackfonts.name(), "Black fonts");

    // A second user with a folder that holds nothing still gets true.
    EXPECT_TRUE(GraphicResources::init("/nonexistent/"));
    // Two inits need two destroys: the first returns false because a user remains, the second true
    // because the count has reached zero.
    EXPECT_EQ(GraphicResources::initialized, 2);
    EXPECT_TRUE(GraphicResources::fonts.isLoaded());
    EXPECT_FALSE(GraphicResources::destroy());
    EXPECT_TRUE(GraphicResources::destroy());

    // Back at zero the next init loads again.
    EXPECT_FALSE(GraphicResources::init("/nonexistent/"));
    // The failed init still counts as a user. That is why the next call returns true without
    // loading anything: true from a later init means counted, not that fonts are there.
    EXPECT_FALSE(GraphicResources::fonts.isLoaded());
    EXPECT_TRUE(GraphicResources::init(GPR_FONT_DIR));  // counted, not retried
    EXPECT_FALSE(GraphicResources::fonts.isLoaded());
}

// Each window holds one share; the atlases go only once the last share went
// and the release is asked for, and the next user loads them again.
TEST_F(GraphicResourcesTest, TheFontsGoWithTheLastUserAndComeBackWithTheNext)
{
    const std::string folder = GPR_FONT_DIR;
    // The sum of both atlases is the least that the release has to give back to the allocator.
    const std::size_t atlases = atlasBytes(folder + "arial_small.fnt") + atlasBytes(folder + "sans.fnt");
    // With a sum of 0 the memory check further down would pass without proving anything.
    ASSERT_GT(atlases, 0u);

    // Held by pointer so that each user can be destroyed at a chosen point; its destructor is what
    // returns the share.
    auto first = std::make_unique<GraphicResources::User>();
    auto second = std::make_unique<GraphicResources::User>();
    ASSERT_TRUE(first->take(folder));
    EXPECT_TRUE(first->take("/nonexistent/"));  // one share, the first answer
    EXPECT_TRUE(second->take(folder));
    // Three successful takes but two shares, because first asked twice.
    EXPECT_EQ(GraphicResources::initialized, 2);

    first.reset();
    EXPECT_EQ(GraphicResources::initialized, 1);
    // Refused while second still holds its share, and both fonts must stay usable.
    EXPECT_FALSE(GraphicResources::releaseUnused());
    EXPECT_TRUE(GraphicResources::fonts.isLoaded());
    EXPECT_TRUE(GraphicResources::blackfonts.isLoaded());

    second.reset();
    EXPECT_EQ(GraphicResources::initialized, 0);
    EXPECT_TRUE(GraphicResources::fonts.isLoaded());  // until asked
    // Measured after the last share is gone and right before the release, so the difference
    // belongs to the release alone and not to the destruction of the users.
    const std::size_t loaded = allocatedBytes();
    EXPECT_TRUE(GraphicResources::releaseUnused());
    // At least, not exactly: other font data may be freed along with the atlases.
    EXPECT_GE(loaded - allocatedBytes(), atlases);
    EXPECT_FALSE(GraphicResources::fonts.isLoaded());
    EXPECT_FALSE(GraphicResources::blackfonts.isLoaded());
    EXPECT_EQ(GraphicResources::fonts.name(), "");
    EXPECT_FALSE(GraphicResources::releaseUnused());  // nothing left

    // Destroyed at the end of the test body, before TearDown runs, so its share is already
    // returned by then.
    GraphicResources::User next;
    EXPECT_TRUE(next.take(folder));
    EXPECT_TRUE(GraphicResources::fonts.isLoaded());
    EXPECT_EQ(GraphicResources::blackfonts.name(), "Black fonts");
    EXPECT_TRUE(GraphicResources::blackfonts.isLoaded());

    // A user that never took its share gives none back.
    { GraphicResources::User idle; }
    // The one share left is that of next; had idle returned one it never took, the count would be
    // 0 while next still relies on the fonts.
    EXPECT_EQ(GraphicResources::initialized, 1);
}

TEST_F(GraphicResourcesTest, AFolderWithoutSeparatorGetsOne)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(QDir(work.path()).mkdir("fonts"));
    // Only the first font is copied, so that the answer of init can be told apart from the state
    // of the second font.
    ASSERT_TRUE(QFile::copy(QString(GPR_FONT_DIR) + "arial_small.fnt", work.path() + "/fonts/arial_small.fnt"));
    const QString before = QDir::currentPath();
    // The relative name "fonts" is looked up from the current directory, which belongs to the
    // whole process; it is put back straight after init, before any check. Without an added
    // separator the file name would run together as "fontsarial_small.fnt".
    QDir::setCurrent(work.path());
    const bool loaded = GraphicResources::init("fonts");
    QDir::setCurrent(before);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(GraphicResources::fonts.isLoaded());
    // The second font is missing there: not reported.
    EXPECT_FALSE(GraphicResources::blackfonts.isLoaded());
}

TEST_F(GraphicResourcesTest, ViewParametersPerDataType)
{
    GraphicResources::init(GPR_FONT_DIR);
    auto& parameters = GraphicResources::viewParameters;
    const struct {
        DataManager::DataType type;
        double minimum, maximum;
    } table[] = {{DataManager::RawData, -10.0, 10.0},
                 {DataManager::ProcessedData, -0.125, 0.125},
                 {DataManager::GainedData, -0.15, 0.15},
                 {DataManager::EnvelopeData, 0.0, 0.000122}};
    for (const auto& row : table) {
        EXPECT_EQ(parameters[row.type].minimum, row.minimum) << row.type;
        EXPECT_EQ(parameters[row.type].maximum, row.maximum) << row.type;
    }
    // A number outside the table above. The count has to be checked before the first read, because
    // operator[] adds the missing entry, here with the range -1 to 1, and the count is 1
    // afterwards.
    const auto unknown = static_cast<DataManager::DataType>(7);
    EXPECT_EQ(parameters.count(unknown), 0u);
    EXPECT_EQ(parameters[unknown].minimum, -1.0);
    EXPECT_EQ(parameters[unknown].maximum, 1.0);
    EXPECT_EQ(parameters.count(unknown), 1u);
}

TEST(GraphicsSettings, PaletteNumberIsStoredAndReadBack)
{
    // A value left from an earlier run would hide what load() does when the key is absent.
    QSettings().remove("Settings/Graphics/ChannelPalette");
    CoreRT::GraphicsSettings settings;
    EXPECT_EQ(settings.channelPalette.name(), CoreRT::ColorMap::GrayScale);
    // Set to something other than the default first, so that a load() which merely left the
    // palette alone would be noticed.
    settings.channelPalette = CoreRT::ColorMap::build(CoreRT::ColorMap::ZCE);
    ASSERT_TRUE(settings.load());
    EXPECT_EQ(settings.channelPalette.name(), CoreRT::ColorMap::GrayScale);  // absent key

    for (int palette = 0; palette <= 6; ++palette) {
        CoreRT::GraphicsSettings written;
        written.channelPalette = CoreRT::ColorMap::build(static_cast<CoreRT::ColorMap::ColorMapName>(palette));
        ASSERT_TRUE(written.save());
        EXPECT_EQ(QSettings().value("Settings/Graphics/ChannelPalette").toInt(), palette);
        // A fresh object, so the palette can only have come from the settings. The colours are
        // compared as well as the name, to show that the table is rebuilt from the stored number.
        CoreRT::GraphicsSettings read;
        ASSERT_TRUE(read.load());
        EXPECT_EQ(read.channelPalette.name(), palette);
        EXPECT_EQ(read.channelPalette.colors(), written.channelPalette.colors());
    }

    // One text that is no integer and one integer beyond the last palette, 6. Neither makes load()
    // fail; both end in a full grey scale.
    for (const char* stored : {"not a number", "42"}) {
        QSettings().setValue("Settings/Graphics/ChannelPalette", stored);
        ASSERT_TRUE(settings.load());
        EXPECT_EQ(settings.channelPalette.name(), CoreRT::ColorMap::GrayScale) << stored;
        EXPECT_EQ(settings.channelPalette.colorCount(), 256);
    }
    // Stored settings outlive the process, so the key is removed again.
    QSettings().remove("Settings/Graphics/ChannelPalette");
}

TEST(GraphicsSettings, TheApplicationSavesAndLoadsThePalette)
{
    CoreRT::Application* application = CoreRT::Application::_sharedThis;
    // The application object has to exist before this test runs; the check stops the test before
    // the pointer is used.
    ASSERT_NE(application, nullptr);
    application->graphicsSettings().channelPalette = CoreRT::ColorMap::build(CoreRT::ColorMap::Russian);
    ASSERT_TRUE(application->saveSettings());
    EXPECT_EQ(QSettings().value("Settings/Graphics/ChannelPalette").toInt(), 6);

    // Changed in memory only, while 6 stays stored. Loading must bring Russian back, which shows
    // that the value is really read and not just left over.
    application->graphicsSettings().channelPalette = CoreRT::ColorMap::build(CoreRT::ColorMap::BWB);
    ASSERT_TRUE(application->loadSettings());
    EXPECT_EQ(application->graphicsSettings().channelPalette.name(), CoreRT::ColorMap::Russian);
    QSettings().remove("Settings/Graphics/ChannelPalette");
}
