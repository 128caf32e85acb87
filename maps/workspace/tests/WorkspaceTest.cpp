// The workspace's view, layer list and drawing pipeline, over the tests'
// solid-colour layer type.
#include "FakeLayer.h"

#include <BurnKit/LayerFactory.h>
#include <BurnKit/Workspace.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace burnkit_test;

namespace {

// Each edge is checked on its own and without stopping the test, so a failure names the edge that
// is off. The comparison allows a few units in the last place, because the edges come out of
// floating-point arithmetic.
void ExpectRect(const GeoRect& r, double x0, double y0, double x1, double y1)
{
    EXPECT_DOUBLE_EQ(r.x0, x0);
    EXPECT_DOUBLE_EQ(r.y0, y0);
    EXPECT_DOUBLE_EQ(r.x1, x1);
    EXPECT_DOUBLE_EQ(r.y1, y1);
}

// Registers the test types on each call, so a test can add a layer without any set-up of its own.
// The check is an EXPECT because gtest's ASSERT macros return without a value and can't be used in
// a function that returns a string.
std::string AddFake(brn::CWorkspace& ws, std::uint32_t rgba)
{
    RegisterTestTypes();
    std::string id;
    EXPECT_EQ(ws.CreateLayer(FakeName(rgba).c_str(), id), brn::eNoError);
    return id;
}

TEST(Workspace, FreshViewAndBounds)
{
    brn::CWorkspace ws;
    GeoRect r;
    ASSERT_EQ(ws.GetCurrentBounds(&r), brn::eNoError);
    // A pixel size of 1 makes this view 512 pixels wide and high. Its upper left corner lies at
    // the origin and y grows northwards, hence the negative lower edge.
    ExpectRect(r, 0, -512, 512, 0);
    double s = 0;
    // Either output may be left out by passing null.
    ws.GetResolution(&s, nullptr);
    EXPECT_EQ(s, 1.0);
    int code = 0;
    EXPECT_EQ(ws.GetProjectionCode(code), brn::eNoError);
    EXPECT_EQ(code, 4326);

    // 2000 x 1000 units in 1000 x 1000 pixels: the width decides, pixel 2,
    // and the view reaches 2000 units below the upper edge.
    ws.ResizeImg(1000, 1000);
    ASSERT_EQ(ws.SetBounds(GeoRect(100, -500, 2100, 500)), brn::eNoError);
    double sx = 0, sy = 0;
    ws.GetResolution(&sx, &sy);
    EXPECT_EQ(sx, 2.0);
    EXPECT_EQ(sy, 2.0);
    ws.GetCurrentBounds(&r);
    ExpectRect(r, 100, -1500, 2100, 500);
}

TEST(Workspace, UnusableRectanglesAreRefused)
{
    brn::CWorkspace ws;
    const GeoRect bad[] = {
        GeoRect(5, 0, 5, 10),      // zero width right of 0: would give pixel size 0
        GeoRect(0, 5, 10, 5),      // zero height
        GeoRect(10, 0, 5, 10),     // negative width
        GeoRect(NAN, 0, 10, 10),   // not a number
        GeoRect(0, 0, HUGE_VAL, 10),
    };
    for (const GeoRect& rect : bad) {
        // The refusal must also leave the view as it was. The bounds are read back after each
        // rectangle, so a half-applied one would show up in the next comparison.
        EXPECT_EQ(ws.SetBounds(rect), brn::eWrongParameter) << rect.x0 << " " << rect.y0;
        GeoRect r;
        ws.GetCurrentBounds(&r);
        ExpectRect(r, 0, -512, 512, 0);
    }
}

// These operations need at least one layer, whereas setting and reading the bounds works on an
// empty list, as the tests before this one rely on.
TEST(Workspace, EmptyWorkspaceAnswers46)
{
    brn::CWorkspace ws;
    GeoRect r;
    double a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(ws.Zoom(2), brn::eNoLayers);
    EXPECT_EQ(ws.Zoom(0), brn::eNoLayers);  // before the factor is looked at
    EXPECT_EQ(ws.MoveByPixel(1, 1), brn::eNoLayers);
    EXPECT_EQ(ws.GetScale(&a, &b), brn::eNoLayers);
    EXPECT_EQ(ws.CalcBounds(r), brn::eNoLayers);
    EXPECT_EQ(ws.GetPickPosition(&a, &b, &c, &d), brn::eNoLayers);
    EXPECT_EQ(ws.GetBitmapPosition(1, 1, &a, &b), brn::eNoLayers);
    char* rows = nullptr;
    int w = 0, h = 0;
    EXPECT_EQ(ws.GetDrawnImage(&rows, w, h), brn::eNoLayers);
}

TEST(Workspace, ZoomAndMove)
{
    brn::CWorkspace ws;
    // The layer's colour plays no part here; it is added because zooming and moving are refused
    // while the list is empty.
    AddFake(ws, Rgba(1, 1, 1, 255));
    EXPECT_EQ(ws.Zoom(0), brn::eWrongParameter);
    ASSERT_EQ(ws.Zoom(2), brn::eNoError);  // magnifies about the centre (256, -256)
    GeoRect r;
    ws.GetCurrentBounds(&r);
    // The pixel size drops from 1 to 0.5, so 512 pixels now span 256 units: 256 ± 128 across and
    // -256 ± 128 upwards.
    ExpectRect(r, 128, -384, 384, -128);
    ASSERT_EQ(ws.MoveByPixel(10, 4), brn::eNoError);  // a positive dy moves north
    ws.GetCurrentBounds(&r);
    // Pixels are converted with the current pixel size of 0.5: 10 pixels shift x by 5 and 4 pixels
    // shift y by 2.
    ExpectRect(r, 133, -382, 389, -126);
    ASSERT_EQ(ws.GoTo(0, 0), brn::eNoError);
    ws.GetCurrentBounds(&r);
    // GoTo centres the view on the point and keeps the pixel size, so half the width is still 128.
    ExpectRect(r, -128, -128, 128, 128);
}

TEST(Workspace, LayerListOperations)
{
    brn::CWorkspace ws;
    const std::string a = AddFake(ws, Rgba(1, 0, 0, 255));
    EXPECT_EQ(ws.OrderLayer(a, 0), brn::eInvalidChangeOrder);  // one layer, even a valid id
    const std::string b = AddFake(ws, Rgba(2, 0, 0, 255));
    const std::string c = AddFake(ws, Rgba(3, 0, 0, 255));
    // Positions count from 0, so with three layers the last valid one is 2.
    EXPECT_EQ(ws.OrderLayer(c, 3), brn::eInvalidChangeOrder);
    EXPECT_EQ(ws.OrderLayer("nope", 0), brn::eLayerNotFound);
    // The two layers change places and nothing is shifted along: a, b, c becomes c, b, a, where an
    // insertion at the front would give c, a, b.
    ASSERT_EQ(ws.OrderLayer(c, 0), brn::eNoError);
    std::string id;
    const std::string expected[] = {c, b, a};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(ws.GetLayerIdByIdx(i, id), brn::eNoError);
        EXPECT_EQ(id, expected[i]) << i;
    }
    // Filled beforehand to prove that a failed lookup empties the identifier and doesn't leave the
    // old text in it.
    id = "x";
    EXPECT_EQ(ws.GetLayerIdByIdx(3, id), brn::eLayerIndexNotValid);
    EXPECT_TRUE(id.empty());
    int at = -1;
    EXPECT_EQ(ws.GetLayerIdx(a, at), brn::eNoError);
    EXPECT_EQ(at, 2);
    // Identifiers are compared whole; one that merely begins with a listed identifier isn't a
    // match.
    EXPECT_EQ(ws.GetLayerIdx(a + "0", at), brn::eLayerNotFound);

    // Removed: out of the list, still in the factory, and can come back.
    EXPECT_EQ(ws.RemoveLayer(b), brn::eNoError);
    EXPECT_EQ(ws.RemoveLayer(b), brn::eLayerNotFound);
    EXPECT_NE(brn::CLayerFactory::GetLayer(b), nullptr);
    double opacity = 0;
    // The lookup goes through the workspace's own list, so a layer that lives on in the factory
    // still counts as not found here.
    EXPECT_EQ(ws.GetLayerOpacity(b, opacity), brn::eLayerNotFound);
    EXPECT_EQ(ws.AddLayer(b), brn::eNoError);
    EXPECT_EQ(ws.AddLayer(b), brn::eLayerAlreadyPresent);
    EXPECT_EQ(ws.AddLayer("no such layer"), brn::eLayerNotFound);
    EXPECT_EQ(ws.GetLayersCount(), 3);

    // Destroying an unknown identifier is not an error, unlike removing one.
    EXPECT_EQ(ws.DestroyLayer("no such layer"), brn::eNoError);
    EXPECT_EQ(ws.DestroyLayer(b), brn::eNoError);
    EXPECT_EQ(brn::CLayerFactory::GetLayer(b), nullptr);
    EXPECT_EQ(ws.GetLayersCount(), 2);

    // A refused value must not be stored or clamped: the opacity read back is still the initial
    // 1.0. The lower limit 0 itself is accepted.
    EXPECT_EQ(ws.SetLayerOpacity(a, 1.5), brn::eOutOfRange);
    EXPECT_EQ(ws.GetLayerOpacity(a, opacity), brn::eNoError);
    EXPECT_EQ(opacity, 1.0);
    EXPECT_EQ(ws.SetLayerOpacity(a, 0), brn::eNoError);
    // The test layer is neither raster nor vector, so both questions, and the request for a vector
    // style, are answered with the same code.
    EXPECT_EQ(ws.IsRasterLayer(a), brn::eNotOfThisKind);
    EXPECT_EQ(ws.IsVectorLayer(a), brn::eNotOfThisKind);
    brn::SVectorStyle style;
    EXPECT_EQ(ws.GetVectorLayerStyle(a, style), brn::eNotOfThisKind);
}

TEST(Workspace, FactoryIdentifiersAndTypeOrder)
{
    RegisterTestTypes();
    // A type name can be registered once. The refusal depends on RegisterTestTypes having taken
    // this name already.
    EXPECT_EQ(brn::CLayerFactory::Register("brn::ATestLayer", &CreateSecondTestLayer),
              brn::CLayerFactory::eLfAlreadyRegistered);
    std::pair<std::string, brn::CLayer*> made;
    ASSERT_EQ(brn::CLayerFactory::Create(FakeName(Rgba(0, 0, 0, 255)).c_str(), made), brn::eNoError);
    // Identifiers are decimal numbers from a counter. The test reads where it stands and checks
    // later ones relative to that, so it doesn't depend on how many layers other tests have made.
    const int first = std::stoi(made.first);
    EXPECT_EQ(brn::CLayerFactory::Destroy(made.first), brn::CLayerFactory::eLfOk);
    EXPECT_EQ(brn::CLayerFactory::Destroy(made.first), brn::CLayerFactory::eLfNotFound);

    // A warning registers the layer and stops the search.
    gSecondTypeCalls = 0;
    ASSERT_EQ(brn::CLayerFactory::Create("warn:x", made), brn::eWarnProjectionMissing);
    EXPECT_EQ(made.first, std::to_string(first + 1));  // never reused after a destroy
    EXPECT_EQ(gSecondTypeCalls, 0);
    brn::CLayerFactory::Destroy(made.first);

    // No type makes a layer: the last creator's code, the number unchanged.
    EXPECT_TRUE(brn::IsError(brn::CLayerFactory::Create("/nonexistent/dir/file.xyz", made)));
    // The pair still held the layer destroyed just above; a failed creation has to clear both
    // halves so that no stale pointer is left with the caller.
    EXPECT_EQ(made.second, nullptr);
    EXPECT_TRUE(made.first.empty());

    // An error lets the next type try.
    ASSERT_EQ(brn::CLayerFactory::Create("err:x", made), brn::eNoError);
    // The counter was set to 0 before the warning case: the missing file asked the second type
    // once, and this name asks it once more.
    EXPECT_EQ(gSecondTypeCalls, 2);
    // The failed creation used up no number, so this one directly follows the warned layer's.
    EXPECT_EQ(made.first, std::to_string(first + 2));
    brn::CLayerFactory::Destroy(made.first);

    // The workspace keeps a warned layer in its list.
    brn::CWorkspace ws;
    std::string id;
    EXPECT_EQ(ws.CreateLayer("warn:y", id), brn::eWarnProjectionMissing);
    EXPECT_EQ(ws.GetLayersCount(), 1);
    // The workspace answers with its own code when no type can make the layer.
    EXPECT_EQ(ws.CreateLayer("/nonexistent/dir/file.xyz", id), brn::eCantCreateLayer);
}

// The composition formula written out on its own: alpha a with opacity o
// gives t = a·o/255, colour trunc((1 − t)·target + t·picture), alpha
// trunc(max(target alpha, a·o)); alpha 0 leaves the target; in doubles.
std::uint32_t ComposeReference(const std::vector<std::pair<std::uint32_t, double>>& layers)
{
    // Composition starts from fully transparent black.
    double c[4] = {0, 0, 0, 0};
    for (const auto& [rgba, o] : layers) {
        // Channels are unpacked from the lowest byte upwards, in the order in which Rgba takes
        // them, with alpha in the highest byte.
        const double p[4] = {static_cast<double>(rgba & 0xFF), static_cast<double>(rgba >> 8 & 0xFF),
                                  static_cast<double>(rgba >> 16 & 0xFF),
                                  static_cast<double>(rgba >> 24)};
        if (p[3] == 0)
            continue;
        const double t = p[3] * o / 255.0;
        for (int k = 0; k < 3; ++k)
            c[k] = std::floor((1 - t) * c[k] + t * p[k]);
        // Alpha takes the larger value and is never summed: the same half-opaque layer over an
        // opaque one gives max(255, 50) = 255.
        c[3] = std::floor(std::max(c[3], p[3] * o));
    }
    return Rgba(static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]), static_cast<int>(c[3]));
}

TEST(Workspace, CompositionByOpacityBottomFirst)
{
    // The second and third cases hold the same two layers in opposite order, so composing from the
    // wrong end would be noticed: with the opaque red on top, t is 1 and nothing below shows.
    const struct {
        const char* name;
        std::vector<std::pair<std::uint32_t, double>> layers;
    } cases[] = {
        {"one layer half opaque", {{Rgba(40, 80, 250, 100), 0.5}}},
        {"opaque under half", {{Rgba(255, 0, 0, 255), 1.0}, {Rgba(40, 80, 250, 100), 0.5}}},
        {"half under opaque", {{Rgba(40, 80, 250, 100), 0.5}, {Rgba(255, 0, 0, 255), 1.0}}},
        {"three layers", {{Rgba(10, 20, 30, 200), 0.7}, {Rgba(200, 100, 50, 77), 0.3}, {Rgba(5, 250, 9, 13), 1.0}}},
        {"transparent on top", {{Rgba(9, 99, 199, 255), 0.25}, {Rgba(255, 255, 255, 0), 1.0}}},
    };
    for (const auto& c : cases) {
        brn::CWorkspace ws;
        ws.ResizeImg(8, 6);
        for (const auto& [rgba, opacity] : c.layers) {
            const std::string id = AddFake(ws, rgba);
            ASSERT_EQ(ws.SetLayerOpacity(id, opacity), brn::eNoError);
        }
        ASSERT_EQ(ws.Draw(), brn::eNoError) << c.name;
        const std::uint32_t expected = ComposeReference(c.layers);
        EXPECT_EQ(DrawnPixel(ws, 0, 0), expected) << c.name;
        // The opposite corner of the 8 x 6 picture shows that composition reaches the last column
        // and row.
        EXPECT_EQ(DrawnPixel(ws, 7, 5), expected) << c.name;
    }
}

TEST(Workspace, KeptPicturesAreReusedWhileTheViewStays)
{
    brn::CWorkspace ws;
    ws.ResizeImg(16, 16);
    const std::string bottom = AddFake(ws, Rgba(255, 0, 0, 255));
    const std::string top = AddFake(ws, Rgba(0, 0, 255, 255));
    FakeLayer* b = AsFake(ws, bottom);
    FakeLayer* t = AsFake(ws, top);
    int calls = 0;
    // The callback is a lambda without captures, which can reach a static variable but not the
    // local counter; the pointer bridges the two.
    static int* callCount = nullptr;
    callCount = &calls;
    // A failed draw adds 100, so a single one pushes the total far past the expected number of
    // calls.
    brn::CWorkspace::SetDrawCompleteCallback([](int code) { *callCount += code == 0 ? 1 : 100; });

    ASSERT_EQ(ws.Draw(), brn::eNoError);
    EXPECT_EQ(DrawnPixel(ws, 3, 3), Rgba(0, 0, 255, 255));  // the last identifier on top
    ASSERT_EQ(ws.Draw(), brn::eNoError);
    EXPECT_EQ(b->renders, 1);
    EXPECT_EQ(t->renders, 1);
    EXPECT_EQ(DrawnPixel(ws, 3, 3), Rgba(0, 0, 255, 255));

    // Opacity is applied at composition: no new render.
    ws.SetLayerOpacity(top, 0);
    ASSERT_EQ(ws.Draw(), brn::eNoError);
    EXPECT_EQ(t->renders, 1);
    EXPECT_EQ(DrawnPixel(ws, 3, 3), Rgba(255, 0, 0, 255));

    // Order: first in, first composed.
    ws.SetLayerOpacity(top, 1);
    // With two layers this puts the blue one at the bottom, and red now covers it. Only the
    // composition changes, so the kept pictures still serve.
    ws.OrderLayer(top, 0);
    ASSERT_EQ(ws.Draw(), brn::eNoError);
    EXPECT_EQ(DrawnPixel(ws, 3, 3), Rgba(255, 0, 0, 255));
    EXPECT_EQ(b->renders, 1);

    // A moved view, a new pixel size and a new size all render anew.
    ws.MoveByPixel(3, 0);
    ws.Draw();
    EXPECT_EQ(b->renders, 2);
    ws.Zoom(2);
    ws.Draw();
    EXPECT_EQ(b->renders, 3);
    ws.ResizeImg(20, 10);
    ws.Draw();
    EXPECT_EQ(b->renders, 4);
    char* rows = nullptr;
    int w = 0, h = 0;
    ws.GetDrawnImage(&rows, w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);

    // Invisible: not drawn, not in the picture, its kept picture survives.
    b->SetVisibility(false);
    t->SetVisibility(false);
    ws.Draw();
    EXPECT_EQ(b->renders, 4);
    EXPECT_TRUE(b->HasKeptPicture());
    // With both layers invisible the picture is cleared to transparent, and nothing of the
    // previous draw remains.
    EXPECT_EQ(DrawnPixel(ws, 0, 0), 0u);
    b->SetVisibility(true);
    ws.Draw();
    // The view hasn't changed since the last render, so showing the layer again needs no new one.
    EXPECT_EQ(b->renders, 4);
    EXPECT_EQ(DrawnPixel(ws, 0, 0), Rgba(255, 0, 0, 255));

    // One call for each of the nine draws above, including those whose result isn't checked where
    // they are made.
    EXPECT_EQ(calls, 9);
    // The callback is set for the class, not for one workspace, and it writes to a local of this
    // test, so it has to be taken off before the test returns.
    brn::CWorkspace::SetDrawCompleteCallback(nullptr);
}

TEST(Workspace, FailingLayerStopsTheLayersAboveAndIsAnswered)
{
    brn::CWorkspace ws;
    ws.ResizeImg(4, 4);
    const std::string bottom = AddFake(ws, Rgba(255, 0, 0, 255));
    const std::string middle = AddFake(ws, Rgba(0, 255, 0, 255));
    const std::string top = AddFake(ws, Rgba(0, 0, 255, 255));
    AsFake(ws, middle)->failCode = static_cast<brn::EErrorCode>(2008);
    EXPECT_EQ(ws.Draw(), 2008);
    // Drawing goes from the bottom up and ends at the failing layer, so the top one is never asked
    // to render.
    EXPECT_EQ(AsFake(ws, top)->renders, 0);
    EXPECT_EQ(DrawnPixel(ws, 1, 1), Rgba(255, 0, 0, 255));  // what was queued is composed
}

TEST(Workspace, FailedCompositionDiscardsTheRestButKeepsKeptPictures)
{
    brn::CWorkspace ws;
    ws.ResizeImg(4, 4);
    const std::string bottom = AddFake(ws, Rgba(255, 0, 0, 255));
    const std::string top = AddFake(ws, Rgba(0, 0, 255, 255));
    ASSERT_EQ(ws.Draw(), brn::eNoError);
    // The top layer now queues its kept picture behind one that fails.
    AsFake(ws, bottom)->wrongSize = true;
    // Without this the bottom layer would reuse its good kept picture and the wrong size would
    // never take effect.
    AsFake(ws, bottom)->InvalidateLayer();
    EXPECT_EQ(ws.Draw(), brn::eImageOperation);
    // The blue top layer would show here if composition went on past the failure.
    EXPECT_EQ(DrawnPixel(ws, 1, 1), 0u);  // the rest of the queue was discarded
    EXPECT_TRUE(AsFake(ws, top)->HasKeptPicture());
    AsFake(ws, bottom)->wrongSize = false;
    AsFake(ws, bottom)->InvalidateLayer();
    ASSERT_EQ(ws.Draw(), brn::eNoError);  // the kept picture is still whole
    // One render over three draws: throwing away the queue must not throw away a picture that the
    // layer itself still keeps.
    EXPECT_EQ(AsFake(ws, top)->renders, 1);
    EXPECT_EQ(DrawnPixel(ws, 1, 1), Rgba(0, 0, 255, 255));
}

TEST(Workspace, LayerDestroyedInTheFactoryLeavesTheListAtTheNextDraw)
{
    brn::CWorkspace ws;
    ws.ResizeImg(4, 4);
    const std::string a = AddFake(ws, Rgba(255, 0, 0, 255));
    const std::string b = AddFake(ws, Rgba(0, 255, 0, 255));
    const std::string c = AddFake(ws, Rgba(0, 0, 255, 255));
    brn::CLayerFactory::Destroy(b);
    // The workspace isn't told about the destruction; its list still counts the identifier until a
    // draw looks the layer up and drops it.
    EXPECT_EQ(ws.GetLayersCount(), 3);
    EXPECT_EQ(ws.Draw(), brn::eNoError);
    EXPECT_EQ(ws.GetLayersCount(), 2);
    std::string id;
    ws.GetLayerIdByIdx(1, id);
    EXPECT_EQ(id, c);
    // The entry is dropped while the draw walks the list, and this guards against skipping the one
    // that moves into its place.
    EXPECT_EQ(AsFake(ws, c)->renders, 1);  // the next identifier was still drawn
}

TEST(Workspace, DrawnPictureHandOverAndPicking)
{
    brn::CWorkspace ws;
    ws.ResizeImg(5, 3);
    AddFake(ws, Rgba(10, 20, 30, 255));
    // 10 units over 5 pixels and 6 units over 3 both give 2, so the bounds are kept exactly and
    // the positions below can be worked out by hand.
    ASSERT_EQ(ws.SetBounds(GeoRect(100, 40, 110, 46)), brn::eNoError);  // pixel 2
    ASSERT_EQ(ws.Draw(), brn::eNoError);
    char* rows = nullptr;
    int w = 0, h = 0;
    ASSERT_EQ(ws.GetDrawnImageSwap(&rows, w, h), brn::eNoError);
    // The hand-over exchanges red and blue in the drawn picture itself, so a later read sees the
    // exchanged order and a second hand-over puts it back.
    EXPECT_EQ(DrawnPixel(ws, 4, 2), Rgba(30, 20, 10, 255));
    ASSERT_EQ(ws.GetDrawnImageSwap(&rows, w, h), brn::eNoError);
    EXPECT_EQ(DrawnPixel(ws, 4, 2), Rgba(10, 20, 30, 255));

    double px = 1, py = 2, x = 0, y = 0;
    ASSERT_EQ(ws.GetPickPosition(&px, &py, &x, &y), brn::eNoError);
    // Columns count from the left edge and rows down from the upper edge: x = 100 + 1·2 and y = 46
    // - 2·2.
    EXPECT_DOUBLE_EQ(x, 102);
    EXPECT_DOUBLE_EQ(y, 42);
    ASSERT_EQ(ws.GetBitmapPosition(104, 44, &px, &py), brn::eNoError);
    // The reverse way: (104 - 100) / 2 = 2 and (46 - 44) / 2 = 1.
    EXPECT_DOUBLE_EQ(px, 2);
    EXPECT_DOUBLE_EQ(py, 1);
}

TEST(Workspace, ProjectionsOfTheView)
{
    brn::CWorkspace ws;
    ASSERT_EQ(ws.SetBounds(GeoRect(8, 44, 10, 46)), brn::eNoError);
    EXPECT_EQ(ws.SetProjectionCode(-5), brn::eInvalidProj);
    EXPECT_EQ(ws.SetProjection(nullptr), brn::eInvalidProj);
    double x = 9, y = 0;
    // The point is converted in place, longitude first. That it is taken as degrees also shows
    // that the two refused projections left the view's own one in force.
    ASSERT_EQ(ws.WorkspaceToEPSGProj(32632, &x, &y), brn::eNoError);
    EXPECT_NEAR(x, 500000, 1e-6);  // the central meridian of zone 32
    EXPECT_NEAR(y, 0, 1e-6);
    ASSERT_EQ(ws.EPSGProjToWorkspace(32632, &x, &y), brn::eNoError);
    EXPECT_NEAR(x, 9, 1e-9);
    EXPECT_EQ(ws.WorkspaceToEPSGProj(-1, &x, &y), brn::eInvalidProj);

    ASSERT_EQ(ws.SetProjectionCode(32632), brn::eNoError);
    int code = 0;
    ASSERT_EQ(ws.GetProjectionCode(code), brn::eNoError);
    EXPECT_EQ(code, 32632);
    GeoRect r;
    ws.GetCurrentBounds(&r);  // the old view converted, in metres now
    // The view ran from 8 to 10 degrees, one degree to each side of the central meridian, so its
    // converted edges must lie on either side of 500000.
    EXPECT_LT(r.x0, 500000);
    EXPECT_GT(r.x1, 500000);
    // The lower edge at 44 degrees north is roughly 4.87 million metres from the equator, so the
    // limit leaves room for the way the edges are converted.
    EXPECT_GT(r.y0, 4.8e6);
}

}  // namespace
