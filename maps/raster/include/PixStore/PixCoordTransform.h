#pragma once
// CPixCoordTransform: the base of the raster library's coordinate
// transforms between two planes (pixel grid to pixel grid, or pixel grid to
// map coordinates in the georeferenced library, which derives from it).
//
// Direct maps this plane to the other, inverse back. The array forms work
// in place: point i has its x at x[i * step] and its y at y[i * step]
// (step counts doubles); the one-array forms take interleaved x, y with the
// same step. Every mapping answers true on success; a form a class does not
// support answers false and leaves the points as they were. A point that
// has no image is marked HUGE_VAL.
//
// Chains: a transform may own one chained transform (m_pNext), applied after
// it on the direct path and before it on the inverse path. Put a transform
// in front of another by setting its m_pNext to it; take it off by reading
// and clearing m_pNext. The chained transform is destroyed with its owner,
// and copies (copy constructor, assignment) get their own copy of it. A
// chained transform that cannot be copied (its CreateCopy answers null)
// leaves a copy-constructed chain short; CreateCopy answers null then.
//
// The order of the virtual operations below is part of the interface:
// plug-ins and the georeferenced library derive from this class. Transforms
// are plain values without locks; const operations may run on several
// threads at once.

#include <PixStore/PixStoreExport.h>
#include <PixStore/TmplPoint.h>
#include <PixStore/TmplRect.h>

#include <vector>

class PIXSTORE_EXPORT CPixCoordTransform {
public:
    CPixCoordTransform() = default;
    CPixCoordTransform(const CPixCoordTransform& other);
    CPixCoordTransform& operator=(const CPixCoordTransform& other);

    // 0: destroys the chained transform (and so the whole chain).
    virtual ~CPixCoordTransform();
    // 1
    virtual bool IsSameTransform(const CPixCoordTransform* other) const = 0;
    // 2: a new copy owned by the caller.
    virtual CPixCoordTransform* CreateCopy() const = 0;
    // 3 to 5: false here.
    virtual bool DirectTransform(const TmplRect<int>& rect, std::vector<TmplPoint<double>>& points) const;
    virtual bool DirectTransform(const TmplRect<int>& rect, TmplRect<double>& out) const;
    virtual bool DirectTransform(const TmplRect<int>& rect, TmplRect<int>& out) const;
    // 6: slot 7 with x = xy, y = xy + 1 and the same step.
    virtual bool DirectTransform(int n, double* xy, int step) const;
    // 7
    virtual bool DirectTransform(int n, double* x, double* y, int step) const = 0;
    // 8 to 10: false here.
    virtual bool InverseTransform(const TmplRect<int>& rect, std::vector<TmplPoint<double>>& points) const;
    virtual bool InverseTransform(const TmplRect<int>& rect, TmplRect<double>& out) const;
    virtual bool InverseTransform(const TmplRect<int>& rect, TmplRect<int>& out) const;
    // 11: slot 12 with x = xy, y = xy + 1 and the same step.
    virtual bool InverseTransform(int n, double* xy, int step) const;
    // 12
    virtual bool InverseTransform(int n, double* x, double* y, int step) const = 0;
    // 13 to 18: shape queries, false everywhere in this library.
    virtual bool DirectRectIsIRect();
    virtual bool InverseRectIsIRect();
    virtual bool DirectRectIsRect();
    virtual bool InverseRectIsRect();
    virtual bool DirectRectIsQuad();
    virtual bool InverseRectIsQuad();

    // The chained transform, owned; null for none.
    CPixCoordTransform* m_pNext = nullptr;

protected:
    // For CreateCopy: copy, or null (copy deleted) when source has a chained
    // transform and copy got none. A short chain would map elsewhere.
    static CPixCoordTransform* WholeCopy(CPixCoordTransform* copy, const CPixCoordTransform& source);
};
