// Fortune's sweep: sites in y order, a bucketed list of the beach line's
// half-edges, a bucketed queue of circle events, fixed-size nodes from free
// lists over blocks of about sqrt(n) nodes.
#include <MapImage/SweepTriangulator.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Overlays the first bytes of a released node, so a node must be at least pointer-sized and its
// leading field is lost on release.
struct CSweepTriangulator::FreeNode {
    FreeNode* next;
};

// Serves for input points and for computed Voronoi vertices. An input point keeps its original
// index in number, which survives sorting; a vertex has -1. refs counts the edges and queued
// events that hold the site.
struct CSweepTriangulator::Site {
    double x, y, z;
    int number;
    int refs;
};

// The bisector of two sites as the line a*x + b*y = c. Sweep passes the lower site first, so
// sites[1] is the upper one, on which Intersect and RightOf depend. ends receives the Voronoi
// vertices as they are found.
struct CSweepTriangulator::Edge {
    double a, b, c;
    Site* ends[2];
    Site* sites[2];
};

// One boundary on the beach line. left and right link the beach line, while next links a queue
// bucket, so a half-edge can wait for one event at a time. vertex and eventY describe that event,
// and refs counts the hash buckets remembering the node.
struct CSweepTriangulator::HalfEdge {
    HalfEdge* left;
    HalfEdge* right;
    Edge* edge;
    int refs;
    int side;
    Site* vertex;
    double eventY;
    HalfEdge* next;
};

namespace {

constexpr int kSweepLeft = 0;
constexpr int kSweepRight = 1;

// Out of working memory: ends the sweep inside Triangulate.
struct SweepOutOfMemory {};

// Marks a half-edge taken out of the edge list but still remembered by a bucket.
CSweepTriangulator::Edge* sweepDeleted()
{
    // Only the address matters and it is compared, not read through. Null cannot be the mark
    // because the two end half-edges have a null edge.
    static char marker;
    return reinterpret_cast<CSweepTriangulator::Edge*>(&marker);
}

double sweepDistance(const CSweepTriangulator::Site* s, const CSweepTriangulator::Site* t)
{
    const double dx = s->x - t->x, dy = s->y - t->y;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

CSweepTriangulator::CSweepTriangulator() = default;

CSweepTriangulator::~CSweepTriangulator() { ReleaseBlocks(); }

void* CSweepTriangulator::AllocateBlock(std::size_t bytes) { return std::malloc(bytes); }

// Records the block in m_blocks so that ReleaseBlocks frees it. If the recording itself fails, the
// block is freed here, and both failures become the one exception that Triangulate catches.
void* CSweepTriangulator::Alloc(std::size_t bytes)
{
    void* block = AllocateBlock(bytes);
    if (!block) {
        std::fprintf(stderr, "Insufficient memory processing site %d\n", m_siteIndex);
        throw SweepOutOfMemory();
    }
    try {
        m_blocks.push_back(block);
    } catch (...) {
        std::free(block);
        throw SweepOutOfMemory();
    }
    return block;
}

void CSweepTriangulator::ReleaseBlocks()
{
    for (void* block : m_blocks)
        std::free(block);
    m_blocks.clear();
}

void CSweepTriangulator::FreeInit(FreeList& list, std::size_t size)
{
    list.head = nullptr;
    list.nodeSize = size;
}

// An empty list is refilled with a block of m_root nodes. The node returned holds old or
// uninitialised bytes, so the caller has to set its fields.
void* CSweepTriangulator::GetFree(FreeList& list)
{
    if (!list.head) {
        const int count = std::max(1, m_root);
        char* block = static_cast<char*>(Alloc(static_cast<std::size_t>(count) * list.nodeSize));
        for (int i = 0; i < count; ++i)
            MakeFree(block + static_cast<std::size_t>(i) * list.nodeSize, list);
    }
    FreeNode* node = list.head;
    list.head = node->next;
    return node;
}

void CSweepTriangulator::MakeFree(void* node, FreeList& list)
{
    auto* free = static_cast<FreeNode*>(node);
    free->next = list.head;
    list.head = free;
}

// Reads x, y, z triples and returns a flat list of index triples into them. The result is 1 on
// success, also for no points, and 0 with an empty list when memory runs out. With sorted set, the
// caller must already have ordered the points by y, then x.
int CSweepTriangulator::Triangulate(bool sorted, int n, const double* points, std::vector<int>& triangles)
{
    m_triangles.clear();
    m_sorted = sorted;
    int result = 1;
    try {
        FreeInit(m_siteList, sizeof(Site));
        m_siteCount = std::max(0, n);
        m_siteIndex = 0;
        // Sizes the node blocks and both bucket tables. For 100 points it is 10, the root of 104
        // rounded down, giving 20 hash buckets and 40 queue buckets.
        m_root = static_cast<int>(std::sqrt(static_cast<double>(m_siteCount + 4)));
        if (m_siteCount > 0 && points) {
            m_sites = static_cast<Site*>(Alloc(static_cast<std::size_t>(m_siteCount) * sizeof(Site)));
            for (int i = 0; i < m_siteCount; ++i)
                m_sites[i] = Site{points[3 * i], points[3 * i + 1], points[3 * i + 2], i, 0};
            if (!m_sorted)
                std::sort(m_sites, m_sites + m_siteCount, [](const Site& a, const Site& b) {
                    return a.y < b.y || (a.y == b.y && a.x < b.x);
                });
            m_xmin = m_xmax = m_sites[0].x;
            for (int i = 1; i < m_siteCount; ++i) {
                m_xmin = std::min(m_xmin, m_sites[i].x);
                m_xmax = std::max(m_xmax, m_sites[i].x);
            }
            // The first and last site bound y only because the sites are in order by now; x needs
            // the scan above.
            m_ymin = m_sites[0].y;
            m_ymax = m_sites[m_siteCount - 1].y;
            FreeInit(m_edgeList, sizeof(Edge));
            m_height = m_ymax - m_ymin;
            m_width = m_xmax - m_xmin;
            Sweep();
        }
    } catch (const SweepOutOfMemory&) {
        m_triangles.clear();
        result = 0;
    }
    triangles.swap(m_triangles);
    m_triangles.clear();
    m_triangles.shrink_to_fit();
    // The nodes of all lists live in these blocks, so they go together and the pointers into them
    // are cleared. The next run sets up its lists afresh.
    ReleaseBlocks();
    m_sites = nullptr;
    m_hash = nullptr;
    m_queue = nullptr;
    return result;
}

CSweepTriangulator::Site* CSweepTriangulator::NextSite()
{
    return m_siteIndex < m_siteCount ? &m_sites[m_siteIndex++] : nullptr;
}

// Takes site and circle events in order of y until both run out. The first site becomes m_bottom,
// the region next to both ends of the beach line, and raises no event itself. With one or two
// sites no triangle results.
void CSweepTriangulator::Sweep()
{
    QueueInit();
    m_bottom = NextSite();
    EdgeListInit();
    Site* site = NextSite();
    double minX = 0, minY = 0;
    for (;;) {
        if (m_queueCount != 0)
            QueueMin(minX, minY);
        // Ties in y are settled by x. When both are equal the circle event goes first.
        if (site && (m_queueCount == 0 || site->y < minY || (site->y == minY && site->x < minX))) {
            // Site event.
            HalfEdge* left = LeftBound(site->x, site->y);
            // Has to be read before the inserts below. The new site splits the arc of bottom, so
            // the beach line goes from left, right to left, left half, right half, right, with
            // both halves sharing one edge.
            HalfEdge* right = left->right;
            Site* bottom = RightSite(left);
            Edge* e = Bisect(bottom, site);
            HalfEdge* bisector = CreateHalfEdge(e, kSweepLeft);
            Insert(left, bisector);
            if (Site* p = Intersect(left, bisector)) {
                QueueDelete(left);
                // The event lies at the top of the circle through the three sites: the vertex's y
                // plus its distance to a site. A vertex at y 2 with radius 4 is due at y 6. The
                // older event of left is removed first because a half-edge has a single queue
                // link.
                QueueInsert(left, p, sweepDistance(p, site));
            }
            left = bisector;
            bisector = CreateHalfEdge(e, kSweepRight);
            Insert(left, bisector);
            if (Site* p = Intersect(bisector, right))
                QueueInsert(bisector, p, sweepDistance(p, site));
            site = NextSite();
        } else if (m_queueCount != 0) {
            // Circle event: a Voronoi vertex, so a Delaunay triangle.
            HalfEdge* left = QueueExtractMin();
            // The arc between left and right vanishes here. Its outer neighbours and the three
            // sites are read first, because Delete relinks the list and EndPoint may recycle the
            // edges.
            HalfEdge* leftLeft = left->left;
            HalfEdge* right = left->right;
            HalfEdge* rightRight = right->right;
            Site* s1 = LeftSite(left);
            Site* s2 = RightSite(left);
            Site* s3 = RightSite(right);
            m_triangles.push_back(s1->number);
            m_triangles.push_back(s2->number);
            m_triangles.push_back(s3->number);
            Site* v = left->vertex;
            // Must come before Delete, which overwrites the half-edge's edge pointer.
            EndPoint(left->edge, left->side, v);
            EndPoint(right->edge, right->side, v);
            Delete(left);
            // left has already left the queue through QueueExtractMin, but right may still have a
            // pending event.
            QueueDelete(right);
            Delete(right);
            Site* a = s1;
            Site* b = s3;
            int side = kSweepLeft;
            // Keeps the upper site second in the new edge, as Intersect and RightOf expect.
            // Swapping the sites also swaps the side on which the half-edge runs.
            if (a->y > b->y) {
                std::swap(a, b);
                side = kSweepRight;
            }
            Edge* e = Bisect(a, b);
            HalfEdge* bisector = CreateHalfEdge(e, side);
            Insert(leftLeft, bisector);
            EndPoint(e, kSweepRight - side, v);
            // Gives back the reference that QueueInsert took and QueueExtractMin left in place.
            Deref(v);
            if (Site* p = Intersect(leftLeft, bisector)) {
                QueueDelete(leftLeft);
                QueueInsert(leftLeft, p, sweepDistance(p, a));
            }
            if (Site* p = Intersect(bisector, rightRight))
                QueueInsert(bisector, p, sweepDistance(p, a));
        } else {
            break;
        }
    }
}

// The two end half-edges have no edge and sit in the first and last bucket. LeftBound leaves those
// buckets alone, so its outward search always finds something.
void CSweepTriangulator::EdgeListInit()
{
    FreeInit(m_halfEdgeList, sizeof(HalfEdge));
    m_hashSize = 2 * std::max(1, m_root);
    m_hash = static_cast<HalfEdge**>(Alloc(sizeof(HalfEdge*) * static_cast<std::size_t>(m_hashSize)));
    for (int i = 0; i < m_hashSize; ++i)
        m_hash[i] = nullptr;
    m_leftEnd = CreateHalfEdge(nullptr, kSweepLeft);
    m_rightEnd = CreateHalfEdge(nullptr, kSweepLeft);
    m_leftEnd->left = nullptr;
    m_leftEnd->right = m_rightEnd;
    m_rightEnd->left = m_leftEnd;
    m_rightEnd->right = nullptr;
    m_hash[0] = m_leftEnd;
    m_hash[m_hashSize - 1] = m_rightEnd;
}

CSweepTriangulator::HalfEdge* CSweepTriangulator::CreateHalfEdge(Edge* edge, int side)
{
    auto* he = static_cast<HalfEdge*>(GetFree(m_halfEdgeList));
    *he = HalfEdge{nullptr, nullptr, edge, 0, side, nullptr, 0, nullptr};
    return he;
}

void CSweepTriangulator::Insert(HalfEdge* left, HalfEdge* added)
{
    added->left = left;
    added->right = left->right;
    left->right->left = added;
    left->right = added;
}

// A bucket outside the table counts as empty, because LeftBound searches in both directions and
// may pass one end before the other.
CSweepTriangulator::HalfEdge* CSweepTriangulator::GetHash(int bucket)
{
    if (bucket < 0 || bucket >= m_hashSize)
        return nullptr;
    HalfEdge* he = m_hash[bucket];
    if (!he || he->edge != sweepDeleted())
        return he;
    // The bucket remembered a deleted half-edge: forget it.
    m_hash[bucket] = nullptr;
    if (--he->refs == 0)
        MakeFree(he, m_halfEdgeList);
    return nullptr;
}

// Finds the half-edge directly left of the point, using the buckets as a starting hint. With
// m_xmin 0, width 10 and 20 buckets, x 3.7 starts at bucket 7, and x 10 is clamped from 20 to 19.
CSweepTriangulator::HalfEdge* CSweepTriangulator::LeftBound(double x, double y)
{
    int bucket = m_width > 0 ? static_cast<int>((x - m_xmin) / m_width * m_hashSize) : 0;
    bucket = std::clamp(bucket, 0, m_hashSize - 1);
    HalfEdge* he = GetHash(bucket);
    for (int i = 1; !he; ++i) {
        if ((he = GetHash(bucket - i)) != nullptr)
            break;
        he = GetHash(bucket + i);
    }
    // Walks right to the first half-edge that is not left of the point and steps back one, or
    // walks left to the first that is. The end half-edges are tested by pointer because RightOf
    // needs an edge.
    if (he == m_leftEnd || (he != m_rightEnd && RightOf(he, x, y))) {
        do
            he = he->right;
        while (he != m_rightEnd && RightOf(he, x, y));
        he = he->left;
    } else {
        do
            he = he->left;
        while (he != m_leftEnd && !RightOf(he, x, y));
    }
    if (bucket > 0 && bucket < m_hashSize - 1) {
        // GetHash has already dropped a deleted entry from this bucket, so the one replaced here
        // is still live and must not be recycled.
        if (m_hash[bucket])
            --m_hash[bucket]->refs;
        m_hash[bucket] = he;
        ++he->refs;
    }
    return he;
}

// Unlinks the node but does not put it on the free list, as a bucket may still point to it.
// GetHash recycles it when the last bucket lets go.
void CSweepTriangulator::Delete(HalfEdge* he)
{
    he->left->right = he->right;
    he->right->left = he->left;
    he->edge = sweepDeleted();
}

CSweepTriangulator::Site* CSweepTriangulator::LeftSite(const HalfEdge* he) const
{
    if (!he->edge)
        return m_bottom;
    return he->side == kSweepLeft ? he->edge->sites[kSweepLeft] : he->edge->sites[kSweepRight];
}

CSweepTriangulator::Site* CSweepTriangulator::RightSite(const HalfEdge* he) const
{
    if (!he->edge)
        return m_bottom;
    return he->side == kSweepLeft ? he->edge->sites[kSweepRight] : he->edge->sites[kSweepLeft];
}

// Sites at equal distance satisfy dx*x + dy*y = c; dividing by the larger difference keeps the
// other coefficient within -1..1. Sites (0,0) and (4,2) give c = 10, then x + 0.5*y = 2.5, which
// holds at the midpoint (2,1). The two sites must differ, or this divides zero by zero.
CSweepTriangulator::Edge* CSweepTriangulator::Bisect(Site* s1, Site* s2)
{
    auto* e = static_cast<Edge*>(GetFree(m_edgeList));
    e->sites[0] = s1;
    e->sites[1] = s2;
    Ref(s1);
    Ref(s2);
    e->ends[0] = e->ends[1] = nullptr;
    const double dx = s2->x - s1->x, dy = s2->y - s1->y;
    e->c = s1->x * dx + s1->y * dy + (dx * dx + dy * dy) * 0.5;
    if (std::fabs(dx) > std::fabs(dy)) {
        e->a = 1.0;
        e->b = dy / dx;
        e->c /= dx;
    } else {
        e->b = 1.0;
        e->a = dx / dy;
        e->c /= dy;
    }
    return e;
}

// Solves the two line equations by Cramer's rule: x + 0.5*y = 2.5 and y = 2 give d = 1 and the
// point (1.5, 2). Null means no usable crossing: an end half-edge, a shared upper site, or nearly
// parallel lines. A returned vertex has no references until QueueInsert takes one.
CSweepTriangulator::Site* CSweepTriangulator::Intersect(HalfEdge* el1, HalfEdge* el2)
{
    Edge* e1 = el1->edge;
    Edge* e2 = el2->edge;
    if (!e1 || !e2 || e1->sites[1] == e2->sites[1])
        return nullptr;
    const double d = e1->a * e2->b - e1->b * e2->a;
    if (-1.0e-10 < d && d < 1.0e-10)
        return nullptr;
    const double x = (e1->c * e2->b - e2->c * e1->b) / d;
    const double y = (e2->c * e1->a - e1->c * e2->a) / d;
    const Site* t1 = e1->sites[1];
    const Site* t2 = e2->sites[1];
    // The edge with the lower upper site decides. Its left half exists only left of that site and
    // its right half only from the site's x onwards, so a crossing on the wrong side is dropped.
    const bool first = t1->y < t2->y || (t1->y == t2->y && t1->x < t2->x);
    const HalfEdge* el = first ? el1 : el2;
    const Edge* e = first ? e1 : e2;
    const bool rightOfSite = x >= e->sites[1]->x;
    if ((rightOfSite && el->side == kSweepLeft) || (!rightOfSite && el->side == kSweepRight))
        return nullptr;
    auto* v = static_cast<Site*>(GetFree(m_siteList));
    *v = Site{x, y, 0, -1, 0};
    return v;
}

// Tells whether the point lies right of the half-edge when the sweep line is at py. A point beyond
// the upper site on the half's far side is settled at once.
bool CSweepTriangulator::RightOf(const HalfEdge* el, double px, double py)
{
    const Edge* e = el->edge;
    const Site* top = e->sites[1];
    const bool right = px > top->x;
    if (right && el->side == kSweepLeft)
        return true;
    if (!right && el->side == kSweepRight)
        return false;
    bool above = false;
    if (e->a == 1.0) {
        const double u = py - top->y, v = px - top->x;
        bool settled = false;
        // These comparisons settle many cases without the quadratic test below.
        if ((!right && e->b < 0.0) || (right && e->b >= 0.0)) {
            above = u >= e->b * v;
            settled = above;
        } else {
            above = px + py * e->b > e->c;
            if (e->b < 0.0)
                above = !above;
            settled = !above;
        }
        if (!settled) {
            const double s = top->x - e->sites[0]->x;
            above = e->b * (v * v - u * u) < s * u * (1.0 + 2.0 * v / s + e->b * e->b);
            if (e->b < 0.0)
                above = !above;
        }
    } else {
        // y0 is the bisector's height at px. The test compares the distance from there to py with
        // the distance to the upper site. For sites (0,0) and (0,4), the point (3,6) gives 16 > 9
        // + 4, so it is not yet right of the right half.
        const double y0 = e->c - e->a * px;
        const double t1 = py - y0, t2 = px - top->x, t3 = y0 - top->y;
        above = t1 * t1 > t2 * t2 + t3 * t3;
    }
    return el->side == kSweepLeft ? above : !above;
}

// Once the second end is known the edge is finished: its sites are released and the node is
// reused, so the caller must not read the edge afterwards.
void CSweepTriangulator::EndPoint(Edge* e, int side, Site* s)
{
    e->ends[side] = s;
    Ref(s);
    if (!e->ends[kSweepRight - side])
        return;
    Deref(e->sites[kSweepLeft]);
    Deref(e->sites[kSweepRight]);
    MakeFree(e, m_edgeList);
}

void CSweepTriangulator::Deref(Site* s)
{
    // Input sites live in the site array, not on the free list.
    if (--s->refs == 0 && s->number < 0)
        MakeFree(s, m_siteList);
}

void CSweepTriangulator::Ref(Site* s) { ++s->refs; }

// Each array element is only a list head, of which next is used.
void CSweepTriangulator::QueueInit()
{
    m_queueCount = 0;
    m_queueMin = 0;
    m_queueSize = 4 * std::max(1, m_root);
    m_queue = static_cast<HalfEdge*>(Alloc(sizeof(HalfEdge) * static_cast<std::size_t>(m_queueSize)));
    for (int i = 0; i < m_queueSize; ++i)
        m_queue[i].next = nullptr;
}

// Also lowers m_queueMin, so that QueueMin never starts past a new event. Events above the last
// site are clamped: with m_ymin 0, height 10 and 40 buckets, y 12.5 gives 50 and lands in bucket
// 39.
int CSweepTriangulator::QueueBucket(const HalfEdge* he)
{
    int bucket = m_height > 0 ? static_cast<int>((he->eventY - m_ymin) / m_height * m_queueSize) : 0;
    bucket = std::clamp(bucket, 0, m_queueSize - 1);
    if (bucket < m_queueMin)
        m_queueMin = bucket;
    return bucket;
}

// Keeps each bucket sorted by event y, then vertex x, so its first entry is its earliest. The
// half-edge must not be queued already.
void CSweepTriangulator::QueueInsert(HalfEdge* he, Site* v, double offset)
{
    he->vertex = v;
    Ref(v);
    he->eventY = v->y + offset;
    HalfEdge* last = &m_queue[QueueBucket(he)];
    HalfEdge* next = nullptr;
    while ((next = last->next) != nullptr &&
           (he->eventY > next->eventY || (he->eventY == next->eventY && v->x > next->vertex->x)))
        last = next;
    he->next = last->next;
    last->next = he;
    ++m_queueCount;
}

void CSweepTriangulator::QueueDelete(HalfEdge* he)
{
    if (!he->vertex)
        return;
    // eventY is unchanged since the insert, so this yields the same bucket. The walk has no end
    // test and relies on the half-edge being there.
    HalfEdge* last = &m_queue[QueueBucket(he)];
    while (last->next != he)
        last = last->next;
    last->next = he->next;
    --m_queueCount;
    Deref(he->vertex);
    he->vertex = nullptr;
}

// Needs a non-empty queue, or the scan would run past the table. It leaves m_queueMin at the
// bucket from which QueueExtractMin takes its event.
void CSweepTriangulator::QueueMin(double& x, double& y)
{
    while (!m_queue[m_queueMin].next)
        ++m_queueMin;
    x = m_queue[m_queueMin].next->vertex->x;
    y = m_queue[m_queueMin].next->eventY;
}

CSweepTriangulator::HalfEdge* CSweepTriangulator::QueueExtractMin()
{
    HalfEdge* current = m_queue[m_queueMin].next;
    m_queue[m_queueMin].next = current->next;
    --m_queueCount;
    return current;
}
