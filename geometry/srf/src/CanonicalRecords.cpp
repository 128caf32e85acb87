// Spheres, scatterers, disks and circular cylinders: fixed positions only.
#include "FileContext.h"

#include <cmath>

using namespace FacetFile;

extern "C" {

// A sphere is four values: the centre at 0 to 2 and the radius at 3. Getters pass the first value
// and the number of values to read, so a changed layout has to be changed in the setters as well.
int SRF_GetSphere(SRF_File* file, float* values) { return getCells(file, "S", 0, 4, values); }
int SRF_GetSphereCenter(SRF_File* file, float* centre) { return getCells(file, "S", 0, 3, centre); }
int SRF_GetSphereRadius(SRF_File* file, float* radius) { return getCells(file, "S", 3, 1, radius); }
int SRF_SetSphere(SRF_File* file, const float* values) { return setRecord(file, 'S', 4, values); }
// The numbers after the letter are the full record length, the first value and the number of
// values: 4, 0, 3 writes values 0 to 2 of a four-value record.
int SRF_SetSphereCenter(SRF_File* file, const float* centre) { return setCells(file, 'S', 4, 0, 3, centre, "S"); }
int SRF_SetSphereRadius(SRF_File* file, float radius) { return setCells(file, 'S', 4, 3, 1, &radius, "S"); }

// A scatterer is five values: centre, radius at 3, EM radius at 4. The two radii are independent;
// setting one does not derive the other.
int SRF_GetScatter(SRF_File* file, float* values) { return getCells(file, "R", 0, 5, values); }
int SRF_GetScatterCenter(SRF_File* file, float* centre) { return getCells(file, "R", 0, 3, centre); }
int SRF_GetScatterRadius(SRF_File* file, float* radius) { return getCells(file, "R", 3, 1, radius); }
int SRF_GetScatterEMRadius(SRF_File* file, float* radius) { return getCells(file, "R", 4, 1, radius); }
int SRF_SetScatter(SRF_File* file, const float* values) { return setRecord(file, 'R', 5, values); }
int SRF_SetScatterCenter(SRF_File* file, const float* centre) { return setCells(file, 'R', 5, 0, 3, centre, "R"); }
int SRF_SetScatterRadius(SRF_File* file, float radius) { return setCells(file, 'R', 5, 3, 1, &radius, "R"); }
int SRF_SetScatterEMRadius(SRF_File* file, float radius) { return setCells(file, 'R', 5, 4, 1, &radius, "R"); }

// A disk is seven values: centre at 0 to 2, normal at 3 to 5, radius at 6. The normal is passed on
// as given, with no scaling to unit length here.
int SRF_GetDisk(SRF_File* file, float* values) { return getCells(file, "D", 0, 7, values); }
int SRF_GetDiskCenter(SRF_File* file, float* centre) { return getCells(file, "D", 0, 3, centre); }
int SRF_GetDiskNormal(SRF_File* file, float* normal) { return getCells(file, "D", 3, 3, normal); }
int SRF_GetDiskRadius(SRF_File* file, float* radius) { return getCells(file, "D", 6, 1, radius); }
int SRF_SetDisk(SRF_File* file, const float* values) { return setRecord(file, 'D', 7, values); }
int SRF_SetDiskCenter(SRF_File* file, const float* centre) { return setCells(file, 'D', 7, 0, 3, centre, "D"); }
int SRF_SetDiskNormal(SRF_File* file, const float* normal) { return setCells(file, 'D', 7, 3, 3, normal, "D"); }
int SRF_SetDiskRadius(SRF_File* file, float radius) { return setCells(file, 'D', 7, 6, 1, &radius, "D"); }

// The cylinder record holds both end centres and the radius at 6, but no axis or height, so moving
// either centre changes what SRF_GetCylinderHeight returns.
int SRF_GetCircularCylinder(SRF_File* file, float* values) { return getCells(file, "C", 0, 7, values); }
int SRF_GetCylinderLowerCenter(SRF_File* file, float* centre) { return getCells(file, "C", 0, 3, centre); }
int SRF_GetCylinderUpperCenter(SRF_File* file, float* centre) { return getCells(file, "C", 3, 3, centre); }
int SRF_GetCylinderRadius(SRF_File* file, float* radius) { return getCells(file, "C", 6, 1, radius); }
int SRF_SetCircularCylinder(SRF_File* file, const float* values) { return setRecord(file, 'C', 7, values); }
int SRF_SetCylinderLowerCenter(SRF_File* file, const float* centre)
{
    return setCells(file, 'C', 7, 0, 3, centre, "C");
}
int SRF_SetCylinderUpperCenter(SRF_File* file, const float* centre)
{
    return setCells(file, 'C', 7, 3, 3, centre, "C");
}
int SRF_SetCylinderRadius(SRF_File* file, float radius) { return setCells(file, 'C', 7, 6, 1, &radius, "C"); }

// Computes the distance between the two end centres from the current record: (0, 0, 0) and (3, 4,
// 12) give 13.
int SRF_GetCylinderHeight(SRF_File* file, float* height)
{
    const Record& r = file->record;
    // Only the six centre values are needed, so the radius may be absent. On failure the output is
    // left untouched.
    if (r.letter != 'C' || !r.has(0, 6))
        return 0;
    // Widening the first operand makes the whole subtraction run in double; the result is rounded
    // to float only once, at the end.
    const double dx = double(r.real(3)) - r.real(0);
    const double dy = double(r.real(4)) - r.real(1);
    const double dz = double(r.real(5)) - r.real(2);
    *height = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
    return 1;
}

}  // extern "C"
