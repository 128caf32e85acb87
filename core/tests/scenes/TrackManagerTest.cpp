// Tracks, arrays and the track manager: filing, box, colours, outline and
// the families handed to the merger.
#include "PlanViewSupport.h"

#include <CoreRT/CScanGL.h>
#include <CoreRT/Swath.h>
#include <CoreRT/SwathMerger.h>
#include <CoreRT/TrackManager.h>

#include <Framework/Objects/VGroup.h>
#include <Framework/Objects/VMesh.h>
#include <Framework/Objects/VPolyLine.h>

#include <gtest/gtest.h>

using CoreRT::Array;
using CoreRT::Swath;
using CoreRT::Track;
using CoreRT::TrackManager;

namespace {

// A swath of `array` over x0..x0 + 3 (P channels of 4 sweeps, y 0..P-1).
std::shared_ptr<Swath> swathOf(int array, double x0, int P = 2)
{
    // The constant 0.2 is what the contrast test below relies on when it computes its expected
    // colour.
    auto field = scenes::planGrid(P, 4, x0, 1, 0, 1, [](int, int) { return 0.2; });
    CoreRT::CScanGL scan;
    // The scan's array number is what Track::swath() and the manager later match this swath by.
    scan.setArray(static_cast<unsigned>(array));
    scan.update(&field);
    auto swath = std::make_shared<Swath>();
    // Field and scan are locals that end with this function, so whatever the swath needs later
    // must be taken in here.
    swath->create(0, &scan, TrackManager::trackBaseColor());
    return swath;
}

std::shared_ptr<Track> trackOf(unsigned id, Track::Type type, std::initializer_list<std::shared_ptr<Swath>> swaths)
{
    // Grid index -1 is also what a default-built track reports, so these tracks name no grid of
    // their own.
    auto track = Track::New(id, type, Track::Push, -1);
    for (const auto& s : swaths)
        track->addSwath(s);
    return track;
}

OpenGL::Color colourOf(const std::shared_ptr<Swath>& swath)
{
    // The cast is unchecked: it holds as long as a swath's geometry is a VGroup. One object's
    // colour stands for the whole swath.
    return std::static_pointer_cast<VGroup>(swath->getGeometry())->firstObject()->color();
}

}  // namespace

TEST(Track, ConstructionAndSwathsByArray)
{
    const Track none;
    EXPECT_EQ(none.id(), -1);
    EXPECT_EQ(none.type(), Track::GPS);
    EXPECT_EQ(none.direction(), Track::Push);
    EXPECT_EQ(none.originalType(), Track::GPS);
    EXPECT_EQ(none.gridIndex(), -1);
    EXPECT_EQ(none.originalGridIndex(), -1);

    // The constructor copies the type into the original type but not the grid: grid index 4 is
    // given, yet the original grid index stays -1.
    Track t(7, Track::Longitudinal, Track::Pull, 4);
    EXPECT_EQ(t.originalType(), Track::Longitudinal);
    EXPECT_EQ(t.gridIndex(), 4);
    EXPECT_EQ(t.originalGridIndex(), -1);
    // Current and original values are set apart from each other, so neither setter may overwrite
    // the other's pair.
    t.setType(Track::Transversal, 2);
    t.setOriginalType(Track::GPS, 9);
    EXPECT_EQ(t.type(), Track::Transversal);
    EXPECT_EQ(t.gridIndex(), 2);
    EXPECT_EQ(t.originalType(), Track::GPS);
    EXPECT_EQ(t.originalGridIndex(), 9);

    EXPECT_TRUE(t.isEmpty());
    // Two swaths share array 2 on purpose: lookup and update must both take the first one added
    // and leave s2b alone.
    const auto s1 = swathOf(1, 0), s2a = swathOf(2, 0), s2b = swathOf(2, 5);
    for (const auto& s : {s1, s2a, s2b})
        t.addSwath(s);
    EXPECT_EQ(t.swath(2), s2a);
    EXPECT_EQ(t.swath(3), nullptr);
    const auto replacement = swathOf(2, 9);
    t.updateSwath(2, replacement);
    EXPECT_EQ(t.swaths(), (std::vector<std::shared_ptr<Swath>>{s1, replacement, s2b}));
    t.updateSwath(3, s1);  // no swath of array 3: nothing
    EXPECT_EQ(t.swaths().size(), 3u);

    EXPECT_FALSE(t.isSelected());
    // s2b is the last of the three swaths, so the track has to look at more than its first one to
    // find the selection.
    s2b->enableSelection(true);
    s2b->getGeometry()->setSelected(true);
    EXPECT_TRUE(t.isSelected());

    const auto array = Array::New(3, "Array 3", Array::VV, 600);
    EXPECT_EQ(array->id(), 3);
    EXPECT_EQ(array->name(), "Array 3");
    EXPECT_EQ(array->polarization(), Array::VV);
    EXPECT_EQ(array->frequency(), 600);
}

TEST(TrackManager, FilingAndTheBoundingBox)
{
    TrackManager manager;
    EXPECT_TRUE(manager.boundingBox().isEmpty());
    EXPECT_EQ(manager.currentArray(), nullptr);
    EXPECT_TRUE(manager.isEmpty());

    manager.addArray(Array::New(1, "A", Array::HH, 200));
    // An id already filed replaces the earlier array: the count stays 1 and the name becomes "B".
    manager.addArray(Array::New(1, "B", Array::HH, 400));
    manager.addArray(nullptr);
    EXPECT_EQ(manager.arrayCount(), 1);
    EXPECT_EQ(manager.array(1)->name(), "B");
    manager.setCurrentArray(1);
    EXPECT_EQ(manager.currentArray(), manager.array(1));

    manager.addTrack(nullptr);
    EXPECT_TRUE(manager.isEmpty());
    manager.addTrack(trackOf(3, Track::Transversal, {swathOf(1, 0)}));
    // With array 1 current, the box joins x 0..3 of track 3 and 10..13 of track 5. The swath at x
    // = 100 belongs to array 2 and is left out, hence a maximum of 13.
    manager.addTrack(trackOf(5, Track::Transversal, {swathOf(2, 100), swathOf(1, 10)}));
    // Swaths of index 0 lie on the plane z = -0.001.
    EXPECT_EQ(manager.boundingBox().min, glm::dvec3(0, 0, -0.001));
    EXPECT_EQ(manager.boundingBox().max, glm::dvec3(13, 1, -0.001));

    // The same track id again replaces the old track, so the count stays 2. The new swath covers x
    // -4..-1 and pulls the minimum to -4.
    const auto second = trackOf(3, Track::Longitudinal, {swathOf(1, -4)});
    manager.addTrack(second);
    EXPECT_EQ(manager.trackCount(), 2);
    EXPECT_EQ(manager.track(3), second);
    EXPECT_EQ(manager.boundingBox().min.x, -4);

    // Removing leaves the box until the next addTrack or setCurrentArray.
    manager.removeTrack(42);
    EXPECT_EQ(manager.trackCount(), 2);
    manager.removeTrack(3);
    EXPECT_EQ(manager.track(3), nullptr);
    EXPECT_EQ(manager.boundingBox().min.x, -4);
    // Setting the same array again still recomputes the box. Track 5 alone is left with a swath at
    // 10..13, so the minimum becomes 10.
    manager.setCurrentArray(1);
    EXPECT_EQ(manager.boundingBox().min.x, 10);
    manager.setCurrentArray(2);
    EXPECT_EQ(manager.boundingBox().min.x, 100);
    // No track has a swath of array 7, which gives an empty box rather than the previous one.
    manager.setCurrentArray(7);
    EXPECT_TRUE(manager.boundingBox().isEmpty());

    manager.clear();
    EXPECT_TRUE(manager.isEmpty());
    EXPECT_EQ(manager.arrayCount(), 0);
    EXPECT_TRUE(manager.boundingBox().isEmpty());
    // clear() drops tracks, arrays and box but keeps the chosen array number, even one that was
    // never filed.
    EXPECT_EQ(manager.currentArrayId(), 7);
}

TEST(TrackManager, CurrentTrackColoursAndOutline)
{
    TrackManager manager;
    manager.setCurrentArray(1);
    // s5 has one channel and s3 has two, which is what makes the two outline widths below differ.
    const auto s3 = swathOf(1, 0), s5 = swathOf(1, 10, 1);
    manager.addTrack(trackOf(3, Track::Transversal, {s3}));
    manager.addTrack(trackOf(5, Track::Transversal, {s5}));
    const OpenGL::Color base = OpenGL::Color::fromBytes(0, 128, 255, 255);
    const OpenGL::Color current(1.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(TrackManager::trackBaseColor(), base);
    EXPECT_EQ(TrackManager::trackCurrentColor(), current);

    manager.setCurrentTrackID(5);
    EXPECT_EQ(colourOf(s3), base);
    EXPECT_EQ(colourOf(s5), current);
    ASSERT_NE(manager.merger().outline(), nullptr);
    // The outline follows the borders of the current track's swath in the current array.
    EXPECT_EQ(manager.merger().outline()->points(), s5->borders());
    EXPECT_EQ(manager.merger().outline()->style().penSize(), 8.0f);  // a single channel
    EXPECT_EQ(manager.merger().outline()->color(), current);

    // No track has id 9, and the previous highlight stays. Id 0 further down, which matches no
    // track either, does remove it.
    manager.setCurrentTrackID(9);
    EXPECT_EQ(colourOf(s5), current);
    manager.setCurrentTrackID(3);
    EXPECT_EQ(manager.merger().outline()->points(), s3->borders());
    EXPECT_EQ(manager.merger().outline()->style().penSize(), 1.0f);
    manager.setCurrentTrackID(0);
    EXPECT_EQ(colourOf(s3), base);
    EXPECT_EQ(colourOf(s5), base);
}

TEST(TrackManager, MergingSortsTheSwathsIntoTheirFamilies)
{
    TrackManager manager;
    manager.setCurrentArray(1);
    manager.addTrack(trackOf(1, Track::Transversal, {swathOf(1, 0)}));
    // Three channels here against two in the transversal track give the meshes different sizes, so
    // a mix-up of the families shows in the point counts.
    manager.addTrack(trackOf(2, Track::Longitudinal, {swathOf(1, 10, 3)}));
    manager.addTrack(trackOf(3, Track::GPS, {swathOf(1, 20)}));
    manager.addTrack(trackOf(4, Track::Transversal, {swathOf(2, 30)}));  // another array

    manager.mergeTracks(true);
    EXPECT_TRUE(manager.isMerged());
    ASSERT_NE(manager.merger().tMesh(), nullptr);
    ASSERT_NE(manager.merger().lMesh(), nullptr);
    // 2 channels by 4 sweeps make 8 points. Had the GPS track or the track of array 2 been filed
    // here as well, there would be 16.
    EXPECT_EQ(manager.merger().tMesh()->points().size(), 8u);
    EXPECT_EQ(manager.merger().lMesh()->points().size(), 12u);
    EXPECT_EQ(manager.merger().tMesh()->vertexColors().size(), 8u);
    EXPECT_FALSE(manager.merger().tMesh()->indices().empty());

    // A new contrast recolours the swaths and merges again.
    const auto before = manager.merger().tMesh();
    // The swaths hold 0.2, and 0.2 / 0.4 puts them at half of the new range, hence a red component
    // of 0.5. The mesh pointer must differ because merging builds a new mesh.
    manager.updateContrastRange(0.0, 0.4);
    EXPECT_NE(manager.merger().tMesh(), before);
    EXPECT_NEAR(manager.merger().tMesh()->vertexColors()[0].r, 0.5, 1e-3);

    manager.mergeTracks(false);
    EXPECT_FALSE(manager.isMerged());
    // A contrast change merges again only while merging is on; it must not switch it back on.
    manager.updateContrastRange(0.0, 1.0);
    EXPECT_FALSE(manager.isMerged());
}
