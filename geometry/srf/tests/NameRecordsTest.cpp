// Names, macro groups, junctions and hinges: blank-padded texts, the order of
// a macro group's cells, hinge appends and decoding, and the bounded text
// getters against crafted files.
#include "SrfTestSupport.h"

using namespace SrfTest;

namespace {

class NameRecords : public SrfFileTest {};

// `cells` is the text length divided by four and rounded up: 3 characters take 1 cell, 7 take 2, 8
// take 2 and an empty text none. The padding is part of what is read back, so a caller comparing
// names has to allow for trailing blanks.
struct TextCase {
    const char* text;
    std::size_t cells;
    std::string readBack;
};

TEST_F(NameRecords, MaterialNamesArePaddedWithBlanks)
{
    const std::vector<TextCase> cases = {
        {"PEC", 1, "PEC "},
        {"ABCDEFGH", 2, "ABCDEFGH"},  // no blank added
        {"", 0, ""},
        {"metal 1", 2, "metal 1 "},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        SRF_File* out = SRF_OpenWriteFile(path("m.srf").c_str());
        ASSERT_EQ(SRF_SetGroupMaterialName(out, c.text), 1);
        SRF_SetGroup(out, 7);
        ASSERT_EQ(SRF_WriteRecord(out), 1);
        SRF_CloseFile(out);
        const std::string bytes = readAll(path("m.srf"));
        ASSERT_EQ(bytes.size(), 12 + 4 * c.cells);
        // The text starts at byte 8, after the length and the record's header, and goes into the
        // file in reading order.
        EXPECT_EQ(bytes.substr(8, 4 * c.cells), c.readBack);

        SRF_File* in = SRF_OpenReadFile(path("m.srf").c_str());
        Closer closer{in};
        ASSERT_EQ(SRF_GetRecord(in), 1);
        // Filled beforehand so that the empty name proves something: the getter has to store the
        // terminating zero even when the record has no cells.
        char name[32] = "xxxx";
        ASSERT_EQ(SRF_GetMaterialName(in, name), 1);
        EXPECT_EQ(std::string(name), c.readBack);
        ASSERT_EQ(SRF_GetMaterialNameN(in, name, sizeof name), 1);
        EXPECT_EQ(std::string(name), c.readBack);
    }
}

// The functions ending in N take the buffer size and return 1 only if the whole padded text and
// its zero fit. A cut text is still stored and terminated, but reported as 0.
TEST_F(NameRecords, BoundedTwinsAlwaysTerminate)
{
    SRF_File* file = SRF_OpenWriteFile(path("z.srf").c_str());
    Closer closer{file};
    ASSERT_EQ(SRF_SetJunctionGroupName(file, "junctions"), 1);
    int group2 = 0;
    SRF_GetGroup2(file, &group2);
    // Naming a junction group sets the second group number to the character code of a blank, 32,
    // and not to 0.
    EXPECT_EQ(group2, ' ');
    char small[5] = {'!', '!', '!', '!', '!'};
    // Five bytes hold four characters and the zero. The padded name has twelve characters, so
    // thirteen bytes are the least that would give 1.
    EXPECT_EQ(SRF_GetJunctionGroupNameN(file, small, 5), 0);  // cut
    EXPECT_EQ(std::string(small), "junc");
    // With a size of 0 there is no room even for the terminator, so the call can only report
    // failure.
    EXPECT_EQ(SRF_GetJunctionGroupNameN(file, small, 0), 0);
    EXPECT_EQ(SRF_GetMaterialNameN(file, small, 5), 0);  // not 'M'
    char whole[16];
    ASSERT_EQ(SRF_GetJunctionGroupNameN(file, whole, 16), 1);
    EXPECT_EQ(std::string(whole), "junctions   ");
    EXPECT_EQ(SRF_SetGroupMaterialName(file, "PEC"), 0);  // another kind
}

// The file holds the count, the groups, the padded name's length in bytes and the name. When the
// name is set first, the groups still have to end up in front of it, which is what the second pass
// checks.
TEST_F(NameRecords, MacroGroupCellsDoNotDependOnTheSetterOrder)
{
    const int groups[2] = {3, 5};
    std::string written[2];
    for (int order = 0; order < 2; ++order) {
        SRF_File* out = SRF_OpenWriteFile(path("u.srf").c_str());
        if (order == 0) {
            ASSERT_EQ(SRF_SetMacroGroupGroups(out, 2, groups), 1);
            ASSERT_EQ(SRF_SetMacroGroupName(out, "hull1"), 1);
        } else {
            ASSERT_EQ(SRF_SetMacroGroupName(out, "hull1"), 1);
            ASSERT_EQ(SRF_SetMacroGroupGroups(out, 2, groups), 1);
        }
        ASSERT_EQ(SRF_WriteRecord(out), 1);
        SRF_CloseFile(out);
        written[order] = readAll(path("u.srf"));
    }
    // 2, 3, 5, 8, then "hull1" and three blanks
    EXPECT_EQ(written[0], frame('U', {2, 3, 5, 8, cell(0x6c6c7568), cell(0x20202031)}));
    EXPECT_EQ(written[1], written[0]);

    SRF_File* in = SRF_OpenReadFile(path("u.srf").c_str());
    Closer closer{in};
    ASSERT_EQ(SRF_GetRecord(in), 1);
    int count = 0, back[2] = {};
    ASSERT_EQ(SRF_GetMacroGroupNumGroups(in, &count), 1);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(SRF_GetMacroGroupGroups(in, back), 1);
    EXPECT_EQ(back[1], 5);
    char name[16];
    ASSERT_EQ(SRF_GetMacroGroupName(in, name), 1);
    EXPECT_EQ(std::string(name), "hull1   ");
    EXPECT_EQ(SRF_SetMacroGroupGroups(in, -1, groups), 0);
}

TEST_F(NameRecords, JunctionsHaveABlankSecondGroup)
{
    SRF_File* file = SRF_OpenWriteFile(path("o.srf").c_str());
    Closer closer{file};
    const float normal[3] = {0, 0, 1};
    // A junction is nine values: vertex 0, vertex 1 and the normal. Setting the normal alone
    // starts the record, and setting vertex 1 afterwards leaves the normal in place: all[3] is the
    // vertex's x and all[8] the normal's z.
    ASSERT_EQ(SRF_SetJunctionNormal(file, normal), 1);
    int group2 = 0;
    SRF_GetGroup2(file, &group2);
    EXPECT_EQ(group2, ' ');
    const float vertex[3] = {1, 2, 3};
    EXPECT_EQ(SRF_SetJunctionVertex(file, 2, vertex), 0);
    ASSERT_EQ(SRF_SetJunctionVertex(file, 1, vertex), 1);
    float all[9];
    ASSERT_EQ(SRF_GetJunction(file, all), 1);
    EXPECT_EQ(all[3], 1.0f);
    EXPECT_EQ(all[8], 1.0f);
    float v[3];
    EXPECT_EQ(SRF_GetJunctionVertex(file, 2, v), 0);
    ASSERT_EQ(SRF_GetJunctionVertex(file, 1, v), 1);
    EXPECT_EQ(v[2], 3.0f);
}

// A hinge is built strictly by appending name, type, points and groups, and a part that is already
// there cannot be set again. The getters do not look at the record being built but at fields
// decoded when a hinge is read.
TEST_F(NameRecords, HingesAreAppendedAndDecodedOnReading)
{
    SRF_File* out = SRF_OpenWriteFile(path("h.srf").c_str());
    EXPECT_EQ(SRF_SetHingeType(out, "rot"), 0);  // needs the name first
    ASSERT_EQ(SRF_SetHingeName(out, "door"), 1);
    EXPECT_EQ(SRF_SetHingeName(out, "door"), 0);
    ASSERT_EQ(SRF_SetHingeType(out, "rot"), 1);
    float points[20];
    for (int i = 0; i < 20; ++i)
        points[i] = float(i + 1);
    // The count is in points of ten floats each, so 2 takes all twenty. SRF_GetHingeNumPoints
    // counts floats instead and gives 20 for the same hinge.
    ASSERT_EQ(SRF_SetHingePoints(out, 2, points), 1);
    EXPECT_EQ(SRF_SetHingeGroups(out, -1, nullptr), 0);
    const int groups[3] = {4, 5, 6};
    ASSERT_EQ(SRF_SetHingeGroups(out, 3, groups), 1);
    int group2 = 0;
    SRF_GetGroup2(out, &group2);
    EXPECT_EQ(group2, 1);
    // Nothing read yet: the decoded fields are empty.
    char text[16] = "x";
    // The call succeeds with an empty text although "door" was set above.
    ASSERT_EQ(SRF_GetHingeName(out, text), 1);
    EXPECT_EQ(std::string(text), "");
    ASSERT_EQ(SRF_WriteRecord(out), 1);
    SRF_CloseFile(out);

    const std::string bytes = readAll(path("h.srf"));
    ASSERT_EQ(bytes.size(), 12u + 4u * 29u);  // 1 + 1 + 1 + 1 + 1 + 20 + 1 + 3
    std::uint32_t ninth, tenth;
    // Values 0 to 4 are the name's length and text, the type's length and text and the point
    // count, so the points begin at value 5. The ninth and tenth floats of a point are stored in
    // exchanged order: 9 and 10 went in, and the file has 10 and then 9.
    std::memcpy(&ninth, bytes.data() + 8 + 4 * 13, 4);  // values 5 + 8, 5 + 9
    std::memcpy(&tenth, bytes.data() + 8 + 4 * 14, 4);
    EXPECT_EQ(real(ninth), 10.0f);
    EXPECT_EQ(real(tenth), 9.0f);

    SRF_File* in = SRF_OpenReadFile(path("h.srf").c_str());
    Closer closer{in};
    ASSERT_EQ(SRF_GetRecord(in), 1);
    ASSERT_EQ(SRF_GetRecordType(in), 'H');
    int n = 0;
    ASSERT_EQ(SRF_GetHingeNumPoints(in, &n), 1);
    EXPECT_EQ(n, 20);
    ASSERT_EQ(SRF_GetHingeNumGroups(in, &n), 1);
    EXPECT_EQ(n, 3);
    ASSERT_EQ(SRF_GetHingeName(in, text), 1);
    EXPECT_EQ(std::string(text), "door");
    ASSERT_EQ(SRF_GetHingeTypeN(in, text, sizeof text), 1);
    EXPECT_EQ(std::string(text), "rot ");
    float point[10];
    ASSERT_EQ(SRF_GetHingePoint(in, 1, point), 1);
    EXPECT_EQ(point[0], 11.0f);
    // Reading keeps the file's order. The second point was set with 19 and 20 at its end, and
    // index 8 gives 20.
    EXPECT_EQ(point[8], 20.0f);
    // The index counts whole points, so 2 is already past the end although the number of floats is
    // 20.
    EXPECT_EQ(SRF_GetHingePoint(in, 2, point), 0);
    EXPECT_EQ(SRF_GetHingePoint(in, -1, point), 0);
    int back[3];
    ASSERT_EQ(SRF_GetHingeGroups(in, back), 1);
    EXPECT_EQ(back[2], 6);

    // A record built after the read still shows the hinge read.
    SRF_ResetRecord(in);
    ASSERT_EQ(SRF_SetHingeName(in, "lid"), 1);
    ASSERT_EQ(SRF_GetHingeName(in, text), 1);
    EXPECT_EQ(std::string(text), "door");
}

TEST_F(NameRecords, CraftedLengthsNeverReachPastTheValues)
{
    const std::string bytes =
        frame('M', {cell(0x41414141), cell(0x41414141)}) +             // no zero byte in the text
        frame('H', {cell(400), cell(0x6e696868)}) +                    // name length past the values
        frame('H', {cell(4), cell(0x6e696868), cell(0), cell(2), cell(0)}) +  // 2 points, no data
        frame('H', {cell(-4)}) +
        frame('U', {cell(1000), cell(1)}) +                            // k past the values
        frame('U', {cell(1), cell(9), cell(64), cell(0x41414141)});    // name length past the values
    SRF_File* file = openBytes(bytes);
    Closer closer{file};
    ASSERT_EQ(SRF_GetRecord(file), 1);
    char small[4];
    // Three characters and the zero fit into four bytes. The getter without a size writes all
    // eight and a zero, so its caller has to supply enough room.
    EXPECT_EQ(SRF_GetMaterialNameN(file, small, 4), 0);
    EXPECT_EQ(std::string(small), "AAA");
    char big[64];
    ASSERT_EQ(SRF_GetMaterialName(file, big), 1);
    EXPECT_EQ(std::string(big), "AAAAAAAA");

    // A hinge is decoded as a whole or not at all: the second one has a complete name, yet even
    // that is refused because its points do not fit. SRF_GetRecord itself still returns 1 and
    // keeps the type.
    for (int hinge = 0; hinge < 3; ++hinge) {
        SCOPED_TRACE(hinge);
        ASSERT_EQ(SRF_GetRecord(file), 1);
        EXPECT_EQ(SRF_GetRecordType(file), 'H');  // always accepted
        int n = -1;
        EXPECT_EQ(SRF_GetHingeNumPoints(file, &n), 0);
        EXPECT_EQ(SRF_GetHingeNumGroups(file, &n), 0);
        EXPECT_EQ(SRF_GetHingeName(file, big), 0);
        float point[10];
        EXPECT_EQ(SRF_GetHingePoint(file, 0, point), 0);
    }
    ASSERT_EQ(SRF_GetRecord(file), 1);
    int groups[4];
    EXPECT_EQ(SRF_GetMacroGroupGroups(file, groups), 0);
    EXPECT_EQ(SRF_GetMacroGroupName(file, big), 0);
    ASSERT_EQ(SRF_GetRecord(file), 1);
    // Groups and name are checked separately here, so a bad name length does not take the groups
    // with it.
    ASSERT_EQ(SRF_GetMacroGroupGroups(file, groups), 1);
    EXPECT_EQ(groups[0], 9);
    EXPECT_EQ(SRF_GetMacroGroupNameN(file, big, 64), 0);
}

}  // namespace
