#pragma once
// CSweepTriangulator: the Delaunay triangles of a set of distinct sites by
// Fortune's sweep for their Voronoi diagram: every Voronoi vertex the sweep
// makes gives the three sites whose regions meet there, emitted as site
// numbers (input positions) in the sweep's order, counter-clockwise with y
// upwards. Collinear sites give no triangle.
//
// Working memory comes in blocks of about sqrt(n) nodes threaded onto free
// lists and is all released when Triangulate returns. One generator serves
// one thread at a time; it holds no shared state.

#include <MapImage/MapImageExport.h>

#include <cstddef>
#include <vector>

class MAPIMAGE_EXPORT CSweepTriangulator {
public:
    CSweepTriangulator();
    CSweepTriangulator(const CSweepTriangulator&) = delete;
    CSweepTriangulator& operator=(const CSweepTriangulator&) = delete;
    virtual ~CSweepTriangulator();

    // points: n sites as (x, y, z) triples (z is not used); sorted: already
    // by y, then x. The caller's vector receives three site numbers per
    // triangle. 1 on success; 0 with no triangles when memory ran out
    // (the message goes to the standard error stream).
    int Triangulate(bool sorted, int n, const double* points, std::vector<int>& triangles);

    struct Site;
    struct Edge;
    struct HalfEdge;
    struct FreeNode;
    struct FreeList {
        FreeNode* head = nullptr;
        std::size_t nodeSize = 0;
    };

protected:
    // One block of working memory; null when the heap has none.
    virtual void* AllocateBlock(std::size_t bytes);

private:
    void* Alloc(std::size_t bytes);
    void FreeInit(FreeList& list, std::size_t size);
    void* GetFree(FreeList& list);
    static void MakeFree(void* node, FreeList& list);
    void ReleaseBlocks();

    Site* NextSite();
    void Sweep();
    void EdgeListInit();
    HalfEdge* CreateHalfEdge(Edge* edge, int side);
    static void Insert(HalfEdge* left, HalfEdge* added);
    HalfEdge* GetHash(int bucket);
    HalfEdge* LeftBound(double x, double y);
    static void Delete(HalfEdge* he);
    Site* LeftSite(const HalfEdge* he) const;
    Site* RightSite(const HalfEdge* he) const;
    Edge* Bisect(Site* s1, Site* s2);
    Site* Intersect(HalfEdge* el1, HalfEdge* el2);
    static bool RightOf(const HalfEdge* el, double x, double y);
    void EndPoint(Edge* e, int side, Site* s);
    void Deref(Site* s);
    static void Ref(Site* s);

    void QueueInit();
    int QueueBucket(const HalfEdge* he);
    void QueueInsert(HalfEdge* he, Site* v, double offset);
    void QueueDelete(HalfEdge* he);
    void QueueMin(double& x, double& y);
    HalfEdge* QueueExtractMin();

    std::vector<int> m_triangles;
    std::vector<void*> m_blocks;
    bool m_sorted = false;
    double m_xmin = 0, m_xmax = 0, m_ymin = 0, m_ymax = 0, m_width = 0, m_height = 0;
    Site* m_sites = nullptr;
    int m_siteCount = 0;
    int m_siteIndex = 0;
    int m_root = 0;
    FreeList m_siteList, m_edgeList, m_halfEdgeList;
    Site* m_bottom = nullptr;
    HalfEdge* m_leftEnd = nullptr;
    HalfEdge* m_rightEnd = nullptr;
    int m_hashSize = 0;
    HalfEdge** m_hash = nullptr;
    int m_queueSize = 0;
    HalfEdge* m_queue = nullptr;
    int m_queueCount = 0;
    int m_queueMin = 0;
};
