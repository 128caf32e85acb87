#pragma once
// CAffineTransform: a general 2D affine map held as a forward and an
// inverse 3 x 3 matrix of doubles, row-major, third row (0, 0, 1):
//   x' = m[0][0] x + m[0][1] y + m[0][2],  y' = m[1][0] x + m[1][1] y + m[1][2].
// A forward matrix that cannot be inverted leaves an inverse of zeros; no
// error is reported.
//
// Array forms (slots 6, 7, 11, 12) take part in the chain (see
// CPixCoordTransform): direct maps, then hands the points to the chained
// transform; inverse first asks the chained transform, then maps. Inverse
// array forms leave a point whose x or y is HUGE_VAL as it is. The
// point-object forms (slots 19 to 22) map with this transform only.

#include <PixStore/PixCoordTransform.h>

class PIXSTORE_EXPORT CAffineTransform : public CPixCoordTransform {
public:
    using CPixCoordTransform::DirectTransform;
    using CPixCoordTransform::InverseTransform;

    // coeffs: the first two forward rows; inverseRows: the first two inverse
    // rows (computed when null). Without coeffs both matrices are zero until
    // assigned or set by a derived class.
    CAffineTransform(const double (*coeffs)[3] = nullptr, double** inverseRows = nullptr);
    // The first two rows of m; the inverse is computed.
    explicit CAffineTransform(const double (&m)[3][3]);
    // The translation x' = x + tx, y' = y + ty.
    CAffineTransform(double tx, double ty);
    // The similarity that carries the segment q[0]-q[1] onto p[0]-p[1]: it
    // turns by the angle from q's direction to p's (any direction, vertical
    // and opposite segments included), scales by |p| / |q| and moves q's
    // midpoint onto p's. A q segment of no length gives zero coefficients.
    CAffineTransform(const TmplPoint<double>* const p, const TmplPoint<double>* const q);
    // Pixel (x0, y0) onto (target.x0, target.y0), the last pixel of the first
    // row onto (target.x1, target.y0) and of the last column onto
    // (target.x1, target.y1): w - 1 and h - 1 steps, not w and h. A pixel
    // rectangle with a negative corner or under two pixels each way gives
    // zero coefficients (every point maps to (0, 0)).
    CAffineTransform(const TmplRect<int>& pixels, const TmplRect<double>& target);
    CAffineTransform(const CAffineTransform& other);
    CAffineTransform& operator=(const CAffineTransform& other);
    ~CAffineTransform() override;

    // True for a CAffineTransform (or derived) whose nine forward values are
    // bit for bit this one's; inverses and chains are not compared.
    bool IsSameTransform(const CPixCoordTransform* other) const override;
    // Both matrices and a copy of the chain.
    CPixCoordTransform* CreateCopy() const override;
    bool DirectTransform(int n, double* xy, int step) const override;
    bool DirectTransform(int n, double* x, double* y, int step) const override;
    bool InverseTransform(int n, double* xy, int step) const override;
    bool InverseTransform(int n, double* x, double* y, int step) const override;

    // 19: the corners (x0, y0), (x1, y0), (x1, y1), (x0, y1) into corners[0..3], mapped.
    virtual bool DirectTransform(const TmplRect<int>& rect, TmplPoint<double>* const corners) const;
    // 20: n points in place.
    virtual bool DirectTransform(int n, TmplPoint<double>* points) const;
    // 21, 22: the same with the inverse matrix.
    virtual bool InverseTransform(const TmplRect<int>& rect, TmplPoint<double>* const corners) const;
    virtual bool InverseTransform(int n, TmplPoint<double>* points) const;

    using Matrix3 = double[3][3];
    const Matrix3& GetParams() const { return m_params; }
    operator const Matrix3&() const { return m_params; }
    const Matrix3& GetInverseParams() const { return m_inverse; }

    // Forward and inverse swapped; no chain.
    CAffineTransform GetInverse() const;
    // Forward = this x b, inverse = b⁻¹ x this⁻¹: b applies first. No chain.
    CAffineTransform GetComposition(const CAffineTransform& b) const;
    CAffineTransform operator*(const CAffineTransform& b) const { return GetComposition(b); }
    // T(ax, ay)⁻¹ x a x T(bx, by): move by (bx, by), map by a, move by (-ax, -ay).
    static CAffineTransform InvTByAByT(double ax, double ay, const CAffineTransform& a, double bx, double by);

protected:
    // The inverse from the forward matrix (zeros when it is singular).
    void ComputeInverse();

    double m_params[3][3];
    double m_inverse[3][3];
};
