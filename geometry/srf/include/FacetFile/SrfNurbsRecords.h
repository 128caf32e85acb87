#ifndef FACETFILE_SRFNURBSRECORDS_H
#define FACETFILE_SRFNURBSRECORDS_H
/* Trimmed NURBS surface records 'N'. The handle holds the surface as arrays:
 * sizes nu, nv (knots), cu, cv (control grid, row-major: U index i, then V
 * index j), nb (boundaries), np (boundary points, the sum of the boundary
 * dimensions) and a hole origin; knots; control points (held in double,
 * written as single floats); weights; boundary dimensions; 2·np (u, v)
 * boundary values. The setters fill the arrays, SRF_WriteRecord packs them
 * into 7 + nu + nv + 4·cu·cv + nb + 2·np float values (value 0 the count that
 * follows), and SRF_GetRecord unpacks a record read into them.
 *
 * Writing order: the count setters and SRF_SetNurbsHoleOrigin on the empty
 * record, knots, control points and weights, SRF_SetNurbsBoundaryDimensions,
 * SRF_SetNurbsAllBoundaryPoints, SRF_WriteRecord. Every function but the
 * count setters (which also take an empty record) refuses a record that is
 * not 'N'; indices outside the arrays and negative counts are refused. */

#include <FacetFile/SrfFile.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Caller arrays for SRF_SetNurbsData and SRF_GetNurbsData. */
typedef struct SRF_NurbsArrays {
    float* uKnots;             /* nu */
    float* vKnots;             /* nv */
    float* controlPoints;      /* 3·cu·cv, point (i, j) at 3·(cv·i + j); may be null */
    float* weights;            /* cu·cv, weight (i, j) at cv·i + j; may be null */
    int* boundaryDimensions;   /* nb */
    float* boundaryPoints;     /* 2·np */
} SRF_NurbsArrays;

/* The seven sizes in the order nu, nv, cu, cv, nb, np, hole origin. The
 * setter works only on an empty record: every array is made anew at these
 * sizes with zero contents. */
FACETFILE_EXPORT int SRF_SetNurbsSizes(SRF_File* file, const int* sizes);
FACETFILE_EXPORT int SRF_GetNurbsSizes(SRF_File* file, int* sizes);

/* On an empty record these start an 'N' record with cleared arrays. A new cu
 * or cv remakes the control grid and weights (all zero) when the other count
 * is not 0. */
FACETFILE_EXPORT int SRF_SetNurbsNumUknots(SRF_File* file, int count);
FACETFILE_EXPORT int SRF_SetNurbsNumVknots(SRF_File* file, int count);
FACETFILE_EXPORT int SRF_SetNurbsNumUcontrolPoints(SRF_File* file, int count);
FACETFILE_EXPORT int SRF_SetNurbsNumVcontrolPoints(SRF_File* file, int count);
FACETFILE_EXPORT int SRF_SetNurbsNumBounds(SRF_File* file, int count);
FACETFILE_EXPORT int SRF_SetNurbsNumPoints(SRF_File* file, int count);
FACETFILE_EXPORT int SRF_SetNurbsHoleOrigin(SRF_File* file, int origin);
FACETFILE_EXPORT int SRF_GetNurbsNumUknots(SRF_File* file, int* count);
FACETFILE_EXPORT int SRF_GetNurbsNumVknots(SRF_File* file, int* count);
FACETFILE_EXPORT int SRF_GetNurbsNumUcontrolPoints(SRF_File* file, int* count);
FACETFILE_EXPORT int SRF_GetNurbsNumVcontrolPoints(SRF_File* file, int* count);
FACETFILE_EXPORT int SRF_GetNurbsNumBounds(SRF_File* file, int* count);
FACETFILE_EXPORT int SRF_GetNurbsHoleOrigin(SRF_File* file, int* origin);

/* Knots: whole vectors (nu or nv floats) or knot i (0 <= i < nu or nv). */
FACETFILE_EXPORT int SRF_SetNurbsUKnots(SRF_File* file, const float* knots);
FACETFILE_EXPORT int SRF_SetNurbsVKnots(SRF_File* file, const float* knots);
FACETFILE_EXPORT int SRF_GetNurbsUKnots(SRF_File* file, float* knots);
FACETFILE_EXPORT int SRF_GetNurbsVKnots(SRF_File* file, float* knots);
FACETFILE_EXPORT int SRF_SetNurbsUKnot(SRF_File* file, int i, float knot);
FACETFILE_EXPORT int SRF_SetNurbsVKnot(SRF_File* file, int i, float knot);
FACETFILE_EXPORT int SRF_GetNurbsUKnot(SRF_File* file, int i, float* knot);
FACETFILE_EXPORT int SRF_GetNurbsVKnot(SRF_File* file, int i, float* knot);

/* Control point (i, j) as 3 floats and its weight; 0 <= i < cu, 0 <= j < cv. */
FACETFILE_EXPORT int SRF_SetNurbsControlPoint(SRF_File* file, int i, int j, const float* point);
FACETFILE_EXPORT int SRF_GetNurbsControlPoint(SRF_File* file, int i, int j, float* point);
FACETFILE_EXPORT int SRF_SetNurbsWeight(SRF_File* file, int i, int j, float weight);
FACETFILE_EXPORT int SRF_GetNurbsWeight(SRF_File* file, int i, int j, float* weight);

/* Trimming boundaries. Boundary i's points are the 2·dimension(i) values from
 * 2·s, s the sum of the dimensions before it; the functions of one boundary
 * refuse a boundary that reaches past the np points, and the point functions
 * a j outside 0 .. dimension(i) - 1. Negative dimensions are refused. */
FACETFILE_EXPORT int SRF_SetNurbsBoundaryDimensions(SRF_File* file, const int* dimensions);
FACETFILE_EXPORT int SRF_GetNurbsBoundaryDimensions(SRF_File* file, int* dimensions);
FACETFILE_EXPORT int SRF_SetNurbsBoundaryDimension(SRF_File* file, int i, int dimension);
FACETFILE_EXPORT int SRF_GetNurbsBoundaryDimension(SRF_File* file, int i, int* dimension);
FACETFILE_EXPORT int SRF_SetNurbsAllBoundaryPoints(SRF_File* file, const float* points);
FACETFILE_EXPORT int SRF_GetNurbsAllBoundaryPoints(SRF_File* file, float* points);
FACETFILE_EXPORT int SRF_SetNurbsBoundaryPoints(SRF_File* file, int i, const float* points);
FACETFILE_EXPORT int SRF_GetNurbsBoundaryPoints(SRF_File* file, int i, float* points);
FACETFILE_EXPORT int SRF_SetNurbsBoundaryPoint(SRF_File* file, int i, int j, const float* uv);
FACETFILE_EXPORT int SRF_GetNurbsBoundaryPoint(SRF_File* file, int i, int j, float* uv);

/* Every array at once from the current sizes (SRF_SetNurbsData makes the
 * control grid and weights anew, zero where their pointers are null). */
FACETFILE_EXPORT int SRF_SetNurbsData(SRF_File* file, const SRF_NurbsArrays* arrays);
FACETFILE_EXPORT int SRF_GetNurbsData(SRF_File* file, SRF_NurbsArrays* arrays);

#ifdef __cplusplus
}
#endif

#endif
