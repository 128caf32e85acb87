// FacetFile against readers of its own: a Python struct reader and
// scipy.io.FortranFile read what the library writes (compared with the
// getters), FortranFile.write_record frames are read by the library, and a
// file of every kind read and written again comes out byte-identical.
#include "SrfRecordCopy.h"

#include <unistd.h>

#include <cmath>
#include <sstream>

using namespace SrfTest;

namespace {

// Runs a program with an argument vector (no shell); its standard output.
std::string run(const std::vector<std::string>& args, int& status)
{
    // If no pipe can be made, status is left as it was; callers set it to -1 beforehand so that
    // this counts as a failure.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the write end of the pipe, and the read end is closed
    // since the parent alone reads.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // The pointers refer to the strings in args, which outlive the call. posix_spawn wants them
    // non-const and ended by a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so args[0] has to be the path of the program.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The parent's own write end has to be closed by now: while it is open, read would never
    // report the end of the output and the loop below would hang.
    std::string out;
    char buffer[4096];
    // The output is drained before waitpid. Waiting first could deadlock, with the child blocked
    // on a full pipe and the parent waiting for its exit.
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, std::size_t(got));
    ::close(pipeFds[0]);
    // Stays -1 when the program was not started, could not be waited for or was ended by a signal;
    // otherwise it becomes the exit code.
    status = -1;
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid)
        status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string script(const char* name)
{
    return std::string(GPR_TEST_SOURCE_DIR) + "/python/" + name;
}

// floats and ints are two views of the same value cells, index for index. decoded is filled for
// 'E' (lower centre, upper centre, y direction, height: 10 numbers) and for 'F' (upper centre, y
// direction: 6).
struct PyRecord {
    int letter = 0, group = 0, group2 = 0;
    std::vector<float> floats;
    std::vector<std::int64_t> ints;
    std::vector<double> decoded;
};

// The records srf_read.py printed.
std::vector<PyRecord> readWithPython(const std::string& file)
{
    int status = -1;
    const std::string out = run({GPR_PYTHON3, script("srf_read.py"), file}, status);
    EXPECT_EQ(status, 0) << "srf_read.py refused " << file;
    std::vector<PyRecord> records;
    std::istringstream lines(out);
    std::string line;
    bool ended = false;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "R") {
            records.emplace_back();
            std::size_t n = 0;
            in >> records.back().letter >> records.back().group >> records.back().group2 >> n;
        } else if (tag == "F") {
            // Read as words and converted by strtod, because stream extraction into a double does
            // not accept "nan", and an integer cell such as -1 is a NaN when viewed as a float.
            for (std::string word; in >> word;)
                records.back().floats.push_back(static_cast<float>(std::strtod(word.c_str(), nullptr)));
        } else if (tag == "I") {
            for (std::int64_t v; in >> v;)
                records.back().ints.push_back(v);
        } else if (tag == "D") {
            for (std::string word; in >> word;)
                records.back().decoded.push_back(std::strtod(word.c_str(), nullptr));
        } else if (tag == "END") {
            std::size_t count = 0;
            in >> count;
            EXPECT_EQ(count, records.size());
            ended = true;
        }
    }
    EXPECT_TRUE(ended) << out;
    return records;
}

char letterOf(int type)
{
    // Several record types share one letter on disk, since the library tells triangles from
    // quadrilaterals by type. For the others the type is the letter itself, and the cast also
    // brings a negative type back to its byte.
    switch (type) {
    case SRF_TYPE_VOLUME_TRIANGLE:
    case SRF_TYPE_VOLUME_QUAD:
        return 'p';
    case SRF_TYPE_TRIANGLE:
    case SRF_TYPE_QUAD:
        return 'P';
    case SRF_TYPE_ATTRIBUTE_TRIANGLE:
    case SRF_TYPE_ATTRIBUTE_QUAD:
        return 'A';
    default:
        return static_cast<char>(type);
    }
}

// One record of every kind, with values that the setters store exactly.
void writeEveryKind(SRF_File* f)
{
    const float tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0.5f};
    const float quad[12] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, -1};
    const float orient[3] = {0, 0, 1};
    const float thick[3] = {0.5f, 0.25f, 0.125f};
    // Writing empties the record, so each write() is what allows the next line to start another
    // kind. Within a line the commas keep the setters in order: the shape comes first, then what
    // is added to it.
    const auto write = [f] { EXPECT_EQ(SRF_WriteRecord(f), 1); };
    SRF_SetTolerance(f, 0.001f), write();
    SRF_SetTriangle(f, tri), SRF_SetGroup(f, -2), write();
    SRF_SetQuad(f, quad), SRF_SetGroup(f, 127), write();
    SRF_SetTriangle(f, tri), SRF_SetPolygonVolumes(f, 1, -1), write();
    SRF_SetQuad(f, quad), SRF_SetPolygonVolumes(f, 2, 0), write();
    SRF_SetTriangle(f, tri), SRF_SetPolygonFSSorientation(f, orient), write();                  // layout 0
    SRF_SetQuad(f, quad), SRF_SetPolygonFSSorientation(f, orient), write();                     // layout 0
    SRF_SetTriangle(f, tri), SRF_SetPolygonThickness(f, 3, thick), write();                     // layout 1
    SRF_SetQuad(f, quad), SRF_SetPolygonThickness(f, 1, thick), write();                        // layout 2
    // The triangle gets its thickness before its orientation, the quadrilateral below the other
    // way round, so both orders of combining the two are covered.
    SRF_SetTriangle(f, tri), SRF_SetPolygonThickness(f, 2, thick), SRF_SetPolygonFSSorientation(f, orient),
        write();  // layout 3
    SRF_SetQuad(f, quad), SRF_SetPolygonFSSorientation(f, orient), SRF_SetPolygonThickness(f, 3, thick),
        write();  // layout 4
    const float seg[6] = {0, 0, 0, 0, 0, 3};
    SRF_SetSegment(f, seg), write();
    SRF_SetSegment(f, seg), SRF_SetSegmentRadius(f, 0.01f), write();
    SRF_SetSegment(f, seg), SRF_SetSegmentVolume(f, 9), SRF_SetSegmentRadius(f, 0.02f), write();
    const float wedge[12] = {0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0};
    SRF_SetWedge(f, wedge), SRF_SetGroup2(f, 5), write();
    SRF_SetWedge(f, wedge), SRF_SetWedgeLeftAdjacentPolygon(f, 3), SRF_SetWedgeRightAdjacentPolygon(f, 4), write();
    SRF_SetWedge(f, wedge), SRF_SetEdgeAdjacentPolygon(f, 6), write();
    const float pos[3] = {1, 2, 3};
    const int adjacent[4] = {10, 11, 12, 13};
    SRF_SetScattVertexPosition(f, pos), SRF_SetScattVertexAdjacent(f, 4, adjacent), write();
    const float sphere[4] = {1, 2, 3, 0.5f};
    SRF_SetSphere(f, sphere), write();
    const float scatter[5] = {1, 2, 3, 0.5f, 0.75f};
    SRF_SetScatter(f, scatter), write();
    const float disk[7] = {0, 0, 1, 0, 0, 1, 2};
    SRF_SetDisk(f, disk), write();
    const float cylinder[7] = {0, 0, 0, 0, 0, 4, 1};
    SRF_SetCircularCylinder(f, cylinder), write();
    const float elliptic[13] = {0, 0, 0, 0, 0, 2, 1, 0, 0, 1, 0.5f, 0.25f, -0.25f};
    SRF_SetEllipticalCylinder(f, elliptic), SRF_SetGroup(f, 8), write();
    const float cone[15] = {0, 0, 1, 0, 0, 3, 0, 1, 0, 2, 1, 1, 0.5f, 0.125f, 0};
    SRF_SetCone(f, cone), write();
    // The sizes are set ahead of the arrays they describe. Four knots for two control points in
    // each direction make a surface of degree 1.
    SRF_SetNurbsNumUknots(f, 4), SRF_SetNurbsNumVknots(f, 4), SRF_SetNurbsNumUcontrolPoints(f, 2),
        SRF_SetNurbsNumVcontrolPoints(f, 2), SRF_SetNurbsNumBounds(f, 2), SRF_SetNurbsNumPoints(f, 3),
        SRF_SetNurbsHoleOrigin(f, 1);
    // i / 2 is integer division, giving the knots 0, 0, 1, 1.
    for (int i = 0; i < 4; ++i)
        SRF_SetNurbsUKnot(f, i, float(i / 2)), SRF_SetNurbsVKnot(f, i, float(i / 2));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const float p[3] = {float(i), float(j), 0.5f};
            SRF_SetNurbsControlPoint(f, i, j, p);
            SRF_SetNurbsWeight(f, i, j, 1);
        }
    // Two boundaries of 2 and 1 points, together the 3 points announced above and the three (u, v)
    // pairs in uv.
    const int dims[2] = {2, 1};
    const float uv[6] = {0, 0, 1, 1, 0.5f, 0.5f};
    SRF_SetNurbsBoundaryDimensions(f, dims), SRF_SetNurbsAllBoundaryPoints(f, uv), write();
    SRF_SetGroupMaterialName(f, "PEC"), SRF_SetGroup(f, 1), write();
    SRF_SetVolumeMaterialName(f, "vacuum"), SRF_SetGroup(f, -1), write();
    const int members[3] = {1, 2, 5};
    SRF_SetMacroGroupName(f, "wing"), SRF_SetMacroGroupGroups(f, 3, members), SRF_SetGroup(f, 20), write();
    SRF_SetJunctionGroupName(f, "feed"), SRF_SetGroup(f, 2), write();
    const float junction[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
    SRF_SetJunction(f, junction), write();
    float hinge[10];
    // Quarters are exact in binary, so the values can be compared without a tolerance.
    for (int i = 0; i < 10; ++i)
        hinge[i] = float(i) / 4;
    const int hingeGroups[2] = {3, 4};
    SRF_SetHingeName(f, "door"), SRF_SetHingeType(f, "rot"), SRF_SetHingePoints(f, 1, hinge),
        SRF_SetHingeGroups(f, 2, hingeGroups), write();
}

class IndependentReaders : public SrfFileTest {};

TEST_F(IndependentReaders, PythonReadsWhatTheLibraryWrites)
{
    SRF_File* out = SRF_OpenWriteFile(path("all.srf").c_str());
    writeEveryKind(out);
    ASSERT_EQ(SRF_CloseFile(out), 1);
    const std::vector<PyRecord> records = readWithPython(path("all.srf"));
    // The number of write() calls in writeEveryKind. A kind added there changes this count and the
    // one in the byte-identical test.
    ASSERT_EQ(records.size(), 31u);

    SRF_File* in = SRF_OpenReadFile(path("all.srf").c_str());
    Closer closer{in};
    for (std::size_t r = 0; r < records.size(); ++r) {
        const PyRecord& py = records[r];
        SCOPED_TRACE(testing::Message() << "record " << r << " '" << char(py.letter) << "'");
        // Advances the library by one record for each record Python gave, so both sides stay on
        // the same record.
        ASSERT_EQ(SRF_GetRecord(in), 1);
        const int type = SRF_GetRecordType(in);
        ASSERT_NE(type, 0);
        EXPECT_EQ(letterOf(type), char(py.letter));
        int group = 0, group2 = 0;
        SRF_GetGroup(in, &group);
        SRF_GetGroup2(in, &group2);
        EXPECT_EQ(group, py.group);
        EXPECT_EQ(group2, py.group2);
        // Rebuilds the stored cells from what the getters give, so that they can be compared one
        // by one with the cells Python read from the file.
        const std::vector<std::uint32_t> mine = valuesFromGetters(in, char(py.letter));
        ASSERT_EQ(mine.size(), py.ints.size());
        for (std::size_t i = 0; i < mine.size(); ++i) {
            if (py.letter == 'E' && (i == 11 || i == 13))
                continue;  // not given by the getters; checked through the decoded fields
            // Compared as 32-bit integers, which is exact for float and integer cells alike.
            EXPECT_EQ(static_cast<std::int32_t>(mine[i]), py.ints[i]) << "value " << i;
            // A NaN is unequal even to itself, so the float comparison is left out there; the
            // integer comparison above has already covered the cell.
            if (!std::isnan(py.floats[i])) {
                EXPECT_EQ(real(mine[i]), py.floats[i]) << "value " << i;
            }
        }
        float v[3], h = 0;
        if (py.letter == 'E') {
            ASSERT_EQ(py.decoded.size(), 10u);
            SRF_GetEllipticalCylinderLowerCenter(in, v);
            // The decoded numbers are computed on each side separately, in double precision in
            // Python's output, so these checks allow for float rounding.
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(v[i], float(py.decoded[std::size_t(i)]));
            SRF_GetEllipticalCylinderUpperCenter(in, v);
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(v[i], float(py.decoded[std::size_t(3 + i)]));
            SRF_GetEllipticalCylinderYdirection(in, v);
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(v[i], float(py.decoded[std::size_t(6 + i)]));
            SRF_GetEllipticalCylinderHeight(in, &h);
            EXPECT_FLOAT_EQ(h, float(py.decoded[9]));
        }
        if (py.letter == 'F') {
            ASSERT_EQ(py.decoded.size(), 6u);
            SRF_GetConeUpperCenter(in, v);
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(v[i], float(py.decoded[std::size_t(i)]));
            SRF_GetConeYdirection(in, v);
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(v[i], float(py.decoded[std::size_t(3 + i)]));
        }
    }
    EXPECT_EQ(SRF_GetRecord(in), 0);
}

TEST_F(IndependentReaders, EveryKindReadAndWrittenAgainIsByteIdentical)
{
    SRF_File* out = SRF_OpenWriteFile(path("all.srf").c_str());
    writeEveryKind(out);
    ASSERT_EQ(SRF_CloseFile(out), 1);

    SRF_File* in = SRF_OpenReadFile(path("all.srf").c_str());
    SRF_File* again = SRF_OpenWriteFile(path("again.srf").c_str());
    int records = 0;
    while (SRF_GetRecord(in)) {
        const char letter = letterOf(SRF_GetRecordType(in));
        // copyRecord builds the record on the second handle, and SRF_WriteRecord then puts it in
        // the file. The letter is passed in because the type alone does not name it for polygons.
        ASSERT_TRUE(copyRecord(in, again, letter)) << letter;
        ASSERT_EQ(SRF_WriteRecord(again), 1);
        ++records;
    }
    SRF_CloseFile(in);
    // Has to be closed before the files are compared, or the last buffered records could be absent
    // from the copy.
    ASSERT_EQ(SRF_CloseFile(again), 1);
    EXPECT_EQ(records, 31);
    const std::string original = readAll(path("all.srf")), copy = readAll(path("again.srf"));
    // Fatal, because std::mismatch below runs over the length of the original and would read past
    // the end of a shorter copy.
    ASSERT_EQ(copy.size(), original.size());
    EXPECT_TRUE(copy == original) << "first difference at byte "
                                  << std::distance(original.begin(),
                                                   std::mismatch(original.begin(), original.end(), copy.begin()).first);
}

TEST_F(IndependentReaders, TheLibraryReadsFramesWrittenByFortranFile)
{
    int status = -1;
    // The frames come from a separate writer, so a mistake made alike in the library's writing and
    // reading cannot cancel itself out here.
    run({GPR_PYTHON3, script("srf_write.py"), path("fortran.srf")}, status);
    ASSERT_EQ(status, 0);
    SRF_File* in = SRF_OpenReadFile(path("fortran.srf").c_str());
    ASSERT_NE(in, nullptr);
    Closer closer{in};

    ASSERT_EQ(SRF_GetRecord(in), 1);
    EXPECT_EQ(SRF_GetRecordType(in), SRF_TYPE_TRIANGLE);
    float v[12];
    ASSERT_EQ(SRF_GetTriangle(in, v), 1);
    EXPECT_EQ(v[8], 9.0f);
    int group = 0;
    SRF_GetGroup(in, &group);
    EXPECT_EQ(group, -3);

    ASSERT_EQ(SRF_GetRecord(in), 1);
    EXPECT_EQ(SRF_GetRecordType(in), SRF_TYPE_VOLUME_QUAD);
    int front = 0, back = 0;
    ASSERT_EQ(SRF_GetPolygonVolumes(in, &front, &back), 1);
    EXPECT_EQ(front, 7);
    EXPECT_EQ(back, -8);

    ASSERT_EQ(SRF_GetRecord(in), 1);
    ASSERT_EQ(SRF_GetRecordType(in), 'N');
    int sizes[7];
    ASSERT_EQ(SRF_GetNurbsSizes(in, sizes), 1);
    // Compared as vectors so that a failure prints all seven sizes together.
    EXPECT_EQ(std::vector<int>(sizes, sizes + 7), (std::vector<int>{2, 2, 1, 2, 1, 2, 1}));
    float w = 0, uv[2];
    ASSERT_EQ(SRF_GetNurbsWeight(in, 0, 1, &w), 1);
    EXPECT_EQ(w, 0.5f);
    ASSERT_EQ(SRF_GetNurbsBoundaryPoint(in, 0, 1, uv), 1);
    EXPECT_EQ(uv[0], 1.0f);

    ASSERT_EQ(SRF_GetRecord(in), 1);
    char text[16];
    ASSERT_EQ(SRF_GetMaterialNameN(in, text, sizeof text), 1);
    // Text fills whole 4-byte cells, so a name of three letters comes back with the space that
    // pads it. "axis" below has exactly four and gets none.
    EXPECT_EQ(std::string(text), "FR4 ");

    ASSERT_EQ(SRF_GetRecord(in), 1);
    ASSERT_EQ(SRF_GetHingeNameN(in, text, sizeof text), 1);
    EXPECT_EQ(std::string(text), "axis");
    ASSERT_EQ(SRF_GetHingeTypeN(in, text, sizeof text), 1);
    EXPECT_EQ(std::string(text), "rev ");
    float point[10];
    ASSERT_EQ(SRF_GetHingePoint(in, 0, point), 1);
    // A hinge point has ten numbers; checking the last one shows that the names in front of it
    // were stepped over by the right number of cells.
    EXPECT_EQ(point[9], 9.0f);
    int groups[2], n = 0;
    ASSERT_EQ(SRF_GetHingeNumGroups(in, &n), 1);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(SRF_GetHingeGroups(in, groups), 1);
    EXPECT_EQ(groups[1], 2);

    ASSERT_EQ(SRF_GetRecord(in), 1);
    // A letter the library has no kind for is still delivered, with its groups, and does not stop
    // the reading. The 0 that follows is the end of the file.
    EXPECT_EQ(SRF_GetRecordType(in), 'x');
    int group2 = 0;
    SRF_GetGroup2(in, &group2);
    EXPECT_EQ(group2, -1);
    EXPECT_EQ(SRF_GetRecord(in), 0);
}

}  // namespace
