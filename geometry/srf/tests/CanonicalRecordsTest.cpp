// Canonical objects: fixed-position kinds, and the elliptical cylinder and
// cone whose getters give what was decoded from the last such record read.
#include "SrfTestSupport.h"

using namespace SrfTest;

namespace {

class CanonicalRecords : public SrfFileTest {};

// The three checks are non-fatal, so one wrong coordinate does not hide the other two. Callers
// assert the getter's result first, because the tests reuse one array for several getters in a
// row.
void expectVec(const float* got, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(got[0], x);
    EXPECT_FLOAT_EQ(got[1], y);
    EXPECT_FLOAT_EQ(got[2], z);
}

TEST_F(CanonicalRecords, PartSettersStartTheirKindAndRefuseOthers)
{
    SRF_File* file = SRF_OpenWriteFile(path("c.srf").c_str());
    Closer closer{file};
    ASSERT_EQ(SRF_SetSphereRadius(file, 2.0f), 1);
    // Starts at -1 so that the zero centre checked below must have come from the getter: only the
    // radius was set, and the other parts of a started record read as zero.
    float sphere[4] = {-1, -1, -1, -1};
    ASSERT_EQ(SRF_GetSphere(file, sphere), 1);
    expectVec(sphere, 0, 0, 0);
    EXPECT_EQ(sphere[3], 2.0f);
    // The record is already a sphere, so a setter of another kind gives 0. SRF_ResetRecord is what
    // lets the next block start a new kind on the same handle.
    EXPECT_EQ(SRF_SetScatterRadius(file, 1.0f), 0);

    SRF_ResetRecord(file);
    const float centre[3] = {1, 2, 3};
    ASSERT_EQ(SRF_SetSphereCenter(file, centre), 1);
    float radius = -1;
    ASSERT_EQ(SRF_GetSphereRadius(file, &radius), 1);
    EXPECT_EQ(radius, 0.0f);

    SRF_ResetRecord(file);
    // Here a radius starts the record and the centre follows. The EM radius lands in element 4,
    // while element 3, never set, stays 0.
    ASSERT_EQ(SRF_SetScatterEMRadius(file, 4.0f), 1);
    ASSERT_EQ(SRF_SetScatterCenter(file, centre), 1);
    float scatter[5];
    ASSERT_EQ(SRF_GetScatter(file, scatter), 1);
    expectVec(scatter, 1, 2, 3);
    EXPECT_EQ(scatter[3], 0.0f);
    EXPECT_EQ(scatter[4], 4.0f);

    SRF_ResetRecord(file);
    const float normal[3] = {0, 0, 1};
    ASSERT_EQ(SRF_SetDiskNormal(file, normal), 1);
    ASSERT_EQ(SRF_SetDiskRadius(file, 3.0f), 1);
    float disk[7];
    ASSERT_EQ(SRF_GetDisk(file, disk), 1);
    expectVec(disk + 3, 0, 0, 1);
    EXPECT_EQ(disk[6], 3.0f);

    SRF_ResetRecord(file);
    const float upper[3] = {4, 6, 15};  // 3, 4, 12 from the lower centre: 13
    ASSERT_EQ(SRF_SetCylinderLowerCenter(file, centre), 1);
    ASSERT_EQ(SRF_SetCylinderUpperCenter(file, upper), 1);
    float height = 0;
    ASSERT_EQ(SRF_GetCylinderHeight(file, &height), 1);
    EXPECT_FLOAT_EQ(height, 13.0f);
    const float whole[7] = {0, 0, 0, 0, 0, 1, 0.5f};
    // The whole-object setter is accepted on a cylinder already begun and replaces its ends: they
    // are now (0,0,0) and (0,0,1), so the height falls from 13 to 1.
    ASSERT_EQ(SRF_SetCircularCylinder(file, whole), 1);
    ASSERT_EQ(SRF_GetCylinderHeight(file, &height), 1);
    EXPECT_FLOAT_EQ(height, 1.0f);
    EXPECT_EQ(SRF_SetDisk(file, whole), 0);
}

// Cells of an 'E' as stored: centre 0-2, axis 3-5, x direction 6-8, semi-axes 9 and 10, then lower
// distance, tilt, upper distance, tilt in 11-14. The ends are centre - axis * lower distance and
// centre + axis * upper distance, and the height is the sum of the two distances.
struct DecodeCase {
    const char* name;
    std::vector<std::uint32_t> values;  // an 'E' record
    float lower[3], upper[3], y[3];
    float height;
};

TEST_F(CanonicalRecords, EllipticalCylindersAreDecodedOnReading)
{
    const std::vector<DecodeCase> cases = {
        // centre 0, axis z, 1 below and 2 above the centre
        {"ends around the centre", reals({0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0.5f, 1, 0, 2, 0}), {0, 0, -1}, {0, 0, 2},
         {0, 1, 0}, 3},
        // z × x = (0, 0, 1) × (0, 2, 0) = (-2, 0, 0), made a unit
        {"y from z × x", reals({1, 1, 1, 0, 0, 1, 0, 2, 0, 1, 1, 0, 0, 4, 0}), {1, 1, 1}, {1, 1, 5}, {-1, 0, 0}, 4},
        {"x along the axis gives a zero y", reals({0, 0, 0, 0, 0, 1, 0, 0, 3, 1, 1, 0, 0, 1, 0}), {0, 0, 0},
         {0, 0, 1}, {0, 0, 0}, 1},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SRF_File* file = openBytes(frame('E', c.values));
        Closer closer{file};
        ASSERT_EQ(SRF_GetRecord(file), 1);
        ASSERT_EQ(SRF_GetRecordType(file), 'E');
        float v[3], h = 0;
        ASSERT_EQ(SRF_GetEllipticalCylinderLowerCenter(file, v), 1);
        expectVec(v, c.lower[0], c.lower[1], c.lower[2]);
        ASSERT_EQ(SRF_GetEllipticalCylinderUpperCenter(file, v), 1);
        expectVec(v, c.upper[0], c.upper[1], c.upper[2]);
        ASSERT_EQ(SRF_GetEllipticalCylinderYdirection(file, v), 1);
        expectVec(v, c.y[0], c.y[1], c.y[2]);
        ASSERT_EQ(SRF_GetEllipticalCylinderHeight(file, &h), 1);
        EXPECT_FLOAT_EQ(h, c.height);
        // The stored centre is given back as it is, not the midpoint of the ends: in the first
        // case the ends lie at z = -1 and z = 2, yet the centre stays at 0.
        ASSERT_EQ(SRF_GetEllipticalCylinderCenter(file, v), 1);
        expectVec(v, real(c.values[0]), real(c.values[1]), real(c.values[2]));
    }
}

TEST_F(CanonicalRecords, EllipticalCylinderWrittenFromItsEnds)
{
    // lower (0,0,0), upper (0,0,2), x (1,0,0), semi-axes 1 and 0.5, tilts 0.1 and 0.2
    const float e[13] = {0, 0, 0, 0, 0, 2, 1, 0, 0, 1, 0.5f, 0.1f, 0.2f};
    SRF_File* out = SRF_OpenWriteFile(path("e.srf").c_str());
    ASSERT_EQ(SRF_SetEllipticalCylinder(out, e), 1);
    SRF_WriteRecord(out);
    SRF_CloseFile(out);
    const std::string bytes = readAll(path("e.srf"));
    // Two length fields and the four header bytes make 12; fifteen values of 4 bytes make 60. The
    // setter takes 13 numbers, but the stored form has 15.
    ASSERT_EQ(bytes.size(), 12u + 60u);
    // Value i starts behind the 4-byte length and the 4-byte header, at byte 8 + 4 * i. memcpy
    // avoids reading through a misaligned pointer.
    const auto value = [&](int i) {
        std::uint32_t u;
        std::memcpy(&u, bytes.data() + 8 + 4 * i, 4);
        return real(u);
    };
    EXPECT_EQ(value(5), 1.0f);   // unit axis
    EXPECT_EQ(value(11), 0.0f);  // lower distance
    EXPECT_EQ(value(13), 2.0f);  // upper distance
    // The tilts alternate with the distances in the file, so e[11] goes to value 12 and e[12] to
    // value 14.
    EXPECT_EQ(value(12), 0.1f);
    EXPECT_EQ(value(14), 0.2f);

    SRF_File* in = SRF_OpenReadFile(path("e.srf").c_str());
    Closer closer{in};
    float before = -1;
    EXPECT_EQ(SRF_SetEllipticalCylinderXsemiAxis(in, 3.0f), 1);  // a record built, nothing read yet
    ASSERT_EQ(SRF_GetEllipticalCylinderHeight(in, &before), 1);
    EXPECT_EQ(before, 0.0f);
    SRF_ResetRecord(in);
    ASSERT_EQ(SRF_GetRecord(in), 1);
    float all[13];
    ASSERT_EQ(SRF_GetEllipticalCylinder(in, all), 1);
    // The ends went to disk as centre, axis and distances, so getting all 13 numbers back shows
    // that decoding undoes what the setter did.
    for (int i = 0; i < 13; ++i) {
        EXPECT_FLOAT_EQ(all[i], e[i]) << i;
    }
    float y[3];
    ASSERT_EQ(SRF_GetEllipticalCylinderYdirection(in, y), 1);
    expectVec(y, 0, 1, 0);

    // After a read, a record built with setters still shows what was read.
    SRF_ResetRecord(in);
    ASSERT_EQ(SRF_SetEllipticalCylinderHeight(in, 9.0f), 1);
    float h = 0;
    ASSERT_EQ(SRF_GetEllipticalCylinderHeight(in, &h), 1);
    EXPECT_EQ(h, 2.0f);
    EXPECT_EQ(SRF_GetConeHeight(in, &h), 0);
}

TEST_F(CanonicalRecords, UpperCentreSettersNeedTheirOwnLetter)
{
    SRF_File* file = SRF_OpenWriteFile(path("u.srf").c_str());
    Closer closer{file};
    const float upper[3] = {0, 3, 4};
    // On an empty record these two setters are refused, unlike the part setters above, which start
    // their kind. Another cone setter has to start the 'F' before the upper centre is accepted.
    EXPECT_EQ(SRF_SetEllipticalCylinderUpperCenter(file, upper), 0);
    EXPECT_EQ(SRF_SetConeUpperCenter(file, upper), 0);
    ASSERT_EQ(SRF_SetConeLowerXsemiAxis(file, 1.0f), 1);
    EXPECT_EQ(SRF_SetEllipticalCylinderUpperCenter(file, upper), 0);
    ASSERT_EQ(SRF_SetConeUpperCenter(file, upper), 1);
    SRF_WriteRecord(file);
}

TEST_F(CanonicalRecords, ConesWithEqualCentresHaveAZeroAxis)
{
    // Both centres are (1,1,1), so the axis has length 0 and cannot be made a unit. The z and y
    // directions must then come out as zeros rather than NaN.
    const float cone[15] = {1, 1, 1, 1, 1, 1, 1, 0, 0, 2, 3, 4, 5, 0.5f, 0.25f};
    SRF_File* out = SRF_OpenWriteFile(path("f.srf").c_str());
    ASSERT_EQ(SRF_SetCone(out, cone), 1);
    SRF_WriteRecord(out);
    // A 16-value 'F' behind it must not change what was decoded.
    SRF_CloseFile(out);
    std::string bytes = readAll(path("f.srf")) + frame('F', reals({0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 9, 9, 9, 9, 9, 9}));
    SRF_File* in = openBytes(bytes);
    Closer closer{in};
    ASSERT_EQ(SRF_GetRecord(in), 1);
    float v[3], h = -1;
    ASSERT_EQ(SRF_GetConeZdirection(in, v), 1);
    expectVec(v, 0, 0, 0);
    ASSERT_EQ(SRF_GetConeYdirection(in, v), 1);
    expectVec(v, 0, 0, 0);
    ASSERT_EQ(SRF_GetConeHeight(in, &h), 1);
    EXPECT_EQ(h, 0.0f);
    // A wrong count still gives 1 from SRF_GetRecord, with type 0 to mark the record malformed.
    // SRF_GetCone nevertheless answers, with the fifteen numbers decoded from the record before
    // it.
    ASSERT_EQ(SRF_GetRecord(in), 1);
    EXPECT_EQ(SRF_GetRecordType(in), 0);
    float all[15];
    ASSERT_EQ(SRF_GetCone(in, all), 1);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(all[i], cone[i]) << i;
    }
}

}  // namespace
