// Elliptical cylinders 'E' and elliptic cones 'F': setters on the record's
// values, getters on the fields decoded from the last such record read.
#include "FileContext.h"

#include <cmath>

using namespace FacetFile;

namespace {

// Working vector in double, so that intermediate results are not rounded to the record's single
// precision before they are stored.
struct Vec {
    double x, y, z;
};

Vec cellsAt(const Record& r, std::size_t i)
{
    return {r.real(i), r.real(i + 1), r.real(i + 2)};
}

Vec vecOf(const float* v)
{
    return {v[0], v[1], v[2]};
}

// Squares of float-sized components fit easily in double, whereas in single precision a component
// around 1e20 would already overflow.
double lengthOf(const Vec& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Gives the zero vector when there is no usable direction. Callers therefore get a zero axis for
// coincident points instead of a division by zero.
Vec unitOf(const Vec& v)
{
    const double length = lengthOf(v);
    // Written as a negated comparison so that a NaN length also takes this branch; length <= 1e-16
    // would let it through.
    if (!(length > 1e-16))
        return {0, 0, 0};
    return {v.x / length, v.y / length, v.z / length};
}

void storeVec(float* out, const Vec& v)
{
    out[0] = static_cast<float>(v.x);
    out[1] = static_cast<float>(v.y);
    out[2] = static_cast<float>(v.z);
}

void storeVec(Record& r, std::size_t i, const Vec& v)
{
    r.setReal(i, static_cast<float>(v.x));
    r.setReal(i + 1, static_cast<float>(v.y));
    r.setReal(i + 2, static_cast<float>(v.z));
}

// Axis cells and height cell from the stored lower centre to `upper`.
void storeAxis(Record& r, const Vec& upper, std::size_t heightAt)
{
    // The lower centre is read back from values 0 to 2, so callers must have stored it before
    // calling.
    const Vec lower = cellsAt(r, 0);
    const Vec d{upper.x - lower.x, upper.y - lower.y, upper.z - lower.z};
    // Direction and distance are kept apart: from (0, 0, 0) to (0, 0, 5) the axis becomes (0, 0,
    // 1) and the height value 5.
    storeVec(r, 3, unitOf(d));
    r.setReal(heightAt, static_cast<float>(lengthOf(d)));
}

Vec along(const Vec& c, const Vec& z, double t)
{
    return {c.x + z.x * t, c.y + z.y * t, c.z + z.z * t};
}

// Normalised cross product z × x, completing a right-handed frame. x need not have unit length: z
// (0, 0, 1) and x (2, 0, 0) give (0, 1, 0). Parallel or zero inputs give the zero vector.
Vec crossUnit(const Vec& z, const Vec& x)
{
    return unitOf({z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x});
}

void copy3(float* out, const float* in)
{
    std::memcpy(out, in, 3 * sizeof(float));
}

// Checks the letter of the current record but copies from the decoded fields. A value just written
// by a setter is therefore not seen here until decodeCylinder has run again. Nothing is stored
// when the result is 0.
int giveE(SRF_File* f, const float* field, std::size_t count, float* out)
{
    if (f->record.letter != 'E')
        return 0;
    std::memcpy(out, field, count * sizeof(float));
    return 1;
}

// Counterpart of giveE for the fields filled by decodeCone; count is 3 for a vector and 1 for a
// single number.
int giveF(SRF_File* f, const float* field, std::size_t count, float* out)
{
    if (f->record.letter != 'F')
        return 0;
    std::memcpy(out, field, count * sizeof(float));
    return 1;
}

// An upper-centre setter: only on a record of its own letter.
int setUpper(SRF_File* f, char letter, std::size_t count, std::size_t heightAt, const float* centre)
{
    return guarded([&] {
        Record& r = f->record;
        // An empty record is refused because the axis needs a lower centre to start from. A record
        // of the right letter that is too short is lengthened first.
        if (r.letter != letter || (!r.has(0, count) && !r.resize(count)))
            return false;
        // Call this after the lower-centre setter. That setter leaves axis and height alone, so
        // moving the lower centre later shifts the upper one too: with axis (0, 0, 1) and height
        // 5, a lower centre moved to (0, 0, 2) puts the upper at (0, 0, 7).
        storeAxis(r, vecOf(centre), heightAt);
        return true;
    });
}

}  // namespace

namespace FacetFile {

// Turns the 15 stored values into the fields the getters return; the record must hold all 15.
// Values 11 and 13 are distances from the centre down and up the axis. With centre (0, 0, 0), axis
// (0, 0, 1) and distances 2 and 3, the ends are (0, 0, -2) and (0, 0, 3) and the height is 5.
void decodeCylinder(SRF_File& f)
{
    const Record& r = f.record;
    CylinderFields& e = f.cylinder;
    const Vec c = cellsAt(r, 0), z = cellsAt(r, 3), x = cellsAt(r, 6);
    storeVec(e.centre, c);
    // The stored axis is used without normalising, so the end centres agree with the height only
    // if it has unit length.
    storeVec(e.lowerCentre, along(c, z, -double(r.real(11))));
    storeVec(e.upperCentre, along(c, z, r.real(13)));
    e.height = static_cast<float>(double(r.real(11)) + r.real(13));
    storeVec(e.x, x);
    storeVec(e.y, crossUnit(z, x));
    storeVec(e.z, z);
    e.xSemiAxis = r.real(9);
    e.ySemiAxis = r.real(10);
    e.lowerTilt = r.real(12);
    e.upperTilt = r.real(14);
}

// The record must hold 17 values. Unlike the cylinder, a cone starts at its lower centre and has a
// single height at 12: lower centre (1, 0, 0), axis (0, 0, 1) and height 4 give the upper centre
// (1, 0, 4). Value 9 is not read.
void decodeCone(SRF_File& f)
{
    const Record& r = f.record;
    ConeFields& k = f.cone;
    const Vec c = cellsAt(r, 0), z = cellsAt(r, 3), x = cellsAt(r, 6);
    storeVec(k.lowerCentre, c);
    storeVec(k.upperCentre, along(c, z, r.real(12)));
    k.height = r.real(12);
    storeVec(k.x, x);
    // The y direction is not stored in the record; it is derived from z and x, while x is handed
    // on exactly as stored.
    storeVec(k.y, crossUnit(z, x));
    storeVec(k.z, z);
    k.lowerXSemiAxis = r.real(10);
    k.lowerYSemiAxis = r.real(11);
    k.upperXSemiAxis = r.real(13);
    k.upperYSemiAxis = r.real(14);
    k.lowerTilt = r.real(15);
    k.upperTilt = r.real(16);
}

}  // namespace FacetFile

extern "C" {

// Returns 13 values in the order SRF_SetEllipticalCylinder takes them, so the result can be passed
// to it directly. It gives the lower centre, not the stored centre, which may lie between the
// ends.
int SRF_GetEllipticalCylinder(SRF_File* file, float* values)
{
    if (file->record.letter != 'E')
        return 0;
    const CylinderFields& e = file->cylinder;
    copy3(values, e.lowerCentre);
    copy3(values + 3, e.upperCentre);
    copy3(values + 6, e.x);
    values[9] = e.xSemiAxis;
    values[10] = e.ySemiAxis;
    values[11] = e.lowerTilt;
    values[12] = e.upperTilt;
    return 1;
}

int SRF_GetEllipticalCylinderCenter(SRF_File* file, float* centre) { return giveE(file, file->cylinder.centre, 3, centre); }
int SRF_GetEllipticalCylinderLowerCenter(SRF_File* file, float* centre)
{
    return giveE(file, file->cylinder.lowerCentre, 3, centre);
}
int SRF_GetEllipticalCylinderUpperCenter(SRF_File* file, float* centre)
{
    return giveE(file, file->cylinder.upperCentre, 3, centre);
}
int SRF_GetEllipticalCylinderXdirection(SRF_File* file, float* d) { return giveE(file, file->cylinder.x, 3, d); }
int SRF_GetEllipticalCylinderYdirection(SRF_File* file, float* d) { return giveE(file, file->cylinder.y, 3, d); }
int SRF_GetEllipticalCylinderZdirection(SRF_File* file, float* d) { return giveE(file, file->cylinder.z, 3, d); }
int SRF_GetEllipticalCylinderHeight(SRF_File* file, float* h) { return giveE(file, &file->cylinder.height, 1, h); }
int SRF_GetEllipticalCylinderXsemiAxis(SRF_File* file, float* a) { return giveE(file, &file->cylinder.xSemiAxis, 1, a); }
int SRF_GetEllipticalCylinderYsemiAxis(SRF_File* file, float* a) { return giveE(file, &file->cylinder.ySemiAxis, 1, a); }
int SRF_GetEllipticalCylinderLowerTiltAngle(SRF_File* file, float* a) { return giveE(file, &file->cylinder.lowerTilt, 1, a); }
int SRF_GetEllipticalCylinderUpperTiltAngle(SRF_File* file, float* a) { return giveE(file, &file->cylinder.upperTilt, 1, a); }

// Maps 13 caller values to 15 stored ones: axis and upper distance are computed from the two
// centres, and the tilts v[11] and v[12] go to values 12 and 14.
int SRF_SetEllipticalCylinder(SRF_File* file, const float* v)
{
    return guarded([&] {
        Record& r = file->record;
        if (!takeRecord(*file, 'E', 15) || !r.resize(15))
            return false;
        // Must come before storeAxis, which reads the lower centre from the record.
        storeVec(r, 0, vecOf(v));
        storeAxis(r, vecOf(v + 3), 13);
        storeVec(r, 6, vecOf(v + 6));
        r.setReal(9, v[9]);
        r.setReal(10, v[10]);
        // With this distance 0 the stored centre is the lower centre, and value 13 alone is the
        // height.
        r.setReal(11, 0.0f);
        r.setReal(12, v[11]);
        r.setReal(14, v[12]);
        return true;
    });
}

int SRF_SetEllipticalCylinderLowerCenter(SRF_File* file, const float* c) { return setCells(file, 'E', 15, 0, 3, c, "E"); }
int SRF_SetEllipticalCylinderUpperCenter(SRF_File* file, const float* c) { return setUpper(file, 'E', 15, 13, c); }
// Stored as given, unlike the axis storeAxis computes, so pass a unit vector.
int SRF_SetEllipticalCylinderZdirection(SRF_File* file, const float* d) { return setCells(file, 'E', 15, 3, 3, d, "E"); }
int SRF_SetEllipticalCylinderXdirection(SRF_File* file, const float* d) { return setCells(file, 'E', 15, 6, 3, d, "E"); }
int SRF_SetEllipticalCylinderXsemiAxis(SRF_File* file, float a) { return setCells(file, 'E', 15, 9, 1, &a, "E"); }
int SRF_SetEllipticalCylinderYsemiAxis(SRF_File* file, float a) { return setCells(file, 'E', 15, 10, 1, &a, "E"); }
int SRF_SetEllipticalCylinderLowerTiltAngle(SRF_File* file, float a) { return setCells(file, 'E', 15, 12, 1, &a, "E"); }
// Writes the distance from the stored centre to the upper end, which equals the full height while
// value 11 is 0.
int SRF_SetEllipticalCylinderHeight(SRF_File* file, float h) { return setCells(file, 'E', 15, 13, 1, &h, "E"); }
int SRF_SetEllipticalCylinderUpperTiltAngle(SRF_File* file, float a) { return setCells(file, 'E', 15, 14, 1, &a, "E"); }

// Returns 15 values in the order SRF_SetCone takes them; height, y and z directions have their own
// getters.
int SRF_GetCone(SRF_File* file, float* values)
{
    if (file->record.letter != 'F')
        return 0;
    const ConeFields& k = file->cone;
    copy3(values, k.lowerCentre);
    copy3(values + 3, k.upperCentre);
    copy3(values + 6, k.x);
    values[9] = k.lowerXSemiAxis;
    values[10] = k.lowerYSemiAxis;
    values[11] = k.upperXSemiAxis;
    values[12] = k.upperYSemiAxis;
    values[13] = k.lowerTilt;
    values[14] = k.upperTilt;
    return 1;
}

int SRF_GetConeLowerCenter(SRF_File* file, float* c) { return giveF(file, file->cone.lowerCentre, 3, c); }
int SRF_GetConeUpperCenter(SRF_File* file, float* c) { return giveF(file, file->cone.upperCentre, 3, c); }
int SRF_GetConeXdirection(SRF_File* file, float* d) { return giveF(file, file->cone.x, 3, d); }
int SRF_GetConeYdirection(SRF_File* file, float* d) { return giveF(file, file->cone.y, 3, d); }
int SRF_GetConeZdirection(SRF_File* file, float* d) { return giveF(file, file->cone.z, 3, d); }
int SRF_GetConeHeight(SRF_File* file, float* h) { return giveF(file, &file->cone.height, 1, h); }
int SRF_GetConeLowerXsemiAxis(SRF_File* file, float* a) { return giveF(file, &file->cone.lowerXSemiAxis, 1, a); }
int SRF_GetConeLowerYsemiAxis(SRF_File* file, float* a) { return giveF(file, &file->cone.lowerYSemiAxis, 1, a); }
int SRF_GetConeUpperXsemiAxis(SRF_File* file, float* a) { return giveF(file, &file->cone.upperXSemiAxis, 1, a); }
int SRF_GetConeUpperYsemiAxis(SRF_File* file, float* a) { return giveF(file, &file->cone.upperYSemiAxis, 1, a); }
int SRF_GetConeLowerTiltAngle(SRF_File* file, float* a) { return giveF(file, &file->cone.lowerTilt, 1, a); }
int SRF_GetConeUpperTiltAngle(SRF_File* file, float* a) { return giveF(file, &file->cone.upperTilt, 1, a); }

// Maps 15 caller values to 17 stored ones. The height at 12 sits between the lower and upper
// semi-axes, so v[9] and v[10] go to 10 and 11, but v[11] to v[14] go to 13 to 16.
int SRF_SetCone(SRF_File* file, const float* v)
{
    return guarded([&] {
        Record& r = file->record;
        if (!takeRecord(*file, 'F', 17) || !r.resize(17))
            return false;
        storeVec(r, 0, vecOf(v));
        // Needs the lower centre stored just above, and fills the axis at 3 to 5 and the height at
        // 12.
        storeAxis(r, vecOf(v + 3), 12);
        storeVec(r, 6, vecOf(v + 6));
        r.setReal(9, 0.0f);
        r.setReal(10, v[9]);
        r.setReal(11, v[10]);
        r.setReal(13, v[11]);
        r.setReal(14, v[12]);
        r.setReal(15, v[13]);
        r.setReal(16, v[14]);
        return true;
    });
}

int SRF_SetConeLowerCenter(SRF_File* file, const float* c) { return setCells(file, 'F', 17, 0, 3, c, "F"); }
// Recomputes axis and height together, so it replaces what the height and z direction setters
// stored earlier.
int SRF_SetConeUpperCenter(SRF_File* file, const float* c) { return setUpper(file, 'F', 17, 12, c); }
int SRF_SetConeZdirection(SRF_File* file, const float* d) { return setCells(file, 'F', 17, 3, 3, d, "F"); }
int SRF_SetConeXdirection(SRF_File* file, const float* d) { return setCells(file, 'F', 17, 6, 3, d, "F"); }
int SRF_SetConeLowerXsemiAxis(SRF_File* file, float a) { return setCells(file, 'F', 17, 10, 1, &a, "F"); }
int SRF_SetConeLowerYsemiAxis(SRF_File* file, float a) { return setCells(file, 'F', 17, 11, 1, &a, "F"); }
// Changes only the length along the stored axis: the lower centre stays and the decoded upper
// centre moves.
int SRF_SetConeHeight(SRF_File* file, float h) { return setCells(file, 'F', 17, 12, 1, &h, "F"); }
int SRF_SetConeUpperXsemiAxis(SRF_File* file, float a) { return setCells(file, 'F', 17, 13, 1, &a, "F"); }
int SRF_SetConeUpperYsemiAxis(SRF_File* file, float a) { return setCells(file, 'F', 17, 14, 1, &a, "F"); }
int SRF_SetConeLowerTiltAngle(SRF_File* file, float a) { return setCells(file, 'F', 17, 15, 1, &a, "F"); }
int SRF_SetConeUpperTiltAngle(SRF_File* file, float a) { return setCells(file, 'F', 17, 16, 1, &a, "F"); }

}  // extern "C"
