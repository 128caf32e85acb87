#ifndef FACETFILE_SRFMESHRECORDS_H
#define FACETFILE_SRFMESHRECORDS_H
/* Mesh element records: 'G' tolerance, polygons 'P' (9 or 12 values), 'p'
 * (with two volume numbers), 'A' (with an FSS orientation and/or a thickness
 * list), segments 'L' (6 or 7 values) and 'l' (radius and volume), wedges 'W',
 * 'w' (with left and right adjacent polygons), edges 'e' (one adjacent
 * polygon) and scatterer vertices 'v'.
 *
 * Vertices and vectors are 3 floats x, y, z; volume and polygon numbers are
 * 32-bit integers. Getters return 0 and store nothing unless the record has a
 * letter they serve and holds the values they read. Setters turn an empty
 * record into their kind (values zero) and refuse a record of another kind.
 *
 * Building a polygon: SRF_SetTriangle or SRF_SetQuad (which fix the shape),
 * then either SRF_SetPolygonVolumes, or SRF_SetPolygonFSSorientation and
 * SRF_SetPolygonThickness in either order. A segment: its vertices, then
 * SRF_SetSegmentVolume (when there is one), then SRF_SetSegmentRadius. A wedge
 * or edge: the geometry, then SRF_SetEdgeAdjacentPolygon or the two wedge
 * adjacency setters; SRF_SetGroup2 gives a wedge's second group. */

#include <FacetFile/SrfFile.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 'G': the geometric tolerance. */
FACETFILE_EXPORT int SRF_GetTolerance(SRF_File* file, float* tolerance);
FACETFILE_EXPORT int SRF_SetTolerance(SRF_File* file, float tolerance);

/* Polygons. Triangle getters serve 'P', 'p', 'A' triangles (9 floats), quad
 * getters quadrilaterals (12 floats). */
FACETFILE_EXPORT int SRF_GetTriangle(SRF_File* file, float* vertices);
FACETFILE_EXPORT int SRF_GetTriangleVertices(SRF_File* file, float* vertices);
FACETFILE_EXPORT int SRF_GetQuad(SRF_File* file, float* vertices);
FACETFILE_EXPORT int SRF_GetQuadVertices(SRF_File* file, float* vertices);
/* Corner i of a polygon (0-2 or 0-3) or end i of a segment (0-1). */
FACETFILE_EXPORT int SRF_GetVertex(SRF_File* file, int i, float* vertex);
/* The FSS orientation of an 'A' record that carries one. */
FACETFILE_EXPORT int SRF_GetPolygonFSSorientation(SRF_File* file, float* orientation);
/* Thickness count k of an 'A' record with a thickness list (layout code not
 * 0); stores 0 first, so the output is 0 whenever the result is 0. */
FACETFILE_EXPORT int SRF_GetPolygonNumThickness(SRF_File* file, int* count);
/* The k thicknesses (1 with nothing stored when k < 1). */
FACETFILE_EXPORT int SRF_GetPolygonThickness(SRF_File* file, float* thickness);
/* The front and back volume numbers of a 'p' record. */
FACETFILE_EXPORT int SRF_GetPolygonVolumes(SRF_File* file, int* first, int* second);

/* Empty, 'P', 'p' or 'A'. On an empty record these fix the shape (triangle or
 * quadrilateral) with 9 or 12 values; 0 on a record of the other shape. */
FACETFILE_EXPORT int SRF_SetTriangle(SRF_File* file, const float* vertices);
FACETFILE_EXPORT int SRF_SetTriangleVertices(SRF_File* file, const float* vertices);
FACETFILE_EXPORT int SRF_SetQuad(SRF_File* file, const float* vertices);
FACETFILE_EXPORT int SRF_SetQuadVertices(SRF_File* file, const float* vertices);
FACETFILE_EXPORT int SRF_SetTriangleVertex(SRF_File* file, int i, const float* vertex);
FACETFILE_EXPORT int SRF_SetQuadVertex(SRF_File* file, int i, const float* vertex);
/* 'P', 'p', 'A' (not empty): the record becomes 'A'; the orientation goes
 * right behind the vertices, a thickness list set before moves behind it. */
FACETFILE_EXPORT int SRF_SetPolygonFSSorientation(SRF_File* file, const float* orientation);
/* 'P', 'p', 'A' (not empty): the record becomes 'A' with k then k
 * thicknesses at its end. Refuses k < 0 and, on a record that already has a
 * list, a list of another length (it would be written in no layout a reader
 * decodes); a list of the same length is overwritten. */
FACETFILE_EXPORT int SRF_SetPolygonThickness(SRF_File* file, int count, const float* thickness);
/* 'P' or 'p' (not empty): the record becomes 'p' with the two numbers. */
FACETFILE_EXPORT int SRF_SetPolygonVolumes(SRF_File* file, int first, int second);

/* Segments 'L', 'l'. */
FACETFILE_EXPORT int SRF_GetSegment(SRF_File* file, float* vertices);
FACETFILE_EXPORT int SRF_GetSegmentVertices(SRF_File* file, float* vertices);
FACETFILE_EXPORT int SRF_GetSegmentRadius(SRF_File* file, float* radius);
FACETFILE_EXPORT int SRF_GetSegmentVolume(SRF_File* file, int* volume);
FACETFILE_EXPORT int SRF_SetSegment(SRF_File* file, const float* vertices);
FACETFILE_EXPORT int SRF_SetSegmentVertices(SRF_File* file, const float* vertices);
FACETFILE_EXPORT int SRF_SetSegmentVertex(SRF_File* file, int i, const float* vertex);
/* 'L' grows or is cut to 7 values; 'l' keeps its volume. */
FACETFILE_EXPORT int SRF_SetSegmentRadius(SRF_File* file, float radius);
/* Empty or 'L' becomes 'l' of 8 values with radius 0 (set the radius after). */
FACETFILE_EXPORT int SRF_SetSegmentVolume(SRF_File* file, int volume);

/* Wedges and edges 'W', 'w', 'e': 12 floats (first vertex, second vertex,
 * left normal, right normal), then the adjacent polygon numbers. */
FACETFILE_EXPORT int SRF_GetWedge(SRF_File* file, float* values);
FACETFILE_EXPORT int SRF_GetEWFirstVert(SRF_File* file, float* vertex);
FACETFILE_EXPORT int SRF_GetEWSecondVert(SRF_File* file, float* vertex);
FACETFILE_EXPORT int SRF_GetEWLeftNormal(SRF_File* file, float* normal);
FACETFILE_EXPORT int SRF_GetEWRightNormal(SRF_File* file, float* normal);
FACETFILE_EXPORT int SRF_GetEWLeftAdjacentPolygon(SRF_File* file, int* polygon);
FACETFILE_EXPORT int SRF_GetEWRightAdjacentPolygon(SRF_File* file, int* polygon);
FACETFILE_EXPORT int SRF_SetWedge(SRF_File* file, const float* values);
FACETFILE_EXPORT int SRF_SetEWFirstVert(SRF_File* file, const float* vertex);
FACETFILE_EXPORT int SRF_SetEWSecondVert(SRF_File* file, const float* vertex);
FACETFILE_EXPORT int SRF_SetEWLeftNormal(SRF_File* file, const float* normal);
FACETFILE_EXPORT int SRF_SetEWRightNormal(SRF_File* file, const float* normal);
/* Empty, 'W' or 'e': the record becomes 'e' with the number in both slots. */
FACETFILE_EXPORT int SRF_SetEdgeAdjacentPolygon(SRF_File* file, int polygon);
/* Empty, 'W' or 'w': the record becomes 'w'. */
FACETFILE_EXPORT int SRF_SetWedgeLeftAdjacentPolygon(SRF_File* file, int polygon);
FACETFILE_EXPORT int SRF_SetWedgeRightAdjacentPolygon(SRF_File* file, int polygon);

/* Scatterer vertices 'v': a position and k adjacent element numbers. */
FACETFILE_EXPORT int SRF_GetScattVertexPosition(SRF_File* file, float* position);
FACETFILE_EXPORT int SRF_GetScattVertexNumAdjacent(SRF_File* file, int* count);
FACETFILE_EXPORT int SRF_GetScattVertexAdjacent(SRF_File* file, int* elements);
FACETFILE_EXPORT int SRF_SetScattVertexPosition(SRF_File* file, const float* position);
/* Replaces the adjacent numbers with these k (k < 0 refused). */
FACETFILE_EXPORT int SRF_SetScattVertexAdjacent(SRF_File* file, int count, const int* elements);

#ifdef __cplusplus
}
#endif

#endif
