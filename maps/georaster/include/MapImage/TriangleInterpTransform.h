#pragma once
// CTriangleInterpTransform: a mapping through tie points, exact at each
// and affine inside each triangle of the Delaunay triangulation of the
// source points. The four corners of a source rectangle join as tie points
// whose targets come from a least-squares affine fit over the tie points
// (the global fit); points outside the rectangle or in no triangle go
// through that fit.
//
// Mapping only reads the transform, so several threads may map at once;
// each thread remembers the triangle of its last point. Init and
// BuildTriangulation must not run while another thread maps.

#include <MapImage/MapImageExport.h>
#include <Mercaton/TmplPoint3d.h>
#include <PixStore/PixCoordTransform.h>

#include <vector>

class CPolyRationalTransf;

class MAPIMAGE_EXPORT CTriangleInterpTransform : public CPixCoordTransform {
public:
    using CPixCoordTransform::DirectTransform;
    using CPixCoordTransform::InverseTransform;

    CTriangleInterpTransform();
    CTriangleInterpTransform(const CTriangleInterpTransform&) = delete;
    CTriangleInterpTransform& operator=(const CTriangleInterpTransform&) = delete;
    ~CTriangleInterpTransform() override;

    // Same rectangle, points and triangles, and chains that compare the
    // same (two empty chains do).
    bool IsSameTransform(const CPixCoordTransform* other) const override;
    // A copy with its own global fit, refitted from its tie points; null
    // when the chain cannot be copied.
    CPixCoordTransform* CreateCopy() const override;
    bool DirectTransform(int n, double* x, double* y, int step) const override;
    bool InverseTransform(int n, double* x, double* y, int step) const override;
    // Fits, adds the corners and triangulates; false when the global fit
    // could not be made (then no corner is added and nothing maps).
    virtual bool BuildTriangulation();

    // n tie points k: (srcX[k * stride], srcY[k * stride]) -> (dstX[...], dstY[...]).
    // False, nothing changed, when points repeat in either plane.
    bool Init(const TmplRect<int>& rect, const double* srcX, const double* srcY, const double* dstX,
              const double* dstY, int n, int stride);

    const std::vector<TmplPoint3d<double>>& GetSourcePoints() const { return m_source; }
    const std::vector<TmplPoint3d<double>>& GetTargetPoints() const { return m_target; }
    const std::vector<int>& GetTriangles() const { return m_triangles; }
    bool IsBuilt() const { return m_built; }

private:
    // The located triangle's position in m_triangles, or -1; the mapping into
    // the other plane.
    bool MapInside(const std::vector<TmplPoint3d<double>>& from, const std::vector<TmplPoint3d<double>>& to,
                   double& x, double& y) const;
    bool Refit();

    double m_rect[4] = {0, 0, 0, 0};
    std::vector<TmplPoint3d<double>> m_source;
    std::vector<TmplPoint3d<double>> m_target;
    std::vector<int> m_triangles;
    double m_sourceCorners[4][2] = {};
    double m_targetCorners[4][2] = {};
    bool m_built = false;
    std::vector<double> m_fitX;
    std::vector<double> m_fitY;
    CPolyRationalTransf* m_globalFit = nullptr;
};
