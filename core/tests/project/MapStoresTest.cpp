// What the project asks of its cartography manager and layer store: their
// initialisation from the folders, the projection and bounds, and layers
// shared between stores.
#include "ProjectSupport.h"

#include <CoreRT/CartographyManager.h>
#include <CoreRT/LayerStore.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace CoreRT;
using namespace ProjectTest;

TEST(CartographyManager, InitNeedsTheMapStacksFoldersAndSaysWhichIsMissing)
{
    const char* const nadMissing =
        "Initialization error: The folder which should contain nad projections is empty or missing";
    const char* const driversMissing = "Initialization error: Drivers folder not found or empty";
    const struct {
        bool nad;
        const char* driverFile;  // null: no drivers folder
        const char* cache;
        const char* error;       // null: init succeeds
    } table[] = {
        {false, "libGdalDriver.so", "cache", nadMissing},
        {true, nullptr, "cache", driversMissing},
        {true, "notes.txt", "cache", driversMissing},
        {true, "libGdalLink.so", "cache", driversMissing},
        {true, "libGdalDriver.so", "", "Initialization error: Input cache folder is empty or missing"},
        {true, "libGeoTileDriver.so", "cache", nullptr},
    };
    for (const auto& row : table) {
        TempFolder application;
        if (row.nad)
            std::filesystem::create_directory(application.path() + "/nad");
        if (row.driverFile) {
            std::filesystem::create_directory(application.path() + "/drivers");
            std::ofstream(application.path() + "/drivers/" + row.driverFile) << "x";
        }
        const std::string cache = *row.cache ? application.path() + "/" + row.cache : std::string();

        CartographyManager manager;
        testing::internal::CaptureStdout();
        const bool ok = manager.init(application.wide(), std::wstring(cache.begin(), cache.end()));
        const std::string console = testing::internal::GetCapturedStdout();
        if (!row.error) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(manager.lastError(), "");
            EXPECT_EQ(console, "Cartography init OK \n  App   Path: " + application.path() + "\n  Cache Path: " + cache +
                                   "\n");
        } else {
            EXPECT_FALSE(ok) << row.error;
            EXPECT_EQ(manager.lastError(), row.error);
            EXPECT_EQ(console, std::string("Cartography init ERROR: ") + row.error + "\n");
        }
    }
}

TEST(CartographyManager, OpensNoLayerWithoutAMapWorkspaceAndKeepsTheProjection)
{
    CartographyManager manager;
    int id = -7;
    EXPECT_FALSE(manager.openLayer("map.tif", "Map", false, &id));
    EXPECT_EQ(manager.lastError(), "MissingInitializationErr");
    EXPECT_EQ(id, -7);

    TempFolder application;
    std::filesystem::create_directory(application.path() + "/nad");
    std::filesystem::create_directory(application.path() + "/drivers");
    std::ofstream(application.path() + "/drivers/libGdalDriver.so") << "x";
    testing::internal::CaptureStdout();
    ASSERT_TRUE(manager.init(application.wide(), L"/tmp/cache/"));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(manager.openLayer("map.tif", "Map", false, nullptr));
    EXPECT_EQ(manager.lastError(), "CantCreateLayer");
    EXPECT_TRUE(manager.layers().empty());

    EXPECT_EQ(manager.projection(), 0);
    manager.setProjection(32632);
    EXPECT_EQ(manager.projection(), 32632);
}

TEST(LayerStore, InitChecksTheImportLibrarysFolders)
{
    TempFolder nad;
    const std::wstring good = nad.wide() + L"/";
    const std::wstring missing = nad.wide() + L"/none/";
    const struct {
        std::wstring first, second, third, fourth;
        bool ok;
    } table[] = {{good, good, good, good, true},
                 {good, good, good, missing, true},  // the fourth is not read
                 {missing, good, good, good, false},
                 {good, good, missing, good, false},
                 {L"", good, good, good, false}};
    for (const auto& row : table) {
        LayerStore store;
        testing::internal::CaptureStdout();
        EXPECT_EQ(store.init(row.first, row.second, row.third, row.fourth), row.ok);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  row.ok ? "Layer Store initialized correctly. \n" : "Layer Store initialization failed. ErrorCode: 2\n");
    }
}

TEST(LayerStore, IdentifiersAreNeverReusedAndSharedLayersOutliveAStore)
{
    auto roads = std::make_shared<VectorLayer>(L"/maps/roads.shp", 32632);
    auto pipes = std::make_shared<VectorLayer>(L"/maps/pipes.dxf", 0);
    auto store = std::make_unique<LayerStore>();
    EXPECT_EQ(store->addLayer(nullptr), -1);
    EXPECT_EQ(store->addLayer(roads), 0) << "a refused layer uses no identifier";
    EXPECT_EQ(store->addLayer(pipes), 1);
    EXPECT_EQ(store->layer(1), pipes);
    EXPECT_EQ(store->layer(5), nullptr);
    EXPECT_FALSE(store->removeLayer(5));
    EXPECT_TRUE(store->removeLayer(0));
    store->clear();
    EXPECT_TRUE(store->layers().empty());
    EXPECT_EQ(store->addLayer(roads), 2);

    LayerStore other;
    other.addLayer(roads);
    store.reset();
    ASSERT_EQ(other.layers().size(), 1u);
    EXPECT_EQ(other.layers().begin()->second->filename(), L"/maps/roads.shp");
    EXPECT_EQ(other.layers().begin()->second->epsg(), 32632);

    roads->setEnabled(false);
    EXPECT_FALSE(other.layer(0)->isEnabled()) << "the same object";
    EXPECT_TRUE(other.boundingBox().isEmpty(1e-8)) << "a layer without objects adds nothing";
}
