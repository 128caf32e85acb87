/*
 * Keeps coordinate transforms in a chain, where a link owns the next through m_pNext and deletes
 * it with itself. Copying goes through CreateCopy, so a copy gets a chain of its own. The
 * remaining methods are defaults that derived transforms can replace.
 */
#include <PixStore/PixCoordTransform.h>

CPixCoordTransform::CPixCoordTransform(const CPixCoordTransform& other)
    : m_pNext(other.m_pNext ? other.m_pNext->CreateCopy() : nullptr)
{
}

CPixCoordTransform& CPixCoordTransform::operator=(const CPixCoordTransform& other)
{
    if (this != &other) {
        // Copy first: the old chain may hold the source.
        CPixCoordTransform* copy = other.m_pNext ? other.m_pNext->CreateCopy() : nullptr;
        delete m_pNext;
        m_pNext = copy;
    }
    return *this;
}

CPixCoordTransform::~CPixCoordTransform() { delete m_pNext; }

// Takes ownership of the copy: if the source has a next link and the copy lacks one, the copy is
// deleted and null is returned. A caller must go on with the returned pointer.
CPixCoordTransform* CPixCoordTransform::WholeCopy(CPixCoordTransform* copy, const CPixCoordTransform& source)
{
    // Each link answers for its own chain: a link whose copy came out short
    // answered null, which left this copy's link empty.
    if (copy && source.m_pNext && !copy->m_pNext) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// False tells the caller that this transform offers no rectangle version.
bool CPixCoordTransform::DirectTransform(const TmplRect<int>&, std::vector<TmplPoint<double>>&) const { return false; }
bool CPixCoordTransform::DirectTransform(const TmplRect<int>&, TmplRect<double>&) const { return false; }
bool CPixCoordTransform::DirectTransform(const TmplRect<int>&, TmplRect<int>&) const { return false; }

bool CPixCoordTransform::DirectTransform(int n, double* xy, int step) const
{
    // Coordinates lie interleaved as x, y, x, y, so the y values start one double after the x
    // values and both use the same step.
    return DirectTransform(n, xy, xy + 1, step);
}

bool CPixCoordTransform::InverseTransform(const TmplRect<int>&, std::vector<TmplPoint<double>>&) const { return false; }
bool CPixCoordTransform::InverseTransform(const TmplRect<int>&, TmplRect<double>&) const { return false; }
bool CPixCoordTransform::InverseTransform(const TmplRect<int>&, TmplRect<int>&) const { return false; }

bool CPixCoordTransform::InverseTransform(int n, double* xy, int step) const
{
    return InverseTransform(n, xy, xy + 1, step);
}

// The shape questions default to false, so nothing is promised about how a rectangle is mapped.
bool CPixCoordTransform::DirectRectIsIRect() { return false; }
bool CPixCoordTransform::InverseRectIsIRect() { return false; }
bool CPixCoordTransform::DirectRectIsRect() { return false; }
bool CPixCoordTransform::InverseRectIsRect() { return false; }
bool CPixCoordTransform::DirectRectIsQuad() { return false; }
bool CPixCoordTransform::InverseRectIsQuad() { return false; }
