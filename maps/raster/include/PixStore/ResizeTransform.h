#pragma once
// CResizeTransform: the axis-aligned scale and offset between two pixel
// grids: x' = x * scaleX + offsetX, y' = y * scaleY + offsetY; the inverse
// x = (x' - offsetX) * (1 / scaleX). A scale of 0 is not refused; its
// inverse is not finite.
//
// Slot 7 maps and then hands the points to the chained transform; slot 12
// asks the chained transform first. The rectangle forms (slots 4 and 9) map
// the two corners with this transform only and keep the header words. The
// one-array forms (slots 6 and 11) are not supported: false, points untouched.

#include <PixStore/PixCoordTransform.h>

class PIXSTORE_EXPORT CResizeTransform : public CPixCoordTransform {
public:
    using CPixCoordTransform::DirectTransform;
    using CPixCoordTransform::InverseTransform;

    CResizeTransform(double offsetX, double offsetY, double scaleX, double scaleY);
    // Takes source's (x0, y0) corner onto target's and scales by the ratio of
    // the widths and of the heights (each height by its own orientation flag).
    CResizeTransform(const TmplRect<double>& source, const TmplRect<int>& target);
    CResizeTransform(const CResizeTransform& other);
    CResizeTransform& operator=(const CResizeTransform& other);
    ~CResizeTransform() override;

    // True for a CResizeTransform with the four values equal.
    bool IsSameTransform(const CPixCoordTransform* other) const override;
    // The values only; the copy has no chain.
    CPixCoordTransform* CreateCopy() const override;
    bool DirectTransform(const TmplRect<int>& rect, TmplRect<double>& out) const override;
    bool DirectTransform(int n, double* xy, int step) const override;
    bool DirectTransform(int n, double* x, double* y, int step) const override;
    bool InverseTransform(const TmplRect<int>& rect, TmplRect<double>& out) const override;
    bool InverseTransform(int n, double* xy, int step) const override;
    bool InverseTransform(int n, double* x, double* y, int step) const override;

    double GetOffsetX() const { return m_offsetX; }
    double GetOffsetY() const { return m_offsetY; }
    double GetScaleX() const { return m_scaleX; }
    double GetScaleY() const { return m_scaleY; }

private:
    double m_offsetX;
    double m_offsetY;
    double m_scaleX;
    double m_scaleY;
};
