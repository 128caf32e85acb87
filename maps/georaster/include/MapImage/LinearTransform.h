#pragma once
// CLinearTransform: the north-up georeference of an image or raster source:
// one tie point pairing a pixel with a map position, and a pixel scale.
// Pixel (i, j) maps to x = X + (i - I)·sx, y = Y - (j - J)·sy: with a
// positive sy, map y decreases as the row grows. The third component of
// each vector (z, k, sz) is kept and handed back but takes no part.
//
// As one array the georeference is nine doubles: map tie point, pixel tie
// point, pixel scale. Every setter recomputes both matrices and answers
// false for a singular matrix (a zero sx or sy); the nine values keep what
// was set. The slot order of the virtual operations continues
// CAffineTransform's (23 UpdateTransform, 24 SameScale).
//
// A plain value without locks; const operations may run on several threads.

#include <MapImage/MapImageExport.h>
#include <PixStore/AffineTransform.h>

class MAPIMAGE_EXPORT CLinearTransform : public CAffineTransform {
public:
    using CAffineTransform::DirectTransform;
    using CAffineTransform::InverseTransform;

    // Each pointer may be null (the defaults: ties (0, 0, 0), scale (1, 1, 1)).
    CLinearTransform(const double* mapTie = nullptr, const double* pixelTie = nullptr,
                     const double* scale = nullptr);
    // The matrices and the nine values as they are (no recomputation).
    CLinearTransform& operator=(const CLinearTransform& other);
    ~CLinearTransform() override;

    // True for any affine transform whose forward matrix is bit for bit this
    // one's; chains are not compared.
    bool IsSameTransform(const CPixCoordTransform* other) const override;
    CPixCoordTransform* CreateCopy() const override;

protected:
    // 23: both matrices from the nine values; false for a singular matrix.
    virtual bool UpdateTransform();

public:
    // 24: true only for a CLinearTransform with bit for bit the same (sx, sy).
    virtual bool SameScale(const CPixCoordTransform* other) const;

    // Resets to the defaults, then copies each vector given.
    bool SetParameters(const double* mapTie, const double* pixelTie, const double* scale);
    // Copies each tie point given; the rest stays.
    bool SetTiePoints(const double* mapTie, const double* pixelTie);
    // The scale becomes (sx, sy, 1).
    bool SetScale(double sx, double sy);
    // Moves the map tie point by (dx, dy).
    bool ShiftTransform(double dx, double dy);
    // Multiplies sx by fx and sy by fy.
    bool ScaleTransform(double fx, double fy);

    bool GetParameters(double* mapTie, double* pixelTie, double* scale) const;
    bool GetTiePoints(double* mapTie, double* pixelTie) const;
    // scale must not be null.
    bool GetScale(double* scale) const;

protected:
    CLinearTransform(const CLinearTransform& other);
    // The defaults, without recomputing the matrices (they follow at the
    // next UpdateTransform).
    void SetIdentityParams();

    double m_mapTie[3];
    double m_pixelTie[3];
    double m_scale[3];
};
