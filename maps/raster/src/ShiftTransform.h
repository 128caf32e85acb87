#pragma once
// CShiftTransform: the integer shift the image toolkit moves rectangles by
// (not exported). Direct adds (shiftX, shiftY) to both corners of an integer
// rectangle, inverse subtracts it; the point forms are not supported.

#include <PixStore/PixCoordTransform.h>

class CShiftTransform : public CPixCoordTransform {
public:
    using CPixCoordTransform::DirectTransform;
    using CPixCoordTransform::InverseTransform;

    CShiftTransform(int shiftX, int shiftY) : m_shiftX(shiftX), m_shiftY(shiftY) {}

    bool IsSameTransform(const CPixCoordTransform* other) const override
    {
        const auto* s = dynamic_cast<const CShiftTransform*>(other);
        return s && s->m_shiftX == m_shiftX && s->m_shiftY == m_shiftY;
    }
    // The shift only; the copy has no chain.
    CPixCoordTransform* CreateCopy() const override { return new CShiftTransform(m_shiftX, m_shiftY); }

    bool DirectTransform(const TmplRect<int>& rect, TmplRect<int>& out) const override
    {
        out = rect;
        out.x0 += m_shiftX;
        out.x1 += m_shiftX;
        out.y0 += m_shiftY;
        out.y1 += m_shiftY;
        return true;
    }
    bool DirectTransform(int, double*, int) const override { return false; }
    bool DirectTransform(int, double*, double*, int) const override { return false; }
    bool InverseTransform(const TmplRect<int>& rect, TmplRect<int>& out) const override
    {
        out = rect;
        out.x0 -= m_shiftX;
        out.x1 -= m_shiftX;
        out.y0 -= m_shiftY;
        out.y1 -= m_shiftY;
        return true;
    }
    bool InverseTransform(int, double*, int) const override { return false; }
    bool InverseTransform(int, double*, double*, int) const override { return false; }

    int GetShiftX() const { return m_shiftX; }
    int GetShiftY() const { return m_shiftY; }

private:
    std::int32_t m_shiftX;
    std::int32_t m_shiftY;
};
