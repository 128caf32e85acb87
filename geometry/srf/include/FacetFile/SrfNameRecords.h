#ifndef FACETFILE_SRFNAMERECORDS_H
#define FACETFILE_SRFNAMERECORDS_H
/* Records that name and group: material names of a group 'M' and of a volume
 * 'm', junction group names 'Z', macro groups 'U', junctions 'O' and hinges
 * 'H'. The record group (SRF_SetGroup) is the group, volume or junction group
 * the record belongs to.
 *
 * Texts are stored as their bytes padded with blanks to a multiple of 4, four
 * bytes a value; texts read back keep those blanks. The text getters without
 * a size write into a buffer of unknown size and trust the file: prefer the
 * ...N twins, which write at most size - 1 bytes and always terminate; they
 * return 0 for another letter, size < 1, or a text that did not fit (the
 * buffer then holds its first size - 1 bytes).
 *
 * Hinge getters give the fields SRF_GetRecord decoded from the last 'H'
 * record READ (empty, with result 1, before one was read; result 0 when that
 * record's lengths reached past its values). Hinge setters append in the
 * order name, type, data, groups. */

#include <FacetFile/SrfFile.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 'M' and 'm': the values are the text. */
FACETFILE_EXPORT int SRF_SetGroupMaterialName(SRF_File* file, const char* name);
FACETFILE_EXPORT int SRF_SetVolumeMaterialName(SRF_File* file, const char* name);
FACETFILE_EXPORT int SRF_GetMaterialName(SRF_File* file, char* name);
FACETFILE_EXPORT int SRF_GetMaterialNameN(SRF_File* file, char* name, int size);

/* 'Z': the text, second group byte a blank. */
FACETFILE_EXPORT int SRF_SetJunctionGroupName(SRF_File* file, const char* name);
FACETFILE_EXPORT int SRF_GetJunctionGroupName(SRF_File* file, char* name);
FACETFILE_EXPORT int SRF_GetJunctionGroupNameN(SRF_File* file, char* name, int size);

/* 'U': k, k group numbers, the name's padded byte length, the name. Groups
 * and name are set once each, in either order. */
FACETFILE_EXPORT int SRF_SetMacroGroupGroups(SRF_File* file, int count, const int* groups);
FACETFILE_EXPORT int SRF_SetMacroGroupName(SRF_File* file, const char* name);
FACETFILE_EXPORT int SRF_GetMacroGroupNumGroups(SRF_File* file, int* count);
FACETFILE_EXPORT int SRF_GetMacroGroupGroups(SRF_File* file, int* groups);
FACETFILE_EXPORT int SRF_GetMacroGroupName(SRF_File* file, char* name);
FACETFILE_EXPORT int SRF_GetMacroGroupNameN(SRF_File* file, char* name, int size);

/* 'O': vertex 0, vertex 1, normal (9 floats); second group byte a blank. */
FACETFILE_EXPORT int SRF_SetJunction(SRF_File* file, const float* values);
FACETFILE_EXPORT int SRF_SetJunctionVertices(SRF_File* file, const float* vertices);
FACETFILE_EXPORT int SRF_SetJunctionVertex(SRF_File* file, int i, const float* vertex);
FACETFILE_EXPORT int SRF_SetJunctionNormal(SRF_File* file, const float* normal);
FACETFILE_EXPORT int SRF_GetJunction(SRF_File* file, float* values);
FACETFILE_EXPORT int SRF_GetJunctionVertices(SRF_File* file, float* vertices);
FACETFILE_EXPORT int SRF_GetJunctionVertex(SRF_File* file, int i, float* vertex);
FACETFILE_EXPORT int SRF_GetJunctionNormal(SRF_File* file, float* normal);

/* 'H'. SRF_SetHingeName starts the record (empty records only, second group
 * byte 1); the others append to an 'H' record. Points are ten floats each;
 * SRF_SetHingePoints stores each point's ninth and tenth value exchanged. */
FACETFILE_EXPORT int SRF_SetHingeName(SRF_File* file, const char* name);
FACETFILE_EXPORT int SRF_SetHingeType(SRF_File* file, const char* type);
FACETFILE_EXPORT int SRF_SetHingePointsData(SRF_File* file, int count, const float* values);
FACETFILE_EXPORT int SRF_SetHingePoints(SRF_File* file, int count, const float* values);
FACETFILE_EXPORT int SRF_SetHingeGroups(SRF_File* file, int count, const int* groups);
FACETFILE_EXPORT int SRF_GetHingeName(SRF_File* file, char* name);
FACETFILE_EXPORT int SRF_GetHingeNameN(SRF_File* file, char* name, int size);
FACETFILE_EXPORT int SRF_GetHingeType(SRF_File* file, char* type);
FACETFILE_EXPORT int SRF_GetHingeTypeN(SRF_File* file, char* type, int size);
/* The number of decoded data values, ten per point. */
FACETFILE_EXPORT int SRF_GetHingeNumPoints(SRF_File* file, int* count);
FACETFILE_EXPORT int SRF_GetHingePoints(SRF_File* file, float* values);
FACETFILE_EXPORT int SRF_GetHingePointsData(SRF_File* file, float* values);
/* The ten values of point i (i below the number of points). */
FACETFILE_EXPORT int SRF_GetHingePoint(SRF_File* file, int i, float* values);
FACETFILE_EXPORT int SRF_GetHingeNumGroups(SRF_File* file, int* count);
FACETFILE_EXPORT int SRF_GetHingeGroups(SRF_File* file, int* groups);

#ifdef __cplusplus
}
#endif

#endif
