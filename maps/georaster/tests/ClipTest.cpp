/*
 * Checks the clipping of polylines and rings to a rectangle, first on small shapes worked out by
 * hand, then on random ones against OGR's Intersection. Each test turns a rectangle into edges
 * with RectToClipEdges and hands these to the clip functions. The helpers build lines and rings
 * and carry them over to OGR geometries for the independent answer. Outer rings run clockwise with
 * y north and holes anticlockwise, which makes RingArea positive for the former and negative for
 * the latter.
 */
#include <MapImage/ClipEdge.h>

#include <gtest/gtest.h>

#include <ogr_geometry.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

namespace {

// Does not close anything: a test that wants a closed ring repeats the first point itself.
ClipLine lineOf(std::initializer_list<std::pair<double, double>> points)
{
    ClipLine line;
    for (const auto& p : points)
        line.emplace_back(p.first, p.second, 0.0);
    return line;
}

std::vector<SClipEdge> edgesOf(double x0, double y0, double x1, double y1)
{
    std::vector<SClipEdge> edges;
    RectToClipEdges(GeoRect(x0, y0, x1, y1), edges);
    return edges;
}

// A star ring around (cx, cy): n points at jittered angles, radii in [r0, r1],
// clockwise (y north) or anticlockwise, closed.
ClipLine starRing(std::mt19937& random, double cx, double cy, int n, double r0, double r1, bool clockwise)
{
    std::uniform_real_distribution<double> radius(r0, r1), jitter(-0.3, 0.3);
    ClipLine ring;
    for (int i = 0; i < n; ++i) {
        // Each point stays within 0.3 of the middle of its own step, so neighbours are at least
        // 0.4 steps apart and the angles never swap. That keeps the ring from crossing itself
        // whatever radii are drawn.
        const double t = (i + 0.5 + jitter(random)) * 2 * M_PI / n;
        const double angle = clockwise ? -t : t;
        const double r = radius(random);
        ring.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle), 0.0);
    }
    ring.push_back(ring.front());
    return ring;
}

std::unique_ptr<OGRLinearRing> ogrRing(const ClipLine& ring)
{
    auto r = std::make_unique<OGRLinearRing>();
    for (const ClipPoint& p : ring)
        r->addPoint(p.x, p.y);
    // Adds the first point again only if the ring is still open, so open and closed input both
    // work.
    r->closeRings();
    return r;
}

std::unique_ptr<OGRPolygon> ogrPolygon(const ClipLines& rings)
{
    auto polygon = std::make_unique<OGRPolygon>();
    // OGR takes the first ring as the outer one and later ones as holes. addRingDirectly takes
    // over the ring, hence the release.
    for (const ClipLine& ring : rings)
        polygon->addRingDirectly(ogrRing(ring).release());
    return polygon;
}

std::unique_ptr<OGRPolygon> ogrRect(double x0, double y0, double x1, double y1)
{
    return ogrPolygon({lineOf({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}})});
}

// The rings and area of the polygonal part of an OGR result.
void ogrRingsAndArea(const OGRGeometry* g, int& rings, double& area)
{
    // The results are added to rings and area, so the caller has to set both to zero first; a null
    // geometry adds nothing.
    if (!g)
        return;
    const auto type = wkbFlatten(g->getGeometryType());
    if (type == wkbPolygon) {
        const auto* p = g->toPolygon();
        rings += 1 + p->getNumInteriorRings();
        // get_Area already subtracts the holes.
        area += p->get_Area();
    } else if (type == wkbMultiPolygon || type == wkbGeometryCollection) {
        // A multipolygon is a collection too, so one loop serves both. Points and lines, left
        // where shapes only touch, go uncounted.
        for (const OGRGeometry* part : *g->toGeometryCollection())
            ogrRingsAndArea(part, rings, area);
    }
}

}  // namespace

// The comparison is exact in points, their number and the order of the pieces. In "left to right"
// the line rises 2 over 20, so it enters at 5 + 5 * 0.1 = 5.5 and leaves at 6.5. The line in
// "outside" has a bounding box that covers the rectangle, yet must give nothing.
TEST(Clip, Polylines)
{
    const auto edges = edgesOf(0, 0, 10, 10);
    struct Case {
        const char* name;
        ClipLines in;
        ClipLines expected;
    };
    const Case cases[] = {
        {"inside", {lineOf({{1, 1}, {5, 5}, {9, 2}})}, {lineOf({{1, 1}, {5, 5}, {9, 2}})}},
        {"outside", {lineOf({{-5, -5}, {-1, 20}, {20, 20}})}, {}},
        {"left to right", {lineOf({{-5, 5}, {15, 7}})}, {lineOf({{0, 5.5}, {10, 6.5}})}},
        {"along a side", {lineOf({{0, 2}, {0, 8}})}, {lineOf({{0, 2}, {0, 8}})}},
        // The end point on the side is its own intersection, so it comes twice.
        {"ends on a side", {lineOf({{12, 4}, {10, 3}, {5, 5}})}, {lineOf({{10, 3}, {10, 3}, {5, 5}})}},
        {"leaves and comes back",
         {lineOf({{2, 2}, {2, 12}, {8, 12}, {8, 2}})},
         {lineOf({{2, 2}, {2, 10}}), lineOf({{8, 10}, {8, 2}})}},
    };
    for (const Case& c : cases) {
        ClipLines out;
        ClipPolylines(c.in, edges, out);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(Clip, SingleRingAndArea)
{
    const auto edges = edgesOf(0, 0, 10, 10);
    ClipLine out;
    // The input is open and so is the result: four corners without a closing point.
    ClipRing(lineOf({{-5, -5}, {-5, 15}, {15, 15}, {15, -5}}), edges, out);
    ASSERT_EQ(out.size(), 4u);
    for (const ClipPoint& p : out) {
        EXPECT_TRUE(p.x == 0 || p.x == 10);
        EXPECT_TRUE(p.y == 0 || p.y == 10);
    }
    EXPECT_DOUBLE_EQ(RingArea(out), 100);
    // out still holds the four corners here, so this also checks that ClipRing replaces earlier
    // content.
    ClipRing(lineOf({{20, 20}, {20, 30}, {30, 30}}), edges, out);
    EXPECT_TRUE(out.empty());
    // The area is signed and works on open rings: the same unit square gives 1 clockwise and -1
    // anticlockwise.
    EXPECT_EQ(RingArea(lineOf({{0, 0}, {0, 1}, {1, 1}, {1, 0}})), 1);
    EXPECT_EQ(RingArea(lineOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}})), -1);
    EXPECT_EQ(RingArea(ClipLine()), 0);
}

TEST(Clip, RingsJoinAlongTheSides)
{
    // Each block takes fresh edges, so nothing from one ClipRings call can reach the next.
    const auto makeEdges = [] { return edgesOf(0, 0, 10, 10); };
    // An arch whose bridge lies above the top side: two legs, two rings.
    {
        auto edges = makeEdges();
        const ClipLines arch = {lineOf({{2, 5}, {2, 15}, {8, 15}, {8, 5}, {6, 5}, {6, 12}, {4, 12}, {4, 5}, {2, 5}})};
        ClipLines out;
        ClipRings(arch, edges, out);
        ASSERT_EQ(out.size(), 2u);
        for (const ClipLine& ring : out) {
            // Each leg is 2 wide and runs from 5 up to the side at 10, so its area is 10.
            EXPECT_DOUBLE_EQ(RingArea(ring), 10);
            EXPECT_EQ(ring.front(), ring.back());
        }
        // Sutherland-Hodgman keeps one ring with a bridge along the side.
        ClipLine single;
        ClipRing(arch[0], edges, single);
        EXPECT_DOUBLE_EQ(RingArea(single), 20);
    }
    // A ring wholly inside passes as it is, without a closing point added.
    {
        auto edges = makeEdges();
        const ClipLines inside = {lineOf({{1, 1}, {1, 2}, {2, 2}, {2, 1}})};
        ClipLines out;
        ClipRings(inside, edges, out);
        EXPECT_EQ(out, inside);
    }
    // A hole crossing a side opens the outer ring there.
    {
        auto edges = makeEdges();
        const ClipLines withHole = {lineOf({{-5, -5}, {-5, 15}, {15, 15}, {15, -5}, {-5, -5}}),
                                    lineOf({{9, 4}, {11, 4}, {11, 6}, {9, 6}, {9, 4}})};
        ClipLines out;
        ClipRings(withHole, edges, out);
        ASSERT_EQ(out.size(), 1u);
        // The outer ring covers the whole rectangle, 100, and the 2 by 2 hole lies half inside it,
        // which takes away 1 * 2.
        EXPECT_DOUBLE_EQ(RingArea(out[0]), 98);
        EXPECT_EQ(out[0].front(), out[0].back());
    }
}

TEST(Clip, RingsMatchOgrIntersection)
{
    // A fixed seed repeats the draw with one standard library, but the distributions may give
    // other numbers with another, so the counts at the end are checked as loose lower bounds.
    std::mt19937 random(7310);
    const double x0 = -3.5, y0 = -3, x1 = 3.5, y1 = 2.5;
    const auto rect = ogrRect(x0, y0, x1, y1);
    std::uniform_real_distribution<double> along(-1, 1), size(0.4, 0.9);
    int checked = 0, withHoles = 0, split = 0;
    for (int trial = 0; trial < 200; ++trial) {
        // Centred inside, the part inside the rectangle stays in one piece
        // (a star seen from a point of the rectangle); centred below it,
        // the arms reach in one by one and the part falls apart.
        const bool below = trial % 2 == 1;
        // Centred at y = -7, an arm must be longer than 4 to reach the lower side at -3. With
        // radii up to 9 it gets no higher than 2, below the upper side at 2.5.
        ClipLines rings = {below ? starRing(random, 4 * along(random), y0 - 4, 40, 1.0, 9.0, true)
                                 : starRing(random, along(random), along(random), 24, 2.0, 7.0, true)};
        auto polygon = ogrPolygon(rings);
        // Holes centred on the sides, kept when they lie inside the outer
        // ring and apart from each other.
        const std::pair<double, double> centres[] = {
            {x1, 2 * along(random)}, {x0, 2 * along(random)}, {3 * along(random), y0}, {3 * along(random), y1}};
        for (const auto& centre : centres) {
            if (random() % 2)
                continue;
            ClipLine hole = starRing(random, centre.first, centre.second, 8, 0.2, size(random), false);
            auto holePolygon = ogrPolygon({hole});
            auto outer = ogrPolygon({rings[0]});
            // A hole that pokes out of the outer ring would make the polygon invalid and lose the
            // whole trial.
            if (!holePolygon->Within(outer.get()))
                continue;
            bool apart = true;
            // Starts at 1 because rings[0] is the outer ring, which contains the hole by the check
            // above.
            for (std::size_t h = 1; h < rings.size(); ++h)
                if (!ogrPolygon({rings[h]})->Disjoint(holePolygon.get()))
                    apart = false;
            if (!apart)
                continue;
            rings.push_back(hole);
        }
        polygon = ogrPolygon(rings);
        // Trials dropped here do not count as checked, so the limit of 100 below keeps the test
        // from passing with hardly any comparison made.
        if (!polygon->IsValid())
            continue;
        std::unique_ptr<OGRGeometry> expected(polygon->Intersection(rect.get()));
        int expectedRings = 0;
        double expectedArea = 0;
        ogrRingsAndArea(expected.get(), expectedRings, expectedArea);

        std::vector<SClipEdge> edges;
        RectToClipEdges(GeoRect(x0, y0, x1, y1), edges);
        ClipLines out;
        ClipRings(rings, edges, out);
        double area = 0;
        for (const ClipLine& ring : out)
            area += RingArea(ring);
        EXPECT_NEAR(area, expectedArea, 1e-9) << "trial " << trial;
        EXPECT_EQ(static_cast<int>(out.size()), expectedRings) << "trial " << trial;
        ++checked;
        withHoles += rings.size() > 1;
        split += out.size() > 1;
    }
    // The draw must hold the cases that matter: holes on the sides, and
    // polygons falling apart into several rings.
    EXPECT_GT(checked, 100);
    EXPECT_GT(withHoles, 30);
    EXPECT_GT(split, 30);
    std::printf("rings clipped: %d polygons, %d with holes, %d split\n", checked, withHoles, split);
}

TEST(Clip, PolylinesMatchOgrIntersection)
{
    std::mt19937 random(46);
    const double x0 = 0, y0 = 0, x1 = 10, y1 = 6;
    const auto rect = ogrRect(x0, y0, x1, y1);
    std::uniform_real_distribution<double> dy(-4, 10), dx(0.2, 1.5);
    for (int trial = 0; trial < 100; ++trial) {
        // Monotone in x: the line does not cross itself, so the parts OGR
        // gives are exactly the pieces inside.
        ClipLine line;
        // Steps stay below 1.5, so the last point lies beyond x = 10.5, while the first is at -2.
        // Both ends are outside and the line crosses the full width; y between -4 and 10 lets it
        // leave through the top and the bottom.
        for (double x = -2; x < 12; x += dx(random))
            line.emplace_back(x, dy(random), 0.0);
        std::vector<SClipEdge> edges;
        RectToClipEdges(GeoRect(x0, y0, x1, y1), edges);
        ClipLines out;
        ClipPolylines({line}, edges, out);

        OGRLineString ogrLine;
        for (const ClipPoint& p : line)
            ogrLine.addPoint(p.x, p.y);
        std::unique_ptr<OGRGeometry> expected(ogrLine.Intersection(rect.get()));
        std::vector<const OGRLineString*> parts;
        // OGR gives a plain line string for a single piece and a collection for several.
        if (expected && wkbFlatten(expected->getGeometryType()) == wkbLineString)
            parts.push_back(expected->toLineString());
        else if (expected && !expected->IsEmpty())
            for (const OGRGeometry* g : *expected->toGeometryCollection())
                if (wkbFlatten(g->getGeometryType()) == wkbLineString)
                    parts.push_back(g->toLineString());
        // The pieces from ClipPolylines are expected in the order of the line, which here means
        // rising x; the sort puts OGR's parts in that order too.
        std::sort(parts.begin(), parts.end(),
                  [](const OGRLineString* a, const OGRLineString* b) { return a->getX(0) < b->getX(0); });
        ASSERT_EQ(out.size(), parts.size()) << "trial " << trial;
        for (std::size_t k = 0; k < out.size(); ++k) {
            ASSERT_EQ(static_cast<int>(out[k].size()), parts[k]->getNumPoints()) << "trial " << trial;
            for (int i = 0; i < parts[k]->getNumPoints(); ++i) {
                EXPECT_NEAR(out[k][i].x, parts[k]->getX(i), 1e-9);
                EXPECT_NEAR(out[k][i].y, parts[k]->getY(i), 1e-9);
            }
            for (const ClipPoint* end : {&out[k].front(), &out[k].back()}) {
                // An exact comparison: a cut point must carry the side's own coordinate, not one
                // merely within the tolerance used above.
                const bool onSide = end->x == x0 || end->x == x1 || end->y == y0 || end->y == y1;
                const bool lineEnd = *end == line.front() || *end == line.back();
                EXPECT_TRUE(onSide || lineEnd) << "trial " << trial;
            }
        }
    }
}
