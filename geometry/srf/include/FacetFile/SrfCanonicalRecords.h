#ifndef FACETFILE_SRFCANONICALRECORDS_H
#define FACETFILE_SRFCANONICALRECORDS_H
/* Canonical object records, all values single floats: spheres 'S' (centre,
 * radius), scatterers 'R' (centre, radius, electromagnetic radius), disks 'D'
 * (centre, normal, radius), circular cylinders 'C' (lower centre, upper
 * centre, radius), elliptical cylinders 'E' (15 values) and elliptic cones
 * 'F' (17 values).
 *
 * 'E' and 'F' getters give the fields SRF_GetRecord decoded from the last
 * 'E' or 'F' record READ (all zero before one was read), not the values of a
 * record being built. Axis units and heights that setters derive from two
 * centres are computed in double from the stored floats; equal centres give
 * a zero axis and height 0. A vector of length not above 1e-16 is zero. */

#include <FacetFile/SrfFile.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sphere 'S': 4 floats. */
FACETFILE_EXPORT int SRF_GetSphere(SRF_File* file, float* values);
FACETFILE_EXPORT int SRF_GetSphereCenter(SRF_File* file, float* centre);
FACETFILE_EXPORT int SRF_GetSphereRadius(SRF_File* file, float* radius);
FACETFILE_EXPORT int SRF_SetSphere(SRF_File* file, const float* values);
FACETFILE_EXPORT int SRF_SetSphereCenter(SRF_File* file, const float* centre);
FACETFILE_EXPORT int SRF_SetSphereRadius(SRF_File* file, float radius);

/* Scatterer 'R': 5 floats. */
FACETFILE_EXPORT int SRF_GetScatter(SRF_File* file, float* values);
FACETFILE_EXPORT int SRF_GetScatterCenter(SRF_File* file, float* centre);
FACETFILE_EXPORT int SRF_GetScatterRadius(SRF_File* file, float* radius);
FACETFILE_EXPORT int SRF_GetScatterEMRadius(SRF_File* file, float* radius);
FACETFILE_EXPORT int SRF_SetScatter(SRF_File* file, const float* values);
FACETFILE_EXPORT int SRF_SetScatterCenter(SRF_File* file, const float* centre);
FACETFILE_EXPORT int SRF_SetScatterRadius(SRF_File* file, float radius);
FACETFILE_EXPORT int SRF_SetScatterEMRadius(SRF_File* file, float radius);

/* Disk 'D': 7 floats. */
FACETFILE_EXPORT int SRF_GetDisk(SRF_File* file, float* values);
FACETFILE_EXPORT int SRF_GetDiskCenter(SRF_File* file, float* centre);
FACETFILE_EXPORT int SRF_GetDiskNormal(SRF_File* file, float* normal);
FACETFILE_EXPORT int SRF_GetDiskRadius(SRF_File* file, float* radius);
FACETFILE_EXPORT int SRF_SetDisk(SRF_File* file, const float* values);
FACETFILE_EXPORT int SRF_SetDiskCenter(SRF_File* file, const float* centre);
FACETFILE_EXPORT int SRF_SetDiskNormal(SRF_File* file, const float* normal);
FACETFILE_EXPORT int SRF_SetDiskRadius(SRF_File* file, float radius);

/* Circular cylinder 'C': 7 floats; the height is the distance between the
 * centres. */
FACETFILE_EXPORT int SRF_GetCircularCylinder(SRF_File* file, float* values);
FACETFILE_EXPORT int SRF_GetCylinderLowerCenter(SRF_File* file, float* centre);
FACETFILE_EXPORT int SRF_GetCylinderUpperCenter(SRF_File* file, float* centre);
FACETFILE_EXPORT int SRF_GetCylinderRadius(SRF_File* file, float* radius);
FACETFILE_EXPORT int SRF_GetCylinderHeight(SRF_File* file, float* height);
FACETFILE_EXPORT int SRF_SetCircularCylinder(SRF_File* file, const float* values);
FACETFILE_EXPORT int SRF_SetCylinderLowerCenter(SRF_File* file, const float* centre);
FACETFILE_EXPORT int SRF_SetCylinderUpperCenter(SRF_File* file, const float* centre);
FACETFILE_EXPORT int SRF_SetCylinderRadius(SRF_File* file, float radius);

/* Elliptical cylinder 'E'. The 13 floats of SRF_GetEllipticalCylinder and
 * SRF_SetEllipticalCylinder: lower centre, upper centre, x direction, x and y
 * semi-axes, lower and upper tilt angles. */
FACETFILE_EXPORT int SRF_GetEllipticalCylinder(SRF_File* file, float* values);
FACETFILE_EXPORT int SRF_GetEllipticalCylinderCenter(SRF_File* file, float* centre);
FACETFILE_EXPORT int SRF_GetEllipticalCylinderLowerCenter(SRF_File* file, float* centre);
FACETFILE_EXPORT int SRF_GetEllipticalCylinderUpperCenter(SRF_File* file, float* centre);
FACETFILE_EXPORT int SRF_GetEllipticalCylinderXdirection(SRF_File* file, float* direction);
FACETFILE_EXPORT int SRF_GetEllipticalCylinderYdirection(SRF_File* file, float* direction);
FACETFILE_EXPORT int SRF_GetEllipticalCylinderZdirection(SRF_File* file, float* direction);
FACETFILE_EXPORT int SRF_GetEllipticalCylinderHeight(SRF_File* file, float* height);
FACETFILE_EXPORT int SRF_GetEllipticalCylinderXsemiAxis(SRF_File* file, float* axis);
FACETFILE_EXPORT int SRF_GetEllipticalCylinderYsemiAxis(SRF_File* file, float* axis);
FACETFILE_EXPORT int SRF_GetEllipticalCylinderLowerTiltAngle(SRF_File* file, float* angle);
FACETFILE_EXPORT int SRF_GetEllipticalCylinderUpperTiltAngle(SRF_File* file, float* angle);
FACETFILE_EXPORT int SRF_SetEllipticalCylinder(SRF_File* file, const float* values);
FACETFILE_EXPORT int SRF_SetEllipticalCylinderLowerCenter(SRF_File* file, const float* centre);
/* Only on an 'E' record: the axis from the stored lower centre to this point
 * and their distance as the height. */
FACETFILE_EXPORT int SRF_SetEllipticalCylinderUpperCenter(SRF_File* file, const float* centre);
/* Stored unchanged (not normalised). */
FACETFILE_EXPORT int SRF_SetEllipticalCylinderZdirection(SRF_File* file, const float* direction);
FACETFILE_EXPORT int SRF_SetEllipticalCylinderXdirection(SRF_File* file, const float* direction);
FACETFILE_EXPORT int SRF_SetEllipticalCylinderXsemiAxis(SRF_File* file, float axis);
FACETFILE_EXPORT int SRF_SetEllipticalCylinderYsemiAxis(SRF_File* file, float axis);
FACETFILE_EXPORT int SRF_SetEllipticalCylinderLowerTiltAngle(SRF_File* file, float angle);
FACETFILE_EXPORT int SRF_SetEllipticalCylinderHeight(SRF_File* file, float height);
FACETFILE_EXPORT int SRF_SetEllipticalCylinderUpperTiltAngle(SRF_File* file, float angle);

/* Elliptic cone 'F'. The 15 floats of SRF_GetCone and SRF_SetCone: lower
 * centre, upper centre, x direction, lower x and y semi-axes, upper x and y
 * semi-axes, lower and upper tilt angles. */
FACETFILE_EXPORT int SRF_GetCone(SRF_File* file, float* values);
FACETFILE_EXPORT int SRF_GetConeLowerCenter(SRF_File* file, float* centre);
FACETFILE_EXPORT int SRF_GetConeUpperCenter(SRF_File* file, float* centre);
FACETFILE_EXPORT int SRF_GetConeXdirection(SRF_File* file, float* direction);
FACETFILE_EXPORT int SRF_GetConeYdirection(SRF_File* file, float* direction);
FACETFILE_EXPORT int SRF_GetConeZdirection(SRF_File* file, float* direction);
FACETFILE_EXPORT int SRF_GetConeHeight(SRF_File* file, float* height);
FACETFILE_EXPORT int SRF_GetConeLowerXsemiAxis(SRF_File* file, float* axis);
FACETFILE_EXPORT int SRF_GetConeLowerYsemiAxis(SRF_File* file, float* axis);
FACETFILE_EXPORT int SRF_GetConeUpperXsemiAxis(SRF_File* file, float* axis);
FACETFILE_EXPORT int SRF_GetConeUpperYsemiAxis(SRF_File* file, float* axis);
FACETFILE_EXPORT int SRF_GetConeLowerTiltAngle(SRF_File* file, float* angle);
FACETFILE_EXPORT int SRF_GetConeUpperTiltAngle(SRF_File* file, float* angle);
FACETFILE_EXPORT int SRF_SetCone(SRF_File* file, const float* values);
FACETFILE_EXPORT int SRF_SetConeLowerCenter(SRF_File* file, const float* centre);
/* Only on an 'F' record, as for the elliptical cylinder. */
FACETFILE_EXPORT int SRF_SetConeUpperCenter(SRF_File* file, const float* centre);
FACETFILE_EXPORT int SRF_SetConeZdirection(SRF_File* file, const float* direction);
FACETFILE_EXPORT int SRF_SetConeXdirection(SRF_File* file, const float* direction);
FACETFILE_EXPORT int SRF_SetConeLowerXsemiAxis(SRF_File* file, float axis);
FACETFILE_EXPORT int SRF_SetConeLowerYsemiAxis(SRF_File* file, float axis);
FACETFILE_EXPORT int SRF_SetConeHeight(SRF_File* file, float height);
FACETFILE_EXPORT int SRF_SetConeUpperXsemiAxis(SRF_File* file, float axis);
FACETFILE_EXPORT int SRF_SetConeUpperYsemiAxis(SRF_File* file, float axis);
FACETFILE_EXPORT int SRF_SetConeLowerTiltAngle(SRF_File* file, float angle);
FACETFILE_EXPORT int SRF_SetConeUpperTiltAngle(SRF_File* file, float angle);

#ifdef __cplusplus
}
#endif

#endif
