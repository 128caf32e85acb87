// What the project asks of its cartography manager and layer store: their
// initialisation from the folders, the projection and bounds, and layers
// shared between stores.
#include <CoreTesting/ProjectSupport.h>
#include "RunProgram.h"

#include <CoreRT/CartographyManager.h>
#include <CoreRT/LayerStore.h>

#include <Framework/Objects/VGroup.h>
#include <Framework/Objects/VPolygon.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace CoreRT;
using namespace ProjectTest;

// Each row spoils one condition and leaves the others met, so the error text shows which check
// refused. The message must agree in lastError() and on the console, and the workspace may exist
// only after a successful init.
TEST(CartographyManager, InitNeedsTheMapStacksFoldersAndSaysWhichIsMissing)
{
    const char* const driversMissing = "Initialization error: Drivers folder not found or empty";
    const struct {
        bool nad;
        const char* driverFile;  // null: no drivers folder
        const char* cache;
        const char* error;       // null: init succeeds
    } table[] = {
        {false, "libGdalDriver.so", "cache",
         "Initialization error: The folder which should contain nad projections is empty or missing"},
        {true, nullptr, "cache", driversMissing},
        {true, "notes.txt", "cache", driversMissing},
        // The raster library's own refusal of a cache folder that is not one.
        {true, "libGdalDriver.so", "", "pxs::Error : 24"},
        // A plug-in that does not load is passed over.
        {true, "libGeoTileDriver.so", "cache", nullptr},
    };
    for (const auto& row : table) {
        // A fresh folder for each row keeps the nad and drivers folders of one row from satisfying
        // the next.
        TempFolder application;
        if (row.nad)
            std::filesystem::create_directory(application.path() + "/nad");
        if (row.driverFile) {
            std::filesystem::create_directory(application.path() + "/drivers");
            // The content is a single "x", so no driver file here is a loadable library. What
            // separates the rows is the file name: notes.txt counts as no driver at all.
            std::ofstream(application.path() + "/drivers/" + row.driverFile) << "x";
        }
        const std::string cache = *row.cache ? application.path() + "/" + row.cache : std::string();

        CartographyManager manager;
        testing::internal::CaptureStdout();
        const bool ok = manager.init(application.wide(), std::wstring(cache.begin(), cache.end()));
        // Ends the capture before any check runs. Google Test prints failures to standard output
        // as well, and only one capture may be active at a time.
        const std::string console = testing::internal::GetCapturedStdout();
        if (!row.error) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(manager.lastError(), "");
            EXPECT_EQ(console, "Cartography init OK \n  App   Path: " + application.path() + "\n  Cache Path: " + cache +
                                   "\n");
            EXPECT_NE(manager.workspace(), nullptr);
            EXPECT_NE(manager.renderer(), nullptr);
        } else {
            EXPECT_FALSE(ok) << row.error;
            EXPECT_EQ(manager.lastError(), row.error);
            EXPECT_EQ(console, std::string("Cartography init ERROR: ") + row.error + "\n");
            EXPECT_EQ(manager.workspace(), nullptr);
        }
    }
}

TEST(CartographyManager, BeforeInitThereIsNoWorkspace)
{
    CartographyManager manager;
    // A value that is neither an identifier nor the usual -1, so the check below can tell that a
    // failed openLayer() leaves the caller's variable untouched.
    int id = -7;
    EXPECT_FALSE(manager.openLayer("map.tif", "Map", false, &id));
    EXPECT_EQ(manager.lastError(), "MissingInitializationErr");
    EXPECT_EQ(id, -7);
    EXPECT_EQ(manager.computeUTMBoundsFromFile("map.tif").epsg, 0);
    EXPECT_FALSE(manager.removeLayer("0"));
    EXPECT_EQ(manager.layersCount(), 0);
    EXPECT_TRUE(manager.isEmpty());
    EXPECT_TRUE(manager.isReady());
    manager.setProjection(32632);
    manager.setLayerOpacity("0", 0.5);
    // The setters above return nothing, so this shows their effect: without a workspace the 0.5 is
    // not kept, and -1 stands for no opacity.
    EXPECT_EQ(manager.layerOpacity("0"), -1.0);
}

TEST(LayerStore, InitStartsTheImportLibrary)
{
    TempFolder nad;
    const std::wstring good = nad.wide() + L"/";
    LayerStore store;
    testing::internal::CaptureStdout();
    // The folder none/ is never created, so init() must succeed although its last folder does not
    // exist.
    EXPECT_TRUE(store.init(good, good, good, good + L"none/"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Layer Store initialized correctly. \n");
}

TEST(LayerStore, IdentifiersAreNeverReusedAndSharedLayersOutliveAStore)
{
    // The layers are built directly from a name and an EPSG code; the test creates no such files,
    // so only the bookkeeping of the store is exercised.
    auto roads = std::make_shared<VectorLayer>(L"/maps/roads.shp", 32632);
    auto pipes = std::make_shared<VectorLayer>(L"/maps/pipes.dxf", 0);
    // Held by pointer so that the store can be destroyed in the middle of the test while its
    // layers are still in use elsewhere.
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
    // Identifiers 0 and 1 were given out before, so the next is 2 even though the store is empty.
    // Code that kept an old identifier therefore cannot reach a different layer by accident.
    EXPECT_EQ(store->addLayer(roads), 2);

    LayerStore other;
    // Each store counts for itself: the same layer gets identifier 0 here, whatever it had in the
    // first store.
    other.addLayer(roads);
    store.reset();
    ASSERT_EQ(other.layers().size(), 1u);
    EXPECT_EQ(other.layers().begin()->second->filename(), L"/maps/roads.shp");
    EXPECT_EQ(other.layers().begin()->second->epsg(), 32632);

    roads->setEnabled(false);
    EXPECT_FALSE(other.layer(0)->isEnabled()) << "the same object";
    EXPECT_TRUE(other.boundingBox().isEmpty(1e-8)) << "a layer without objects adds nothing";
}

// A file made by ogr2ogr read into the project's system: one circle per
// point, one polyline per line, one polygon per area, coloured by "Color".
TEST(LayerStore, FilesAreReadIntoDrawingObjectsInTheProjectsSystem)
{
    TempFolder folder;
    const std::string source = folder.path() + "/roads.geojson", file = folder.path() + "/roads.gml";
    std::ofstream(source)
        << R"({"type":"FeatureCollection","features":[)"
        << R"({"type":"Feature","properties":{"Color":"FF8000"},"geometry":{"type":"MultiPoint",)"
        << R"("coordinates":[[9.1,45.1],[9.2,45.2],[9.3,45.3]]}},)"
        << R"({"type":"Feature","properties":{"Color":"12345"},"geometry":{"type":"LineString",)"
        << R"("coordinates":[[9.1,45.1],[9.2,45.2],[9.3,45.3]]}},)"
        << R"({"type":"Feature","properties":{},"geometry":{"type":"Polygon",)"
        << R"("coordinates":[[[9,45],[9.5,45],[9.5,45.5],[9,45]]]}}]})";
    // Starts at a value that is not success, so the assertion fails unless runProgram stores a
    // real exit status of 0.
    int status = -1;
    ProjectTest::runProgram("ogr2ogr", {file, source}, {}, &status);
    ASSERT_EQ(status, 0);
    LayerStore store;
    testing::internal::CaptureStdout();
    store.init(folder.wide(), folder.wide(), folder.wide(), folder.wide());
    const int id = store.addLayer(std::wstring(file.begin(), file.end()), 32632, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Layer Store initialized correctly. \nVector Layer " + file + " loaded. Discarded features: 0\n");
    ASSERT_EQ(id, 0);
    const std::vector<std::shared_ptr<VObject>> objects = store.layer(0)->group()->objects();
    // Three points, one line and one area make five objects. The loop below uses their positions
    // as index into expected, so a different count must stop the test.
    ASSERT_EQ(objects.size(), 5u);
    // "FF8000" is read as hex pairs: FF is 255, 80 is 128 and 00 is 0, each divided by 255. The
    // five digits of "12345" are not padded to a colour; the line comes out blue.
    const OpenGL::Color orange(1.0f, 128 / 255.0f, 0.0f, 1.0f), blue(0.0f, 0.0f, 1.0f, 1.0f);
    // Taken from a new polygon instead of written as numbers, so the test follows the framework if
    // its default colour changes.
    const OpenGL::Color plain = VPolygon::New({})->color();  // no "Color": the framework's own
    const struct {
        int type;
        OpenGL::Color color;
    } expected[] = {{VObject::CircleType, orange},
                    {VObject::CircleType, orange},
                    {VObject::CircleType, orange},
                    {VObject::PolyLineType, blue},
                    {VObject::PolygonType, plain}};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]->type(), expected[i].type) << i;
        EXPECT_NEAR(objects[i]->color().r, expected[i].color.r, 1e-6) << i;
        EXPECT_NEAR(objects[i]->color().g, expected[i].color.g, 1e-6) << i;
        EXPECT_NEAR(objects[i]->color().b, expected[i].color.b, 1e-6) << i;
    }
    // In metres of zone 32 now.
    const glm::box3 box = store.boundingBox();
    // Zone 32 has its central meridian at 9 degrees east with an easting of 500000 m. The data
    // spans 9 to 9.5 degrees, roughly 500000 to 539000 m, and latitude 45 lies near 4983000 m
    // north. Coordinates left in degrees would fail these bounds.
    EXPECT_GT(box.min.x, 400000.0);
    EXPECT_LT(box.max.x, 600000.0);
    EXPECT_GT(box.min.y, 4980000.0);

    // Refusals: minus the import library's code, nothing stored.
    testing::internal::CaptureStdout();
    const std::string missing = folder.path() + "/missing.shp";
    // Valid identifiers start at 0, so a negative result is unmistakably an error: code 5 in the
    // console text comes back as -5.
    EXPECT_EQ(store.addLayer(std::wstring(missing.begin(), missing.end()), 32632, 0), -5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "LayerPort: Error opening " + missing + "\nVector Layer " + missing +
                  " NOT loaded.\n   Error Code: 5\n   Discarded features: 0\n");
    testing::internal::CaptureStdout();
    // The same file that loaded before is refused when the first code is 0, so the target system
    // cannot be left out.
    EXPECT_EQ(store.addLayer(std::wstring(file.begin(), file.end()), 0, 0), -7);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(store.layers().size(), 1u);
    // The same file may be loaded twice as separate layers. It gets 1 because the two refusals
    // above used up no identifier. 4326 is the EPSG code for longitude and latitude, which the
    // source coordinates are in.
    EXPECT_EQ(store.addLayer(std::wstring(file.begin(), file.end()), 32632, 4326), 1) << "the next identifier";
}
